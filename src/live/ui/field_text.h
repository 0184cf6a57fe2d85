#pragma once
// Small setters for live displays: a field or a widget changes only when its content does, so an
// unchanged reading costs no repaint.

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <string>

namespace orventa::live::ui {

inline void setFieldText(QLineEdit *field, const std::string &text) {
    const QString t = QString::fromStdString(text);
    if (field->text() != t)
        field->setText(t);
}

inline void showIf(QWidget *widget, bool visible) {
    if (widget->isVisibleTo(widget->parentWidget()) != visible)
        widget->setVisible(visible);
}

} // namespace orventa::live::ui
