/*
 * Checks the report from its source values to its finished forms. A TReportSource holds the texts
 * the screens show, filled from defaults, a parameter image, car data and controller identity.
 * ReportLines() turns it into coloured lines and PrintRows() into rows for paper, and the two
 * differ in spacing, captions and content. Further cases cover plain text, HTML, the document
 * name, and the field table that places parameters on report lines. The expected texts are
 * compared character by character, so a change in wording or spacing shows up here.
 */
#include "report/report_lines.h"
#include "report/report_source.h"

#include "params/parameter_fields.h"
#include "params/parameter_image.h"
#include "text/message_table.h"

#include <gtest/gtest.h>

#include <map>

using namespace orventa;
using namespace orventa::report;
using orventa::params::FieldId;

namespace {

// A programmed installation as the screens would show it after a read, with ',' as separator.
TReportSource knownSource() {
    // Captions and units come from the defaults; the assignments below replace mostly values. A
    // parameter left out here would appear in the report with its default text.
    TReportSource s = DefaultReportSource(text::ProgramMessages(), ',');
    s.Stamp = "15.12.2026/13:05:09";
    s.Device.Value = "d.4";
    s.CylinderRange.Value = "3-4cyl.";
    s.Software.Value = "S.25";
    s.Serial.Value = "4660";
    s.InstallYear = "2026";
    s.InstallMonth = "03";
    s.InstallDay = "07";
    s.Registration.Value = "WA 1234    "; // padded fields keep their blanks
    s.CylinderLayout.Value = "V - Widlasty";
    s.CylinderCount.Value = "6";
    s.EngineCapacity.Value = "2,50 L";
    s.NozzleDiameter.Value = "2,20mm";
    // Make and model reach the printed rows alone; the coloured lines have no place for them.
    s.Make.Value = "Audi";
    s.Model.Value = "A6";
    s.Description.Value = "Jan Kowalski";
    s.Parameter(FieldId::InjectorType).Value = "Keihin";
    s.Parameter(FieldId::IgnitionType).Value = "DIS";
    s.Parameter(FieldId::MaxGasInjection).Value = "35,0";
    s.Parameter(FieldId::MinInjectorOpening).Value = "1,5";
    s.Parameter(FieldId::MinReducerTemp).Value = "35";
    s.Parameter(FieldId::SwitchRpm).Value = "1800";
    s.Parameter(FieldId::CommonCycles).Value = "3";
    s.Parameter(FieldId::GasEnrichment).Value = "-5";
    // This value is a whole report line by itself, with no caption in front, and so is the
    // BuzzerOff text further down.
    s.Parameter(FieldId::MapKind).Value = "Mapa Obciazenie + RPM";
    s.Parameter(FieldId::IdleCorrection).Value = "+0,40";
    s.Parameter(FieldId::MaxRpm).Value = "6000";
    s.Parameter(FieldId::MaxRpmEnabled).Value = "Wlaczone";
    s.Parameter(FieldId::ReserveSensorType).Value = "90R";
    s.Parameter(FieldId::LevelRefresh).Value = "5,0";
    s.Parameter(FieldId::Lambda1Type).Value = "0 - 1V";
    s.Parameter(FieldId::Lambda2Type).Value = "Odlaczona";
    s.Parameter(FieldId::SensorTypeK).Value = "K";
    // Set explicitly because the default source hides this parameter, and the known report needs
    // its line.
    s.Parameter(FieldId::SensorTypeK).Shown = true;
    s.Parameter(FieldId::ReducerVacuum).Value = "Podlaczone";
    s.Parameter(FieldId::PetrolInjectionKind).Value = "Pólsekwencyjny";
    s.Parameter(FieldId::PressureOff).Value = "1,45";
    s.Parameter(FieldId::PetrolReturnDelay).Value = "0,25";
    s.Parameter(FieldId::PressureBeep).Value = "1,50";
    s.Parameter(FieldId::InjectorHeating).Value = "Wlaczone";
    s.Parameter(FieldId::HeatingStrength).Value = "Duze Rozgrzewanie";
    s.Parameter(FieldId::GasFrost).Value = "-5 °C";
    s.Parameter(FieldId::ReducerFrost).Value = "+10 °C";
    s.Parameter(FieldId::GasOnDelay).Value = "2,50";
    s.Parameter(FieldId::FullOpening).Value = "3,10";
    s.Parameter(FieldId::HoldCurrent).Value = "33,0";
    s.Parameter(FieldId::InjectorDelay).Value = "1,00";
    s.Parameter(FieldId::PressureFilter).Value = "Mocne";
    s.Parameter(FieldId::BuzzerOff).Value = "Wylaczony";
    s.ExtraCorrection.Value = "+0,20";
    s.Parameter(FieldId::RpmDelta).Value = "200 obr./min";
    return s;
}

const std::vector<TReportLine> kKnownLines = {
    {LineColour::Red, "Konfiguracja sprzętowa:\t\t15.12.2026/13:05:09"},
    {LineColour::Blue, "Wersja programu PC:\t\t\tORVENTA ® - V 0.92 "},
    {LineColour::Blue, "Wersja Urzadzenia:\t\t\td.4"},
    {LineColour::Blue, "Liczba Cylindrów:\t\t\t3-4cyl."},
    {LineColour::Blue, "Wersja Oprogramowania:\tS.25"},
    {LineColour::Blue, "Numer Seryjny:\t\t\t\t4660"},
    {LineColour::Green, "Dane samochodu:"},
    {LineColour::Green, "Data Montażu: :\t\t\t\t2026/03/07"},
    {LineColour::Green, "Nr rejestracyjny: :\t\t\t\tWA 1234    "},
    {LineColour::Green, "Układ Cylindrów: :\t\t\tV - Widlasty"},
    {LineColour::Green, "Liczba Cylindrów: :\t\t\t6"},
    {LineColour::Green, "Pojemność silnika: :\t\t\t2,50 L"},
    {LineColour::Green, "Średnica Dysz Wtryskiwaczy: :\t\t2,20mm"},
    {LineColour::Green, "Opis Dodatkowy:\t\t\tJan Kowalski"},
    {LineColour::Purple, "Parametry :\t\t\t"},
    {LineColour::Purple, "Rodzaj wtryskiwacza\t\t\tKeihin"},
    {LineColour::Purple, "Rodzaj ukladu zaplonowego\t\tDIS"},
    {LineColour::Purple, "Maksymalny czas wtrysku gazu\t35,0 [ms]"},
    {LineColour::Purple, "Minimalne otwarcie wtrysku gazu\t1,5 [ms]"},
    {LineColour::Purple, "Temperatura przejscia na gaz\t\t35 [°C]"},
    {LineColour::Purple, "Obroty przejscia na gaz\t\t1800 [obr./min]"},
    {LineColour::Purple, "Nakl. paliw - liczba wspólnych cykli 3 [cykle]"},
    {LineColour::Red, "Wzbogacanie mieszanki gaz\t\t-5 [%]"},
    {LineColour::Red, "Mapa Obciazenie + RPM"},
    {LineColour::Red, "Korekta czasu wtrysku biegu jalowego\t\t\t\t+0,40 [ms]"},
    {LineColour::Purple, "Maksymalne obroty silnika\t\t6000 - Wlaczone [obr./min]"},
    {LineColour::Purple, "Rodz. szkielka rezerwy\t\t90R"},
    {LineColour::Purple, "Odswiezanie oczka\t\t\t5,0 [sek]"},
    {LineColour::Purple, "Sonda Lambda 1\t\t\t0 - 1V"},
    {LineColour::Purple, "Sonda Lambda 2\t\t\tOdlaczona"},
    {LineColour::Purple, "Czujnik temp. reduktora\t\t\tK"},
    {LineColour::Purple, "Podcisnienie reduktora\t\t\tPodlaczone"},
    {LineColour::Purple, "Rodzaj wtrysku benzyny\t\tPólsekwencyjny"},
    {LineColour::Purple, "Cisnienie powrotu na benzyne\t\t1,45 [Bar]"},
    {LineColour::Purple, "Opóznienie powrotu na benzyne\t0,25 [sek]"},
    {LineColour::Purple, "Syg. dzwiekowy ponizej cisn\t1,50 [Bar]"},
    {LineColour::Purple, "Rozgrzewanie wtryskiwacza\t\tWlaczone - Duze Rozgrzewanie"},
    {LineColour::Purple, "Wyl. od niskiej temp. gazu\tgazu -5 °C"},
    {LineColour::Purple, "Wyl. od niskiej temp. gazu\treduktora +10 °C"},
    {LineColour::Purple, "Opóznienie przejscia na gaz\t2,50 [sek]"},
    {LineColour::Purple, "Pelne otwarcie wtrysku:\t\t\t3,10 [ms]"},
    {LineColour::Purple, "Procentowe podtrzymanie:\t\t33,0 [%]"},
    {LineColour::Purple, "Opóz. Zal. Wtrysku LPG do Ben:\t1,00 [ms]"},
    {LineColour::Purple, "Filtrowanie cisnienia\t\t\tMocne"},
    {LineColour::Purple, "Wylaczony"},
    {LineColour::Purple, "Przesuniecie Dodatkowe:\t\t+0,20 [ms]"},
    {LineColour::Purple, "Delta obr./min\t\t\t\t200 obr./min"},
};

// There are 49 rows, two more than the coloured lines because of make and model. Spacing differs
// by block: identity values follow the colon directly, car data is set off by several blanks, and
// most parameters by one. The description also has another caption here.
const std::vector<std::string> kKnownRows = {
    "Konfiguracja sprzętowa:\t\t15.12.2026/13:05:09",
    "Wersja programu PC:ORVENTA ® - V 0.92 ",
    "Wersja Urzadzenia:d.4",
    "Liczba Cylindrów:3-4cyl.",
    "Wersja Oprogramowania:S.25",
    "Numer Seryjny:4660",
    "Dane samochodu:",
    "Data Montażu:      2026/03/07",
    "Nr rejestracyjny:         WA 1234    ",
    "Układ Cylindrów:    V - Widlasty",
    "Liczba Cylindrów:    6",
    "Pojemność silnika:    2,50 L",
    "Średnica Dysz Wtryskiwaczy:   2,20mm",
    "Marka:      Audi",
    "Model:      A6",
    "Montował:      Jan Kowalski",
    "Parametry :",
    "Rodzaj wtryskiwacza  Keihin",
    "Rodzaj ukladu zaplonowego  DIS",
    "Maksymalny czas wtrysku gazu 35,0 [ms]",
    "Minimalne otwarcie wtrysku gazu 1,5 [ms]",
    "Temperatura przejscia na gaz 35 [°C]",
    "Obroty przejscia na gaz 1800 [obr./min]",
    "Nakl. paliw - liczba wspólnych cykli 3 [cykle]",
    "Wzbogacanie mieszanki gaz -5 [%]",
    "Mapa Obciazenie + RPM",
    "Korekta czasu wtrysku biegu jalowego +0,40 [ms]",
    "Maksymalne obroty silnika 6000 - Wlaczone [obr./min]",
    "Rodz. szkielka rezerwy 90R",
    "Odswiezanie oczka 5,0 [sek]",
    "Sonda Lambda 1 0 - 1V",
    "Sonda Lambda 2 Odlaczona",
    "Czujnik temp. reduktora K",
    "Podcisnienie reduktora Podlaczone",
    "Rodzaj wtrysku benzyny Pólsekwencyjny",
    "Cisnienie powrotu na benzyne 1,45 [Bar]",
    "Opóznienie powrotu na benzyne 0,25 [sek]",
    "Syg. dzwiekowy ponizej cisn 1,50 [Bar]",
    "Rozgrzewanie wtryskiwacza Wlaczone - Duze Rozgrzewanie",
    "Wyl. od niskiej temp. gazu gazu -5 °C",
    "Wyl. od niskiej temp. gazu reduktora +10 °C",
    "Opóznienie przejscia na gaz 2,50 [sek]",
    "Pelne otwarcie wtrysku: 3,10 [ms]",
    "Procentowe podtrzymanie: 33,0 [%]",
    "Opóz. Zal. Wtrysku LPG do Ben: 1,00 [ms]",
    "Filtrowanie cisnienia Mocne",
    "Wylaczony",
    "Przesuniecie Dodatkowe: +0,20 [ms]",
    "Delta obr./min 200 obr./min",
};

} // namespace

