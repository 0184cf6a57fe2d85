/*
 * Builds a page of gauges and value fields once, in the constructor, and later copies live values
 * into the controls made there. Small helpers make the bold groups and stack a gauge over its
 * field; the constructor names the gauges and fields, sets their ranges and nests the groups in
 * box layouts. showLiveFrame then spreads one DashboardView over them, while showProbeType and
 * setLambdaRange adjust the two lambda groups between frames. The controls are Qt children of the
 * page, directly or through a group, so Qt deletes them with it.
 */
#include "live/ui/readings_page.h"

#include "live/dashboard_model.h"
#include "live/ui/bar_gauge.h"
#include "live/ui/dial_gauge.h"
#include "live/ui/field_text.h"
#include "live/ui/readout_field.h"
#include "live/ui/readout_tips.h"
#include "live/ui/tank_gauge.h"
#include "live/ui/thermometer_gauge.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orventa::live::ui {

namespace {

// The bold font is set on the group for its caption, but Qt hands a parent's font down to its
// children. A child that should be plain has to clear the bold itself, as the number labels in
// makeCylinderGroup do.
QGroupBox *makeGroup(const QString &name, const QString &caption, QWidget *parent) {
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    QFont f = group->font();
    f.setBold(true);
    group->setFont(f);
    return group;
}

// A gauge over its value panel, in a group; the group's caption labels the panel.
QVBoxLayout *gaugeColumn(QGroupBox *group, QWidget *gauge, QLineEdit *panel) {
    // Giving the group to the constructor installs the layout on it. A widget holds one layout, so
    // a group passes through here once.
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    // Stretch 1 against 0 gives the spare height to the gauge; the panel keeps its own height and,
    // being centred, is not pulled to the width of the column.
    column->addWidget(gauge, 1);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    return column;
}

} // namespace

// Fills `fields` for the caller: entry i becomes the field captioned i + 1, so entry 0 with the
// prefix EditB and no suffix is named EditB1. Pointers already in the array are overwritten, so
// each group needs an array of its own.
QGroupBox *makeCylinderGroup(const QString &groupName, const QString &caption, const QString &prefix,
                             const QString &suffix, std::array<QLineEdit *, 8> &fields, QWidget *parent) {
    QGroupBox *group = makeGroup(groupName, caption, parent);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        fields[i] = makeReadout(prefix + n + suffix, QStringLiteral("88,88ms"), group);
        QFont plain = fields[i]->font();
        fields[i]->setFont(plain);
        QLabel *label = makeFieldLabel(n, fields[i], group);
        // Undoes the bold that the label takes over from the group.
        QFont lf = label->font();
        lf.setBold(false);
        label->setFont(lf);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each field uses two grid columns, the label in the even one and the field in the odd
        // one. For i = 5 the row is 1 and the column 2, so label 6 sits in column 2 and its field
        // in column 3.
        const int row = i / 4;
        const int col = (i % 4) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(fields[i], row, col + 1);
        grid->setColumnStretch(col + 1, 1);
    }
    return group;
}

