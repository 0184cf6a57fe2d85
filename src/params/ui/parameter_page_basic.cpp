/*
 * Builds the basic settings page and lets its owner switch the parts that depend on the
 * controller's state. The constructor fills two group boxes with fields in grid rows, some with a
 * side button that opens further settings through a signal. Side buttons and the sensor list come
 * and go by way of the show functions; the page itself does not decide when. A description box
 * stands below the groups, which are arranged anew on each resize.
 */
#include "params/ui/parameter_page_basic.h"

#include "text/page_table.h"

#include "params/ui/parameter_controls.h"
#include "text/decimal_separator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orventa::params::ui {

using params::FieldId;
using params::FieldPage;

ParameterPageBasic::ParameterPageBasic(const text::TDecimalSeparators &separators, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::Parameters)));
    const char sep = separators.UiDecimalSeparator;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    QWidget *content = ScrollingContent(this, page);

    GroupBoxPar1 = new QGroupBox(QStringLiteral("Parametry instalacji"), content);
    GroupBoxPar1->setObjectName(QStringLiteral("GroupBoxPar1"));
    QWidget *g1 = GroupBoxPar1;
    ComboBoxRodzajWtrysku = MakeFieldList(g1, FieldId::InjectorType);
    ButtonRodzajWtryskiwaczy = MakeSideButton(g1, "ButtonRodzajWtryskiwaczy", QStringLiteral("USTAW"));
    ButtonDyszki = MakeButton(g1, "ButtonDyszki", QStringLiteral("zalecane dysze"));
    ComboBoxCewka = MakeFieldList(g1, FieldId::IgnitionType);
    // A list in spite of its "Edit" prefix; code that looks it up by name must expect a list and
    // not a line edit.
    EditCzasWtryskuPrzyObciazeniu = MakeFieldList(g1, FieldId::PetrolInjectionKind);
    // Holds the switch mode, in spite of its name; the RPM delta is a field of the advanced page.
    ComboBoxDeltaObrotow = MakeFieldList(g1, FieldId::SwitchMode);
    EditRPMprzelNaLPG = MakeFieldEdit(g1, FieldId::SwitchRpm, sep);
    EditWzbogacanieMieszanki = MakeFieldEdit(g1, FieldId::GasEnrichment, sep);
    EditPrzesuniecie = MakeFieldEdit(g1, FieldId::IdleCorrection, sep);
    ComboBoxMaxRpm = MakeFieldList(g1, FieldId::MaxRpmEnabled);
    ComboBoxTURBO = MakeFieldList(g1, FieldId::TurboEngine);
    ButtonTURBO = MakeSideButton(g1, "ButtonTURBO", QStringLiteral("USTAW"));

    // A grid made with the group box as parent becomes that box's layout, and widgets added to it
    // are placed there.
    auto *grid1 = new QGridLayout(GroupBoxPar1);
    int row = 0;
    // A row with a side button passes it as the last argument; rows without one leave that place
    // empty.
    AddFieldRow(grid1, row++, FieldId::InjectorType, ComboBoxRodzajWtrysku, ButtonRodzajWtryskiwaczy);
    AddFieldRow(grid1, row++, FieldId::IgnitionType, ComboBoxCewka);
    AddFieldRow(grid1, row++, FieldId::PetrolInjectionKind, EditCzasWtryskuPrzyObciazeniu);
    AddField(g1, grid1, row++, FieldId::MinReducerTemp, sep);
    AddFieldRow(grid1, row++, FieldId::SwitchMode, ComboBoxDeltaObrotow);
    AddFieldRow(grid1, row++, FieldId::SwitchRpm, EditRPMprzelNaLPG);
    AddField(g1, grid1, row++, FieldId::CommonCycles, sep);
    AddFieldRow(grid1, row++, FieldId::GasEnrichment, EditWzbogacanieMieszanki);
    AddFieldRow(grid1, row++, FieldId::IdleCorrection, EditPrzesuniecie);
    // Only the switch for the RPM limit is here; the limit itself, FieldId::MaxRpm, is in the
    // second group.
    AddFieldRow(grid1, row++, FieldId::MaxRpmEnabled, ComboBoxMaxRpm);
    AddFieldRow(grid1, row++, FieldId::TurboEngine, ComboBoxTURBO, ButtonTURBO);
    // Rows 0 to 10 hold the eleven fields, row 11 is a gap of 6 pixels, the nozzle button gets row
    // 12 and the stretch goes to row 13.
    grid1->setRowMinimumHeight(row++, 6);
    // Left alignment keeps the button at its natural width instead of filling the column.
    grid1->addWidget(ButtonDyszki, row++, 1, Qt::AlignLeft);
    grid1->setRowStretch(row, 1);
    grid1->setColumnStretch(3, 1);

    GroupBoxPar2 = new QGroupBox(QStringLiteral("Parametry dodatkowe"), content);
    GroupBoxPar2->setObjectName(QStringLiteral("GroupBoxPar2"));
    QWidget *g2 = GroupBoxPar2;
    ComboBoxMapa = MakeFieldList(g2, FieldId::MapKind);
    ComboBoxMapa->hide();
    EditMaxRpm = MakeFieldEdit(g2, FieldId::MaxRpm, sep);
    ComboBoxSzkielkoRezerwy = MakeFieldList(g2, FieldId::ReserveSensorType);
    ButtonSzkielkoDefiniuj = MakeSideButton(g2, "ButtonSzkielkoDefiniuj", QStringLiteral("USTAW"));
    ComboBoxSondaLambda1 = MakeFieldList(g2, FieldId::Lambda1Type);
    ComboBoxSondaLambda2 = MakeFieldList(g2, FieldId::Lambda2Type);
    ComboBoxRodzajCzTemp = MakeFieldList(g2, FieldId::SensorTypeK);
    ComboBoxCNGLPG = MakeFieldList(g2, FieldId::CngFuel);

    auto *grid2 = new QGridLayout(GroupBoxPar2);
    row = 0;
    AddFieldRow(grid2, row++, FieldId::MaxRpm, EditMaxRpm);
    AddField(g2, grid2, row++, FieldId::LevelRefresh, sep);
    AddFieldRow(grid2, row++, FieldId::ReserveSensorType, ComboBoxSzkielkoRezerwy, ButtonSzkielkoDefiniuj);
    AddFieldRow(grid2, row++, FieldId::Lambda1Type, ComboBoxSondaLambda1);
    AddFieldRow(grid2, row++, FieldId::Lambda2Type, ComboBoxSondaLambda2);
    // The label is kept because it has to be hidden and shown together with its list.
    LambaRodzajCzTemp = AddFieldRow(grid2, row++, FieldId::SensorTypeK, ComboBoxRodzajCzTemp);
    grid2->setRowStretch(row, 1);
    grid2->setColumnStretch(3, 1);
    // The map kind and the fuel have no visible row, yet their controls must exist for the binding
    // by name.
    AddHiddenField(g2, FieldId::MapKind, ComboBoxMapa);
    AddHiddenField(g2, FieldId::CngFuel, ComboBoxCNGLPG);
    // Shown only for hardware and software that have the K sensor (ShowParameters decides).
    LambaRodzajCzTemp->hide();
    ComboBoxRodzajCzTemp->hide();
    // Hidden until the owner calls showCustomInjectorButton or showTurboButton.
    ButtonRodzajWtryskiwaczy->setVisible(false);
    ButtonTURBO->setVisible(false);

    MemoOpisParametru = new QPlainTextEdit(this);
    MemoOpisParametru->setObjectName(QStringLiteral("MemoOpisParametru"));
    MemoOpisParametru->setReadOnly(true);
    // The text box takes no focus, so clicking it leaves the edited field active.
    MemoOpisParametru->setFocusPolicy(Qt::NoFocus);
    MemoOpisParametru->setPlainText(QStringLiteral("Wybierz parametr aby zobaczyc jego opis."));
    MemoOpisParametru->setMinimumHeight(56);
    MemoOpisParametru->setMaximumHeight(96);

    // The "USTAW" column keeps its width while its buttons come and go.
    const int sideWidth = ButtonTURBO->sizeHint().width();
    grid1->setColumnMinimumWidth(2, sideWidth);
    grid2->setColumnMinimumWidth(2, sideWidth);

    auto *groups = groups_ = new QHBoxLayout(content);
    groups->setContentsMargins(0, 0, 0, 0);
    // Equal factors give both groups the same share of the width, as far as their minimum sizes
    // allow.
    groups->addWidget(GroupBoxPar1, 1);
    groups->addWidget(GroupBoxPar2, 1);
    page->addWidget(MemoOpisParametru);

    // Tab order as the fitter steps through the settings: the fields as their rows stand, then the
    // buttons.
    SetFieldTabOrder(this, FieldPage::Basic,
                     {ButtonRodzajWtryskiwaczy, ButtonDyszki, ButtonTURBO, ButtonSzkielkoDefiniuj});
    // The page only passes the clicks on as its own signals, so the dialogs behind them can change
    // without touching it.
    connect(ButtonRodzajWtryskiwaczy, &QPushButton::clicked, this,
            &ParameterPageBasic::customInjectorClicked);
    connect(ButtonDyszki, &QPushButton::clicked, this, &ParameterPageBasic::nozzlesClicked);
    connect(ButtonTURBO, &QPushButton::clicked, this, &ParameterPageBasic::turboClicked);
    connect(ButtonSzkielkoDefiniuj, &QPushButton::clicked, this, &ParameterPageBasic::reserveDefineClicked);
}

