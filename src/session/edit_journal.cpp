#include "session/edit_journal.h"

#include "text/product_texts.h"

namespace orventa::session {

TStoredValues StoredValuesOf(const params::TParameterImage &image, const maps::TMapSet &maps) {
    TStoredValues v;
    v.Words = image.words();
    v.Axis = maps.Axis.Points;
    v.Cells = maps.Map.Cells;
    v.Bands = maps.Bands.Bands;
    return v;
}

std::int32_t StoredValue(const TStoredValues &values, EditTarget target, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (target) {
    case EditTarget::ParameterWord:
        return values.Words[i];
    case EditTarget::AxisPoint:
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
        values.Cells[i] = static_cast<std::uint8_t>(value);
        break;
    case EditTarget::Band:
        values.Bands[i] = static_cast<std::uint8_t>(value);
        break;
    }
}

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
        return locale::ProductMessageWith(ProductMessage::ChangeWord, {n(change.Index)});
    case EditTarget::AxisPoint:
        return locale::ProductMessageWith(ProductMessage::ChangeAxisPoint, {n(change.Index)});
    case EditTarget::MapCell:
        return locale::ProductMessageWith(
            ProductMessage::ChangeMapCell,
            {n(change.Index % maps::kMapColumns + 1), n(change.Index / maps::kMapColumns + 1)});
    case EditTarget::Band:
        return locale::ProductMessageWith(ProductMessage::ChangeBand, {n(change.Index + 1)});
    }
    return {};
}

namespace {
std::string valueText(EditTarget target, std::int32_t value) {
    if (target == EditTarget::MapCell)
        return maps::CellText(static_cast<std::uint8_t>(value));
    if (target == EditTarget::Band)
        return maps::BandText(static_cast<std::uint8_t>(value));
    return std::to_string(value);
}
} // namespace

std::string EditGroupText(const TEditGroup &group) {
    if (group.size() == 1) {
        const TEditChange &c = group.front();
        return EditTargetName(c) + ": " + valueText(c.Target, c.Before) + " → " +
               valueText(c.Target, c.After);
    }
    const std::size_t n = group.size();
    const std::size_t last = n % 10;
    const bool few = last >= 2 && last <= 4 && (n % 100 < 12 || n % 100 > 14);
    return std::to_string(n) + (few ? " zmiany" : " zmian");
}

void TEditJournal::Reset(const TStoredValues &read) {
    known_ = read;
    read_ = read;
    pending_.clear();
}

void TEditJournal::Observe(EditTarget target, int index, std::int32_t value) {
    const std::int32_t before = StoredValue(known_, target, index);
    SetStoredValue(known_, target, index, value);
    if (!Recording())
        return;
    for (TEditChange &c : pending_)
        if (c.Target == target && c.Index == index) {
            c.After = value;
            return;
        }
    if (before != value)
        pending_.push_back({target, index, before, value});
}

TEditGroup TEditJournal::TakePending() {
    TEditGroup group;
    for (const TEditChange &c : pending_)
        if (c.Before != c.After)
            group.push_back(c);
    pending_.clear();
    return group;
}

} // namespace orventa::session
