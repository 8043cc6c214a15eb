#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "core/profile_document.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// Binds editing controls to the document by their object names: a user's edit writes the
// document, and a change of the document (a load, a rule) refreshes the control.
class DocumentBinding : public QObject {
    Q_OBJECT
public:
    DocumentBinding(kxr::ProfileDocument &doc, QObject *parent);
    ~DocumentBinding() override;

    QComboBox *bind(QComboBox *box);
    QSpinBox *bind(QSpinBox *box);
    QCheckBox *bind(QCheckBox *box);
    QLineEdit *bind(QLineEdit *edit);
    // a colour button: shows its colour, black text on yellow, cyan and white
    QPushButton *bindColour(QPushButton *button);

    void refreshAll();

signals:
    // the user changed a bound control (not a refresh)
    void edited(const QString &name);
    void colourClicked(const QString &name);

private:
    void refresh(std::size_t control);

    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    std::map<std::size_t, QWidget *> m_widgets;
    bool m_refreshing = false;
};
