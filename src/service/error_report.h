#pragma once
// The error report and the error LED. Both read the two error words of the last accepted live
// frame: the errors present now and the errors stored since the last clear. Each error number
// has the same bit in both words.

#include "link/serial_link.h"
#include "live/live_data.h"
#include "text/message_table.h"

#include <cstdint>
#include <string>

namespace orventa::service {

inline constexpr int kErrorCount = 10;

// The bit of error number 1..10: bits 0..7 for errors 1..8, bit 9 for error 9, bit 8 for error 10.
int ErrorBit(int errorNumber);

// The report shown in a message box: heading, and either the no-errors line or the errors-present
// line followed directly by the current errors' texts, three empty lines, the stored-errors
// heading with ":" and the stored errors' texts. Lines end in "\n".
std::string ErrorReportText(std::uint32_t currentErrors, std::uint32_t storedErrors,
                            const text::TMessageTable &messages);
// The same from the last accepted live frame (live words 22 and 27).
std::string ErrorReportText(const live::TLiveData &live, const text::TMessageTable &messages);

// The LED on the status panel: on and flashing, captioned "Błąd", whenever either word is not
// zero; otherwise off, steady, captioned "Sprawny".
struct TErrorLed {
    bool On = false;
    bool Flashing = false;
    std::string Caption;

    bool operator==(const TErrorLed &) const = default;
};
TErrorLed ErrorLedState(std::uint32_t currentErrors, std::uint32_t storedErrors,
                        const text::TMessageTable &messages);
TErrorLed ErrorLedState(const live::TLiveData &live, const text::TMessageTable &messages);

// Asks the controller to clear its stored errors ('X'). No reply is read; the cleared words arrive
// with later live frames.
void ClearErrorCodes(link::TSerialLink &link);

} // namespace orventa::service
