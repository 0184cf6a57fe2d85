/*
 * Tests the car record kept in the controller: a text area in record words 0..59, an engine word
 * 62 and a capacity word 63. TCarData holds the raw bytes and words, TCarDataFields holds what the
 * dialog shows, and the functions under test build, show, read and save between the two. The tests
 * preset the record words of a stub controller or make its replies fail, then compare the logged
 * frames, their times and the words written. The last two tests cover the flags of each dialog
 * mode and the path of the focus on Enter.
 */
#include "service/car_data.h"

#include "controller_stub.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

namespace {

std::string areaText(const TCarData &d, std::size_t from, std::size_t count) {
    return std::string(d.CarTextArea.begin() + from, d.CarTextArea.begin() + from + count);
}

// Record words 0..59 from an area of bytes.
void loadArea(stub::ControllerStub &c, const std::string &bytes) {
    // Two bytes make one word, high byte first, and bytes past the end count as 0: "REG1" gives
    // 0x5245, 0x4731 and then zeros. Without the uint8_t casts, letters above 0x7F could turn
    // negative where char is signed.
    for (int i = 0; i < 60; ++i) {
        const auto hi = 2 * i < int(bytes.size()) ? std::uint8_t(bytes[2 * i]) : 0;
        const auto lo = 2 * i + 1 < int(bytes.size()) ? std::uint8_t(bytes[2 * i + 1]) : 0;
        c.recordWords[i] = std::uint16_t(hi * 256 + lo);
    }
}

} // namespace

// A fresh TCarData already holds choices, yet counts as not saved. The numbers are list indices,
// not quantities: cylinder index 3 shows as "4", and capacity index 25 is 0,35 + 25 * 0,05 = 1,60
// L.
TEST(CarData, HeldValuesBeforeAnyRead) {
    const TCarData d;
    EXPECT_EQ(d.CylinderLayout(), 0u);
    EXPECT_EQ(d.CylinderCount(), 3u);
    EXPECT_EQ(d.NozzleDiameter(), 10u);
    EXPECT_EQ(d.EngineCapacity(), 25u);
    EXPECT_TRUE(CarDataNotSaved(d));
    const text::TMessageTable messages;
    TCarDataFields f;
    ShowCarEngineData(d, f);
    EXPECT_EQ(CarComboText(CarCombo::Layout, f.ComboBox2, messages), "R - Rzędowy");
    EXPECT_EQ(CarComboText(CarCombo::Cylinders, f.ComboBox3, messages), "4");
    EXPECT_EQ(CarComboText(CarCombo::Capacity, f.ComboBox1, messages), "1,60 L");
    EXPECT_EQ(CarComboText(CarCombo::Nozzle, f.ComboBox4, messages), "1,50mm");
}

// Both long lists step by 0,05 with both ends included: (7,00 - 0,35) / 0,05 + 1 = 134 and (5,00 -
// 1,00) / 0,05 + 1 = 81. Saved words carry the index, so inserting an entry would change what
// stored records mean.
TEST(CarData, ComboEntries) {
    const auto &capacity = CarComboEntries(CarCombo::Capacity);
    ASSERT_EQ(capacity.size(), 134u);
    EXPECT_EQ(capacity.front(), "0,35 L");
    EXPECT_EQ(capacity[25], "1,60 L");
    EXPECT_EQ(capacity.back(), "7,00 L");
    const auto &nozzle = CarComboEntries(CarCombo::Nozzle);
    ASSERT_EQ(nozzle.size(), 81u);
    EXPECT_EQ(nozzle.front(), "1,00mm");
    EXPECT_EQ(nozzle[1], "1,05mm");
    EXPECT_EQ(nozzle.back(), "5,00mm");
    EXPECT_EQ(CarComboEntries(CarCombo::Layout).size(), 4u);
    EXPECT_EQ(CarComboEntries(CarCombo::Cylinders).back(), "8");
    const text::TMessageTable messages;
    EXPECT_EQ(CarComboText(CarCombo::Layout, 4, messages), "Brak Danej");
    EXPECT_EQ(CarComboText(CarCombo::Layout, -1, messages), "Brak Danej");
    EXPECT_EQ(CarComboText(CarCombo::Nozzle, std::nullopt, messages), "Brak Danej");
}