TEST(ReportLines, KnownInstallationToTheCharacter) {
    const auto lines = ReportLines(knownSource());
    // Must stop the test on a mismatch, since the loop indexes both lists with the same counter.
    // The messages count from 1, like the line numbers in the field table.
    ASSERT_EQ(lines.size(), kKnownLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Text, kKnownLines[i].Text) << "line " << i + 1;
        EXPECT_EQ(lines[i].Colour, kKnownLines[i].Colour) << "line " << i + 1;
    }
}

TEST(ReportLines, PrintedRowsToTheCharacter) {
    const auto rows = PrintRows(knownSource());
    ASSERT_EQ(rows.size(), kKnownRows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], kKnownRows[i]) << "row " << i;
}

TEST(ReportLines, TemperatureSensorLineOnlyWhileShown) {
    TReportSource s = knownSource();
    // Hiding the sensor removes its line instead of leaving a blank one: 47 lines become 46 and 49
    // rows become 48, and whatever follows moves up by one.
    s.Parameter(FieldId::SensorTypeK).Shown = false;
    const auto lines = ReportLines(s);
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[29].Text, "Sonda Lambda 2\t\t\tOdlaczona");
    EXPECT_EQ(lines[30].Text, "Podcisnienie reduktora\t\t\tPodlaczone");
    const auto rows = PrintRows(s);
    ASSERT_EQ(rows.size(), 48u);
    // Parameter rows sit two places after their lines, because make and model come before them:
    // line index 29 is row index 31.
    EXPECT_EQ(rows[31], "Sonda Lambda 2 Odlaczona");
    EXPECT_EQ(rows[32], "Podcisnienie reduktora Podlaczone");
    EXPECT_EQ(rows.back(), "Delta obr./min 200 obr./min");
}

