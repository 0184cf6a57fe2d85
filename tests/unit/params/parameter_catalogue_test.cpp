/*
 * Checks the catalogue that describes each parameter word, and the text it gives for a word's
 * value in user units. The descriptions come either from a field row or from the catalogue itself,
 * and the tests hold the two sources apart. The value tests start from the factory image, change
 * words directly or through the setters, and compare the finished text.
 */
#include "params/parameter_catalogue.h"

#include "params/parameter_fields.h"
#include "params/setters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orventa::params;

TEST(ParameterCatalogue, EveryWordHasAUniqueNameAndItsIndex) {
    std::set<std::string_view> names;
    for (int i = 0; i < kParameterWordCount; ++i) {
        const auto &info = ParameterCatalogue()[static_cast<std::size_t>(i)];
        EXPECT_EQ(info.Index, i);
        EXPECT_FALSE(info.Meaning.empty()) << i;
        // insert reports false for a name already in the set, so a duplicate fails at its second
        // word.
        EXPECT_TRUE(names.insert(info.Name).second) << info.Name;
    }
}

// A word is described in one place: by the field row that lists it, or by the catalogue's own row
// when no field does. A field added for a word the catalogue still describes fails here.
TEST(ParameterCatalogue, EveryWordDescribedOnce) {
    const std::vector<int> unlisted = UnlistedWords();
    for (int i = 0; i < kParameterWordCount; ++i) {
        const bool own = std::find(unlisted.begin(), unlisted.end(), i) != unlisted.end();
        const TParameterField *field = ListingField(i);
        // Passes only when exactly one source describes the word. Both at once reads "twice" in
        // the failure text, neither reads "by nobody".
        EXPECT_NE(own, field != nullptr) << "word " << i << (own ? " twice" : " by nobody");
        if (field) {
            EXPECT_EQ(field->Word, i);
            EXPECT_NE(field->Kind, FieldKind::Flag) << "a flag word is listed by the catalogue: " << i;
            EXPECT_EQ(ParameterCatalogue()[static_cast<std::size_t>(i)].Editor, field->SystemName);
        }
    }
}

TEST(ParameterCatalogue, FactoryValuesInUserUnits) {
    TParameterImage image;
    ApplyFactoryValues(image);
    // Word 57 gets item 2 by hand, which the last row expects as "Duze Rozgrzewanie".
    image[57] = 2;
    // Words of lists show their item. A value that fits no item keeps its number and gets "(no
    // item)", as word 45 does with 7 ms.
    const std::pair<int, const char *> cases[] = {
        {0, "43690 (programmed)"},
        {1, "+15"},
        {2, "2,6"},
        {3, "+0,40"},
        {6, "36,0"},
        {7, "4,00"},
        {12, "0"},
        {14, "1500"},
        {16, "3,00"},
        {18, "1,15"},
        {20, "1,00"},
        {21, "4 Cyl."},
        {22, "0x0040 InjectorType=Valtek czerwony ReserveSensorType=20kR ReserveRising=0 FastTimeBase=0 "
             "InjectorHeating=0 MaxRpmEnabled=0 ReducerVacuum=0"},
        {34, "15,0"},
        {44, "6500"},
        {45, "7,00 ms (no item)"},
        {46, "Normalne"},
        {48, "Brak (-20)"},
        {51, "0x0000 injectors none"},
        {53, "0 (Obroty rosnace)"},
        {57, "Duze Rozgrzewanie"},
    };
    for (const auto &[index, text] : cases)
        EXPECT_EQ(UserValueText(image, index, ','), text) << index;
}

TEST(ParameterCatalogue, ValuesFollowTheSetters) {
    TParameterImage image;
    ApplyFactoryValues(image);
    // WithWrites hands back an image with the writes in it, so each setter works on the result of
    // the one before and no link is needed.
    image = WithWrites(image, SetReducerFrostCutoff(image, 21));
    image = WithWrites(image, SetRpmDelta(image, 3, 1500));
    image = WithWrites(image, SetPetrolInjectionKind(image, 1));
    // Bits 0 and 2 are set and injectors count from 1, hence "1,3".
    image[51] = 0x05;
    image[23] = 9;
    EXPECT_EQ(UserValueText(image, 48, '.'), "-10 °C");
    EXPECT_EQ(UserValueText(image, 45, '.'), "Pólsekwencyjny");
    EXPECT_EQ(UserValueText(image, 51, '.'), "0x0005 injectors 1,3");
    // Compared from the bracket on, because the raw number in front is a difference in ticks that
    // depends on the conversion. Item 3 reads as a fall of 300.
    EXPECT_EQ(UserValueText(image, 53, '.').substr(UserValueText(image, 53, '.').find('(')),
              "(Obroty malejace, 300 obr./min)");
    EXPECT_EQ(UserValueText(image, 23, '.'), "9 (no item)");
    EXPECT_EQ(UserValueText(image, 0, '.'), "43690 (programmed)");
    image[0] = 1;
    EXPECT_EQ(UserValueText(image, 0, '.'), "1 (not programmed)");
}
