/*
 * Builds a strip of live readouts, an error LED, a progress bar and three fuel buttons, and keeps
 * it fitted to its width and font. The constructor makes the controls and keeps the layouts that
 * are adjusted later. A resize goes through setCompact, a font change straight to fitToFont, and
 * both end in the same size calculation, which depends on compact_. Live values come in through
 * show(), and button clicks leave through the panel's own members connected in the constructor.
 */
#include "live/ui/status_panel.h"

#include "live/dashboard_model.h"
#include "live/fuel_mode.h"
#include "live/ui/bar_gauge.h"
#include "live/ui/colour_button.h"
#include "live/ui/field_text.h"
#include "live/ui/led_indicator.h"
#include "live/ui/readout_field.h"
#include "live/ui/readout_tips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orventa::live::ui {

// Makes everything at the wide sizes, which setCompact repeats as its non-compact values; a size
// changed here has to change there and in fitToFont as well. The tips are applied at the end, when
// all the names are set.
StatusPanel::StatusPanel(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setFixedHeight(kHeight);
    setAutoFillBackground(true);

    // Lambda bars.
    AbVBarPanelSonda1 = new BarGauge(Qt::Horizontal, this);
    AbVBarPanelSonda1->setObjectName(QStringLiteral("AbVBarPanelSonda1"));
    // Both bars start with 0 to 1 until setLambdaRange is called.
    AbVBarPanelSonda1->setRange(0, 1);
    AbVBarPanelSonda1->setBarColour(QColor(0xff, 0x8f, 0x00));
    AbVBarPanelSonda2 = new BarGauge(Qt::Horizontal, this);
    AbVBarPanelSonda2->setObjectName(QStringLiteral("AbVBarPanelSonda2"));
    AbVBarPanelSonda2->setRange(0, 1);
    AbVBarPanelSonda2->setBarColour(QColor(0xff, 0x8f, 0x00));
    LabelL1 = makeFieldLabel(QStringLiteral("l1"), AbVBarPanelSonda1, this, QStringLiteral("LabelL1"));
    LabelL2 = makeFieldLabel(QStringLiteral("l2"), AbVBarPanelSonda2, this, QStringLiteral("LabelL2"));
    auto *lambda = new QGridLayout;
    lambda->setHorizontalSpacing(4);
    lambda->addWidget(LabelL1, 0, 0);
    lambda->addWidget(AbVBarPanelSonda1, 0, 1);
    lambda->addWidget(LabelL2, 1, 0);
    lambda->addWidget(AbVBarPanelSonda2, 1, 1);
    // The bars get a widget of their own so that one fixed width holds for labels and bars
    // together; setCompact narrows this box and not the bars.
    auto *lambdaBox = lambdaBox_ = new QWidget(this);
    lambdaBox->setLayout(lambda);
    lambdaBox->setFixedWidth(104);
    lambda->setContentsMargins(0, 0, 0, 0);

    // Readings: label and field pairs in two rows.
    EditRPM = makeReadout(QStringLiteral("EditRPM"), QStringLiteral("88888rpm"), this);
    EditCisnienie = makeReadout(QStringLiteral("EditCisnienie"), QStringLiteral("8,88Bar"), this);
    EditTG = makeReadout(QStringLiteral("EditTG"), QStringLiteral("-88°C"), this);
    EditTR = makeReadout(QStringLiteral("EditTR"), QStringLiteral("-88°C"), this);
    EditInjBenz = makeReadout(QStringLiteral("EditInjBenz"), QStringLiteral("88,88ms"), this);
    EditInjLpg = makeReadout(QStringLiteral("EditInjLpg"), QStringLiteral("88,88ms"), this);
    EditKorekta = makeReadout(QStringLiteral("EditKorekta"), QStringLiteral("+88,8%"), this);
    EditStatus = makeReadout(QStringLiteral("EditStatus"), QStringLiteral("BENZYNA8"), this);
    // Ties each field to its caption and to the object name of its label. The loop below counts to
    // 8, so it has to change along with the rows.
    const struct {
        const char *label;
        QLineEdit *field;
        const char *name;
    } pairs[] = {{"RPM", EditRPM, "LabelRPM"},
                 {"Cisnienie", EditCisnienie, "LabelCisnienie"},
                 {"TG", EditTG, "LabelTG"},
                 {"TR", EditTR, "LabelTR"},
                 {"Wtr.B.", EditInjBenz, "LabelInBenz"},
                 {"Wtr.G.", EditInjLpg, "LabelTLpg"},
                 {"Korekta", EditKorekta, "LabelKorekta"},
                 {"Status:", EditStatus, "LabelStatus"}};
    auto *fields = fields_ = new QGridLayout;
    fields->setHorizontalSpacing(5);
    fields->setVerticalSpacing(6);
    for (int i = 0; i < 8; ++i) {
        QLabel *label = makeFieldLabel(QString::fromUtf8(pairs[i].label), pairs[i].field, this,
                                       QString::fromLatin1(pairs[i].name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Four pairs to a row, the label in the even column and the field after it: i = 6 gives
        // row 1 and column 4, so the Korekta label is in column 4 and its field in column 5.
        const int row = i / 4;
        const int col = (i % 4) * 2;
        fields->addWidget(label, row, col);
        fields->addWidget(pairs[i].field, row, col + 1);
        fields->setColumnStretch(col + 1, 1);
    }
    // One point larger than the other readouts. With a size set on its own font, the field no
    // longer takes over the size of the panel's font.
    QFont statusFont = EditStatus->font();
    statusFont.setPointSizeF(statusFont.pointSizeF() + 1);
    EditStatus->setFont(statusFont);

    // LED and progress.
    AbLEDError = new LedIndicator(this);
    AbLEDError->setObjectName(QStringLiteral("AbLEDError"));
    AbLEDError->setText(QStringLiteral("Sprawny"));
    AbLEDError->setMinimumWidth(96);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(14);
    ProgressBar1->setMinimumWidth(60); // up to the LED's width, less in a small window
    ProgressBar1->setMaximumWidth(118);
    auto *ledColumn = new QVBoxLayout;
    ledColumn->setSpacing(6);
    ledColumn->addWidget(AbLEDError, 0, Qt::AlignLeft);
    ledColumn->addWidget(ProgressBar1);

    // Fuel-mode buttons, stacked at the right edge.
    ButtonBenzyna = new ColourButton(QStringLiteral("benzyna"), this);
    ButtonBenzyna->setObjectName(QStringLiteral("ButtonBenzyna"));
    ButtonAutomat = new ColourButton(QStringLiteral("automat"), this);
    ButtonAutomat->setObjectName(QStringLiteral("ButtonAutomat"));
    ButtonLPG = new ColourButton(QStringLiteral("gaz"), this);
    ButtonLPG->setObjectName(QStringLiteral("ButtonLPG"));
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    for (ColourButton *b : {ButtonBenzyna, ButtonAutomat, ButtonLPG}) {
        b->setFixedSize(92, 25);
        // Tab reaches the buttons, but a mouse click does not move the focus to them.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    }

    // Created with the panel as parent, the layout is installed on it at once. It is kept in row_
    // because the margins and the spacing change later.
    auto *row = row_ = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(10);
    row->addWidget(lambdaBox);
    row->addLayout(fields, 1);
    row->addLayout(ledColumn);
    row->addLayout(buttons);

    // The connections only pass the clicks on; the faces change when showFuelFaces is called.
    connect(ButtonBenzyna, &QPushButton::clicked, this, &StatusPanel::petrolClicked);
    connect(ButtonAutomat, &QPushButton::clicked, this, &StatusPanel::automaticClicked);
    connect(ButtonLPG, &QPushButton::clicked, this, &StatusPanel::gasClicked);
    connect(AbLEDError, &QAbstractButton::clicked, this, &StatusPanel::errorLedClicked);
    ApplyReadoutTips(*this);
}

// fitToFont uses the buttons, the LED and row_, so the panel's font must not be changed before the
// constructor has made them.
void StatusPanel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

// The design sizes, or more where the font needs it: every caption and the buttons' frames whole.
void StatusPanel::fitToFont() {
    // The text height plus 10, but at least 25: a font 19 pixels high gives 29. The height is
    // measured on one button and used for all three.
    const int buttonHeight = std::max(25, QFontMetrics(ButtonBenzyna->font()).height() + 10);
    for (ColourButton *b : {ButtonBenzyna, ButtonAutomat, ButtonLPG}) {
        // Each button is measured on its own caption. A text 70 pixels wide needs 82, so the
        // button is 92 wide in the normal layout and 82 in the compact one, where the floor is 66.
        const int width =
            std::max(compact_ ? 66 : 92, QFontMetrics(b->font()).horizontalAdvance(b->text()) + 12);
        b->setFixedSize(width, buttonHeight);
    }
    AbLEDError->setMinimumWidth(compact_ ? 0 : std::max(96, AbLEDError->sizeHint().width()));
    // Three buttons stacked with their spacing, the row's margins and the frame.
    const QMargins m = row_->contentsMargins();
    // The term 2 * 2 is the two gaps of the button column, whose spacing of 2 is set in the
    // constructor. With buttons 29 high and margins of 4 this is 87 + 4 + 8 = 99, plus the frame
    // on both sides.
    const int stacked = 3 * buttonHeight + 2 * 2 + m.top() + m.bottom() + 2 * frameWidth();
    setFixedHeight(std::max(kHeight, stacked));
}

// A width equal to kCompactWidth still counts as wide. The fixed height set by fitToFont can cause
// another resize, but with the same width setCompact returns at once.
void StatusPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    setCompact(width() < kCompactWidth);
}

void StatusPanel::setCompact(bool compact) {
    if (compact == compact_)
        return;
    // Set before fitToFont, which reads it to choose the least widths.
    compact_ = compact;
    // The lambda bars, the LED, the progress bar and the fuel buttons give up width to the readouts.
    lambdaBox_->setFixedWidth(compact ? 56 : 104);
    ProgressBar1->setMinimumWidth(compact ? 24 : 60);
    ProgressBar1->setMaximumWidth(compact ? 56 : 118);
    row_->setSpacing(compact ? 4 : 10);
    // The top and bottom margins are 4 in both layouts, so the height does not depend on the
    // compact state. fitToFont reads these margins and therefore comes after them.
    row_->setContentsMargins(compact ? 4 : 8, 4, compact ? 2 : 4, 4);
    fields_->setHorizontalSpacing(compact ? 2 : 5);
    fitToFont();
}

namespace {

// The resting face of the fuel buttons is the colour of menus.
QColor faceColour(FaceColour face) {
    switch (face) {
    case FaceColour::Red:
        return {255, 0, 0};
    case FaceColour::Green:
        return {0, 128, 0};
    case FaceColour::Orange:
        return {255, 128, 0};
    case FaceColour::Menu:
        break;
    }
    // Reached for Menu and for a value the switch does not list. The palette is read on each call,
    // so a changed one shows the next time the faces are set.
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

// Takes one live frame, unlike QWidget::show(), which makes a widget visible.
void StatusPanel::show(const DashboardView &v) {
    showIf(AbVBarPanelSonda1, v.Lambda1Visible);
    showIf(LabelL1, v.Lambda1Visible);
    showIf(AbVBarPanelSonda2, v.Lambda2Visible);
    showIf(LabelL2, v.Lambda2Visible);

    setFieldText(EditStatus, v.EditStatus);
    showFuelFaces(v.Faces);

    AbLEDError->setStatus(v.ErrorLedOn);
    AbLEDError->setFlashing(v.ErrorLedFlashing);
    const QString caption = QString::fromStdString(v.ErrorLedCaption);
    // The size hint is asked for only when the caption changes, not on each frame. The new text is
    // set first because the least width must fit it; the rule is the same as in fitToFont.
    if (AbLEDError->text() != caption) {
        AbLEDError->setText(caption);
        AbLEDError->setMinimumWidth(compact_ ? 0 : std::max(96, AbLEDError->sizeHint().width()));
    }

    setFieldText(EditRPM, v.EditRPM);
    setFieldText(EditCisnienie, v.EditCisnienie);
    setFieldText(EditInjBenz, v.EditInjBenz);
    setFieldText(EditInjLpg, v.EditInjLpg);
    setFieldText(EditKorekta, v.EditKorekta);
    setFieldText(EditTR, v.EditTR);
    setFieldText(EditTG, v.EditTG);
    // The bar of a probe that is not visible keeps its last value.
    if (v.Lambda1Visible)
        AbVBarPanelSonda1->setValue(v.Lambda1Volts);
    if (v.Lambda2Visible)
        AbVBarPanelSonda2->setValue(v.Lambda2Volts);
}

void StatusPanel::showFuelFaces(const FuelButtonFaces &faces) {
    ButtonBenzyna->setFaceColour(faceColour(faces.Benzyna));
    ButtonAutomat->setFaceColour(faceColour(faces.Automat));
    ButtonLPG->setFaceColour(faceColour(faces.Lpg));
}

// Writes to the same field as show(), so the text lasts until the next frame brings its own
// status.
void StatusPanel::showStatus(const std::string &text) {
    setFieldText(EditStatus, text);
}

// In the order in which they are stacked, from the top down. The panel keeps ownership.
std::array<QWidget *, 3> StatusPanel::FuelButtons() const {
    return {ButtonBenzyna, ButtonAutomat, ButtonLPG};
}

// The minimum stays at the constructor's 0, so a maximum of 0 turns the bar into Qt's busy
// indicator.
void StatusPanel::setProgressMaximum(int maximum) {
    ProgressBar1->setMaximum(maximum);
}

// QProgressBar ignores a value outside its range, so the maximum has to be set first.
void StatusPanel::setProgressPosition(int position) {
    ProgressBar1->setValue(position);
}

// At the maximum a further step has no effect: with a maximum of 100, the value 101 is refused and
// the bar stays full.
void StatusPanel::stepProgress() {
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

// Switches the bar and its label together. The next frame sets both again from its own flags; any
// `probe` other than 1 means the second one.
void StatusPanel::showProbe(int probe, bool visible) {
    (probe == 1 ? AbVBarPanelSonda1 : AbVBarPanelSonda2)->setVisible(visible);
    (probe == 1 ? LabelL1 : LabelL2)->setVisible(visible);
}

// Changes the scale only; the value follows with the next frame that shows this probe.
void StatusPanel::setLambdaRange(int probe, float min, float max) {
    (probe == 1 ? AbVBarPanelSonda1 : AbVBarPanelSonda2)->setRange(min, max);
}

} // namespace orventa::live::ui
