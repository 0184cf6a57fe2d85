/*
 * Repeats the reading commands for the chosen items and settles each value by the replies. The
 * Checker first builds a list of items, each with its own way to ask, compare and store, and run
 * then goes through that list twice: once to gather replies, once to decide. Corrections to words
 * and car data go straight into the caller's objects, whereas map corrections collect in a payload
 * that is loaded into the map set at the end. Items left undecided are reported by name and by
 * place.
 */
#include "session/read_check.h"

#include "maps/map_steps.h"
#include "maps/map_tables.h"

#include <functional>

namespace orventa::session {

namespace {

std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v);
}

// One item of the check: how it is asked, where the full read put its value, and where an item the
// check cannot confirm is named.
struct Item {
    // Gather and Confirm are given the same key, which ties the replies of both passes to one
    // item.
    std::uint32_t Request = 0;
    std::function<std::optional<std::uint16_t>()> Exchange;
    // The working-time counters run on between two reads: a newer value is no correction, and the
    // full read's value is no vote.
    bool RunsOn = false;
    // Held and Store use the 16-bit form of the replies, whatever type the value has in memory.
    std::function<std::uint16_t()> Held;
    std::function<void(std::uint16_t)> Store;
    std::string Name;
    std::vector<int> *Places = nullptr;
    int Place = 0;
    // A corrected value changes the axis texts (a map item, or word 21 or 22).
    bool ReloadsMaps = false;
};

// The items keep pointers and references into this object's payload and result, so it must stay in
// place once items have been added.
struct Checker {
    const TReadTargets &t;
    link::TConfirmedReader reader;
    TReadCheck result;
    params::TMapPayload payload;
    std::vector<Item> items;

    explicit Checker(const TReadTargets &targets)
        : t(targets), reader(targets.Link), payload(maps::PayloadOf(targets.Maps)) {
        reader.CountFirstReplies(targets.FirstReplies);
        reader.QuietLead = targets.QuietLead;
        // The limit runs from construction, before the first item is asked. Widening to 64 bits
        // before the multiplication keeps limits above 2147483 ms from overflowing an int.
        if (targets.TimeLimitMs > 0)
            reader.SetDeadlineUs(targets.Link.sleeper().nowUs() + std::int64_t{targets.TimeLimitMs} * 1000);
    }

    // The held value is captured by reference and must outlive the run; it is read only when the
    // item is decided.
    template <typename Word>
    void add(std::uint32_t request, std::function<std::optional<std::uint16_t>()> exchange, Word &held,
             std::string name, std::vector<int> *places, int place, bool reloadsMaps = false) {
        Item item;
        item.Request = request;
        item.Exchange = std::move(exchange);
        item.Held = [&held] { return static_cast<std::uint16_t>(held); };
        item.Store = [&held](std::uint16_t v) { held = static_cast<Word>(v); };
        item.Name = std::move(name);
        item.Places = places;
        item.Place = place;
        item.ReloadsMaps = reloadsMaps;
        items.push_back(std::move(item));
    }

    // Lets byte-sized replies share the 16-bit item type. A missing reply stays missing and does
    // not turn into the value 0.
    static std::function<std::optional<std::uint16_t>()>
    widened(std::function<std::optional<std::uint8_t>()> f) {
        return [f = std::move(f)]() -> std::optional<std::uint16_t> {
            if (const auto v = f())
                return *v;
            return std::nullopt;
        };
    }

    void parameters(const std::vector<int> &only) {
        // An empty list stands for every parameter word.
        std::vector<int> words = only;
        if (words.empty())
            for (int i = 0; i < params::kParameterWordCount; ++i)
                words.push_back(i);
        for (const int i : words) {
            Item item;
            item.Request = link::RequestKey('d', u8(i));
            item.Exchange = [this, i] { return link::ExchangeParameterWord(t.Link, u8(i)); };
            // The range includes both ends and takes in every word between the two.
            item.RunsOn = i >= params::word::PetrolTimeHigh && i <= params::word::GasTimeLow;
            // The comparison is made on the wire form, since the image holds signed words
            // sign-extended; Store widens a confirmed value again before it goes into the image.
            item.Held = [this, i] { return t.Image.WireWord(i); };
            item.Store = [this, i](std::uint16_t v) { t.Image[i] = params::WidenWord(i, v); };
            item.Name = "parameter word " + std::to_string(i);
            item.Places = &result.UnconfirmedWords;
            item.Place = i;
            // Set for every word, so any corrected word other than a running counter has the map
            // set rebuilt.
            item.ReloadsMaps = true;
            items.push_back(std::move(item));
        }
    }

    void maps() {
        for (int k = 0; k < maps::kAxisPointCount; ++k)
            add(
                link::RequestKey('}', u8(k)), [this, k] { return link::ExchangeMapWord(t.Link, u8(k)); },
                payload.AxisWords[static_cast<std::size_t>(k)], "axis point " + std::to_string(k),
                &result.UnconfirmedAxis, k, true);
        // Cells are asked column by column but stored row by row. Row index 1 with column index 4
        // has place 1 * 7 + 4 = 11 and is named row 2 column 5: places count from 0, names from 1.
        for (int c = 0; c < maps::kMapColumns; ++c)
            for (int r = 0; r < maps::kMapRows; ++r)
                add(link::RequestKey('L', u8(r), u8(c)),
                    widened([this, r, c] { return link::ExchangeMapCell(t.Link, u8(r), u8(c)); }),
                    payload.Cells[static_cast<std::size_t>(r * maps::kMapColumns + c)],
                    "map cell row " + std::to_string(r + 1) + " column " + std::to_string(c + 1),
                    &result.UnconfirmedCells, r * maps::kMapColumns + c, true);
        for (int b = 0; b < maps::kBandCount; ++b)
            add(link::RequestKey('2', u8(b), u8(b)),
                widened([this, b] { return link::ExchangeBand(t.Link, u8(b)); }),
                payload.Bands[static_cast<std::size_t>(b)], "band " + std::to_string(b + 1),
                &result.UnconfirmedBands, b, true);
    }