// The engine word has the layout in its top four bits, the cylinders in the next four and the
// nozzle in the low byte: 1, 5 and 80 (0x50) give 0x1550. The capacity goes in the high byte of
// its own word, so 133 (0x85) gives 0x8500.
TEST(CarData, PackingAndAllOnesForMissingChoices) {
    TCarDataFields f;
    f.ComboBox2 = 1;
    f.ComboBox3 = 5;
    f.ComboBox4 = 80;
    f.ComboBox1 = 133;
    EXPECT_EQ(PackEngineWord(f), 0x1550u);
    EXPECT_EQ(PackCapacityWord(f), 0x8500u);
    struct Case {
        std::optional<int> layout, cylinders, nozzle, capacity;
        std::uint32_t engine, cap;
    } cases[] = {
        {std::nullopt, 5, 80, 133, 0xF550, 0x8500},
        {1, std::nullopt, 80, 133, 0x1F50, 0x8500},
        {1, 5, std::nullopt, 133, 0x15FF, 0x8500},
        {1, 5, 80, std::nullopt, 0x1550, 0xFF00},
        {4, 8, 81, 134, 0xFFFF, 0xFF00}, // indices beyond the entries count as no choice
        {-1, 5, 80, 133, 0xF550, 0x8500},
    };
    // A missing choice sets just its own bits to ones: without cylinders 0x1550 becomes 0x1F50.
    // All four fields are set on each pass, so nothing carries over from the previous case.
    for (const auto &c : cases) {
        f.ComboBox2 = c.layout;
        f.ComboBox3 = c.cylinders;
        f.ComboBox4 = c.nozzle;
        f.ComboBox1 = c.capacity;
        EXPECT_EQ(PackEngineWord(f), c.engine);
        EXPECT_EQ(PackCapacityWord(f), c.cap);
    }
}

// Too short a text is replaced by a default and gives a message. "abcd" and month "13" have the
// full length and pass unchanged, so the check does not promise a valid date.
TEST(CarData, DateChecksOnExit) {
    struct Case {
        CarDateField field;
        std::string text, after;
        std::optional<std::string> message;
    } cases[] = {
        {CarDateField::Year, "", "2005", "Wpisz Rok (4 cyfry)"},
        {CarDateField::Year, "201", "2005", "Wpisz Rok (4 cyfry)"},
        {CarDateField::Year, "abcd", "abcd", std::nullopt},
        {CarDateField::Month, "3", "01", "Wpisz Miesiąc (2 cyfry)"},
        {CarDateField::Month, "", "01", "Wpisz Miesiąc (2 cyfry)"},
        {CarDateField::Month, "13", "13", std::nullopt},
        {CarDateField::Day, "9", "01", "Wpisz dzień (2 cyfry)"},
        {CarDateField::Day, "ść", "ść", std::nullopt}, // characters, not bytes
    };
    // The case is copied because the check may rewrite the text passed to it.
    for (auto c : cases) {
        EXPECT_EQ(CheckCarDateOnExit(c.field, c.text), c.message) << c.after;
        EXPECT_EQ(c.text, c.after);
    }
}

