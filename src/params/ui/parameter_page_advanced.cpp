/*
 * Builds the advanced settings page and offers small setters through which its owner changes what
 * it shows. The constructor creates the controls of two group boxes, lays them out in grids, and
 * registers the fields without a row as hidden ones, so they exist for binding by name. Button
 * clicks leave the page only as signals, and the rules for enabling a field or choosing an item
 * are left to the caller. On a resize the two groups are arranged anew for the page's width.
 */
#include "params/ui/parameter_page_advanced.h"

#include "params/ui/parameter_controls.h"
#include "text/decimal_separator.h"
#include "text/page_table.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orventa::params::ui {

using params::FieldId;
using params::FieldPage;

ParameterPageAdvanced::ParameterPageAdvanced(const text::TDecimalSeparators &separators, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::AdvancedParameters)));
    // The separator is read once here and handed to the numeric fields as they are made.
    const char sep = separators.UiDecimalSeparator;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    QWidget *content = ScrollingContent(this, page);

    GroupBoxZPar1 = new QGroupBox(QStringLiteral("Parametry zaawansowane"), content);
    GroupBoxZPar1->setObjectName(QStringLiteral("GroupBoxZPar1"));
    QWidget *g1 = GroupBoxZPar1;
    // Controls kept in members are created before the grid, so their creation order differs from
    // the row order; the tab order is therefore set separately at the end.
    EditCisnienieBeep = MakeFieldEdit(g1, FieldId::PressureBeep, sep);
    ComboBoxRozgrzewanieWtryskiwacza = MakeFieldList(g1, FieldId::InjectorHeating);
    ComboBoxSilaRozgrzewaniaWtrysku = MakeFieldList(g1, FieldId::HeatingStrength);
    ComboBoxMrozGaz = MakeFieldList(g1, FieldId::GasFrost);
    ComboBoxMrozRed = MakeFieldList(g1, FieldId::ReducerFrost);
    EditParametryMaxInj = MakeFieldEdit(g1, FieldId::MaxGasInjection, sep);
    EditMinimalnyCzasWtrysku = MakeFieldEdit(g1, FieldId::MinInjectorOpening, sep);
    ComboBoxFiltrowanieCisnienia = MakeFieldList(g1, FieldId::PressureFilter);

    auto *grid1 = new QGridLayout(GroupBoxZPar1);
    // `row` numbers the grid lines as they are added, so a new field needs only its own row++ and
    // the later ones move down. The ten fields here take rows 0 to 9.
    int row = 0;
    AddField(g1, grid1, row++, FieldId::ReducerVacuum, sep);
    AddField(g1, grid1, row++, FieldId::PressureOff, sep);
    AddField(g1, grid1, row++, FieldId::PetrolReturnDelay, sep);
    LabelRozgrzewanieWtryskiwacza =
        AddFieldRow(grid1, row++, FieldId::InjectorHeating, ComboBoxRozgrzewanieWtryskiwacza);
    LabelSilaRozgrzewaniaWtrysku =
        AddFieldRow(grid1, row++, FieldId::HeatingStrength, ComboBoxSilaRozgrzewaniaWtrysku);
    LabelWylOdTemp = AddFieldRow(grid1, row++, FieldId::GasFrost, ComboBoxMrozGaz);
    LabelWylOdTemp2 = AddFieldRow(grid1, row++, FieldId::ReducerFrost, ComboBoxMrozRed);
    AddField(g1, grid1, row++, FieldId::GasOnDelay, sep);
    LabelFiltrowanieCisnienia =
        AddFieldRow(grid1, row++, FieldId::PressureFilter, ComboBoxFiltrowanieCisnienia);
    AddField(g1, grid1, row++, FieldId::BuzzerOff, sep);
    // `row` is now 10, the first unused line. Giving it the stretch lets it take the spare height,
    // so the fields stay together at the top.
    grid1->setRowStretch(row, 1);
    grid1->setColumnStretch(3, 1);
    // These three fields have no grid row but must still exist, because the binding looks controls
    // up by name.
    AddHiddenField(g1, FieldId::PressureBeep, EditCisnienieBeep);
    AddHiddenField(g1, FieldId::MaxGasInjection, EditParametryMaxInj);
    AddHiddenField(g1, FieldId::MinInjectorOpening, EditMinimalnyCzasWtrysku);
    // The strength starts disabled together with its label, until setHeatingStrengthEnabled
    // switches both.
    ComboBoxSilaRozgrzewaniaWtrysku->setEnabled(false);
    LabelSilaRozgrzewaniaWtrysku->setEnabled(false);

    GroupBoxZPar2 = new QGroupBox(QStringLiteral("Sygnaly i korekty"), content);
    GroupBoxZPar2->setObjectName(QStringLiteral("GroupBoxZPar2"));
    QWidget *g2 = GroupBoxZPar2;
    ComboBoxDeltaRpm = MakeFieldList(g2, FieldId::RpmDelta);
    EditMultiRpmPower = MakeFieldEdit(g2, FieldId::RpmSignalPower, sep);
    EditSignalInj = MakeFieldEdit(g2, FieldId::InjSignalPower, sep);
    ComboBoxMocnoZaawansowane = MakeFieldList(g2, FieldId::InjectorControl);
    EditPelneOtwarcie = MakeFieldEdit(g2, FieldId::FullOpening, sep);
    EditProcentowePodtrzymanie = MakeFieldEdit(g2, FieldId::HoldCurrent, sep);
    EditOpoznienieWtryskiwaczy = MakeFieldEdit(g2, FieldId::InjectorDelay, sep);
    ComboBoxAlgorytm = MakeFieldList(g2, FieldId::ControlAlgorithm);
    MapyButton = MakeButton(g2, "MapyButton", QStringLiteral("Korekty zaawansowane"));
    PoprawkiButton = MakeButton(g2, "PoprawkiButton", QStringLiteral("Korekta na wtryskiwacz"));

    auto *grid2 = new QGridLayout(GroupBoxZPar2);
    // The counter starts again for the second grid: fields in rows 0 to 2, a gap in 3, the buttons
    // in 4 and 5, the stretch in 6.
    row = 0;
    LabelDeltaRpm = AddFieldRow(grid2, row++, FieldId::RpmDelta, ComboBoxDeltaRpm);
    AddFieldRow(grid2, row++, FieldId::RpmSignalPower, EditMultiRpmPower);
    AddFieldRow(grid2, row++, FieldId::InjSignalPower, EditSignalInj);
    grid2->setRowMinimumHeight(row++, 12);
    grid2->addWidget(MapyButton, row++, 0, 1, 2);
    grid2->addWidget(PoprawkiButton, row++, 0, 1, 2);
    grid2->setRowStretch(row, 1);
    grid2->setColumnStretch(3, 1);
    AddHiddenField(g2, FieldId::InjectorControl, ComboBoxMocnoZaawansowane);
    AddHiddenField(g2, FieldId::FullOpening, EditPelneOtwarcie);
    AddHiddenField(g2, FieldId::HoldCurrent, EditProcentowePodtrzymanie);
    AddHiddenField(g2, FieldId::InjectorDelay, EditOpoznienieWtryskiwaczy);
    AddHiddenField(g2, FieldId::ControlAlgorithm, ComboBoxAlgorytm);

    // A child of the page and not of `content`, so the description stays outside the area that
    // holds the groups.
    MemoOpisZaawansowanych = new QPlainTextEdit(this);
    MemoOpisZaawansowanych->setObjectName(QStringLiteral("MemoOpisZaawansowanych"));
    MemoOpisZaawansowanych->setReadOnly(true);
    // Without a focus policy a click or Tab into the box does not take the focus from the field
    // being edited.
    MemoOpisZaawansowanych->setFocusPolicy(Qt::NoFocus);
    MemoOpisZaawansowanych->setPlainText(QStringLiteral("Wybierz parametr aby zobaczyc jego opis."));
    MemoOpisZaawansowanych->setMinimumHeight(56);
    MemoOpisZaawansowanych->setMaximumHeight(96);

    // The layout is kept in `groups_` because resizeEvent needs it again.
    auto *groups = groups_ = new QHBoxLayout(content);
    groups->setContentsMargins(0, 0, 0, 0);
    // The factors 3 and 2 share the width where minimum sizes allow: of 1000 pixels about 600 go
    // to the first group and 400 to the second.
    groups->addWidget(GroupBoxZPar1, 3);
    groups->addWidget(GroupBoxZPar2, 2);
    page->addWidget(MemoOpisZaawansowanych);

    // Must come after the controls are created; the two buttons belong to no field and are passed
    // separately.
    SetFieldTabOrder(this, FieldPage::Advanced, {MapyButton, PoprawkiButton});
    connect(MapyButton, &QPushButton::clicked, this, &ParameterPageAdvanced::mapKindClicked);
    connect(PoprawkiButton, &QPushButton::clicked, this, &ParameterPageAdvanced::idleCorrectionClicked);
}

