#pragma once
// The check that follows a full read when the result must be trusted (the terminal tool writes it to a
// file, compares it, or reports a write as taken; the desktop program shows it). Every item is asked
// once more, then each until one value leads the others clearly (link/confirmed_read.h); every clean
// reply the full read got counts. A held value the first pass got wrong is replaced by the confirmed
// one, and an item that no value leads clearly is named. On a line whose replies keep failing, or
// once its time limit has passed, the check gives up and names what is left. The full read itself
// keeps its own sequence; this check only repeats reading commands after it.

#include "link/confirmed_read.h"
#include "link/serial_link.h"
#include "maps/map_set.h"
#include "params/parameter_image.h"
#include "params/transfer_steps.h"
#include "service/car_data.h"
#include "text/decimal_separator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orventa::session {

// What the check works on: the session's link and the values a full read filled.
// On the worst line the check still finishes (10 % of replies corrupted takes about a tenth of
// this); a line that keeps failing is given up much sooner.
inline constexpr int kCheckTimeLimitMs = 60'000;

struct TReadTargets {
    link::TSerialLink &Link;
    params::TParameterImage &Image;
    maps::TMapSet &Maps;
    service::TCarData &CarData;
    std::uint16_t &SerialNumber;
    const text::TDecimalSeparators &Separators;
    // Clean replies of the full read, each counted for its item (none when null).
    link::TFirstReplies *FirstReplies = nullptr;
    // The bar counts two steps per item: the first ask of every item, then its decision.
    params::ProgressSink *Progress = nullptr;
    // The lead a value needs on a line that has shown no corruption: three replies in all.
    int QuietLead = 3;
    // The check gives up after this long (none when 0).
    int TimeLimitMs = kCheckTimeLimitMs;
};

struct TReadScope {
    bool Parameters = true;
    bool Maps = true;
    // The serial number (record word 61) and the engine words 62 and 63 with the saved mark.
    bool RecordWords = true;
    // The car text area, record words 0..59.
    bool CarText = false;
    // Only these parameter words (all 64 when empty); used by the terminal tool's live view.
    std::vector<int> OnlyWords;
};

struct TReadCheck {
    // Items no value led clearly, by name ("parameter word 21", "map cell row 2 column 5").
    std::vector<std::string> Unconfirmed;
    // The same items by place: parameter words, axis points, map cells (row x 7 + column), bands,
    // record words.
    std::vector<int> UnconfirmedWords, UnconfirmedAxis, UnconfirmedCells, UnconfirmedBands,
        UnconfirmedRecords;
    // Items whose value from the full read was not what the controller confirmed.
    std::vector<std::string> Corrected;
    // The controller stopped answering altogether during the check; its replies kept failing; the
    // check ran out of time.
    bool Silent = false;
    bool Failing = false;
    bool TimedOut = false;
    // The fitter stopped the check (Escape); every item not confirmed by then is named.
    bool Stopped = false;
    int Asks = 0;

    bool Confirmed() const { return Unconfirmed.empty(); }
};

TReadCheck ConfirmControllerRead(const TReadTargets &targets, const TReadScope &scope = {});

// "parameter words 3, 21; band 4; ..." for a message; at most `limit` names, then "and N more".
std::string ItemList(const std::vector<std::string> &items, std::size_t limit = 12);

} // namespace orventa::session
