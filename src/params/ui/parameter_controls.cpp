#include "params/ui/parameter_controls.h"

namespace orventa::params::ui {

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, int initial) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setCurrentIndex(initial);
    list->setMaxVisibleItems(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QLineEdit *MakeField(QWidget *parent, const char *name, const QString &text, int maxLength) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    field->setText(text);
    return field;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption, QWidget *buddy) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("Label") + buddy->objectName());
    label->setBuddy(buddy);
    return label;
}

QLabel *AddRow(QGridLayout *grid, int row, const char *labelName, const QString &caption, QWidget *control,
               QWidget *extra) {
    QLabel *label = MakeLabel(control->parentWidget(), labelName, caption, control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
    return label;
}

QLabel *AddHidden(QWidget *page, const char *labelName, const QString &caption, QWidget *control) {
    QLabel *label = MakeLabel(page, labelName, caption, control);
    label->hide();
    control->hide();
    return label;
}

} // namespace orventa::params::ui
