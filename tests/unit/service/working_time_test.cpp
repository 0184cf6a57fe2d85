/*
 * Checks how the petrol and gas running times are read, put together and printed. Four parameter
 * words hold two 32-bit totals, words 35 and 36 for petrol and 37 and 38 for gas, high word first.
 * The cases cover splitting seconds into days, hours, minutes and seconds, the finished text with
 * its percentages, the totals taken from an image, and a read through a stub that leaves one word
 * unanswered.
 */
#include "service/working_time.h"

#include "controller_stub.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

namespace {

std::string block(TDuration d) {
    return "Doby: " + std::to_string(d.Days) + "\nGodziny: " + std::to_string(d.Hours) +
           "\nMinuty: " + std::to_string(d.Minutes) + "\nSekundy: " + std::to_string(d.Seconds) + "\n\n";
}

// Durations go in petrol first but shares gas first, in the order the text prints them.
std::string expectedText(TDuration petrol, TDuration gas, const std::string &gasShare,
                         const std::string &petrolShare) {
    return "Czas pracy na benzynie:\n" + block(petrol) + "Procentowy czas pracy na gazie: \n" + block(gas) +
           "Procentowy czas pracy na gazie:       " + gasShare +
           "%\n\nProcentowy czas pracy na benzynie:  " + petrolShare + "%";
}

} // namespace

TEST(WorkingTime, SplitSeconds) {
    // 65536 s is 18 h (64800 s), 12 min (720 s) and 16 s; the largest 32-bit total shows that days
    // are not capped.
    struct Case {
        std::uint32_t total;
        TDuration expected;
    } cases[] = {
        {0, {0, 0, 0, 0}},        {86400 + 3600 + 60 + 1, {1, 1, 1, 1}}, {65536, {0, 18, 12, 16}},
        {86399, {0, 23, 59, 59}}, {0xFFFFFFFFu, {49710, 6, 28, 15}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitSeconds(c.total), c.expected) << c.total;
}

TEST(WorkingTime, TextsOfTheWorkedCases) {
    const text::TMessageTable messages;
    // Both totals 0: one second each, 50 % each.
    EXPECT_EQ(WorkingTimeText({0, 0}, messages, ','),
              expectedText({0, 0, 0, 1}, {0, 0, 0, 1}, "50,00", "50,00"));
    // 1 of 3601 seconds is 0.0278 %, shown as 0,03, and 3600 of 3601 is 99.972 %, shown as 99,97.
    EXPECT_EQ(WorkingTimeText({3600, 1}, messages, ','),
              expectedText({0, 1, 0, 0}, {0, 0, 0, 1}, "0,03", "99,97"));
    EXPECT_EQ(WorkingTimeText({3600, 1}, messages, '.'),
              expectedText({0, 1, 0, 0}, {0, 0, 0, 1}, "0.03", "99.97"));
    // Both counters at their largest: the sum must not wrap.
    EXPECT_EQ(WorkingTimeText({0xFFFFFFFFu, 0xFFFFFFFFu}, messages, ','),
              expectedText({49710, 6, 28, 15}, {49710, 6, 28, 15}, "50,00", "50,00"));
}

TEST(WorkingTime, WordsMakeTheTotals) {
    params::TParameterImage words;
    words[35] = 1;
    words[36] = 0;
    words[37] = 0;
    words[38] = 7;
    const auto t = WorkingTimeFromImage(words);
    EXPECT_EQ(t.PetrolSeconds, 65536u);
    EXPECT_EQ(t.GasSeconds, 7u);
}

TEST(WorkingTime, ReadStoresAcceptedWordsInOrder) {
    stub::ControllerStub c;
    c.parameterWords[35] = 0x0001;
    c.parameterWords[36] = 0xFFFF; // unsigned: not sign-extended
    c.parameterWords[37] = 0x0003;
    c.parameterWords[38] = 0x0004;
    c.silentParameters.insert(37);
    params::TParameterImage words;
    words[37] = 9; // kept: its reply never comes
    words[0] = 0xAAAA;
    const auto t = ReadWorkingTime(c.link, words);
    EXPECT_EQ(c.letters(), (std::vector<char>{'d', 'd', 'd', 'd'}));
    std::vector<int> order;
    for (const auto &f : c.frames)
        order.push_back(f[1]);
    // Word 38 is asked before 37, and the silent 37 is asked just once: four frames in all.
    EXPECT_EQ(order, (std::vector<int>{35, 36, 38, 37}));
    EXPECT_GE(c.frameTimesMs[0], 10);
    EXPECT_EQ(words[35], 1);
    EXPECT_EQ(words[36], 65535);
    EXPECT_EQ(words[38], 4);
    EXPECT_EQ(words[37], 9);
    EXPECT_EQ(words[0], 0xAAAA);
    EXPECT_EQ(t.PetrolSeconds, 65536u + 65535u);
    // The old high word 9 joins the fresh low word 4: 589828.
    EXPECT_EQ(t.GasSeconds, 9u * 65536 + 4);
}
