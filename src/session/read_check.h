#pragma once
// The check that follows a full read when the result must be trusted (the terminal tool writes it to a
// file, compares it, or reports a write as taken). Every item is asked again until two clean replies
// agree (link/confirmed_read.h); a clean reply the full read kept counts as the first of them. A held
// value the first pass got wrong is replaced by the confirmed one, and an item that never gives two
// agreeing replies is named. The full read itself keeps its
// own sequence; this check only repeats reading commands after it.

#include "link/confirmed_read.h"
#include "link/serial_link.h"
#include "maps/map_set.h"
#include "params/parameter_image.h"
#include "service/car_data.h"
#include "text/decimal_separator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orventa::session {

// What the check works on: the session's link and the values a full read filled.
struct TReadTargets {
    link::TSerialLink &Link;
    params::TParameterImage &Image;
    maps::TMapSet &Maps;
    service::TCarData &CarData;
    std::uint16_t &SerialNumber;
    const text::TDecimalSeparators &Separators;
    // Clean replies of the full read, each counted as an item's first reply (none when null).
    link::TFirstReplies *FirstReplies = nullptr;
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
    // Items without two agreeing replies, by name ("parameter word 21", "map cell row 2 column 5").
    std::vector<std::string> Unconfirmed;
    // The same items by place: parameter words, axis points, map cells (row x 7 + column), bands,
    // record words.
    std::vector<int> UnconfirmedWords, UnconfirmedAxis, UnconfirmedCells, UnconfirmedBands,
        UnconfirmedRecords;
    // Items whose value from the full read was not what the controller confirmed.
    std::vector<std::string> Corrected;
    // The controller stopped answering altogether during the check.
    bool Silent = false;
    int Asks = 0;

    bool Confirmed() const { return Unconfirmed.empty(); }
};

TReadCheck ConfirmControllerRead(const TReadTargets &targets, const TReadScope &scope = {});

// "parameter words 3, 21; band 4; ..." for a message; at most `limit` names, then "and N more".
std::string ItemList(const std::vector<std::string> &items, std::size_t limit = 12);

} // namespace orventa::session
