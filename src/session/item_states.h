#pragma once
// What the program knows about each item the controller stores: the parameter words, the map axis
// points, the map cells, the bands, the record words and the identity. Every read, write, read-back,
// undo, redo, restore, file load and calibration updates this one model, and every view asks it
// whether the value it shows is the controller's.

#include "maps/map_set.h"
#include "params/parameter_image.h"
#include "session/unconfirmed_items.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orventa::session {

enum class ItemKnowledge : std::uint8_t {
    Unknown,     // never read from this controller (or the pages show a file, not the controller)
    Confirmed,   // the controller gave this value (a read, or the read-back after a write)
    Sent,        // written and not read back: the controller was sent this value
    Unconfirmed, // the controller may hold something else: its read or read-back failed
};

enum class ItemKind : std::uint8_t { ParameterWord, AxisPoint, MapCell, Band, RecordWord, Identity };

inline constexpr int kRecordWordCount = 64;

struct TItemState {
    ItemKnowledge Knowledge = ItemKnowledge::Unknown;
    std::int64_t SinceUs = 0; // when the program learned it, on the session's clock
};

// What one read-back tells of an item: the value to hold and what is known of it. The check after a
// full read (which ends every restore and file load into the controller) and undo and redo decide
// with it: without a confirmed value the held one stays and is marked unconfirmed; a confirmed value
// replaces the held one.
template <typename T> struct TSettled {
    T Value;
    ItemKnowledge Knowledge;
    bool Replaced; // the controller holds another value than the one held
};

template <typename T> TSettled<T> SettleReadBack(const std::optional<T> &confirmed, T held) {
    if (!confirmed)
        return {held, ItemKnowledge::Unconfirmed, false};
    return {*confirmed, ItemKnowledge::Confirmed, *confirmed != held};
}

class TItemStates {
public:
    static int Count(ItemKind kind);

    TItemState State(ItemKind kind, int index) const;
    ItemKnowledge Knowledge(ItemKind kind, int index) const { return State(kind, index).Knowledge; }
    // The value held is the one the controller has or was sent (a view may show it as a number and a
    // control may write it again).
    bool Known(ItemKind kind, int index) const {
        const ItemKnowledge k = Knowledge(kind, index);
        return k == ItemKnowledge::Confirmed || k == ItemKnowledge::Sent;
    }
    bool WordKnown(int word) const { return Known(ItemKind::ParameterWord, word); }
    bool WordsKnown(std::span<const int> words) const;

    // Out-of-range indexes are ignored.
    void Set(ItemKind kind, int index, ItemKnowledge knowledge, std::int64_t atUs);
    void SetAll(ItemKind kind, ItemKnowledge knowledge, std::int64_t atUs);
    void SetEverything(ItemKnowledge knowledge, std::int64_t atUs);

    // The items whose knowledge is Unconfirmed, by place: what the views show as "—".
    const TUnconfirmedItems &Unconfirmed() const { return unconfirmed_; }

private:
    std::set<int> *unconfirmedSet(ItemKind kind);
    std::vector<TItemState> &states(ItemKind kind);
    const std::vector<TItemState> &states(ItemKind kind) const;

    std::array<std::vector<TItemState>, 6> states_{std::vector<TItemState>(params::kParameterWordCount),
                                                   std::vector<TItemState>(maps::kAxisPointCount),
                                                   std::vector<TItemState>(maps::kMapCellCount),
                                                   std::vector<TItemState>(maps::kBandCount),
                                                   std::vector<TItemState>(kRecordWordCount),
                                                   std::vector<TItemState>(1)};
    TUnconfirmedItems unconfirmed_;
};

} // namespace orventa::session
