/*
 * Holds a knowledge state and a time for each stored item, in one vector per kind, and beside them
 * sets of the indexes that are unconfirmed. Set changes both together, and SetAll and
 * SetEverything go through it, so the sets stay in step with the states. Queries read the vectors
 * alone.
 */
#include "session/item_states.h"

#include <algorithm>

namespace orventa::session {

// These counts must match the vector sizes given in the class, since SetAll counts with this while
// Set and State check against the vectors.
int TItemStates::Count(ItemKind kind) {
    switch (kind) {
    case ItemKind::ParameterWord:
        return params::kParameterWordCount;
    case ItemKind::AxisPoint:
        return maps::kAxisPointCount;
    case ItemKind::MapCell:
        return maps::kMapCellCount;
    case ItemKind::Band:
        return maps::kBandCount;
    case ItemKind::RecordWord:
        return kRecordWordCount;
    case ItemKind::Identity:
        return 1;
    }
    return 0;
}

std::vector<TItemState> &TItemStates::states(ItemKind kind) {
    // The enum value is the position in the array, so the order of ItemKind and the order of the
    // vectors must change together.
    return states_[static_cast<std::size_t>(kind)];
}

const std::vector<TItemState> &TItemStates::states(ItemKind kind) const {
    return states_[static_cast<std::size_t>(kind)];
}

TItemState TItemStates::State(ItemKind kind, int index) const {
    const auto &s = states(kind);
    // An index outside the kind reads as Unknown with time 0, so Known answers false for it.
    if (index < 0 || index >= static_cast<int>(s.size()))
        return {};
    return s[static_cast<std::size_t>(index)];
}

// An empty list counts as known.
bool TItemStates::WordsKnown(std::span<const int> words) const {
    return std::all_of(words.begin(), words.end(), [this](int w) { return WordKnown(w); });
}

void TItemStates::Set(ItemKind kind, int index, ItemKnowledge knowledge, std::int64_t atUs) {
    auto &s = states(kind);
    // Returning before the set is touched keeps indexes that have no state out of it.
    if (index < 0 || index >= static_cast<int>(s.size()))
        return;
    s[static_cast<std::size_t>(index)] = {knowledge, atUs};
    // Identity has no set, so its state alone is recorded.
    if (std::set<int> *doubtful = unconfirmedSet(kind)) {
        // Any other knowledge removes the index, so a later confirmed read or a send clears the
        // doubt.
        if (knowledge == ItemKnowledge::Unconfirmed)
            doubtful->insert(index);
        else
            doubtful->erase(index);
    }
}

void TItemStates::SetAll(ItemKind kind, ItemKnowledge knowledge, std::int64_t atUs) {
    for (int i = 0; i < Count(kind); ++i)
        Set(kind, i, knowledge, atUs);
}

void TItemStates::SetEverything(ItemKnowledge knowledge, std::int64_t atUs) {
    for (const ItemKind kind : {ItemKind::ParameterWord, ItemKind::AxisPoint, ItemKind::MapCell,
                                ItemKind::Band, ItemKind::RecordWord, ItemKind::Identity})
        SetAll(kind, knowledge, atUs);
}

std::set<int> *TItemStates::unconfirmedSet(ItemKind kind) {
    switch (kind) {
    case ItemKind::ParameterWord:
        return &unconfirmed_.Words;
    case ItemKind::AxisPoint:
        return &unconfirmed_.Axis;
    case ItemKind::MapCell:
        return &unconfirmed_.Cells;
    case ItemKind::Band:
        return &unconfirmed_.Bands;
    case ItemKind::RecordWord:
        return &unconfirmed_.Records;
    case ItemKind::Identity:
        return nullptr;
    }
    return nullptr;
}

} // namespace orventa::session