TEST(CarData, BuildPadsFillsDatesAndKeepsTheTail) {
    TCarData d;
    // Marker bytes: 80 must become the zero after the date, while 81 and 119 lie in the tail and
    // must survive the build.
    d.CarTextArea[81] = 0x11;
    d.CarTextArea[119] = 0x22;
    d.CarTextArea[80] = 0x33;
    TCarDataFields f;
    f.NrRejEdit = "WX 1234A";
    f.MarkaEdit = "Škoda";
    f.ModelEdit = "Octavia";
    f.OpisEdit = "Jan Łoś";
    f.DataRokEdit = "";
    f.DataMiesEdit = "3";
    f.DataDzienEdit = "15";
    // The build writes its date defaults back into the fields. An empty year becomes 2006 here,
    // not the 2005 of the exit check, and month "3" becomes "01" rather than "03".
    BuildCarTextArea(f, d);
    EXPECT_EQ(f.DataRokEdit, "2006");
    EXPECT_EQ(f.DataMiesEdit, "01");
    EXPECT_EQ(f.DataDzienEdit, "15");
    EXPECT_EQ(areaText(d, 0, 12), "WX 1234A    ");
    // The area holds one byte per letter in Windows-1250, where Š is 0x8A, so five letters need
    // ten blanks to fill 15 bytes. Counting UTF-8 bytes would pad one blank too few.
    EXPECT_EQ(areaText(d, 12, 15), "\x8Akoda          ");
    EXPECT_EQ(areaText(d, 27, 15), "Octavia        ");
    EXPECT_EQ(areaText(d, 42, 30), "Jan \xA3o\x9C" + std::string(23, ' '));
    EXPECT_EQ(areaText(d, 72, 8), "20060115");
    EXPECT_EQ(d.CarTextArea[80], 0);
    EXPECT_EQ(d.CarTextArea[81], 0x11);
    EXPECT_EQ(d.CarTextArea[119], 0x22);
    // Read back: the blanks stay and the letters come back.
    EXPECT_EQ(CarTextFieldText(d, CarTextField::RegistrationNumber), "WX 1234A    ");
    EXPECT_EQ(CarTextFieldText(d, CarTextField::Make), "Škoda          ");
    TCarDataFields shown;
    ShowCarTexts(d, shown);
    EXPECT_EQ(shown.OpisEdit, "Jan Łoś" + std::string(23, ' '));
    EXPECT_EQ(shown.DataRokEdit, "2006");
}

// The fields lie side by side without separators, so each text is cut to its own width: 20245, 123
// and 456 keep 2024, 12 and 45, which gives 20241245.
TEST(CarData, OverlongTextIsCutAtItsFieldNotSpilledIntoTheNext) {
    TCarData d;
    TCarDataFields f;
    f.NrRejEdit = "ABCDEFGHIJKLMNOP"; // 16 > 12
    f.MarkaEdit = "Make";
    f.DataRokEdit = "20245";
    f.DataMiesEdit = "123";
    f.DataDzienEdit = "456";
    BuildCarTextArea(f, d);
    EXPECT_EQ(areaText(d, 0, 12), "ABCDEFGHIJKL");
    EXPECT_EQ(areaText(d, 12, 15), "Make           ");
    EXPECT_EQ(areaText(d, 72, 8), "20241245");
    EXPECT_EQ(d.CarTextArea[80], 0);
}

TEST(CarData, ReadFillsAreaAndWordsAndShowsThem) {
    stub::ControllerStub c;
    std::string area = "WX 1234A    Opel           Astra          Jan Kowalski                  20240305";
    area += '\0';
    area += std::string(39, 'z');
    loadArea(c, area);
    // Word 60 is requested too, but its value must not show up in the first 120 bytes, which come
    // from words 0..59.
    c.recordWords[60] = 0xEEEE;
    c.recordWords[62] = 0x1550;
    c.recordWords[63] = 0x8500;
    TCarData d;
    int steps = 0;
    CarDataRead(c.link, d, [&] { ++steps; });
    // 63 words are requested but the callback runs 61 times, which matches words 0..60 with no
    // step for 62 and 63.
    EXPECT_EQ(steps, 61);
    std::vector<int> asked;
    for (const auto &f : c.frames)
        asked.push_back(f[1]);
    std::vector<int> expected;
    for (int i = 0; i <= 60; ++i)
        expected.push_back(i);
    expected.push_back(62);
    expected.push_back(63);
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(areaText(d, 0, 120), area);
    EXPECT_EQ(d.EngineWord, 0x1550u);
    EXPECT_EQ(d.CapacityWord, 0x8500u);
    EXPECT_FALSE(CarDataNotSaved(d));

    TCarDataFields f;
    ShowCarTexts(d, f);
    ShowCarEngineData(d, f);
    EXPECT_EQ(f.NrRejEdit, "WX 1234A    ");
    EXPECT_EQ(f.MarkaEdit, "Opel           ");
    EXPECT_EQ(f.DataRokEdit, "2024");
    EXPECT_EQ(f.DataMiesEdit, "03");
    EXPECT_EQ(f.DataDzienEdit, "05");
    EXPECT_EQ(f.ComboBox2, 1);
    EXPECT_EQ(f.ComboBox3, 5);
    EXPECT_EQ(f.ComboBox4, 80);
    EXPECT_EQ(f.ComboBox1, 133);
}