TEST(ReportLines, CaptionsFollowTheLanguageUnitsDoNot) {
    TReportSource s = knownSource();
    s.MsgReportHardware = "Hardware configuration:";
    s.Parameter(FieldId::MinReducerTemp).Caption = "Switch-over temperature";
    // One caption serves both frost lines, so changing it here shows at indexes 37 and 38, while
    // the words telling gas from reducer remain as they were.
    s.Parameter(FieldId::GasFrost).Caption = "Low temperature cut-off";
    s.ExtraCorrectionUnit = "[ms]";
    const auto lines = ReportLines(s);
    EXPECT_EQ(lines[0].Text, "Hardware configuration:\t\t15.12.2026/13:05:09");
    EXPECT_EQ(lines[19].Text, "Switch-over temperature\t\t35 [°C]");
    EXPECT_EQ(lines[37].Text, "Low temperature cut-off\tgazu -5 °C");
    EXPECT_EQ(lines[38].Text, "Low temperature cut-off\treduktora +10 °C");
}

TEST(ReportLines, EmptyControlsGiveEmptyValueParts) {
    // Nothing is filled in, so just the fixed parts of the layout remain. The date line keeps its
    // colon, tabs and two slashes, because year, month and day are empty strings around them.
    TReportSource s;
    s.Parameter(FieldId::SensorTypeK).Shown = false;
    const auto lines = ReportLines(s);
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[7].Text, " :\t\t\t\t//");
    // The unit of an ordinary parameter is there even in an unfilled source, in contrast to the
    // extra correction at index 44, whose unit is a field of its own and empty here.
    EXPECT_EQ(lines[17].Text, "\t [ms]");
    EXPECT_EQ(lines[23].Text, "");
    EXPECT_EQ(lines[44].Text, "\t\t ");
    EXPECT_EQ(PrintRows(s).size(), 48u);
}

