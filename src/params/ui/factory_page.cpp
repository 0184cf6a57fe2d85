/*
 * Builds a page of three group boxes (controller identity, reserve levels, extra correction) and
 * moves texts between its controls and the callers. Values come in through the Show methods and go
 * out through Reserve, ExtraCorrection and FillReport as the plain text or index the controls
 * hold, with no parsing or range check on the way. The constructor creates the controls and keeps
 * pointers to them, which the other methods use without testing.
 */
#include "params/ui/factory_page.h"

#include "params/ui/parameter_controls.h"
#include "report/report_source.h"
#include "text/page_table.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orventa::params::ui {

FactoryPage::FactoryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::Factory)));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    QWidget *content = ScrollingContent(this, page);

    GroupBoxDaneSterownika = new QGroupBox(QStringLiteral("Dane Sterownika"), content);
    GroupBoxDaneSterownika->setObjectName(QStringLiteral("GroupBoxDaneSterownika"));
    QWidget *g1 = GroupBoxDaneSterownika;
    // These sample texts stay in the identity fields until ShowControllerData replaces them, so a
    // report filled before that carries them.
    EditUrzadzenie = MakeField(g1, "EditUrzadzenie", QStringLiteral("0x03"));
    EditOprogramowanie = MakeField(g1, "EditOprogramowanie", QStringLiteral("d12"));
    EditLiczbaCyl = MakeField(g1, "EditLiczbaCyl", QStringLiteral("3-4 cyl."));
    EditSerialNumber = MakeField(g1, "EditSerialNumber", QStringLiteral("0x010A"));
    for (QLineEdit *e : {EditUrzadzenie, EditOprogramowanie, EditLiczbaCyl, EditSerialNumber}) {
        e->setReadOnly(true);
        e->setMinimumWidth(80);
    }
    // This pair is placed in no grid, so it is hidden explicitly; otherwise it would appear with
    // the box at its default position. ShowControllerData still fills the field.
    EditMulti = MakeField(g1, "EditMulti", QString());
    ButtonMulti = MakeButton(g1, "ButtonMulti", QStringLiteral("Odczytaj"));
    EditMulti->hide();
    ButtonMulti->hide();
    auto *grid1 = new QGridLayout(g1);
    // The label index is not the grid row: software sits in row 1 but has index 2, cylinders in
    // row 2 with index 1. FillReport relies on these indexes, so moving a row must not renumber
    // them.
    identityLabels_[0] = AddRow(grid1, 0, "Label5", QStringLiteral("Wersja Urzadzenia:"), EditUrzadzenie);
    identityLabels_[2] =
        AddRow(grid1, 1, "Label6", QStringLiteral("Wersja Oprogramowania:"), EditOprogramowanie);
    identityLabels_[1] = AddRow(grid1, 2, "Label7", QStringLiteral("Liczba Cylindrów:"), EditLiczbaCyl);
    identityLabels_[3] = AddRow(grid1, 3, "Label8", QStringLiteral("Numer Seryjny:"), EditSerialNumber);
    // Row 4 and column 2 hold nothing; giving them the stretch takes up the spare space and keeps
    // the fields together at the top left.
    grid1->setRowStretch(4, 1);
    grid1->setColumnStretch(2, 1);

    GroupBoxSzkielko = new QGroupBox(QStringLiteral("Ustawienia Szkielka Rezerwy"), content);
    GroupBoxSzkielko->setObjectName(QStringLiteral("GroupBoxSzkielko"));
    QWidget *g2 = GroupBoxSzkielko;
    EditRez34 = MakeField(g2, "EditRez34", QString(), 4);
    EditRez12 = MakeField(g2, "EditRez12", QString(), 4);
    EditRez14 = MakeField(g2, "EditRez14", QString(), 4);
    EditSzkloR = MakeField(g2, "EditSzkloR", QString(), 4);
    // The item order carries meaning: ShowReserve and Reserve pass the bare index, 0 for "Szkielko
    // Malejace" and 1 for "Szkielko Rosnace".
    ComboBoxSzkloRosMal =
        MakeList(g2, "ComboBoxSzkloRosMal",
                 {QStringLiteral("Szkielko Malejace"), QStringLiteral("Szkielko Rosnace")}, 0);
    ButtonSzkielko = MakeButton(g2, "ButtonSzkielko", QStringLiteral("Zapisz Zmiany !"));
    auto *grid2 = new QGridLayout(g2);
    AddRow(grid2, 0, "LabelRez34", QStringLiteral("Full - 3/4"), EditRez34);
    AddRow(grid2, 1, "LabelRez12", QStringLiteral("3/4 - 1/2"), EditRez12);
    AddRow(grid2, 2, "LabelRez14", QStringLiteral("1/2 - 1/4"), EditRez14);
    AddRow(grid2, 3, "LabelSzkloR", QStringLiteral("1/4 - Rez."), EditSzkloR);
    grid2->addWidget(ComboBoxSzkloRosMal, 4, 0, 1, 2);
    grid2->addWidget(ButtonSzkielko, 5, 0, 1, 2);
    grid2->setRowStretch(6, 1);
    grid2->setColumnStretch(2, 1);

    GroupBoxPoprawka = new QGroupBox(QStringLiteral("Poprawka Dodatkowa"), content);
    GroupBoxPoprawka->setObjectName(QStringLiteral("GroupBoxPoprawka"));
    QWidget *g3 = GroupBoxPoprawka;
    EditPrzesuniecie2 = MakeField(g3, "EditPrzesuniecie2", QStringLiteral("0"));
    EditPrzesuniecie2->setMinimumWidth(70);
    ButtonPrzesuniecie2 = MakeButton(g3, "ButtonPrzesuniecie2", QStringLiteral("Wprowadz"));
    auto *grid3 = new QGridLayout(g3);
    // The unit label is kept in a member because FillReport reads its text later.
    auto *unit = extraUnit_ = new QLabel(QStringLiteral("[ms]"), g3);
    unit->setObjectName(QStringLiteral("LabelPrzesuniecie2"));
    extraLabel_ = AddRow(grid3, 0, "LabelDodPrzesuniecie", QStringLiteral("Przesuniecie Dodatkowe:"),
                         EditPrzesuniecie2, unit);
    auto *boxes = new QGridLayout;
    for (int k = 0; k < 8; ++k) {
        auto *box = new QCheckBox(QStringLiteral("Wtrysk%1").arg(k + 1), g3);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        CheckBoxes[static_cast<std::size_t>(k)] = box;
        // Four boxes to a row: k = 5, captioned Wtrysk6, goes to row 1, column 1. The array index
        // is one less than the number in the caption and object name.
        boxes->addWidget(box, k / 4, k % 4);
    }
    grid3->addLayout(boxes, 1, 0, 1, 3);
    grid3->addWidget(ButtonPrzesuniecie2, 2, 0, 1, 3);
    grid3->setRowStretch(3, 1);
    grid3->setColumnStretch(3, 1);

    // No field is read at the click; Reserve and ExtraCorrection return what the controls hold
    // when they are called.
    connect(ButtonSzkielko, &QPushButton::clicked, this, &FactoryPage::reserveSaveClicked);
    connect(ButtonPrzesuniecie2, &QPushButton::clicked, this, &FactoryPage::extraCorrectionSaveClicked);

    // The layout is also kept in groups_ so that resizeEvent can rearrange the boxes. Stretch 1 on
    // the last box gives it the spare width while they stand in a row.
    auto *row = groups_ = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(GroupBoxDaneSterownika);
    row->addWidget(GroupBoxSzkielko);
    row->addWidget(GroupBoxPoprawka, 1);
}

void FactoryPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The left and right page margins take 8 of the 12 subtracted; a page 800 wide passes 788.
    ArrangeGroups(groups_, width() - 12);
}

void FactoryPage::ShowControllerData(const service::TControllerDataTexts &texts) {
    EditUrzadzenie->setText(QString::fromStdString(texts.EditUrzadzenie));
    EditOprogramowanie->setText(QString::fromStdString(texts.EditOprogramowanie));
    EditLiczbaCyl->setText(QString::fromStdString(texts.EditLiczbaCyl));
    EditSerialNumber->setText(QString::fromStdString(texts.EditSerialNumber));
    EditMulti->setText(QString::fromStdString(texts.EditMulti));
    // The levels go from the lowest field up, the reverse of the grid rows. All four are strings,
    // so a swapped pair would still compile and show under the wrong labels.
    ShowReserve(QString::fromStdString(texts.EditSzkloR), QString::fromStdString(texts.EditRez14),
                QString::fromStdString(texts.EditRez12), QString::fromStdString(texts.EditRez34),
                texts.ComboBoxSzkloRosMal);
}

void FactoryPage::ShowReserve(const QString &szkloR, const QString &rez14, const QString &rez12,
                              const QString &rez34, int rising) {
    EditSzkloR->setText(szkloR);
    EditRez14->setText(rez14);
    EditRez12->setText(rez12);
    EditRez34->setText(rez34);
    // An index of -1 clears the selection, and Reserve then returns -1.
    ComboBoxSzkloRosMal->setCurrentIndex(rising);
}

FactoryPage::TReserveTexts FactoryPage::Reserve() const {
    // The values are matched to the struct by position, so this order has to follow its member
    // order.
    return {EditSzkloR->text(), EditRez14->text(), EditRez12->text(), EditRez34->text(),
            ComboBoxSzkloRosMal->currentIndex()};
}

FactoryPage::TExtraCorrectionTexts FactoryPage::ExtraCorrection() const {
    // The empty braces start the flags as false; the loop then sets each one from the box with the
    // same index.
    TExtraCorrectionTexts extra{EditPrzesuniecie2->text(), {}};
    for (std::size_t k = 0; k < extra.Injectors.size(); ++k)
        extra.Injectors[k] = CheckBoxes[k]->isChecked();
    return extra;
}

void FactoryPage::ShowExtraCorrection(const QString &shift, const std::array<bool, 8> &injectors) {
    EditPrzesuniecie2->setText(shift);
    // Setting a box from code does not emit clicked, and neither save button is triggered here.
    for (std::size_t k = 0; k < injectors.size(); ++k)
        CheckBoxes[k]->setChecked(injectors[k]);
}

void FactoryPage::FillReport(report::TReportSource &source) const {
    // Captions are read from the labels at the time of the call, so a report carries the wording
    // the page has then.
    const auto text = [](const QLabel *label, const QLineEdit *field) {
        return report::TLabelled{label->text().toStdString(), field->text().toStdString()};
    };
    source.Device = text(identityLabels_[0], EditUrzadzenie);
    source.CylinderRange = text(identityLabels_[1], EditLiczbaCyl);
    source.Software = text(identityLabels_[2], EditOprogramowanie);
    source.Serial = text(identityLabels_[3], EditSerialNumber);
    source.ExtraCorrection = text(extraLabel_, EditPrzesuniecie2);
    source.ExtraCorrectionUnit = extraUnit_->text().toStdString();
}

} // namespace orventa::params::ui
