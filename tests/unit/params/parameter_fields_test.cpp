// The parameter field rows: their shape, their language keys against the language key table, what
// they show for an image, and every list item surviving the round trip item -> words -> item.

#include "locale/language_keys.h"
#include "params/parameter_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace orventa;
using namespace orventa::params;

namespace {

// ApplyFactoryValues leaves some words alone, so the helper starts from a new image each time and
// no test sees what another one stored.
TParameterImage factoryImage() {
    TParameterImage image;
    ApplyFactoryValues(image);
    return image;
}

} // namespace

// Checks the rules that other code relies on when it walks or searches the table: position equals
// id, names are unique, and the members that are filled in match the kind of the row.
TEST(ParameterFields, RowsAreInIdOrderAndComplete) {
    std::set<std::string_view> names;
    for (int i = 0; i < kParameterFieldCount; ++i) {
        const TParameterField &row = ParameterFields()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::string(row.SystemName));
        EXPECT_EQ(static_cast<int>(row.Id), i);
        // Addresses are compared, so both lookups must return the table's own row and not an equal
        // copy.
        EXPECT_EQ(&FieldRow(row.Id), &row);
        EXPECT_EQ(FieldNamed(row.SystemName), &row);
        EXPECT_TRUE(names.insert(row.SystemName).second) << "two rows name one control";
        EXPECT_FALSE(row.LabelName.empty());
        if (row.Kind == FieldKind::Number) {
            EXPECT_TRUE(row.Entries.empty());
            EXPECT_FALSE(row.InitialText.empty());
            EXPECT_GT(row.Scale, 0);
            // Only a field filled from the controller data shows nothing for the image.
            EXPECT_EQ(ShownText(row, factoryImage(), ',').has_value(),
                      row.Rule != FieldRule::FilledByIdentity);
        } else {
            // Every row that is not a number is a choice, so it needs at least two entries and a
            // starting item that is a valid index into them.
            EXPECT_GE(row.Entries.size(), 2u);
            EXPECT_GE(row.InitialItem, 0);
            EXPECT_LT(row.InitialItem, static_cast<int>(row.Entries.size()));
            // A bit field is present exactly when the row is a flag. The check below then ties
            // that bit field to the same word the row names.
            EXPECT_EQ(row.Kind == FieldKind::Flag, row.Bits.has_value());
            if (row.Bits) {
                EXPECT_EQ(row.Bits->word, row.Word);
            }
        }
    }
    EXPECT_EQ(FieldNamed("ButtonTURBO"), nullptr);
}

// Compares two tables that are kept by hand in different places, in both directions. The first
// loop finds keys in the rows that the language table does not route to that control, and the
// second finds list entries in the language table that the rows lack or give another key.
TEST(ParameterFields, LanguageKeysNameTheRowsLabelsAndEntries) {
    using locale::TargetKind;
    for (const TParameterField &row : ParameterFields()) {
        SCOPED_TRACE(std::string(row.SystemName));
        // Key 0 stands for no translation, so such labels and entries are passed over here.
        if (row.LabelKey) {
            bool found = false;
            for (const locale::LanguageTarget &t : locale::TargetsOfKey(row.LabelKey))
                found = found || (t.kind == TargetKind::Caption && t.name == row.LabelName);
            EXPECT_TRUE(found) << "key " << row.LabelKey << " does not set " << row.LabelName;
        }
        for (std::size_t i = 0; i < row.Entries.size(); ++i) {
            const int key = row.Entries[i].LanguageKey;
            if (!key)
                continue;
            bool found = false;
            // One key may set several targets, so it is enough that one of them matches in kind,
            // control name and entry position.
            for (const locale::LanguageTarget &t : locale::TargetsOfKey(key))
                found = found || (t.kind == TargetKind::Entry && t.name == row.SystemName &&
                                  t.entry == static_cast<int>(i));
            EXPECT_TRUE(found) << "key " << key << " does not set entry " << i;
        }
    }
    // And the other way: every entry the language files set on a field's list is an entry of its row
    // with that key.
    for (const locale::LanguageTarget &t : locale::LanguageTargets()) {
        // Names are looked up for the main form only. A target on another form is skipped even if
        // its control has the same name as a field.
        const TParameterField *row = t.form == locale::kMainForm ? FieldNamed(t.name) : nullptr;
        if (!row || t.kind != TargetKind::Entry)
            continue;
        SCOPED_TRACE(std::string(t.name));
        // This has to be an ASSERT because the next line indexes with the same number. A negative
        // entry would turn into a huge unsigned value and fail here as well.
        ASSERT_LT(static_cast<std::size_t>(t.entry), row->Entries.size());
        EXPECT_EQ(row->Entries[static_cast<std::size_t>(t.entry)].LanguageKey, t.key);
    }
}