TEST(CarData, AllBytes255ShowNoDataEverywhereAndAskTheQuestion) {
    stub::ControllerStub c;
    c.recordWords.fill(0xFFFF);
    TCarData d;
    CarDataRead(c.link, d);
    const text::TMessageTable messages;
    TCarDataFields f;
    ShowCarTexts(d, f);
    ShowCarEngineData(d, f);
    EXPECT_EQ(f.ComboBox2, std::nullopt);
    EXPECT_EQ(f.ComboBox3, std::nullopt);
    EXPECT_EQ(f.ComboBox1, std::nullopt);
    EXPECT_EQ(f.ComboBox4, std::nullopt);
    EXPECT_EQ(CarComboText(CarCombo::Cylinders, f.ComboBox3, messages), "Brak Danej");
    // Byte 0xFF is ˙ in Windows-1250. It takes two bytes in UTF-8, so the string is built by
    // appending instead of by a repeated char.
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "˙";
    EXPECT_EQ(f.NrRejEdit, twelve);
    EXPECT_TRUE(CarDataNotSaved(d));
}

TEST(CarData, FailedRepliesKeepWhatIsHeld) {
    stub::ControllerStub c;
    loadArea(c, std::string(120, 'n'));
    c.recordWords[62] = 0x2222;
    c.recordWords[63] = 0x3300;
    // Two kinds of failure: words 0 and 62 get no reply, while 1 and 63 are answered with another
    // word's number. Either way the held value must stay, so word 2 is the first to bring in new
    // bytes.
    c.silentRecords = {0, 62};
    c.wrongEcho[1] = 7;
    c.wrongEcho[63] = 62;
    TCarData d;
    d.CarTextArea[0] = 'o';
    d.CarTextArea[2] = 'o';
    CarDataRead(c.link, d);
    EXPECT_EQ(areaText(d, 0, 6), std::string("o\0o\0nn", 6));
    EXPECT_EQ(d.EngineWord, 0x030Au);
    EXPECT_EQ(d.CapacityWord, 0x19FFu);
    EXPECT_TRUE(CarDataNotSaved(d)); // the question is still asked
}

// Layout 2, no cylinders and nozzle 20 (0x14) pack to 0x2F14, and capacity 40 (0x28) to 0x2800.
// The changed registration number must not be sent by this save.
TEST(CarData, EngineOnlySaveWritesTwoWordsWithTheirPauses) {
    stub::ControllerStub c;
    loadArea(c, "REG1");
    TCarData d;
    TCarDataFields f;
    f.NrRejEdit = "NEW";
    f.ComboBox2 = 2;
    f.ComboBox3 = std::nullopt; // typed text
    f.ComboBox4 = 20;
    f.ComboBox1 = 40;
    const auto start = c.clock.nowUs() / 1000;
    SaveCarEngineData(c.link, d, f);
    EXPECT_EQ(c.letters(), (std::vector<char>{'M', 'U', 'M', 'U'}));
    EXPECT_EQ(c.recordWords[62], 0x2F14);
    EXPECT_EQ(c.recordWords[63], 0x2800);
    EXPECT_EQ(c.recordWords[0], 'R' * 256 + 'E'); // texts in the controller untouched
    // The pauses are 10 ms before each 'M', 30 ms from 'M' to its 'U' and 10 ms at the end: 10 +
    // 30 + 10 + 30 + 10 = 90.
    EXPECT_EQ(c.frameTimesMs[0] - start, 10);
    EXPECT_EQ(c.frameTimesMs[1] - c.frameTimesMs[0], 30);
    EXPECT_EQ(c.frameTimesMs[2] - c.frameTimesMs[1], 10);
    EXPECT_EQ(c.frameTimesMs[3] - c.frameTimesMs[2], 30);
    EXPECT_EQ(c.clock.nowUs() / 1000 - start, 90);
    // The save must update the held words as well, or d would still count as not saved like a
    // fresh TCarData.
    EXPECT_FALSE(CarDataNotSaved(d));

    // The missing choice reads back as "Brak Danej", the rest of the word as chosen.
    TCarData back;
    CarDataRead(c.link, back);
    TCarDataFields shown;
    ShowCarEngineData(back, shown);
    EXPECT_EQ(shown.ComboBox2, 2);
    EXPECT_EQ(shown.ComboBox3, std::nullopt);
    EXPECT_EQ(shown.ComboBox4, 20);
    EXPECT_EQ(shown.ComboBox1, 40);
}

