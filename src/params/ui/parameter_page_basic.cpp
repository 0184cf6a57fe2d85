#include "params/ui/parameter_page_basic.h"

#include "params/ui/parameter_controls.h"
#include "text/decimal_separator.h"
#include "text/format_fixed.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orventa::params::ui {

namespace {

QString fixed(double value, int decimals, char separator) {
    return QString::fromStdString(text::FormatFixed(value, 1, decimals, separator));
}

} // namespace

ParameterPageBasic::ParameterPageBasic(const text::TDecimalSeparators &separators, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet3"));
    const char sep = separators.UiDecimalSeparator;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    QWidget *content = ScrollingContent(this, page);

    GroupBoxPar1 = new QGroupBox(QStringLiteral("Parametry instalacji"), content);
    GroupBoxPar1->setObjectName(QStringLiteral("GroupBoxPar1"));
    QWidget *g1 = GroupBoxPar1;
    ComboBoxRodzajWtrysku =
        MakeList(g1, "ComboBoxRodzajWtrysku",
                 {QStringLiteral("Keihin"), QStringLiteral("Matrix"), QStringLiteral("Matrix - Fast"),
                  QStringLiteral("Valtek zólty"), QStringLiteral("Valtek czerwony"),
                  QStringLiteral("Valtek czarna"), QStringLiteral("Slavgas"), QStringLiteral("Stella"),
                  QStringLiteral("Wlasna definicja"), QStringLiteral("RAIL"), QStringLiteral("Orventa")},
                 4);
    ButtonRodzajWtryskiwaczy = MakeSideButton(g1, "ButtonRodzajWtryskiwaczy", QStringLiteral("USTAW"));
    ButtonDyszki = MakeButton(g1, "ButtonDyszki", QStringLiteral("zalecane dysze"));
    ComboBoxCewka = MakeList(g1, "ComboBoxCewka",
                             {QStringLiteral("Cewka / Cyl."), QStringLiteral("DIS"), QStringLiteral("4 Cyl."),
                              QStringLiteral("5 Cyl."), QStringLiteral("6 Cyl."), QStringLiteral("8 Cyl."),
                              QStringLiteral("3 Cyl.")},
                             0);
    EditCzasWtryskuPrzyObciazeniu = MakeList(
        g1, "EditCzasWtryskuPrzyObciazeniu",
        {QStringLiteral("Sekwencyjny"), QStringLiteral("Pólsekwencyjny"), QStringLiteral("Full Group")}, 0);
    EditMinTempPrzel = MakeField(g1, "EditMinTempPrzel", QStringLiteral("30"));
    ComboBoxDeltaObrotow = MakeList(g1, "ComboBoxDeltaObrotow",
                                    {QStringLiteral("Obroty rosnace"), QStringLiteral("Obroty malejace")}, 0);
    EditRPMprzelNaLPG = MakeField(g1, "EditRPMprzelNaLPG", QStringLiteral("1500"));
    EditWspolneCykle = MakeField(g1, "EditWspolneCykle", QStringLiteral("0"));
    EditWzbogacanieMieszanki = MakeField(g1, "EditWzbogacanieMieszanki", QStringLiteral("+15"));
    EditPrzesuniecie = MakeField(g1, "EditPrzesuniecie", fixed(0.05, 2, sep));
    ComboBoxMaxRpm =
        MakeList(g1, "ComboBoxMaxRpm", {QStringLiteral("Wylaczone"), QStringLiteral("Wlaczone")}, 0);
    ComboBoxTURBO =
        MakeList(g1, "ComboBoxTURBO", {QStringLiteral("BRAK Turbiny"), QStringLiteral("SILNIK TURBO")}, 0);
    ButtonTURBO = MakeSideButton(g1, "ButtonTURBO", QStringLiteral("USTAW"));

    auto *grid1 = new QGridLayout(GroupBoxPar1);
    int row = 0;
    AddRow(grid1, row++, "LabelRodzajWtrysku", QStringLiteral("Rodzaj wtryskiwacza"), ComboBoxRodzajWtrysku,
           ButtonRodzajWtryskiwaczy);
    AddRow(grid1, row++, "LabelCewka", QStringLiteral("Rodzaj ukladu zaplonowego"), ComboBoxCewka);
    AddRow(grid1, row++, "LabelCzasWtryskuPrzyObciazeniu", QStringLiteral("Rodzaj wtrysku benzyny"),
           EditCzasWtryskuPrzyObciazeniu);
    AddRow(grid1, row++, "LabelMinTempPrzel", QStringLiteral("Temperatura przejscia na gaz"),
           EditMinTempPrzel);
    AddRow(grid1, row++, "LabelDeltaObrotow", QStringLiteral("Tryb przelaczania benzyna/gaz"),
           ComboBoxDeltaObrotow);
    AddRow(grid1, row++, "LabelRPMprzelNaLPG", QStringLiteral("Obroty przejscia na gaz"), EditRPMprzelNaLPG);
    AddRow(grid1, row++, "LabelWspolneCykle", QStringLiteral("Nakl. paliw - liczba wspólnych cykli"),
           EditWspolneCykle);
    AddRow(grid1, row++, "LabelWzbogacanie", QStringLiteral("Wzbogacanie mieszanki gaz"),
           EditWzbogacanieMieszanki);
    AddRow(grid1, row++, "LabelPrzesuniecieChar", QStringLiteral("Korekta czasu wtrysku biegu jalowego"),
           EditPrzesuniecie);
    AddRow(grid1, row++, "LabelMaxRPM2", QStringLiteral("Maksymalne obroty silnika"), ComboBoxMaxRpm);
    AddRow(grid1, row++, "LabelTurbo", QStringLiteral("Turbo"), ComboBoxTURBO, ButtonTURBO);
    grid1->setRowMinimumHeight(row++, 6);
    grid1->addWidget(ButtonDyszki, row++, 1, Qt::AlignLeft);
    grid1->setRowStretch(row, 1);
    grid1->setColumnStretch(3, 1);

    GroupBoxPar2 = new QGroupBox(QStringLiteral("Parametry dodatkowe"), content);
    GroupBoxPar2->setObjectName(QStringLiteral("GroupBoxPar2"));
    QWidget *g2 = GroupBoxPar2;
    ComboBoxMapa = MakeList(g2, "ComboBoxMapa",
                            {QStringLiteral("Bez Mapy"), QStringLiteral("Mapa Obciazenie + RPM"),
                             QStringLiteral("Mapa Obciazeniowa")},
                            0);
    ComboBoxMapa->hide();
    EditMaxRpm = MakeField(g2, "EditMaxRpm", QStringLiteral("6500"));
    EditOdswiezanieOczka = MakeField(g2, "EditOdswiezanieOczka", fixed(10, 1, sep));
    ComboBoxSzkielkoRezerwy = MakeList(g2, "ComboBoxSzkielkoRezerwy",
                                       {QStringLiteral("20kR"), QStringLiteral("90R"),
                                        QStringLiteral("Rezerwa"), QStringLiteral("Wlasna Definicja")},
                                       3);
    ButtonSzkielkoDefiniuj = MakeSideButton(g2, "ButtonSzkielkoDefiniuj", QStringLiteral("USTAW"));
    const QStringList probes = {QStringLiteral("Odlaczona"), QStringLiteral("0 - 1V"),
                                QStringLiteral("0,8 - 1,6V"), QStringLiteral("1,5 - 4V"),
                                QStringLiteral("0 - 5V")};
    ComboBoxSondaLambda1 = MakeList(g2, "ComboBoxSondaLambda1", probes, 0);
    ComboBoxSondaLambda2 = MakeList(g2, "ComboBoxSondaLambda2", probes, 0);
    ComboBoxRodzajCzTemp =
        MakeList(g2, "ComboBoxRodzajCzTemp", {QStringLiteral("S"), QStringLiteral("K")}, 0);
    ComboBoxCNGLPG = MakeList(g2, "ComboBoxCNGLPG", {QStringLiteral("LPG"), QStringLiteral("CNG")}, 0);

    auto *grid2 = new QGridLayout(GroupBoxPar2);
    row = 0;
    AddRow(grid2, row++, "LabelMaxRPM", QStringLiteral("Maksymalne obroty silnika"), EditMaxRpm);
    AddRow(grid2, row++, "LabelOdswiezanieOczka", QStringLiteral("Odswiezanie oczka"), EditOdswiezanieOczka);
    AddRow(grid2, row++, "LabelSzkielkoRezerwy", QStringLiteral("Rodz. szkielka rezerwy"),
           ComboBoxSzkielkoRezerwy, ButtonSzkielkoDefiniuj);
    AddRow(grid2, row++, "LabelSondaLambda1", QStringLiteral("Sonda Lambda 1"), ComboBoxSondaLambda1);
    AddRow(grid2, row++, "LabelSondaLambda2", QStringLiteral("Sonda Lambda 2"), ComboBoxSondaLambda2);
    LambaRodzajCzTemp = AddRow(grid2, row++, "LambaRodzajCzTemp", QStringLiteral("Czujnik temp. reduktora"),
                               ComboBoxRodzajCzTemp);
    grid2->setRowStretch(row, 1);
    grid2->setColumnStretch(3, 1);
    AddHidden(g2, "LabelWzbogacanie2", QString(), ComboBoxMapa);
    AddHidden(g2, "LabelCNGLPG", QStringLiteral("LPG , CNG"), ComboBoxCNGLPG);
    // Shown only for hardware and software that have the K sensor (ShowParameters decides).
    LambaRodzajCzTemp->hide();
    ComboBoxRodzajCzTemp->hide();
    ButtonRodzajWtryskiwaczy->setVisible(false);
    ButtonTURBO->setVisible(false);

    MemoOpisParametru = new QPlainTextEdit(this);
    MemoOpisParametru->setObjectName(QStringLiteral("MemoOpisParametru"));
    MemoOpisParametru->setReadOnly(true);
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
    groups->addWidget(GroupBoxPar1, 1);
    groups->addWidget(GroupBoxPar2, 1);
    page->addWidget(MemoOpisParametru);

    // Tab order as the fitter steps through the settings.
    QWidget *order[] = {ComboBoxRodzajWtrysku,
                        ComboBoxCewka,
                        EditCzasWtryskuPrzyObciazeniu,
                        EditMinTempPrzel,
                        ComboBoxDeltaObrotow,
                        EditRPMprzelNaLPG,
                        EditWspolneCykle,
                        EditWzbogacanieMieszanki,
                        EditPrzesuniecie,
                        ComboBoxMaxRpm,
                        ComboBoxTURBO,
                        ComboBoxMapa,
                        EditMaxRpm,
                        EditOdswiezanieOczka,
                        ComboBoxSzkielkoRezerwy,
                        ComboBoxSondaLambda1,
                        ComboBoxSondaLambda2,
                        ComboBoxRodzajCzTemp,
                        ComboBoxCNGLPG,
                        ButtonRodzajWtryskiwaczy,
                        ButtonDyszki,
                        ButtonTURBO,
                        ButtonSzkielkoDefiniuj};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ParameterPageBasic::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    ArrangeGroups(groups_, width() - 12);
}

} // namespace orventa::params::ui
