/*
 * Checks how two error words, current and stored, become a report text and a lamp state, and how
 * the stored codes are cleared. The same functions are tried with plain words and with the words
 * held in TLiveData. Expected reports are assembled from the message constants below, so a changed
 * message text has to be changed there too.
 */
#include "service/error_report.h"

#include "controller_stub.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

namespace {

const std::string kE1 = "1: Za niskie cisnienie reduktora lub pusty zbiornik\n";
const std::string kE9 = "9: Zbyt niska temperatura gazu\n";
const std::string kE10 = "10: Zbyt niska temperatura reduktora\n";
const std::string kStoredHead = "\n\n\nStare Zapamiętane BŁĘDY::\n";

} // namespace

// With any bit set, both blocks appear, so the stored heading is present even when the stored word
// is 0. Bits 10..15 name no error: 0x8000 gives the headings with no lines under them.
TEST(ErrorReport, TextsForTheWorkedCases) {
    const text::TMessageTable messages;
    struct Case {
        std::uint32_t current, stored;
        std::string expected;
    } cases[] = {
        {0, 0, "Status\nBrak Błędów\n"},
        {0x0001, 0, "Status\nWystąpiły Błędy ! :" + kE1 + kStoredHead},
        {0x0300, 0, "Status\nWystąpiły Błędy ! :" + kE9 + kE10 + kStoredHead},
        {0x0100, 0, "Status\nWystąpiły Błędy ! :" + kE10 + kStoredHead},
        {0, 0x0001, "Status\nWystąpiły Błędy ! :" + kStoredHead + kE1},
        {0x8000, 0, "Status\nWystąpiły Błędy ! :" + kStoredHead},
        {0xFC00, 0xFC00, "Status\nWystąpiły Błędy ! :" + kStoredHead},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorReportText(c.current, c.stored, messages), c.expected)
            << std::hex << c.current << " " << c.stored;
}

// 0x03FF sets the ten bits that have a message. The lookup adds n - 1 to MsgError1, so the ten
// message keys must stay consecutive and in number order.
TEST(ErrorReport, AllTenErrorsInBothBlocksInNumberOrder) {
    const text::TMessageTable messages;
    const std::string text = ErrorReportText(0x03FF, 0x03FF, messages);
    std::string block;
    for (int n = 1; n <= 10; ++n)
        block += messages.MessageText(
                     static_cast<text::MessageKey>(static_cast<int>(text::MessageKey::MsgError1) + n - 1)) +
                 "\n";
    EXPECT_EQ(text, "Status\nWystąpiły Błędy ! :" + block + kStoredHead + block);
    EXPECT_LT(text.find("9: "), text.find("10: "));
}

// Errors 1..8 use bit n - 1, but the last two are swapped: error 9 is bit 9 and error 10 is bit 8.
// Hence 0x0100 reports error 10, and the lines follow error numbers rather than bit positions.
TEST(ErrorReport, ErrorBitsPutNineAboveTen) {
    EXPECT_EQ(ErrorBit(1), 0);
    EXPECT_EQ(ErrorBit(8), 7);
    EXPECT_EQ(ErrorBit(9), 9);
    EXPECT_EQ(ErrorBit(10), 8);
}

TEST(ErrorReport, UsesReplacedTexts) {
    text::TMessageTable messages;
    messages.ReplaceMessage(text::MessageKey::MsgErrorReportHeading, "State");
    messages.ReplaceMessage(text::MessageKey::MsgNoErrors, "No errors");
    EXPECT_EQ(ErrorReportText(0, 0, messages), "State\nNo errors\n");
}

// The lamp reacts to a nonzero word, so 0x8000 lights it although the report lists no error for
// that bit.
TEST(ErrorLed, FollowsEitherWord) {
    const text::TMessageTable messages;
    EXPECT_EQ(ErrorLedState(0, 0, messages), (TErrorLed{false, false, "Sprawny"}));
    EXPECT_EQ(ErrorLedState(0x8000, 0, messages), (TErrorLed{true, true, "Błąd"}));
    EXPECT_EQ(ErrorLedState(0, 0x0001, messages), (TErrorLed{true, true, "Błąd"}));
}

TEST(ErrorReport, ClearSendsXAndReadsNothing) {
    stub::ControllerStub c;
    ClearErrorCodes(c.link);
    ASSERT_EQ(c.frames.size(), 1u);
    // The fifth byte is the sum of the first four, here just 'X'.
    EXPECT_EQ(c.frames[0], (std::array<std::uint8_t, 6>{'X', 0, 0, 0, 'X', ';'}));
    // No virtual time may pass, which shows that the call does not wait for a reply.
    EXPECT_EQ(c.clock.sleptMs(), 0);
}

TEST(ErrorReport, ReadsTheLiveWords) {
    const text::TMessageTable messages;
    live::TLiveData live;
    live.Words[live::kWordCurrentErrors] = 0x0100;
    EXPECT_EQ(ErrorReportText(live, messages), "Status\nWystąpiły Błędy ! :" + kE10 + kStoredHead);
    live.Words[live::kWordCurrentErrors] = 0;
    live.Words[live::kWordStoredErrors] = 0x0001;
    EXPECT_EQ(ErrorReportText(live, messages), "Status\nWystąpiły Błędy ! :" + kStoredHead + kE1);
    EXPECT_TRUE(ErrorLedState(live, messages).On);
}