void ParameterPageBasic::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Follows the base class handler and uses the new width: 812 pixels pass 800 on to the
    // arrangement.
    ArrangeGroups(groups_, width() - 12);
}

// Showing the button does not move the fields, since its column keeps a minimum width.
void ParameterPageBasic::showCustomInjectorButton(bool visible) {
    ButtonRodzajWtryskiwaczy->setVisible(visible);
}

void ParameterPageBasic::showReserveDefineButton(bool visible) {
    ButtonSzkielkoDefiniuj->setVisible(visible);
}

void ParameterPageBasic::showTurboButton(bool visible) {
    ButtonTURBO->setVisible(visible);
}

// List and label must change together, or a label would stand without its control.
void ParameterPageBasic::showSensorType(bool visible) {
    ComboBoxRodzajCzTemp->setVisible(visible);
    LambaRodzajCzTemp->setVisible(visible);
}

// A disabled field keeps its text, so the value stays readable while it cannot be edited.
void ParameterPageBasic::setEnrichmentEnabled(bool enabled) {
    EditWzbogacanieMieszanki->setEnabled(enabled);
}

// Setting the index from code emits currentIndexChanged when the item changes, but not
// `activated`, which Qt reserves for a choice by the user.
void ParameterPageBasic::showSwitchMode(int item) {
    ComboBoxDeltaObrotow->setCurrentIndex(item);
}

// Replaces the whole text, including the initial hint set by the constructor.
void ParameterPageBasic::showDescription(const QString &text) {
    MemoOpisParametru->setPlainText(text);
}

void ParameterPageBasic::retranslate() {
    RetranslateUnits(this);
}

} // namespace orventa::params::ui
