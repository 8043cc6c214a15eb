#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "core/profile/profile_document.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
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
    QDoubleSpinBox *bind(QDoubleSpinBox *box);
    QCheckBox *bind(QCheckBox *box);
    QLineEdit *bind(QLineEdit *edit);
    // a colour button: shows its colour with readable text; the tag rides along in the document
    QPushButton *bindColour(QPushButton *button);

    // made and bound in one step; a digit is whole unless decimals is given
    QDoubleSpinBox *digit(const QString &name, QWidget *parent, int decimals = 0);
    QComboBox *select(const QString &name, QWidget *parent);
    QPushButton *colour(const QString &name, const QString &text, QWidget *parent);

    // runs after the user changed that control (or clicked that colour button)
    void onEdited(const QString &name, std::function<void()> handler);

    void refreshAll();

signals:
    // the user changed a bound control (not a refresh)
    void edited(const QString &name);
    void colourClicked(const QString &name);

private:
    void refresh(std::size_t control);
    void userChanged(const QString &name);

    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    std::map<std::size_t, QWidget *> m_widgets;
    std::map<QString, std::function<void()>> m_handlers;
    bool m_refreshing = false;
};
