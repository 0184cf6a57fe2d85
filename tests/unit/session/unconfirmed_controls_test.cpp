// Which controls lose their value after a read that left items unconfirmed: each parameter word blanks
// the controls whose text is computed from it (its own control, engine speeds through the ignition
// type, injection times through the time base in the configuration flags, lists of a flag word's bit
// fields); the serial number record blanks the two fields showing it; nothing else is touched.

#include "session/unconfirmed_items.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace orventa;

namespace {

using Names = std::set<std::string>;

Names controlsFor(const session::TUnconfirmedItems &items) {
    const auto v = session::UnconfirmedControls(items);
    const Names names(v.begin(), v.end());
    EXPECT_EQ(names.size(), v.size()) << "a control named twice";
    return names;
}

// The controls each parameter word blanks; a word not listed blanks none.
const std::map<int, Names> kBlankedByWord = {
    {1, {"EditWzbogacanieMieszanki"}},
    {2, {"EditMinimalnyCzasWtrysku"}},
    {3, {"EditPrzesuniecie"}},
    {4, {"EditWspolneCykle"}},
    {5, {"EditMinTempPrzel"}},
    {6, {"EditProcentowePodtrzymanie"}},
    {7, {"EditPelneOtwarcie"}},
    {8, {"EditParametryMaxInj"}},
    {13, {"EditOpoznienieWtryskiwaczy"}},
    {14, {"EditRPMprzelNaLPG", "ComboBoxDeltaRpm"}},
    {16, {"EditOnTimeToInjTime"}},
    {18, {"EditCisnienieWylaczenia"}},
    {20, {"EditCzasPowrotuNaBenz"}},
    {21, {"ComboBoxCewka", "EditRPMprzelNaLPG", "EditMaxRpm", "ComboBoxDeltaRpm"}},
    {22,
     {"EditMinimalnyCzasWtrysku", "EditPrzesuniecie", "EditPelneOtwarcie", "EditParametryMaxInj",
      "EditOpoznienieWtryskiwaczy", "EditCzasWtryskuPrzyObciazeniu", "EditPrzesuniecie2",
      "ComboBoxRodzajWtrysku", "ComboBoxSzkielkoRezerwy", "ComboBoxRozgrzewanieWtryskiwacza",
      "ComboBoxMaxRpm", "ComboBoxPodcisnienieReduktora", "ComboBoxSzkloRosMal"}},
    {23, {"ComboBoxAlgorytm"}},
    {24, {"EditCisnienieBeep"}},
    {30, {"EditSzkloR"}},
    {31, {"EditRez14"}},
    {32, {"EditRez12"}},
    {33, {"EditRez34"}},
    {34, {"EditOdswiezanieOczka"}},
    {40, {"EditMultiRpmPower"}},
    {42, {"ComboBoxSilaRozgrzewaniaWtrysku"}},
    {43, {"ComboBoxSilaRozgrzewaniaWtrysku"}},
    {44, {"EditMaxRpm"}},
    {45, {"EditCzasWtryskuPrzyObciazeniu"}},
    {46, {"ComboBoxFiltrowanieCisnienia"}},
    {47,
     {"ComboBoxMapa", "ComboBoxBuzzer", "ComboBoxRodzajCzTemp", "ComboBoxTURBO", "ComboBoxMrozRed",
      "ComboBoxMrozGaz"}},
    {48, {"ComboBoxMrozRed"}},
    {49, {"ComboBoxMrozGaz"}},
    {50, {"EditSignalInj"}},
    {52, {"EditPrzesuniecie2"}},
    {53, {"ComboBoxDeltaObrotow", "ComboBoxDeltaRpm"}},
    {55, {"ComboBoxSondaLambda1"}},
    {56, {"ComboBoxSondaLambda2"}},
    {57, {"ComboBoxSilaRozgrzewaniaWtrysku"}},
    {58, {"ComboBoxMocnoZaawansowane"}},
};

const Names kBlankedBySerialNumber = {"EditSerialNumber", "EditMulti"};
constexpr int kSerialRecord = 61;

} // namespace

TEST(UnconfirmedControls, EachWordAndRecordBlanksExactlyTheControlsShowingIt) {
    for (int word = 0; word < 64; ++word) {
        SCOPED_TRACE("word " + std::to_string(word));
        session::TUnconfirmedItems items;
        items.Words = {word};
        const auto it = kBlankedByWord.find(word);
        EXPECT_EQ(controlsFor(items), it == kBlankedByWord.end() ? Names{} : it->second);
    }
    for (int record = 0; record < 64; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        session::TUnconfirmedItems items;
        items.Records = {record};
        EXPECT_EQ(controlsFor(items), record == kSerialRecord ? kBlankedBySerialNumber : Names{});
    }
    // Map points, cells and bands are shown by the map pages, not by these controls.
    session::TUnconfirmedItems maps;
    maps.Axis = {0, 16};
    maps.Cells = {0};
    maps.Bands = {11};
    EXPECT_EQ(controlsFor(maps), Names{});
}

TEST(UnconfirmedControls, SeveralItemsBlankTheUnionOfTheirControls) {
    session::TUnconfirmedItems items;
    items.Words = {21, 47};
    items.Records = {kSerialRecord};
    Names expected = kBlankedByWord.at(21);
    expected.insert(kBlankedByWord.at(47).begin(), kBlankedByWord.at(47).end());
    expected.insert(kBlankedBySerialNumber.begin(), kBlankedBySerialNumber.end());
    EXPECT_EQ(controlsFor(items), expected);

    session::TUnconfirmedItems all;
    for (int i = 0; i < 64; ++i) {
        all.Words.insert(i);
        all.Records.insert(i);
    }
    Names every = kBlankedBySerialNumber;
    for (const auto &[word, names] : kBlankedByWord)
        every.insert(names.begin(), names.end());
    EXPECT_EQ(controlsFor(all), every);
}