    // A corrected record word does not cause a map reload, as the last argument of add keeps its
    // default.
    template <typename Word> void recordWord(int index, Word &held, const std::string &name) {
        add(
            link::RequestKey('P', u8(index)),
            [this, index] { return link::ExchangeRecordWord(t.Link, u8(index)); }, held, name,
            &result.UnconfirmedRecords, index);
    }

    void recordWords() {
        recordWord(61, t.SerialNumber, "record word 61 (serial number)");
        recordWord(service::kEngineRecordWord, t.CarData.EngineWord, "record word 62 (engine data)");
        recordWord(service::kCapacityRecordWord, t.CarData.CapacityWord,
                   "record word 63 (engine capacity and car-data saved mark)");
    }

    void carText() {
        auto &area = t.CarData.CarTextArea;
        for (int i = 0; i < service::kCarTextWordCount; ++i) {
            // Each record word holds two neighbouring text bytes, the high one first: word 3
            // covers bytes 6 and 7, and 0x41 followed by 0x42 is compared as 0x4142.
            const std::size_t at = static_cast<std::size_t>(2 * i);
            Item item;
            item.Request = link::RequestKey('P', u8(i));
            item.Exchange = [this, i] { return link::ExchangeRecordWord(t.Link, u8(i)); };
            // The lambdas run after carText has returned; the area they refer to belongs to the
            // caller's car data.
            item.Held = [&area, at] { return static_cast<std::uint16_t>(area[at] * 256u + area[at + 1]); };
            item.Store = [&area, at](std::uint16_t v) {
                area[at] = static_cast<std::uint8_t>(v >> 8);
                area[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
            };
            item.Name = "record word " + std::to_string(i) + " (car text)";
            item.Places = &result.UnconfirmedRecords;
            item.Place = i;
            items.push_back(std::move(item));
        }
    }

    void step() {
        if (t.Progress)
            t.Progress->StepProgress();
    }

    // Once seen, a stop request holds for the rest of the check, even if the sink no longer
    // reports it. Without a progress sink the check cannot be stopped this way.
    bool stopped() {
        if (!result.Stopped && t.Progress && t.Progress->StopRequested())
            result.Stopped = true;
        return result.Stopped;
    }

    // Every item is asked once before any is decided, so that the whole read's replies show whether
    // the line corrupts replies before the lead is chosen; then each is asked until it is decided.
    // True when a value that changes the axis texts was corrected.
    bool run() {
        // Two steps per item, one for each pass.
        if (t.Progress)
            t.Progress->SetProgressMaximum(static_cast<int>(2 * items.size()));
        for (const Item &item : items) {
            if (stopped())
                break;
            // A running counter may have moved on since the last reply, so replies gathered early
            // could disagree without any fault on the line. Its step is still counted, which keeps
            // the bar in line with the maximum.
            if (!item.RunsOn)
                reader.Gather(item.Request, item.Exchange, 2);
            step();
        }
        bool reload = false;
        // After a stop the loop goes on without asking, so that every remaining item is still
        // entered as unconfirmed.
        for (const Item &item : items) {
            std::optional<std::uint16_t> value;
            if (!stopped())
                value = reader.Confirm(item.Request, item.Exchange, item.RunsOn);
            step();
            // The held value stays untouched when nothing was confirmed.
            if (!value) {
                result.Unconfirmed.push_back(item.Name);
                if (item.Places)
                    item.Places->push_back(item.Place);
                continue;
            }
            if (*value == item.Held())
                continue;
            item.Store(*value);
            // The newer counter value is kept, but it is neither listed as corrected nor a reason
            // to reload the maps.
            if (item.RunsOn)
                continue;
            result.Corrected.push_back(item.Name);
            reload = reload || item.ReloadsMaps;
        }
        return reload;
    }
};

} // namespace

// Items are asked in the order they are added here: parameters, maps, record words, car text.
TReadCheck ConfirmControllerRead(const TReadTargets &targets, const TReadScope &scope) {
    Checker checker(targets);
    if (scope.Parameters)
        checker.parameters(scope.OnlyWords);
    if (scope.Maps)
        checker.maps();
    if (scope.RecordWords)
        checker.recordWords();
    if (scope.CarText)
        checker.carText();
    // A corrected word 21 or 22 changes the axis texts as well: rebuild them from the confirmed values.
    if (checker.run())
        maps::LoadPayload(targets.Maps, checker.payload, targets.Image, targets.Separators);
    // These describe the whole run, so they are read from the reader only after it; Stopped was
    // already set along the way.
    checker.result.Silent = checker.reader.Silent();
    checker.result.Failing = checker.reader.Failing();
    checker.result.TimedOut = checker.reader.TimedOut();
    checker.result.Asks = checker.reader.Asks();
    return checker.result;
}

// With 15 items and a limit of 12, the text has the first 12 names followed by "and 3 more"; an
// empty list gives an empty text.
std::string ItemList(const std::vector<std::string> &items, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i)
        text += (i ? ", " : "") + items[i];
    if (items.size() > limit)
        text += " and " + std::to_string(items.size() - limit) + " more";
    return text;
}

} // namespace orventa::session
