/*
 * Checks the image of the 64 parameter words: how values move between 16-bit form and wider
 * integers, how bit fields are changed inside a word, and which words the factory values set.
 * Words are held wider than 16 bits, so each crossing to or from the wire form has to treat the
 * sign properly.
 */
#include "params/parameter_image.h"

#include <gtest/gtest.h>

using namespace orventa::params;

// 0xFFEC is -20 when signed and 65516 when not, so the index alone decides. 0x7FFF has its top bit
// clear and gives 32767 either way.
TEST(ParameterImage, SignedWordsAreSignExtendedOthersNot) {
    for (int i = 0; i < kParameterWordCount; ++i) {
        const bool isSigned = i == 3 || i == 5 || i == 48 || i == 49 || i == 52;
        EXPECT_EQ(IsSignedWord(i), isSigned) << i;
        EXPECT_EQ(WidenWord(i, 0xFFEC), isSigned ? -20 : 65516) << i;
        EXPECT_EQ(WidenWord(i, 0x7FFF), 32767) << i;
    }
}

// Sending drops everything above bit 15: -20 becomes 0xFFEC, and 70000 becomes 4464.
TEST(ParameterImage, WireWordIsTheLowSixteenBits) {
    TParameterImage image;
    image[word::ReducerFrostTemp] = -20;
    image[word::LevelRefresh] = 70000; // a setter may overshoot; only the low bits travel
    EXPECT_EQ(image.WireWord(word::ReducerFrostTemp), 0xFFEC);
    EXPECT_EQ(image.WireWord(word::LevelRefresh), 70000 - 65536);
}

TEST(ParameterImage, FieldWritesTouchOnlyTheirOwnBits) {
    TParameterImage image;
    // The bits around the injector type are set and its own four are clear, so a write that
    // spilled over or cleared too much would show. Type 9 turns 0x0F into 0x9F.
    image[22] = 0x9F0F;
    image.SetField(ConfigFlags::InjectorType, 9);
    EXPECT_EQ(image[22], 0x9F9F);

    image[47] = 0x1FEC; // MapKind 3, BuzzerOff 0, bits 5..12 set
    image.SetField(OptionFlags::TurboEngine, 1);
    EXPECT_EQ(image[47], 0x5FEC);
    EXPECT_EQ(image.MapKind(), 3u);
    // MapKind lies in bits 2 and 3, so going from 3 to 1 clears bit 3 only: 0xEC becomes 0xE4. Old
    // bits must be cleared before new ones are set, or the 3 would stay.
    image.SetField(OptionFlags::MapKind, 1);
    EXPECT_EQ(image[47], 0x5FE4);
    image.SetField(OptionFlags::CngFuel, 1);
    EXPECT_EQ(image[47], 0xDFE4); // stays a 16-bit unsigned word
    image.SetField(OptionFlags::TurboEngine, 0);
    EXPECT_EQ(image[47], 0x9FE4);

    // A value wider than the field keeps to the field.
    image[22] = 0;
    // 7 needs three bits and the field has two, so 3 is stored. Without the cut the third bit
    // would land in the neighbouring flag.
    image.SetField(ConfigFlags::ReserveSensorType, 7);
    EXPECT_EQ(image[22], 0x0300);
}

TEST(ParameterImage, FlagFieldsReadTheirBits) {
    TParameterImage image;
    image[22] = 0x1000;
    EXPECT_TRUE(image.FastTimeBase());
    // The complement of the word above: every bit but the time base flag is set, so a read from a
    // wrong position would give true.
    image[22] = 0xEFFF;
    EXPECT_FALSE(image.FastTimeBase());
    EXPECT_EQ(image.InjectorType(), 15u);
    EXPECT_EQ(image.ReserveSensorType(), 3u);
    EXPECT_EQ(image.Field(ConfigFlags::ReserveRising), 1u);
}

TEST(ParameterImage, FactoryValues) {
    TParameterImage image;
    // Fills every word with a value that is not a factory one, so words that ApplyFactoryValues
    // skips can be recognised afterwards.
    for (int i = 0; i < kParameterWordCount; ++i)
        image[i] = 7777;
    ApplyFactoryValues(image);
    EXPECT_EQ(image[0], 43690);
    EXPECT_EQ(image[22], 0x0040);
    // The word falls as the speed rises: 4608 * 1500 is 6912000, and dividing that by 6500 gives
    // 1063 for word 44.
    EXPECT_EQ(image[14], 4608); // 1500 RPM, "4 Cyl."
    EXPECT_EQ(image[44], 1063); // 6500 RPM
    EXPECT_EQ(image[21], 2);
    EXPECT_EQ(image[48], -20);
    EXPECT_EQ(image[49], -20);
    EXPECT_EQ(image[45], 1613);
    EXPECT_EQ(image[53], 0);
    for (int i : {35, 36, 37, 38, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
        EXPECT_EQ(image[i], 7777) << "word " << i << " has no factory value";
    const int sample[][2] = {{1, 115},   {2, 610},  {3, 92},   {6, 540},   {7, 922},
                             {8, 7000},  {10, 300}, {13, 460}, {18, 1100}, {24, 1152},
                             {33, 2200}, {41, 5},   {42, 20},  {43, 300},  {50, 50}};
    for (const auto &s : sample)
        EXPECT_EQ(image[s[0]], s[1]) << "word " << s[0];
}