TEST(ReportDefaults, InitialScreensWithTheirDesignTexts) {
    const TReportSource s = DefaultReportSource(text::ProgramMessages(), ',');
    const auto lines = ReportLines(s);
    // The count of 46 shows that the sensor line is hidden by default, so indexes from 30 on are
    // one lower than in the known report: petrol injection is at 31 and not 32.
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[2].Text, "Wersja Urzadzenia:\t\t\t0x03");
    EXPECT_EQ(lines[3].Text, "Liczba Cylindrów:\t\t\t3-4 cyl.");
    EXPECT_EQ(lines[4].Text, "Wersja Oprogramowania:\td12");
    EXPECT_EQ(lines[5].Text, "Numer Seryjny:\t\t\t\t0x010A");
    // An empty registration still gives its line, ending after the tabs.
    EXPECT_EQ(lines[8].Text, "Nr rejestracyjny: :\t\t\t\t");
    EXPECT_EQ(lines[9].Text, "Układ Cylindrów: :\t\t\tR - Rzędowy");
    EXPECT_EQ(lines[11].Text, "Pojemność silnika: :\t\t\t1,60 L");
    EXPECT_EQ(lines[12].Text, "Średnica Dysz Wtryskiwaczy: :\t\t1,00mm");
    EXPECT_EQ(lines[15].Text, "Rodzaj wtryskiwacza\t\t\tValtek czerwony");
    EXPECT_EQ(lines[31].Text, "Rodzaj wtrysku benzyny\t\tSekwencyjny");
}

