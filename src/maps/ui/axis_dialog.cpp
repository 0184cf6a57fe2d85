/*
 * Builds a modal form of text boxes for the two breakpoint axes and hands their contents to the
 * caller as plain strings. The caller fills it with SetTexts, runs Open and, when that returns
 * true, fetches the result with Texts; no number is checked or converted on the way. The last box
 * of each axis is read-only and derived from the breakpoint before it. The preset buttons go
 * through SetTexts as well, so a preset is just another way of typing into the boxes.
 */
#include "maps/ui/axis_dialog.h"

#include "maps/axis_presets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orventa::maps::ui {

namespace {
// A read-only box is also taken out of the focus chain and given the window colour as background,
// so it looks like a derived value and the Tab key passes it by.
QLineEdit *box(QWidget *parent, int number, bool readOnly) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Edit%1").arg(number));
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(72);
    e->setReadOnly(readOnly);
    if (readOnly) {
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        e->setPalette(p);
    }
    return e;
}
} // namespace

// Numbering restarts at 1 for each axis, giving for example "T [ms] 12" and "obr./min. 1". The
// captions are read from the labels, so both labels and all boxes must exist before this runs.
void AxisDialog::nameBoxes() {
    for (std::size_t i = 0; i < TimeEdits.size(); ++i)
        TimeEdits[i]->setAccessibleName(QStringLiteral("%1 %2").arg(LabelTms->text()).arg(i + 1));
    for (std::size_t i = 0; i < RpmEdits.size(); ++i)
        RpmEdits[i]->setAccessibleName(QStringLiteral("%1 %2").arg(LabelRPM->text()).arg(i + 1));
}

// The names are rebuilt from what the labels show at this moment, so the captions must already be
// translated when the event arrives.
void AxisDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        nameBoxes();
}

