/*
 * Keeps a working copy of the controller's stored values and turns differences from it into lists
 * of changes with a before and an after. Observe compares each value with the known copy, updates
 * that copy, and collects the change in a pending group, which TakePending hands over and empties.
 * StoredValue and SetStoredValue give four differently typed tables one 32-bit form, on which both
 * the journal and Differences work. EditTargetName and EditGroupText put the resulting changes
 * into words.
 */
#include "session/edit_journal.h"

#include "library/item_text.h"
#include "text/product_texts.h"

#include <algorithm>

namespace orventa::session {

TStoredValues StoredValuesOf(const params::TParameterImage &image, const maps::TMapSet &maps) {
    TStoredValues v;
    v.Words = image.words();
    v.Axis = maps.Axis.Points;
    v.Cells = maps.Map.Cells;
    v.Bands = maps.Bands.Bands;
    return v;
}

// The index is not checked here, so the caller must keep it inside the table that the target
// selects.
std::int32_t StoredValue(const TStoredValues &values, EditTarget target, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (target) {
    case EditTarget::ParameterWord:
        return values.Words[i];
    case EditTarget::AxisPoint:
        // Axis points are unsigned 32-bit, so one above 2147483647 comes out negative; the cast
        // back in SetStoredValue restores the same bits.
        return static_cast<std::int32_t>(values.Axis[i]);
    case EditTarget::MapCell:
        return values.Cells[i];
    case EditTarget::Band:
        return values.Bands[i];
    }
    return 0;
}

void SetStoredValue(TStoredValues &values, EditTarget target, int index, std::int32_t value) {
    const auto i = static_cast<std::size_t>(index);
    switch (target) {
    case EditTarget::ParameterWord:
        values.Words[i] = value;
        break;
    case EditTarget::AxisPoint:
        values.Axis[i] = static_cast<std::uint32_t>(value);
        break;
    case EditTarget::MapCell:
        // Only the low 8 bits are kept, so 300 would be stored as 44; callers pass values that fit
        // a byte.
        values.Cells[i] = static_cast<std::uint8_t>(value);
        break;
    case EditTarget::Band:
        values.Bands[i] = static_cast<std::uint8_t>(value);
        break;
    }
}

// Walks the four tables in a fixed order with ascending indexes, so the group names each target at
// most once, and equal inputs give an empty group.
TEditGroup Differences(const TStoredValues &from, const TStoredValues &to) {
    TEditGroup group;
    auto add = [&](EditTarget target, int count) {
        for (int i = 0; i < count; ++i) {
            const std::int32_t before = StoredValue(from, target, i);
            const std::int32_t after = StoredValue(to, target, i);
            if (before != after)
                group.push_back({target, i, before, after});
        }
    };
    add(EditTarget::ParameterWord, params::kParameterWordCount);
    add(EditTarget::AxisPoint, maps::kAxisPointCount);
    add(EditTarget::MapCell, maps::kMapCellCount);
    add(EditTarget::Band, maps::kBandCount);
    return group;
}

std::string EditTargetName(const TEditChange &change) {
    using locale::ProductMessage;
    const auto n = [](int v) { return std::to_string(v); };
    switch (change.Target) {
    case EditTarget::ParameterWord:
        // By the caption of the field that shows it, where one does.
        if (const std::string caption = library::FieldCaption(change.Index); !caption.empty())
            return locale::ProductMessageWith(ProductMessage::ItemParameter, {caption});
        return locale::ProductMessageWith(ProductMessage::ChangeWord, {n(change.Index)});
    case EditTarget::AxisPoint:
        // Words and axis points show their zero-based index, while map cells and bands are counted
        // from 1.
        return locale::ProductMessageWith(ProductMessage::ChangeAxisPoint, {n(change.Index)});
    case EditTarget::MapCell:
        // The column goes in first, then the row: with 7 columns, index 15 gives column 15 % 7 + 1
        // = 2 and row 15 / 7 + 1 = 3.
        return locale::ProductMessageWith(
            ProductMessage::ChangeMapCell,
            {n(change.Index % maps::kMapColumns + 1), n(change.Index / maps::kMapColumns + 1)});
    case EditTarget::Band:
        return locale::ProductMessageWith(ProductMessage::ChangeBand, {n(change.Index + 1)});
    }
    return {};
}

std::string EditGroupText(const TEditGroup &group, const params::TParameterImage &image,
                          const maps::TMapSet &maps) {
    // The items as the pages name them: the parameter words before and after the group in copies of
    // the image held now (a field's text may depend on other words), the map items by the axis texts.
    params::TParameterImage before = image;
    params::TParameterImage after = image;
    // Both copies are completed before any text is made, so a field built from several changed
    // words sees all of them in their old or new state together.
    for (const TEditChange &c : group)
        if (c.Target == EditTarget::ParameterWord) {
            before[c.Index] = c.Before;
            after[c.Index] = c.After;
        }
    std::vector<library::ItemChange> changes;
    std::vector<int> words;
    for (const TEditChange &c : group) {
        switch (c.Target) {
        case EditTarget::ParameterWord:
            // One call per word is enough, because the two images already carry the whole group.
            if (std::find(words.begin(), words.end(), c.Index) != words.end())
                break;
            words.push_back(c.Index);
            for (auto &change : library::WordChanges(c.Index, before, after))
                changes.push_back(std::move(change));
            break;
        case EditTarget::AxisPoint:
            changes.push_back(library::AxisPointChange(c.Index, static_cast<std::uint32_t>(c.Before),
                                                       static_cast<std::uint32_t>(c.After), image));
            break;
        case EditTarget::MapCell:
            changes.push_back(library::CellChange(c.Index, static_cast<std::uint8_t>(c.Before),
                                                  static_cast<std::uint8_t>(c.After), maps));
            break;
        case EditTarget::Band:
            changes.push_back(library::BandChange(c.Index, static_cast<std::uint8_t>(c.Before),
                                                  static_cast<std::uint8_t>(c.After), maps));
            break;
        }
    }
    // A changed word may yield no item text; the group is then named by its first change so that
    // the message is not blank.
    if (changes.empty() && !group.empty())
        return EditTargetName(group.front());
    return library::ChangesText(changes, 1);
}

void TEditJournal::Reset(const TStoredValues &read) {
    known_ = read;
    read_ = read;
    pending_.clear();
}

// The old value has to be fetched before the known copy is overwritten, or before and after would
// always be equal.
void TEditJournal::Observe(EditTarget target, int index, std::int32_t value) {
    const std::int32_t before = StoredValue(known_, target, index);
    SetStoredValue(known_, target, index, value);
    // The known copy is already updated at this point, so changes made while suspended still serve
    // as the starting point of the next recorded edit.
    if (!Recording())
        return;
    // Keeps one entry per target: 10 to 12 and then 12 to 15 becomes a single change from 10 to
    // 15.
    for (TEditChange &c : pending_)
        if (c.Target == target && c.Index == index) {
            c.After = value;
            return;
        }
    if (before != value)
        pending_.push_back({target, index, before, value});
}

// Drops targets that ended where they began, such as 10 to 12 and back to 10, so the group can be
// empty even when HasPending was true.
TEditGroup TEditJournal::TakePending() {
    TEditGroup group;
    for (const TEditChange &c : pending_)
        if (c.Before != c.After)
            group.push_back(c);
    pending_.clear();
    return group;
}

} // namespace orventa::session