TEST(CarData, FullSaveWritesWordsThenTextArea) {
    stub::ControllerStub c;
    TCarData d;
    TCarDataFields f;
    f.NrRejEdit = "KR 12345";
    f.MarkaEdit = "Fiat";
    f.ModelEdit = "Punto";
    f.OpisEdit = "Serwis";
    f.DataRokEdit = "2023";
    f.DataMiesEdit = "11";
    f.DataDzienEdit = "";
    const auto start = c.clock.nowUs() / 1000;
    SaveCarDataFull(c.link, d, f);
    ASSERT_EQ(c.frames.size(), 4u + 120u);
    EXPECT_EQ(c.frames[4][0], 'M');
    EXPECT_EQ(c.frames[4][1], 0);
    EXPECT_EQ(c.frames[123][0], 'U');
    EXPECT_EQ(c.frames[123][1], 59);
    EXPECT_EQ(c.frameTimesMs[5] - c.frameTimesMs[4], 30);
    EXPECT_EQ(c.frameTimesMs[4] - c.frameTimesMs[3], 40); // 10 after the group, 30 before 'M' 0
    // Each of the 60 area words takes 30 ms before its 'M' and 30 ms before its 'U', on top of the
    // 90 ms for the engine words.
    EXPECT_EQ(c.clock.nowUs() / 1000 - start, 90 + 60 * 60);
    EXPECT_EQ(f.DataDzienEdit, "01");

    TCarData back;
    CarDataRead(c.link, back);
    EXPECT_EQ(back.CarTextArea, d.CarTextArea);
    EXPECT_EQ(CarTextFieldText(back, CarTextField::RegistrationNumber), "KR 12345    ");
    EXPECT_EQ(CarTextFieldText(back, CarTextField::InstallDay), "01");
    EXPECT_FALSE(CarDataNotSaved(back));
}

TEST(CarData, DialogModes) {
    EXPECT_EQ(CarDataDialogControls(CarDataDialogMode::ViewOnly),
              (TCarDataDialogControls{false, false, false}));
    EXPECT_EQ(CarDataDialogControls(CarDataDialogMode::EngineOnly),
              (TCarDataDialogControls{false, true, true}));
    EXPECT_EQ(CarDataDialogControls(CarDataDialogMode::Full), (TCarDataDialogControls{true, true, true}));
}

// Enter visits the layout, cylinders, capacity, nozzle and date before the make, unlike the order
// in the text area. Combo boxes pass the focus on with empty text, while an empty registration
// number, make or description keeps it.
TEST(CarData, EnterFocusOrder) {
    using enum CarDialogControl;
    struct Case {
        CarDialogControl from;
        const char *text;
        CarDialogControl to;
    } cases[] = {
        {NrRejEdit, "X", ComboBox2},
        {NrRejEdit, "", NrRejEdit},
        {ComboBox2, "", ComboBox3},
        {ComboBox3, "", ComboBox1},
        {ComboBox1, "", ComboBox4},
        {ComboBox4, "", DataRokEdit},
        {DataRokEdit, "2024", DataMiesEdit},
        {DataMiesEdit, "01", DataDzienEdit},
        {DataDzienEdit, "01", MarkaEdit},
        {MarkaEdit, "", MarkaEdit},
        {MarkaEdit, "Opel", ModelEdit},
        {ModelEdit, "A", OpisEdit},
        {OpisEdit, "", OpisEdit},
        {OpisEdit, "x", ButOK},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CarDialogEnter(c.from, c.text), c.to) << int(c.from);
}