// The order matters: a control needs its group as parent, the layouts need the finished groups,
// and the tips need the object names.
ReadingsPage::ReadingsPage(QWidget *parent) : QWidget(parent) {
    // Speed.
    auto *rpmGroup = makeGroup(QStringLiteral("GroupObroty"), QStringLiteral("Obroty"), this);
    Ab270MeterRPM = new DialGauge(DialGauge::Sweep::Deg270, rpmGroup);
    Ab270MeterRPM->setObjectName(QStringLiteral("Ab270MeterRPM"));
    Ab270MeterRPM->setRange(0, 8);
    Ab270MeterRPM->setScale(8, 2);
    Ab270MeterRPM->setUnitText(QStringLiteral("RPM"));
    Ab270MeterRPM->setScaleNote(QStringLiteral("x1000"));
    Ab270MeterRPM->setSignalName(QStringLiteral("Obroty"));
    // The dial counts in thousands, so this red zone runs from 6500 to 8000 rpm and the amber one
    // below from 5500 to 6500. showLiveFrame hands RpmMeterValue over unscaled, so it has to
    // arrive in thousands too.
    Ab270MeterRPM->addZone(6.5, 8, QColor(0xe5, 0x39, 0x35));
    Ab270MeterRPM->addZone(5.5, 6.5, QColor(0xff, 0xb3, 0x00));
    rpmGroup->setProperty("languageName", QStringLiteral("Ab270MeterRPM")); // the gauge's title
    // The second argument is a sample of the widest text, not a first value: the field measures it
    // in its current font to get its least width.
    EditAb270MeterRPM = makeReadout(QStringLiteral("EditAb270MeterRPM"), QStringLiteral("888888"), rpmGroup);
    gaugeColumn(rpmGroup, Ab270MeterRPM, EditAb270MeterRPM);

    // Pressure.
    auto *pressureGroup = makeGroup(QStringLiteral("GroupCisnienie"), QStringLiteral("Cisnienie"), this);
    ManometrPsys = new DialGauge(DialGauge::Sweep::Deg180, pressureGroup);
    ManometrPsys->setObjectName(QStringLiteral("ManometrPsys"));
    ManometrPsys->setRange(0, 4);
    ManometrPsys->setScale(4, 2);
    ManometrPsys->setUnitText(QStringLiteral("BAR"));
    ManometrPsys->setSignalName(QStringLiteral("Cisnienie"));
    ManometrPsys->addZone(0.8, 1.6, QColor(0x2e, 0xb8, 0x5c));
    pressureGroup->setProperty("languageName", QStringLiteral("ManometrPsys"));
    EditManometrPsys =
        makeReadout(QStringLiteral("EditManometrPsys"), QStringLiteral("88,888"), pressureGroup);
    gaugeColumn(pressureGroup, ManometrPsys, EditManometrPsys);

    // Tank.
    auto *tankGroup = makeGroup(QStringLiteral("GroupPoziomLPG"), QStringLiteral("Poziom LPG:"), this);
    TankZbiornik = new TankGauge(tankGroup);
    TankZbiornik->setObjectName(QStringLiteral("TankZbiornik"));
    TankZbiornik->setRange(0, 100);
    TankZbiornik->setValue(60); // design state: the gauge does not follow the live data
    EditPoziomLPG = makeReadout(QStringLiteral("EditPoziomLPG"), QStringLiteral("88888"), tankGroup);
    EditPoziomLPG->setMaximumWidth(90);
    // The field stands beside this gauge instead of under it, so the group gets a row of its own
    // and does not go through gaugeColumn.
    auto *tankRow = new QHBoxLayout(tankGroup);
    tankRow->setContentsMargins(6, 6, 6, 6);
    tankRow->addWidget(TankZbiornik, 1);
    tankRow->addWidget(EditPoziomLPG, 0, Qt::AlignVCenter);
    auto *tankLabel = makeFieldLabel(QStringLiteral("Poziom LPG:"), EditPoziomLPG, tankGroup,
                                     QStringLiteral("LabelPoziomLPG"));
    tankGroup->setProperty("languageName", QStringLiteral("LabelPoziomLPG"));
    tankLabel->hide(); // the group caption shows the text; the label names the field

    // Temperatures.
    GroupReduktor = makeGroup(QStringLiteral("GroupReduktor"), QStringLiteral("REDUKTOR °C"), this);
    GroupReduktor->setProperty("languageName", QStringLiteral("LabelOdczytyTempRTemp"));
    AbThermometerRed = new ThermometerGauge(GroupReduktor);
    AbThermometerRed->setObjectName(QStringLiteral("AbThermometerRed"));
    // The scale covers 0 to 90, while the field's sample has room for a sign and three digits, so
    // a reading off the scale still fits the field.
    AbThermometerRed->setRange(0, 90);
    EditOdczytyTempR =
        makeReadout(QStringLiteral("EditOdczytyTempR"), QStringLiteral("-888°C"), GroupReduktor);
    gaugeColumn(GroupReduktor, AbThermometerRed, EditOdczytyTempR);

    GroupGaz = makeGroup(QStringLiteral("GroupGaz"), QStringLiteral("GAZ °C"), this);
    GroupGaz->setProperty("languageName", QStringLiteral("LabelOdczytyTempLPGTemp"));
    AbThermometerLPG = new ThermometerGauge(GroupGaz);
    AbThermometerLPG->setObjectName(QStringLiteral("AbThermometerLPG"));
    AbThermometerLPG->setRange(0, 90);
    EditOdczytyTempLPG =
        makeReadout(QStringLiteral("EditOdczytyTempLPG"), QStringLiteral("-888°C"), GroupGaz);
    gaugeColumn(GroupGaz, AbThermometerLPG, EditOdczytyTempLPG);

    // Lambda probes.
    GroupLambda1 = makeGroup(QStringLiteral("GroupLambda1"), QStringLiteral("LAMBDA 1"), this);
    GroupLambda1->setProperty("languageName", QStringLiteral("LabelSonda1"));
    LambdaBar1 = new BarGauge(Qt::Vertical, GroupLambda1);
    LambdaBar1->setObjectName(QStringLiteral("LambdaBar1"));
    // A starting range, in force until setLambdaRange gives the bar another.
    LambdaBar1->setRange(0, 1);
    LambdaBar1->setBarColour(QColor(0xff, 0x8f, 0x00));
    EditSonda1 = makeReadout(QStringLiteral("EditSonda1"), QStringLiteral("8,88V"), GroupLambda1);
    gaugeColumn(GroupLambda1, LambdaBar1, EditSonda1);

    GroupLambda2 = makeGroup(QStringLiteral("GroupLambda2"), QStringLiteral("LAMBDA 2"), this);
    GroupLambda2->setProperty("languageName", QStringLiteral("LabelSonda2"));
    LambdaBar2 = new BarGauge(Qt::Vertical, GroupLambda2);
    LambdaBar2->setObjectName(QStringLiteral("LambdaBar2"));
    LambdaBar2->setRange(0, 1);
    LambdaBar2->setBarColour(QColor(0xff, 0x8f, 0x00));
    EditSonda2 = makeReadout(QStringLiteral("EditSonda2"), QStringLiteral("8,88V"), GroupLambda2);
    gaugeColumn(GroupLambda2, LambdaBar2, EditSonda2);

    // Injection times.
    GroupBoxInjBenz =
        makeCylinderGroup(QStringLiteral("GroupBoxInjBenz"), QStringLiteral("Czas Wtrysku Benz."),
                          QStringLiteral("EditB"), QString(), EditB, this);
    GroupBoxOdczytyLPGInj =
        makeCylinderGroup(QStringLiteral("GroupBoxOdczytyLPGInj"), QStringLiteral("Czas Wtrysku LPG"),
                          QStringLiteral("EditG"), QString(), EditG, this);

    // Layout: instruments on top, injection times along the bottom.
    auto *middle = new QVBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(pressureGroup, 3);
    middle->addWidget(tankGroup, 2);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    columns->addWidget(GroupReduktor, 1);
    columns->addWidget(GroupGaz, 1);
    columns->addWidget(GroupLambda1, 1);
    columns->addWidget(GroupLambda2, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    // The three stretches add up to 100, so they read as percentages of the width, as far as the
    // least widths of the groups allow.
    top->addWidget(rpmGroup, 32);
    top->addLayout(middle, 28);
    top->addLayout(columns, 40);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(GroupBoxInjBenz, 1);
    bottom->addWidget(GroupBoxOdczytyLPGInj, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(8);
    // Spare height goes to the instruments; the injection times have stretch 0 and keep to the
    // height they need.
    page->addLayout(top, 1);
    page->addLayout(bottom, 0);
    // Stays last because the tips are found by object name among the children: a control made
    // after this call would have none until retranslate().
    ApplyReadoutTips(*this);
}

// Sets the tips again in place; the captions and the field texts are not touched here.
void ReadingsPage::retranslate() {
    ApplyReadoutTips(*this);
}

// Expects the constructor's controls and runs once per frame. The tank gauge is left out on
// purpose of its fixed value; only the field beside it follows the frame.
void ReadingsPage::showLiveFrame(const DashboardView &v) {
    showIf(GroupLambda1, v.Lambda1Visible);
    showIf(GroupLambda2, v.Lambda2Visible);
    Ab270MeterRPM->setValue(v.RpmMeterValue);
    setFieldText(EditAb270MeterRPM, v.RpmMeterPanel);
    ManometrPsys->setValue(v.PressureBar);
    setFieldText(EditManometrPsys, v.EditManometrPsys);
    // EditB and EditG hold eight fields each, so kCylinderCount must not exceed 8.
    for (int i = 0; i < kCylinderCount; ++i) {
        setFieldText(EditB[i], v.EditB[i]);
        setFieldText(EditG[i], v.EditG[i]);
    }
    setFieldText(EditOdczytyTempR, v.EditTR);
    AbThermometerRed->setValue(v.ReducerTempC);
    setFieldText(EditOdczytyTempLPG, v.EditTG);
    AbThermometerLPG->setValue(v.GasTempC);
    // Without the probe its field and bar are left alone, so a text put there by showProbeType is
    // not overwritten by the frames.
    if (v.Lambda1Visible) {
        setFieldText(EditSonda1, v.EditSonda1);
        LambdaBar1->setValue(v.Lambda1Volts);
    }
    if (v.Lambda2Visible) {
        setFieldText(EditSonda2, v.EditSonda2);
        LambdaBar2->setValue(v.Lambda2Volts);
    }
    setFieldText(EditPoziomLPG, v.EditPoziomLPG);
}

// Any `probe` other than 1 means the second one. With an item other than 0 the field keeps its
// text until a frame with that probe visible writes a new one.
void ReadingsPage::showProbeType(int probe, int item, bool setVisibility, const QString &noneText) {
    QGroupBox *group = probe == 1 ? GroupLambda1 : GroupLambda2;
    QLineEdit *field = probe == 1 ? EditSonda1 : EditSonda2;
    if (item == 0)
        field->setText(noneText);
    // When the flag is false the group stays as it was, shown or hidden, even for item 0.
    if (setVisibility)
        group->setVisible(item != 0);
}

// Changes the scale alone; the bar gets its next value from showLiveFrame. Any `probe` other than
// 1 selects bar 2.
void ReadingsPage::setLambdaRange(int probe, float min, float max) {
    (probe == 1 ? LambdaBar1 : LambdaBar2)->setRange(min, max);
}

} // namespace orventa::live::ui