TEST(ReportSource, FilledFromAnImageAsThePagesShowIt) {
    params::TParameterImage image;
    params::ApplyFactoryValues(image);
    TReportSource s = DefaultReportSource(text::ProgramMessages(), ',');
    // Hardware 0x02, software 21: the temperature-sensor list is shown.
    FillReportParameters(s, image, 0x02, 21, ',');
    EXPECT_TRUE(s.Parameter(FieldId::SensorTypeK).Shown);
    EXPECT_EQ(s.Parameter(FieldId::SwitchRpm).Value, "1500");
    EXPECT_EQ(s.Parameter(FieldId::MaxRpm).Value, "6500");
    // Same image and software number, with only the hardware value changed from 0x02 to 0x01. The
    // fill has to clear Shown as well as set it, since the source object is reused.
    FillReportParameters(s, image, 0x01, 21, ',');
    EXPECT_FALSE(s.Parameter(FieldId::SensorTypeK).Shown);

    // The petrol injection type: the entry the pages choose; a word with no entry keeps the last.
    struct Case {
        std::int32_t word45;
        const char *shown;
    } cases[] = {{1382, "Sekwencyjny"}, {1152, "Pólsekwencyjny"}, {921, "Full Group"}, {1613, "Full Group"}};
    image[params::word::IgnitionType] = 0;
    // The order of the cases matters, because they share one source object. 1613 matches no entry
    // and shows "Full Group" merely because 921 was filled just before it; placed after 1152 it
    // would be expected to keep "Pólsekwencyjny".
    for (const auto &c : cases) {
        image[45] = c.word45;
        FillReportParameters(s, image, 0, 0, ',');
        EXPECT_EQ(s.Parameter(FieldId::PetrolInjectionKind).Value, c.shown) << c.word45;
    }

    // Frost lists and the falling switch-over delta.
    image[params::word::ConfigFlags] = 0;
    // A value of -20 in these words shows as "Brak" in both lists instead of as a temperature.
    image[48] = -20;
    image[49] = -20;
    FillReportParameters(s, image, 0, 0, ',');
    EXPECT_EQ(s.Parameter(FieldId::GasFrost).Value, "Brak");
    EXPECT_EQ(s.Parameter(FieldId::ReducerFrost).Value, "Brak");
    // With 0 in this word the delta shows as an empty text, not as a zero with its unit.
    image[53] = 0;
    FillReportParameters(s, image, 0, 0, ',');
    EXPECT_EQ(s.Parameter(FieldId::RpmDelta).Value, "");
}

