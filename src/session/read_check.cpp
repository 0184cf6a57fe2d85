#include "session/read_check.h"

#include "maps/map_steps.h"
#include "maps/map_tables.h"
#include "session/item_states.h"

namespace orventa::session {

namespace {

std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v);
}

struct Checker {
    const TReadTargets &t;
    link::TConfirmedReader reader;
    TReadCheck result;

    explicit Checker(const TReadTargets &targets) : t(targets), reader(targets.Link) {
        reader.CountFirstReplies(targets.FirstReplies);
    }

    // Records the outcome of one item; true when `confirmed` holds a value different from `held`.
    template <typename T>
    bool settle(const std::optional<T> &confirmed, T held, const std::string &name,
                std::vector<int> *places = nullptr, int place = 0) {
        const TSettled<T> settled = SettleReadBack(confirmed, held);
        if (settled.Knowledge == ItemKnowledge::Unconfirmed) {
            result.Unconfirmed.push_back(name);
            if (places)
                places->push_back(place);
            return false;
        }
        if (settled.Replaced) {
            result.Corrected.push_back(name);
            return true;
        }
        return false;
    }

    bool parameters(const std::vector<int> &only) {
        bool changed = false;
        std::vector<int> words = only;
        if (words.empty())
            for (int i = 0; i < params::kParameterWordCount; ++i)
                words.push_back(i);
        for (const int i : words) {
            // The working-time counters run on between two reads: a newer value is no correction, and
            // the full read's value is no vote.
            const bool counter = i >= params::word::PetrolTimeHigh && i <= params::word::GasTimeLow;
            const auto value = link::ConfirmParameterWord(reader, t.Link, u8(i), !counter);
            if (counter && value) {
                t.Image[i] = params::WidenWord(i, *value);
                continue;
            }
            if (settle<std::uint16_t>(value, t.Image.WireWord(i), "parameter word " + std::to_string(i),
                                      &result.UnconfirmedWords, i)) {
                t.Image[i] = params::WidenWord(i, *value);
                changed = true;
            }
        }
        return changed;
    }

    bool maps(params::TMapPayload &payload) {
        bool changed = false;
        for (int k = 0; k < maps::kAxisPointCount; ++k) {
            auto &held = payload.AxisWords[static_cast<std::size_t>(k)];
            const auto value = link::ConfirmMapWord(reader, t.Link, u8(k));
            if (settle<std::uint16_t>(value, held, "axis point " + std::to_string(k), &result.UnconfirmedAxis,
                                      k)) {
                held = *value;
                changed = true;
            }
        }
        for (int c = 0; c < maps::kMapColumns; ++c)
            for (int r = 0; r < maps::kMapRows; ++r) {
                auto &held = payload.Cells[static_cast<std::size_t>(r * maps::kMapColumns + c)];
                const auto value = link::ConfirmMapCell(reader, t.Link, u8(r), u8(c));
                if (settle<std::uint8_t>(value, held,
                                         "map cell row " + std::to_string(r + 1) + " column " +
                                             std::to_string(c + 1),
                                         &result.UnconfirmedCells, r * maps::kMapColumns + c)) {
                    held = *value;
                    changed = true;
                }
            }
        for (int b = 0; b < maps::kBandCount; ++b) {
            auto &held = payload.Bands[static_cast<std::size_t>(b)];
            const auto value = link::ConfirmBand(reader, t.Link, u8(b));
            if (settle<std::uint8_t>(value, held, "band " + std::to_string(b + 1), &result.UnconfirmedBands,
                                     b)) {
                held = *value;
                changed = true;
            }
        }
        return changed;
    }

    template <typename Word> void recordWord(int index, Word &held, const std::string &name) {
        const auto value = link::ConfirmRecordWord(reader, t.Link, u8(index));
        if (settle<std::uint16_t>(value, static_cast<std::uint16_t>(held), name, &result.UnconfirmedRecords,
                                  index))
            held = *value;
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
            const std::size_t at = static_cast<std::size_t>(2 * i);
            std::uint16_t held = static_cast<std::uint16_t>(area[at] * 256u + area[at + 1]);
            recordWord(i, held, "record word " + std::to_string(i) + " (car text)");
            area[at] = static_cast<std::uint8_t>(held >> 8);
            area[at + 1] = static_cast<std::uint8_t>(held & 0xFF);
        }
    }
};

} // namespace

TReadCheck ConfirmControllerRead(const TReadTargets &targets, const TReadScope &scope) {
    Checker checker(targets);
    bool reload = false;
    if (scope.Parameters)
        reload = checker.parameters(scope.OnlyWords);
    params::TMapPayload payload = maps::PayloadOf(targets.Maps);
    if (scope.Maps)
        reload = checker.maps(payload) || reload;
    // A corrected word 21 or 22 changes the axis texts as well: rebuild them from the confirmed values.
    if (reload)
        maps::LoadPayload(targets.Maps, payload, targets.Image, targets.Separators);
    if (scope.RecordWords)
        checker.recordWords();
    if (scope.CarText)
        checker.carText();
    checker.result.Silent = checker.reader.Silent();
    checker.result.Asks = checker.reader.Asks();
    return checker.result;
}

std::string ItemList(const std::vector<std::string> &items, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i)
        text += (i ? ", " : "") + items[i];
    if (items.size() > limit)
        text += " and " + std::to_string(items.size() - limit) + " more";
    return text;
}

} // namespace orventa::session
