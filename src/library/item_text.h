#pragma once
// The controller's items named as the pages name them, in the language shown and with the user's
// decimal separator: a parameter by its field's caption and unit ("Odświeżanie oczka: 15,0 → 12,5
// sek"), a list by its entries, a map cell by its engine speed and injection time ("komórka mapy 2500
// obr./min / 3,0 ms: +15 → +20"), a band and an axis point by their axis texts. The Edit menu's
// captions, the Workshop window's timeline, its comparison and the restore result use these.

#include "library/snapshot_diff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orventa::library {

struct ItemChange {
    std::string Name;   // the item as the pages caption it
    std::string Before; // its value before and after, as the pages show it
    std::string After;
    std::string Unit; // shown once after the values ("sek", "%"), empty for none
};

// The caption of the page field that shows parameter word `word` in the language shown (the label
// without its colon); empty when no field shows the word.
std::string FieldCaption(int word);

// The changes of parameter word `word` between two images: one per field that shows it (a flag
// word has several), or the word by its name when no field shows it.
std::vector<ItemChange> WordChanges(int word, const params::TParameterImage &before,
                                    const params::TParameterImage &after);
// Axis point k (0..16) with the ignition and time base of `image`.
ItemChange AxisPointChange(int k, std::uint32_t before, std::uint32_t after,
                           const params::TParameterImage &image);
// Map cell row × 7 + column and band k, named by the axis texts of `maps`.
ItemChange CellChange(int cell, std::uint8_t before, std::uint8_t after, const maps::TMapSet &maps);
ItemChange BandChange(int band, std::uint8_t before, std::uint8_t after, const maps::TMapSet &maps);

// Every item that differs between two images: parameters (each field once), axis points, cells,
// bands. `withCounters`: the working-time counters (which run on) are named too.
std::vector<ItemChange> ChangedItems(const SnapshotView &a, const SnapshotView &b, bool withCounters = true);

// An item a transfer names in its own words ("parameter word 14", "map cell row 2 column 5", "axis
// point 3", "band 4") as the pages name it in the language shown; any other text as it is.
std::string TransferItemName(const std::string &item, const maps::TMapSet &maps);

// "Odświeżanie oczka: 15,0 → 12,5 sek".
std::string ChangeText(const ItemChange &change);
// The first `shown` changes, then "and N more" in the language shown.
std::string ChangesText(const std::vector<ItemChange> &changes, std::size_t shown = 2);

} // namespace orventa::library
