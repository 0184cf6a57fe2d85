#pragma once
// The fitter's changes to the controller as a history: every value a write group sends is compared
// with what the controller held before (the last read, load or confirmed write), and the changes made
// in one step of the user form one group that can be taken back and made again. Full reads, file
// loads and whole-table writes set the known values without recording them.

#include "link/serial_link.h"
#include "maps/map_set.h"
#include "params/parameter_image.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orventa::session {

// What one change touched; a cell's index is row * 7 + column.
enum class EditTarget { ParameterWord, AxisPoint, MapCell, Band };

struct TEditChange {
    EditTarget Target = EditTarget::ParameterWord;
    int Index = 0;
    std::int32_t Before = 0; // parameter words as the image holds them (signed words sign-extended)
    std::int32_t After = 0;
    bool operator==(const TEditChange &) const = default;
};

using TEditGroup = std::vector<TEditChange>;

// The values the controller stores, as this program knows them.
struct TStoredValues {
    params::TParameterImage::Words Words{};
    std::array<std::uint32_t, maps::kAxisPointCount> Axis{};
    std::array<std::uint8_t, maps::kMapCellCount> Cells{};
    std::array<std::uint8_t, maps::kBandCount> Bands{};
};

TStoredValues StoredValuesOf(const params::TParameterImage &image, const maps::TMapSet &maps);

// The value a change's target holds in `values`, and setting it.
std::int32_t StoredValue(const TStoredValues &values, EditTarget target, int index);
void SetStoredValue(TStoredValues &values, EditTarget target, int index, std::int32_t value);

// Every target whose value differs between `from` and `to`, as changes from `from` to `to`.
TEditGroup Differences(const TStoredValues &from, const TStoredValues &to);

// A short name of a change's target for messages ("parametr: Odświeżanie oczka", "komórka mapy 3/2").
std::string EditTargetName(const TEditChange &change);

// What a group changed, for the Edit menu and the status bar, named as the pages name the items in
// the language shown ("Odświeżanie oczka: 15,0 → 12,5 sek"; several: the first and "and N more").
// `image` and `maps` are as the session holds them after the group.
std::string EditGroupText(const TEditGroup &group, const params::TParameterImage &image,
                          const maps::TMapSet &maps);

class TEditJournal {
public:
    // A read or load: the known values and the values a revert returns to; nothing pending.
    void Reset(const TStoredValues &read);
    // A value went out. While recording, the change joins the pending group (a later value for the
    // same target keeps the group's first Before); the known value follows either way.
    void Observe(EditTarget target, int index, std::int32_t value);
    // Writes that are no edit of the fitter (transfers, taking back or making again) are not recorded.
    void Suspend() { ++suspended_; }
    void Resume() { --suspended_; }
    bool Recording() const { return suspended_ == 0; }

    bool HasPending() const { return !pending_.empty(); }
    TEditGroup TakePending();
    const TStoredValues &Known() const { return known_; }
    const TStoredValues &LastRead() const { return read_; }

private:
    TStoredValues known_;
    TStoredValues read_;
    TEditGroup pending_;
    int suspended_ = 0;
};

} // namespace orventa::session
