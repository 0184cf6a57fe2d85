/*
 * Collects the places a read check left unconfirmed and turns them into two answers for the
 * screens: which controls must not show a number, and what to call the missing items when telling
 * the user. Add fills the sets; the other functions only read them. Controls are found through the
 * parameter field table and through a small table here for controls outside it. Item names come
 * from the message texts, the map headers and a caption lookup passed in by the caller.
 */
#include "session/unconfirmed_items.h"

#include "params/parameter_fields.h"
#include "params/parameter_image.h"
#include "service/car_data.h"
#include "text/product_texts.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace orventa::session {

namespace {

namespace w = params::word;

// A control and the sources its text depends on; one unconfirmed source is enough to report the
// control.
struct TShownControl {
    const char *Control;
    std::initializer_list<int> Words;
    int Record = -1; // a record word the control shows, -1 for none
};

constexpr int kSerialRecord = 61;

// The factory page's controls that show a value from the parameter table or the identity record,
// with the words their text is computed from. They are no parameter fields: the fields say in their
// rows which words they show.
const TShownControl kFactoryControls[] = {
    {"ComboBoxSzkloRosMal", {w::ConfigFlags}},                   // rising or falling reserve sensor
    {"EditSzkloR", {w::ReserveLevel1}},                          // a reserve level
    {"EditRez14", {w::ReserveLevel2}},                           // a reserve level
    {"EditRez12", {w::ReserveLevel3}},                           // a reserve level
    {"EditRez34", {w::ReserveLevel4}},                           // a reserve level
    {"EditPrzesuniecie2", {w::ExtraCorrection, w::ConfigFlags}}, // a time: also the time base
    {"EditSerialNumber", {}, kSerialRecord},                     // the serial number
    {"EditMulti", {}, kSerialRecord},                            // its hidden copy
};

// An empty list gives false, so a row without words is decided by its record alone.
bool anyUnconfirmed(const TUnconfirmedItems &items, std::span<const int> words) {
    return std::any_of(words.begin(), words.end(), [&](int i) { return !items.WordConfirmed(i); });
}

void addPlaces(std::set<int> &to, const std::vector<int> &from) {
    to.insert(from.begin(), from.end());
}

} // namespace

bool TUnconfirmedItems::CarTextConfirmed(std::size_t offset, std::size_t length) const {
    if (length == 0)
        return true;
    // Two bytes share one record word. Going byte by byte handles odd offsets: offset 3 with
    // length 2 touches bytes 3 and 4, so words 1 and 2, where a step of two would miss word 2.
    for (std::size_t byte = offset; byte < offset + length; byte += 1)
        if (Records.contains(static_cast<int>(byte / 2)))
            return false;
    return true;
}

// Only inserts: a place reported twice is held once, and a later check that confirms a place does
// not remove it.
void TUnconfirmedItems::Add(const TReadCheck &check) {
    addPlaces(Words, check.UnconfirmedWords);
    addPlaces(Axis, check.UnconfirmedAxis);
    addPlaces(Cells, check.UnconfirmedCells);
    addPlaces(Bands, check.UnconfirmedBands);
    addPlaces(Records, check.UnconfirmedRecords);
}

std::vector<std::string> UnconfirmedControls(const TUnconfirmedItems &items) {
    std::vector<std::string> names;
    // A field marked KeptWhenUnconfirmed is left out whatever the state of its words.
    for (const params::TParameterField &f : params::ParameterFields())
        if (!f.KeptWhenUnconfirmed && (!items.WordConfirmed(f.Word) || anyUnconfirmed(items, f.ShownFrom)))
            names.emplace_back(f.SystemName);
    for (const TShownControl &c : kFactoryControls)
        if (anyUnconfirmed(items, std::span<const int>(c.Words.begin(), c.Words.size())) ||
            (c.Record >= 0 && !items.RecordConfirmed(c.Record)))
            names.emplace_back(c.Control);
    return names;
}

std::vector<std::string> UnconfirmedItemNames(const TUnconfirmedItems &items, const maps::TMapSet &maps,
                                              const std::function<std::string(int word)> &parameterCaption) {
    std::vector<std::string> names;
    // A linear search rather than a set, so names keep the order of their first appearance. Record
    // words 3 and 10, for instance, give the same car data name, which is listed once.
    auto add = [&names](std::string name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    using locale::ProductMessage;
    auto text = [](ProductMessage m, std::initializer_list<std::string_view> args = {}) {
        return locale::ProductMessageWith(m, args);
    };
    for (const int i : items.Words) {
        // The working time spans several words but gets one name; the range test needs their
        // numbers to stay contiguous.
        if (i >= w::PetrolTimeHigh && i <= w::GasTimeLow) {
            add(text(ProductMessage::ItemWorkingTime));
            continue;
        }
        if (i == w::ProgrammedMarker) {
            add(text(ProductMessage::ItemProgrammedMarker));
            continue;
        }
        // Calling an empty std::function throws, so a missing lookup counts as an empty caption
        // and the word is named by its number.
        const std::string caption = parameterCaption ? parameterCaption(i) : std::string();
        add(caption.empty() ? text(ProductMessage::ItemParameterNumber, {std::to_string(i)})
                            : text(ProductMessage::ItemParameter, {caption}));
    }
    // Engine speed points come first in the numbering and time points follow. Each group is
    // counted from 1 for the reader, so k equal to kRpmPointCount is time point 1.
    for (const int k : items.Axis) {
        if (k < maps::kRpmPointCount)
            add(text(ProductMessage::ItemAxisRpm, {std::to_string(k + 1)}));
        else
            add(text(ProductMessage::ItemAxisTime, {std::to_string(k - maps::kRpmPointCount + 1)}));
    }
    // Undoes row × 7 + column: cell 16 is row 2, column 2, named by the headers of that column and
    // row.
    for (const int cell : items.Cells) {
        const auto row = static_cast<std::size_t>(cell / maps::kMapColumns);
        const auto column = static_cast<std::size_t>(cell % maps::kMapColumns);
        add(text(ProductMessage::ItemMapCell, {maps.Headers.Rpm[column], maps.Headers.Time[row]}));
    }
    for (const int b : items.Bands)
        add(text(ProductMessage::ItemBand, {maps.Headers.Time[static_cast<std::size_t>(b)]}));
    for (const int r : items.Records)
        add(text(r == kSerialRecord ? ProductMessage::ItemSerialNumber : ProductMessage::ItemCarData));
    return names;
}

} // namespace orventa::session