void ParameterPageAdvanced::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The groups get less than the full page width: a page 900 wide passes 888.
    ArrangeGroups(groups_, width() - 12);
}

// The item is set even when the list is disabled, so a locked list can still show the value in
// force. Index -1 clears the selection, and a changed index emits currentIndexChanged as usual.
void ParameterPageAdvanced::showRpmDelta(bool enabled, int item) {
    ComboBoxDeltaRpm->setEnabled(enabled);
    LabelDeltaRpm->setEnabled(enabled);
    ComboBoxDeltaRpm->setCurrentIndex(item);
}

void ParameterPageAdvanced::setHeatingStrengthEnabled(bool enabled) {
    ComboBoxSilaRozgrzewaniaWtrysku->setEnabled(enabled);
    LabelSilaRozgrzewaniaWtrysku->setEnabled(enabled);
}

void ParameterPageAdvanced::showDescription(const QString &text) {
    MemoOpisZaawansowanych->setPlainText(text);
}

// The order is a contract with callers that go by position: index 0 is the maximum, 1 the minimum
// opening, 2 full opening, 3 holding and 4 the delay. The first two sit in GroupBoxZPar1, the
// others in GroupBoxZPar2. The pointers remain the page's property and must not be deleted.
std::array<QLineEdit *, 5> ParameterPageAdvanced::customInjectorFields() const {
    return {EditParametryMaxInj, EditMinimalnyCzasWtrysku, EditPelneOtwarcie, EditProcentowePodtrzymanie,
            EditOpoznienieWtryskiwaczy};
}

void ParameterPageAdvanced::retranslate() {
    RetranslateUnits(this);
}

} // namespace orventa::params::ui
