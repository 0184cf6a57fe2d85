#include "params/ui/parameter_page_advanced.h"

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

QStringList gasFrostItems() {
    QStringList items{QStringLiteral("Brak"), QStringLiteral("0 °C")};
    for (int t = -1; t >= -20; --t)
        items << QStringLiteral("%1 °C").arg(t);
    return items;
}

QStringList reducerFrostItems() {
    QStringList items{QStringLiteral("Brak")};
    for (int t = 10; t >= 1; --t)
        items << QStringLiteral("+%1 °C").arg(t);
    items << QStringLiteral("0 °C");
    for (int t = -1; t >= -10; --t)
        items << QStringLiteral("%1 °C").arg(t);
    return items;
}

QStringList deltaItems() {
    QStringList items{QStringLiteral("Brak obr. Malejacych")};
    for (int d = 100; d <= 900; d += 100)
        items << QStringLiteral("%1 obr./min").arg(d);
    return items;
}

} // namespace

ParameterPageAdvanced::ParameterPageAdvanced(const text::TDecimalSeparators &separators, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet4"));
    const char sep = separators.UiDecimalSeparator;
    const QStringList offOn = {QStringLiteral("Wylaczone"), QStringLiteral("Wlaczone")};

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    QWidget *content = ScrollingContent(this, page);

    GroupBoxZPar1 = new QGroupBox(QStringLiteral("Parametry zaawansowane"), content);
    GroupBoxZPar1->setObjectName(QStringLiteral("GroupBoxZPar1"));
    QWidget *g1 = GroupBoxZPar1;
    ComboBoxPodcisnienieReduktora = MakeList(g1, "ComboBoxPodcisnienieReduktora",
                                             {QStringLiteral("Odlaczone"), QStringLiteral("Podlaczone")}, 0);
    EditCisnienieWylaczenia = MakeField(g1, "EditCisnienieWylaczenia", fixed(1.45, 2, sep), 6);
    EditCzasPowrotuNaBenz = MakeField(g1, "EditCzasPowrotuNaBenz", fixed(0.25, 2, sep), 6);
    EditCisnienieBeep = MakeField(g1, "EditCisnienieBeep", fixed(1.5, 1, sep), 6);
    ComboBoxRozgrzewanieWtryskiwacza = MakeList(g1, "ComboBoxRozgrzewanieWtryskiwacza", offOn, 0);
    ComboBoxSilaRozgrzewaniaWtrysku =
        MakeList(g1, "ComboBoxSilaRozgrzewaniaWtrysku",
                 {QStringLiteral("Male Rozgrzewanie"), QStringLiteral("Srednie Rozgrzewanie"),
                  QStringLiteral("Duze Rozgrzewanie"), QStringLiteral("B.Duze Rozgrzewanie")},
                 1);
    ComboBoxMrozGaz = MakeList(g1, "ComboBoxMrozGaz", gasFrostItems(), 0);
    ComboBoxMrozRed = MakeList(g1, "ComboBoxMrozRed", reducerFrostItems(), 0);
    EditParametryMaxInj = MakeField(g1, "EditParametryMaxInj", QStringLiteral("35"));
    EditMinimalnyCzasWtrysku = MakeField(g1, "EditMinimalnyCzasWtrysku", fixed(1.3, 2, sep));
    EditOnTimeToInjTime = MakeField(g1, "EditOnTimeToInjTime", fixed(2.5, 1, sep), 6);
    ComboBoxFiltrowanieCisnienia = MakeList(g1, "ComboBoxFiltrowanieCisnienia",
                                            {QStringLiteral("Szybkie"), QStringLiteral("Srednie"),
                                             QStringLiteral("Normalne"), QStringLiteral("Mocne")},
                                            2);
    ComboBoxBuzzer =
        MakeList(g1, "ComboBoxBuzzer", {QStringLiteral("Wlaczony"), QStringLiteral("Wylaczony")}, 0);

    auto *grid1 = new QGridLayout(GroupBoxZPar1);
    int row = 0;
    AddRow(grid1, row++, "LabelPodcisnienieReduktora", QStringLiteral("Podcisnienie reduktora"),
           ComboBoxPodcisnienieReduktora);
    AddRow(grid1, row++, "LabelCisnienieWylaczenia", QStringLiteral("Cisnienie powrotu na benzyne"),
           EditCisnienieWylaczenia);
    AddRow(grid1, row++, "LabelCzasPowrotuNaBenz", QStringLiteral("Opóznienie powrotu na benzyne"),
           EditCzasPowrotuNaBenz);
    LabelRozgrzewanieWtryskiwacza =
        AddRow(grid1, row++, "LabelRozgrzewanieWtryskiwacza", QStringLiteral("Rozgrzewanie wtryskiwacza"),
               ComboBoxRozgrzewanieWtryskiwacza);
    LabelSilaRozgrzewaniaWtrysku =
        AddRow(grid1, row++, "LabelSilaRozgrzewaniaWtrysku", QStringLiteral("Rodzaj rozgrzewania"),
               ComboBoxSilaRozgrzewaniaWtrysku);
    LabelWylOdTemp =
        AddRow(grid1, row++, "LabelWylOdTemp", QStringLiteral("Wyl. od niskiej temp. gazu"), ComboBoxMrozGaz);
    LabelWylOdTemp2 =
        AddRow(grid1, row++, "LabelWylOdTemp2", QStringLiteral("Wyl. od niskiej temp. red"), ComboBoxMrozRed);
    AddRow(grid1, row++, "LabelOnTimeToInjTime", QStringLiteral("Opóznienie przejscia na gaz"),
           EditOnTimeToInjTime);
    LabelFiltrowanieCisnienia = AddRow(grid1, row++, "LabelFiltrowanieCisnienia",
                                       QStringLiteral("Filtrowanie cisnienia"), ComboBoxFiltrowanieCisnienia);
    AddRow(grid1, row++, "LabelBoxBuzzer", QStringLiteral("Sygnal dzwiekowy przelaczenia"), ComboBoxBuzzer);
    grid1->setRowStretch(row, 1);
    grid1->setColumnStretch(3, 1);
    AddHidden(g1, "LabelCisnienieBeep", QStringLiteral("Syg. dzwiekowy ponizej cisn"), EditCisnienieBeep);
    AddHidden(g1, nullptr, QStringLiteral("Maksymalny czas wtrysku gazu"), EditParametryMaxInj);
    AddHidden(g1, nullptr, QStringLiteral("Minimalne otwarcie wtrysku gazu"), EditMinimalnyCzasWtrysku);
    ComboBoxSilaRozgrzewaniaWtrysku->setEnabled(false);
    LabelSilaRozgrzewaniaWtrysku->setEnabled(false);

    GroupBoxZPar2 = new QGroupBox(QStringLiteral("Sygnaly i korekty"), content);
    GroupBoxZPar2->setObjectName(QStringLiteral("GroupBoxZPar2"));
    QWidget *g2 = GroupBoxZPar2;
    ComboBoxDeltaRpm = MakeList(g2, "ComboBoxDeltaRpm", deltaItems(), 0);
    EditMultiRpmPower = MakeField(g2, "EditMultiRpmPower", QStringLiteral("2"), 3);
    EditSignalInj = MakeField(g2, "EditSignalInj", QStringLiteral("2"), 3);
    ComboBoxMocnoZaawansowane = MakeList(g2, "ComboBoxMocnoZaawansowane",
                                         {QStringLiteral("STANDARD"), QStringLiteral("WLASNE !!!")}, 0);
    EditPelneOtwarcie = MakeField(g2, "EditPelneOtwarcie", fixed(4, 2, sep), 6);
    EditProcentowePodtrzymanie = MakeField(g2, "EditProcentowePodtrzymanie", QStringLiteral("35"), 6);
    EditOpoznienieWtryskiwaczy = MakeField(g2, "EditOpoznienieWtryskiwaczy", fixed(2, 2, sep), 6);
    ComboBoxAlgorytm = MakeList(g2, "ComboBoxAlgorytm",
                                {QStringLiteral("Przewidywanie Sekwencji - Alternatywny"),
                                 QStringLiteral("Czas Rzeczywisty - Zalecany")},
                                0);
    MapyButton = MakeButton(g2, "MapyButton", QStringLiteral("Korekty zaawansowane"));
    PoprawkiButton = MakeButton(g2, "PoprawkiButton", QStringLiteral("Korekta na wtryskiwacz"));

    auto *grid2 = new QGridLayout(GroupBoxZPar2);
    row = 0;
    LabelDeltaRpm = AddRow(grid2, row++, "LabelDeltaRpm", QStringLiteral("Delta obr./min"), ComboBoxDeltaRpm);
    AddRow(grid2, row++, "LabelMultiRpmPower", QStringLiteral("Moc sygnalu obrotów"), EditMultiRpmPower);
    AddRow(grid2, row++, "LabelSignalInj", QStringLiteral("Moc sygnalu INJ"), EditSignalInj);
    grid2->setRowMinimumHeight(row++, 12);
    grid2->addWidget(MapyButton, row++, 0, 1, 2);
    grid2->addWidget(PoprawkiButton, row++, 0, 1, 2);
    grid2->setRowStretch(row, 1);
    grid2->setColumnStretch(3, 1);
    AddHidden(g2, nullptr, QStringLiteral("Ustawienie sterowania"), ComboBoxMocnoZaawansowane);
    AddHidden(g2, nullptr, QStringLiteral("Pelne otwarcie wtrysku:"), EditPelneOtwarcie);
    AddHidden(g2, nullptr, QStringLiteral("Procentowe podtrzymanie:"), EditProcentowePodtrzymanie);
    AddHidden(g2, nullptr, QStringLiteral("Opóz. Zal. Wtrysku LPG do Ben:"), EditOpoznienieWtryskiwaczy);
    AddHidden(g2, nullptr, QStringLiteral("Algorytm Sterowania"), ComboBoxAlgorytm);

    MemoOpisZaawansowanych = new QPlainTextEdit(this);
    MemoOpisZaawansowanych->setObjectName(QStringLiteral("MemoOpisZaawansowanych"));
    MemoOpisZaawansowanych->setReadOnly(true);
    MemoOpisZaawansowanych->setFocusPolicy(Qt::NoFocus);
    MemoOpisZaawansowanych->setPlainText(QStringLiteral("Wybierz parametr aby zobaczyc jego opis."));
    MemoOpisZaawansowanych->setMinimumHeight(56);
    MemoOpisZaawansowanych->setMaximumHeight(96);

    auto *groups = groups_ = new QHBoxLayout(content);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(GroupBoxZPar1, 3);
    groups->addWidget(GroupBoxZPar2, 2);
    page->addWidget(MemoOpisZaawansowanych);

    QWidget *order[] = {ComboBoxPodcisnienieReduktora,
                        EditCisnienieWylaczenia,
                        EditCzasPowrotuNaBenz,
                        EditCisnienieBeep,
                        ComboBoxRozgrzewanieWtryskiwacza,
                        ComboBoxSilaRozgrzewaniaWtrysku,
                        ComboBoxMrozGaz,
                        ComboBoxMrozRed,
                        EditParametryMaxInj,
                        EditMinimalnyCzasWtrysku,
                        EditOnTimeToInjTime,
                        ComboBoxFiltrowanieCisnienia,
                        ComboBoxBuzzer,
                        ComboBoxDeltaRpm,
                        EditMultiRpmPower,
                        EditSignalInj,
                        ComboBoxMocnoZaawansowane,
                        EditPelneOtwarcie,
                        EditProcentowePodtrzymanie,
                        EditOpoznienieWtryskiwaczy,
                        ComboBoxAlgorytm,
                        MapyButton,
                        PoprawkiButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ParameterPageAdvanced::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    ArrangeGroups(groups_, width() - 12);
}

} // namespace orventa::params::ui