TEST(ReportSource, CarDataAndIdentity) {
    TReportSource s = DefaultReportSource(text::ProgramMessages(), ',');
    service::TCarDataFields f;
    f.NrRejEdit = "KR 55  ";
    f.DataRokEdit = "2026";
    f.DataMiesEdit = "12";
    f.DataDzienEdit = "01";
    // A list without a selection has its own text, "Brak Danej", and so replaces the layout that
    // the defaults supplied. Index 24 in the other list yields "2,20mm".
    f.ComboBox2 = std::nullopt;
    f.ComboBox4 = 24;
    f.MarkaEdit = "Skoda";
    FillReportCarData(s, f, text::ProgramMessages());
    EXPECT_EQ(s.CylinderLayout.Value, "Brak Danej");
    EXPECT_EQ(s.NozzleDiameter.Value, "2,20mm");
    const auto rows = PrintRows(s);
    EXPECT_EQ(rows[7], "Data Montażu:      2026/12/01");
    // The trailing blanks of the registration go through to paper untrimmed.
    EXPECT_EQ(rows[8], "Nr rejestracyjny:         KR 55  ");
    EXPECT_EQ(rows[13], "Marka:      Skoda");

    service::TControllerDataTexts t;
    t.EditUrzadzenie = "d.4";
    t.EditOprogramowanie = "S.12";
    t.EditLiczbaCyl = "9";
    t.EditSerialNumber = "257";
    // Replaces the identity texts that came with the defaults. One fill serves both outputs, so
    // the check takes one value from the printed rows and another from the coloured lines.
    FillReportIdentity(s, t);
    EXPECT_EQ(PrintRows(s)[2], "Wersja Urzadzenia:d.4");
    EXPECT_EQ(ReportLines(s)[3].Text, "Liczba Cylindrów:\t\t\t9");
}

TEST(ReportText, StampColoursAndPaperGeometry) {
    // The prefix goes in front exactly as given, and a slash joins date and time. Any gap after
    // the prefix must therefore be part of it, as the blank in "At " is.
    EXPECT_EQ(TimeStamp("", "15.12.2026", "13:05:09"), "15.12.2026/13:05:09");
    EXPECT_EQ(TimeStamp("At ", "d", "t"), "At d/t");
    // Green and purple use half intensity, 128, and not 255. The HTML case below expects the same
    // green as #008000.
    const struct {
        LineColour colour;
        int r, g, b;
    } colours[] = {{LineColour::Red, 255, 0, 0},
                   {LineColour::Blue, 0, 0, 255},
                   {LineColour::Green, 0, 128, 0},
                   {LineColour::Purple, 128, 0, 128}};
    for (const auto &c : colours) {
        const TRgb rgb = ColourRgb(c.colour);
        EXPECT_EQ(rgb.R, c.r);
        EXPECT_EQ(rgb.G, c.g);
        EXPECT_EQ(rgb.B, c.b);
    }
    // The first argument is a length in dots at 600 dpi, scaled to the resolution in the second:
    // 110 * 1200 / 600 = 220 and 110 * 300 / 600 = 55. At 72 dpi the exact result is 13.2 and
    // comes out as 13.
    EXPECT_EQ(DotsFor(200, 600), 200);
    EXPECT_EQ(DotsFor(110, 1200), 220);
    EXPECT_EQ(DotsFor(110, 300), 55);
    EXPECT_EQ(DotsFor(110, 72), 13);
}

