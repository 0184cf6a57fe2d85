#include "live/ui/readout_field.h"

#include <QFontMetrics>
#include <QGroupBox>

namespace orventa::live::ui {

void fillLikeParent(QWidget *widget, const QWidget *parent) {
    // The interior shade the Fusion style gives a group box on the default palette.
    static const QColor groupInterior(248, 248, 248);
    QPalette pal = widget->palette();
    if (qobject_cast<const QGroupBox *>(parent))
        pal.setColor(QPalette::Window, groupInterior);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QLineEdit *makeReadout(const QString &objectName, const QString &widest, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setFocusPolicy(Qt::ClickFocus);
    QFont f = field->font();
    f.setBold(true);
    field->setFont(f);
    const QFontMetrics fm(f);
    field->setMinimumWidth(fm.horizontalAdvance(widest) + 12);
    field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, QColor(0xfb, 0xfc, 0xfd));
    field->setPalette(pal);
    fillLikeParent(field, parent);
    return field;
}

QLabel *makeFieldLabel(const QString &text, QWidget *field, QWidget *parent, const QString &labelName) {
    auto *label = new QLabel(text, parent);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    label->setBuddy(field);
    return label;
}

} // namespace orventa::live::ui
