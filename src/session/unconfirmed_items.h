#pragma once
// What the check after a full read could not confirm, kept by the session until the next read: the
// parameter words, map axis points, map cells, bands and record words whose value the controller
// never gave with a clear lead of agreeing clean replies. Screens consult it so that such a value is never
// shown as a number, and the fitter is told what could not be read in words of the screens ("dane samochodu",
// "komórka mapy 1000 obr./min / 3 ms", "parametr: Obroty przejscia na gaz").

#include "maps/map_set.h"
#include "session/read_check.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orventa::session {

struct TUnconfirmedItems {
    std::set<int> Words;   // parameter words 0..63
    std::set<int> Axis;    // map axis points 0..16
    std::set<int> Cells;   // map cells, row × 7 + column
    std::set<int> Bands;   // injection-map bands 0..11
    std::set<int> Records; // record words: 0..59 car texts, 61 serial number, 62 and 63 engine data

    bool Empty() const {
        return Words.empty() && Axis.empty() && Cells.empty() && Bands.empty() && Records.empty();
    }
    bool WordConfirmed(int word) const { return !Words.contains(word); }
    bool RecordConfirmed(int record) const { return !Records.contains(record); }
    // True when every record word carrying bytes [offset, offset + length) of the car text area is
    // confirmed.
    bool CarTextConfirmed(std::size_t offset, std::size_t length) const;

    // Adds what a check left unconfirmed.
    void Add(const TReadCheck &check);
};

// The controls of the screens whose shown value comes from an unconfirmed item (a parameter word,
// or a word its conversion needs, such as the ignition type for engine speeds), by object name.
std::vector<std::string> UnconfirmedControls(const TUnconfirmedItems &items);

// What a screen shows in place of a value that was never confirmed.
inline constexpr const char *kUnconfirmedText = "—";

// The items by name for the fitter, in the order of the read, each name once. `parameterCaption`
// gives the caption of the control that shows a parameter word in the current language (empty when
// the word has none); such a word is named "parametr: <caption>", the others by number.
std::vector<std::string> UnconfirmedItemNames(const TUnconfirmedItems &items, const maps::TMapSet &maps,
                                              const std::function<std::string(int word)> &parameterCaption);

} // namespace orventa::session
