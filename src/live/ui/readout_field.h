#pragma once
// The read-only value fields of the live displays: named, centred, a little bold, wide enough for
// their longest text, and with a label that names them (the label is its buddy).

#include <QLabel>
#include <QLineEdit>

namespace orventa::live::ui {

// Makes `widget` opaque by filling it with the shade it stands on (the Fusion group box interior,
// or the window colour elsewhere): a widget that changes 40 times a second then repaints alone,
// without the group box or panel behind it.
void fillLikeParent(QWidget *widget, const QWidget *parent);

// A read-only field named `objectName`, sized for texts like `widest`.
QLineEdit *makeReadout(const QString &objectName, const QString &widest, QWidget *parent);
// A label for `field` with `text`, named `labelName` when given.
QLabel *makeFieldLabel(const QString &text, QWidget *field, QWidget *parent, const QString &labelName = {});

} // namespace orventa::live::ui