TEST(ReportText, PlainTextAndHtml) {
    EXPECT_EQ(ReportPlainText({}), "");
    const std::vector<TReportLine> lines = {{LineColour::Red, "A\tB"}, {LineColour::Green, "<x> & \"y\""}};
    // Line breaks stand between lines and not after the last one, and plain text leaves tabs,
    // angle brackets and quotes as they are.
    EXPECT_EQ(ReportPlainText(lines), "A\tB\n<x> & \"y\"");
    // Each line becomes a paragraph of its own. The tab survives because of white-space:pre, and
    // markup characters in the text are escaped so that they show as text.
    const std::string body = ReportHtmlBody(lines);
    EXPECT_EQ(body, "<p style=\"margin:0; white-space:pre\"><span style=\"color:#ff0000\">A\tB</span></p>\n"
                    "<p style=\"margin:0; white-space:pre\"><span style=\"color:#008000\">&lt;x&gt; &amp; "
                    "&quot;y&quot;</span></p>\n");
    // The title is escaped in the same way as the lines, and the page holds the body unchanged, so
    // both functions have to produce identical paragraphs.
    const std::string html = ReportHtml(lines, "Raport <1>");
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>Raport &lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find(body), std::string::npos);
    EXPECT_EQ(ReportHtmlBody({}), "");
}

TEST(ReportDocumentName, TheRegistrationAndTheDayNameThePrintedFile) {
    // Blanks and slashes between kept characters become underscores, while those at either end
    // vanish: "../etc/x" gives "etc_x", and the padded plate loses its tail. A hyphen is kept. An
    // empty registration also drops its underscore, and month and day are padded to two digits.
    const struct {
        const char *registration;
        const char *name;
    } cases[] = {
        {"WX 4711K    ", "ORVENTA_WX_4711K_2027-01-03"}, // padded with blanks as the record keeps it
        {"", "ORVENTA_2027-01-03"},
        {"../etc/x", "ORVENTA_etc_x_2027-01-03"}, // nothing of a path survives
        {"KR-12345", "ORVENTA_KR-12345_2027-01-03"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orventa::report::ReportDocumentName(c.registration, 2027, 1, 3), c.name) << c.registration;
}

// The field rows place the report's parameter lines: one row starts each line (lines 16 to 47 but
// 46, the extra correction's), a joined row continues a line some row starts, and a shared
// caption is that of a row the report shows.
TEST(ReportPlaces, EveryParameterLineHasOneRowThatStartsIt) {
    std::map<int, int> starts;
    // Rows with no line in the report have no positive line number and are skipped. Joined rows
    // are left out of the count, since they add to a line another row begins.
    for (const params::TParameterField &row : params::ParameterFields())
        if (row.Report.Line > 0 && !row.Report.Joined)
            ++starts[row.Report.Line];
    // Indexing the map creates a zero for a line nobody starts, so a gap shows up as 0 against 1
    // instead of going unnoticed.
    for (int line = 16; line <= 47; ++line)
        EXPECT_EQ(starts[line], line == 46 ? 0 : 1) << "line " << line;
    for (const params::TParameterField &row : params::ParameterFields()) {
        if (row.Report.Joined) {
            EXPECT_EQ(starts[row.Report.Line], 1) << row.SystemName << " joins a line no row starts";
        }
        // The reference is optional, so it is tested before it is followed. Borrowing from a row
        // that has no report line would fail here.
        if (row.Report.CaptionOf) {
            EXPECT_GT(params::FieldRow(*row.Report.CaptionOf).Report.Line, 0) << row.SystemName;
        }
    }
}
