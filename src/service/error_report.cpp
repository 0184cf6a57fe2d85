/*
 * Turns two words of error bits, current and stored, into a report text and a lamp state worded
 * from the message table. Both rest on the same test, a bit set in either word, so they agree on
 * whether errors exist. The overloads for live data fetch the two words and pass them on.
 */
#include "service/error_report.h"

#include "link/command_frame.h"

namespace orventa::service {

namespace {

using text::MessageKey;

// Indexed by error number minus one, not by bit.
constexpr MessageKey kErrorTexts[kErrorCount] = {
    MessageKey::MsgError1, MessageKey::MsgError2,  MessageKey::MsgError3, MessageKey::MsgError4,
    MessageKey::MsgError5, MessageKey::MsgError6,  MessageKey::MsgError7, MessageKey::MsgError8,
    MessageKey::MsgError9, MessageKey::MsgError10,
};

// Lines follow the error number: word 0x0300 lists error 9 (bit 9) before error 10 (bit 8).
void appendErrors(std::string &text, std::uint32_t word, const text::TMessageTable &messages) {
    for (int n = 1; n <= kErrorCount; ++n)
        if (word & (1u << ErrorBit(n)))
            text += messages.MessageText(kErrorTexts[n - 1]) + "\n";
}

} // namespace

// Numbers 1 to 8 map to bits 0 to 7, while 9 and 10 are crossed over. Numbers start at 1; 0 would
// give a negative shift.
int ErrorBit(int errorNumber) {
    if (errorNumber == 9)
        return 9;
    if (errorNumber == 10)
        return 8;
    return errorNumber - 1;
}

std::string ErrorReportText(std::uint32_t currentErrors, std::uint32_t storedErrors,
                            const text::TMessageTable &messages) {
    std::string text = messages.MessageText(MessageKey::MsgErrorReportHeading) + "\n";
    if (currentErrors == 0 && storedErrors == 0)
        return text + messages.MessageText(MessageKey::MsgNoErrors) + "\n";
    // From here both sections are written, even if one word is 0 and its list stays empty.
    text += messages.MessageText(MessageKey::MsgErrorsPresent);
    appendErrors(text, currentErrors, messages);
    text += "\n\n\n" + messages.MessageText(MessageKey::MsgStoredErrorsHeading) + ":\n";
    appendErrors(text, storedErrors, messages);
    return text;
}

TErrorLed ErrorLedState(std::uint32_t currentErrors, std::uint32_t storedErrors,
                        const text::TMessageTable &messages) {
    const bool present = currentErrors != 0 || storedErrors != 0;
    return {present, present,
            messages.MessageText(present ? MessageKey::MsgErrorShort : MessageKey::MsgNoErrorsShort)};
}

std::string ErrorReportText(const live::TLiveData &live, const text::TMessageTable &messages) {
    return ErrorReportText(live.CurrentErrors(), live.StoredErrors(), messages);
}

TErrorLed ErrorLedState(const live::TLiveData &live, const text::TMessageTable &messages) {
    return ErrorLedState(live.CurrentErrors(), live.StoredErrors(), messages);
}

// Works on the link alone; error words already held in live data are not touched here.
void ClearErrorCodes(link::TSerialLink &link) {
    link::cmd::ClearErrors(link);
}

} // namespace orventa::service
