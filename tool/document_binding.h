#pragma once

#include <QObject>
#include <functional>
#include <unordered_map>

#include "core/profile_document.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

// Controls that show one document control each: a change in the widget writes the document, a
// change in the document (load, conversion, a rule) refreshes the widget.
class DocumentBinding : public QObject {
    Q_OBJECT
public:
    DocumentBinding(kxr::ProfileDocument &doc, QObject *parent);
    ~DocumentBinding() override;

    // whole numbers unless decimals is given; range and value follow the document
    QDoubleSpinBox *digit(const QString &name, QWidget *parent, int decimals = 0);
    QComboBox *select(const QString &name, QWidget *parent);
    // shows the colour; the tag rides along in the document
    QPushButton *colour(const QString &name, const QString &text, QWidget *parent);

    // runs after the widget has written its value
    void onEdited(const QString &name, std::function<void()> handler);

private:
    void refresh(std::size_t control);
    void edited(std::size_t control);

    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener;
    std::unordered_map<std::size_t, std::function<void()>> m_refresh;
    std::unordered_map<std::size_t, std::function<void()>> m_handlers;
};
