/*
 * A reusable modal box for one value. Ask fills Edit1, places the dialog over its owner and blocks
 * until it closes. The result tells only whether OK was used; the text stays in Edit1 for the
 * caller to read and check.
 */
#include "maps/ui/map_value_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orventa::maps::ui {

MapValueDialog::MapValueDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Modyfikator Mapy"));
    setModal(true);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(120);
    Edit1->setAlignment(Qt::AlignRight);
    QFont big = Edit1->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Edit1->setFont(big);
    Label1 = new QLabel(QStringLiteral("Ustal Wartość:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Edit1);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("BitBtnOK"));
    // As the default button, OK also answers Enter typed in the box.
    ButtonOK->setDefault(true);
    ButtonAbort = new QPushButton(QStringLiteral("Abort"), this);
    ButtonAbort->setObjectName(QStringLiteral("BitBtnAbort"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbort, &QPushButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Edit1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonAbort);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(14);
    column->addLayout(row);
    column->addLayout(buttons);
}

// With selectText true the first key replaces the old value. With false, a "5" typed over a cell
// stays and typing "2" gives "52".
bool MapValueDialog::Ask(const QString &text, bool selectText) {
    Edit1->setText(text);
    if (selectText)
        Edit1->selectAll();
    else // the window's activation may still select the text: the cursor goes to the end after it
        QTimer::singleShot(0, Edit1, [this] {
            Edit1->deselect();
            // The argument false moves the cursor without marking the text it passes.
            Edit1->end(false);
        });
    Edit1->setFocus();
    if (parentWidget()) {
        // The final size is needed before rect().center() can give the right offset.
        adjustSize();
        const QWidget *owner = parentWidget()->window();
        move(owner->geometry().center() - rect().center());
    }
    return exec() == QDialog::Accepted;
}

} // namespace orventa::maps::ui