// Follows values from image words to the text in the control. An empty string and std::nullopt are
// different results: injector type 12 has no entry and shows an empty text, while a petrol
// injection time that fits no item gives no text at all.
TEST(ParameterFields, ShownTextForAnImage) {
    TParameterImage factory = factoryImage();
    TParameterImage frost = factory;
    // The temperature alone is not enough: the factory image also stores -20 in its frost word but
    // shows "Brak", because the text depends on the option flag too.
    frost.SetField(OptionFlags::GasFrostCutoff, 1);
    frost[word::GasFrostTemp] = -20;
    frost.SetField(OptionFlags::ReducerFrostCutoff, 1);
    frost[word::ReducerFrostTemp] = 10;
    TParameterImage plain = factory;
    plain[word::MinReducerTemp] = -3;
    plain[word::GasOnDelay] = 9;
    TParameterImage beyond = factory;
    // The field is four bits wide, so 12 is stored unchanged although the list has no such entry.
    beyond.SetField(ConfigFlags::InjectorType, 12);
    beyond[word::PetrolInjectionKind] = 1382; // 6 ms at the slow tick rate

    // The cases hold references to the images, so an image changed after this point would change
    // what its cases show.
    const struct {
        const char *name;
        const TParameterImage &image;
        FieldId id;
        std::optional<std::string> shown;
    } cases[] = {
        {"factory switch speed", factory, FieldId::SwitchRpm, "1500"},
        {"factory enrichment", factory, FieldId::GasEnrichment, "+15"},
        {"factory idle correction", factory, FieldId::IdleCorrection, "+0,40"},
        {"factory hold current", factory, FieldId::HoldCurrent, "36,0"},
        {"factory level refresh", factory, FieldId::LevelRefresh, "15,0"},
        {"factory full opening", factory, FieldId::FullOpening, "4,00"},
        {"factory pressure off", factory, FieldId::PressureOff, "1,15"},
        {"factory injector", factory, FieldId::InjectorType, "Valtek czerwony"},
        {"factory ignition", factory, FieldId::IgnitionType, "4 Cyl."},
        {"factory filter", factory, FieldId::PressureFilter, "Normalne"},
        {"factory rising switch-over", factory, FieldId::SwitchMode, "Obroty rosnace"},
        {"factory delta without selection", factory, FieldId::RpmDelta, ""},
        {"7 ms matches no petrol item", factory, FieldId::PetrolInjectionKind, std::nullopt},
        {"gas frost off", factory, FieldId::GasFrost, "Brak"},
        {"gas frost -20", frost, FieldId::GasFrost, "-20 °C"},
        {"reducer frost +10", frost, FieldId::ReducerFrost, "+10 °C"},
        {"injector type beyond the list", beyond, FieldId::InjectorType, ""},
        {"6 ms is sequential", beyond, FieldId::PetrolInjectionKind, "Sekwencyjny"},
        {"signal power comes from the identity read", factory, FieldId::RpmSignalPower, std::nullopt},
        {"plain field, negative", plain, FieldId::MinReducerTemp, "-3"},
        {"plain field scaled down", plain, FieldId::GasOnDelay, "0,01"},
        {"plain field, factory", factory, FieldId::GasOnDelay, "3,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShownText(FieldRow(c.id), c.image, ','), c.shown) << c.name;
    // The initial text belongs to the row and not to an image, which is why it differs from the
    // factory value +0,40 of the same field. It still follows the separator passed in.
    EXPECT_EQ(InitialText(FieldRow(FieldId::IdleCorrection), '.'), "0.05");
}

TEST(ParameterFields, EveryListItemComesBackAsTheSameItem) {
    const TParameterImage factory = factoryImage();
    for (const TParameterField &row : ParameterFields()) {
        // Rows without both directions cannot make the round trip and are left out.
        if (!row.SetItem || !row.ShownItem)
            continue;
        for (int item = 0; item < static_cast<int>(row.Entries.size()); ++item) {
            // Each item starts from the factory image again, so no item can pass thanks to words
            // left by the one before. If two items wrote the same words, one of them would come
            // back as the other and fail.
            const TParameterImage after = WithWrites(factory, row.SetItem(factory, item));
            EXPECT_EQ(ShownItem(row, after), item) << row.SystemName << " item " << item;
        }
    }
}