AxisDialog::AxisDialog(char separator, QWidget *parent) : QDialog(parent), separator_(separator) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Punkty charakterystyki"));
    setModal(true);
    resize(661, 520);

    Label1 = new QLabel(QStringLiteral("Zmiana punktów charakterystyki mapy w zależności od silnika"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    Label1->setFont(title);

    // Injection-time breakpoints: a column of boxes under "T [ms]", each with its row number.
    auto *timeGroup = new QGroupBox(this);
    auto *timeGrid = new QGridLayout(timeGroup);
    LabelTms = new QLabel(QStringLiteral("T [ms]"), timeGroup);
    LabelTms->setObjectName(QStringLiteral("LabelTms"));
    LabelTms->setAlignment(Qt::AlignCenter);
    timeGrid->addWidget(LabelTms, 0, 1);
    // The loop runs one past the breakpoints: with eleven of them, i = 0 to 10 gives the editable
    // Edit1 to Edit11 and i = 11 the read-only Edit12. Grid row 0 holds the caption, hence row i +
    // 1.
    for (int i = 0; i <= kTimePointCount; ++i) {
        QLineEdit *e = box(timeGroup, i + 1, i == kTimePointCount);
        TimeEdits[static_cast<std::size_t>(i)] = e;
        auto *number = new QLabel(QString::number(i + 1), timeGroup);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setBuddy(e);
        timeGrid->addWidget(number, i + 1, 0);
        timeGrid->addWidget(e, i + 1, 1);
    }
    LabelTms->setBuddy(TimeEdits[0]);

    // RPM breakpoints: a row of boxes beside "obr./min.".
    auto *rpmGroup = new QGroupBox(this);
    auto *rpmRow = new QHBoxLayout(rpmGroup);
    LabelRPM = new QLabel(QStringLiteral("obr./min."), rpmGroup);
    LabelRPM->setObjectName(QStringLiteral("LabelRPM"));
    rpmRow->addWidget(LabelRPM);
    for (int i = 0; i <= kRpmPointCount; ++i) {
        // Box numbers carry on after the twelve time boxes: i = 0 is Edit13 and i = 6 the
        // read-only Edit19.
        QLineEdit *e = box(rpmGroup, 13 + i, i == kRpmPointCount);
        RpmEdits[static_cast<std::size_t>(i)] = e;
        rpmRow->addWidget(e);
    }
    LabelRPM->setBuddy(RpmEdits[0]);

    // "+" boxes follow their breakpoint on Enter and on leaving it.
    connect(TimeEdits[kTimePointCount - 1], &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes from the user's editing and not from setText, so filling the boxes
        // by program does not run this. SetTexts therefore has to supply the text of the open box
        // itself.
        TimeEdits[kTimePointCount]->setText(
            QString::fromStdString(OpenBandText(TimeEdits[kTimePointCount - 1]->text().toStdString())));
    });
    connect(RpmEdits[kRpmPointCount - 1], &QLineEdit::editingFinished, this, [this] {
        RpmEdits[kRpmPointCount]->setText(
            QString::fromStdString(OpenBandText(RpmEdits[kRpmPointCount - 1]->text().toStdString())));
    });

    auto *presetColumn = new QVBoxLayout;
    for (std::size_t i = 0; i < kAxisPresets.size(); ++i) {
        // The clicked handler outlives this loop, so it captures its own copy of the preset.
        // PresetButtons has four places, which is the most presets this loop can take.
        const TAxisPreset preset = kAxisPresets[i];
        auto *b = new QPushButton(
            QString::fromUtf8(PresetCaption(preset).data(), static_cast<int>(PresetCaption(preset).size())),
            this);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        b->setMinimumHeight(40);
        // In a QDialog, Enter inside a line edit would press an auto-default button. Here Enter
        // must only finish the box, so the setting is switched off for the presets and for both
        // closing buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, preset] { SetTexts(PresetAxisTexts(preset, separator_)); });
        PresetButtons[i] = b;
        presetColumn->addWidget(b);
    }
    presetColumn->addStretch(1);

    BitBtnMapModZapis = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtnMapModZapis->setObjectName(QStringLiteral("BitBtnMapModZapis"));
    BitBtnMapModZapis->setAutoDefault(false);
    BitBtnMapMod = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtnMapMod->setObjectName(QStringLiteral("BitBtnMapMod"));
    BitBtnMapMod->setAutoDefault(false);
    // Both buttons merely end exec() with a result; the texts stay in the boxes for the caller to
    // fetch.
    connect(BitBtnMapModZapis, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnMapMod, &QPushButton::clicked, this, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(timeGroup);
    middle->addSpacing(12);
    middle->addLayout(presetColumn, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnMapModZapis);
    buttons->addWidget(BitBtnMapMod);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(Label1);
    column->addWidget(rpmGroup);
    column->addLayout(middle, 1);
    column->addLayout(buttons);
    // Has to come last, since it reads both captions and touches every box.
    nameBoxes();
}

void AxisDialog::SetTexts(const TAxisTexts &texts) {
    for (std::size_t i = 0; i < TimeEdits.size(); ++i)
        TimeEdits[i]->setText(QString::fromStdString(texts.Time[i]));
    for (std::size_t i = 0; i < RpmEdits.size(); ++i)
        RpmEdits[i]->setText(QString::fromStdString(texts.Rpm[i]));
}

// Reads the boxes whatever way the dialog was closed. Cancelling does not restore the earlier
// texts, so a caller that reuses the dialog should call SetTexts before opening it again.
TAxisTexts AxisDialog::Texts() const {
    TAxisTexts texts;
    for (std::size_t i = 0; i < TimeEdits.size(); ++i)
        texts.Time[i] = TimeEdits[i]->text().toStdString();
    for (std::size_t i = 0; i < RpmEdits.size(); ++i)
        texts.Rpm[i] = RpmEdits[i]->text().toStdString();
    return texts;
}

bool AxisDialog::Open() {
    if (parentWidget()) {
        const QWidget *owner = parentWidget()->window();
        // Puts the two centres on top of each other. At 661 by 520 the dialog's own centre is
        // 330,259, so an owner centred at 800,500 gives a top left corner of 470,241.
        move(owner->geometry().center() - rect().center());
    }
    TimeEdits[0]->setFocus();
    return exec() == QDialog::Accepted;
}

} // namespace orventa::maps::ui
