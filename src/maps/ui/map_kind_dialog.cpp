/*
 * Asks which of the two maps to open and returns the answer as a number. Each button stores its
 * number in chosen_ and accepts the dialog; Choose clears that field, runs the modal loop and
 * returns what a click left there. The captions are fixed, while the tooltips come from the
 * message table and are fetched again on a language change.
 */
#include "maps/ui/map_kind_dialog.h"

#include "text/product_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace orventa::maps::ui {

namespace {
QPushButton *choiceButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(200, 64);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    b->setFont(f);
    return b;
}
} // namespace

MapKindDialog::MapKindDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("Mapy"));
    setModal(true);
    SpeedButton1 = choiceButton(this, "SpeedButton1", QStringLiteral("Mapa standardowa"));
    SpeedButton2 = choiceButton(this, "SpeedButton2", QStringLiteral("Mapa zaawansowana"));
    // Must follow the creation of both buttons, because it writes through their pointers.
    retranslate();
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        // The numbers run against the button order (first 2, second 1), so don't derive them from
        // position.
        chosen_ = 2;
        accept();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        chosen_ = 1;
        accept();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton2);
}

std::optional<int> MapKindDialog::Choose() {
    // The object can be shown repeatedly; without the reset, closing it by Escape would return the
    // previous choice.
    chosen_.reset();
    // Settles the size first, since the centring below subtracts half of it.
    adjustSize();
    if (parentWidget()) {
        const QWidget *owner = parentWidget()->window();
        move(owner->geometry().center() - rect().center());
    }
    exec();
    return chosen_;
}

void MapKindDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void MapKindDialog::retranslate() {
    SpeedButton1->setToolTip(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::MapKindLoadTip)));
    SpeedButton2->setToolTip(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::MapKindLoadRpmTip)));
}

} // namespace orventa::maps::ui
