/*
 * Names the controller's items and their values as the pages show them, and lists what differs
 * between two images. ChangedItems walks the parameter words, axis points, map cells and bands in
 * that order and hands each difference to the function that words it. Words go through
 * WordChanges, which asks the field catalogue for captions and values and falls back on plainWord.
 * ChangeText and ChangesText then join the results into a line. TransferItemName goes another way
 * to the same names, starting from the text a transfer uses.
 */
#include "library/item_text.h"

#include "maps/axis_encoding.h"
#include "maps/map_steps.h"
#include "maps/map_tables.h"
#include "params/parameter_catalogue.h"
#include "params/parameter_fields.h"
#include "text/decimal_separator.h"
#include "text/language_texts.h"
#include "text/product_texts.h"

#include <algorithm>
#include <cstdio>

namespace orventa::library {

namespace {

using locale::ProductMessage;
namespace w = params::word;

char separator() {
    return text::ProgramDecimalSeparators().UiDecimalSeparator;
}

// Takes off colons and blanks in any mix from the end, so "Name : " becomes "Name"; a colon inside
// the text stays.
std::string trimmedCaption(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

// "[sek]" as the report writes a unit, "sek" as it follows a value.
std::string unitOf(std::string_view unit) {
    std::string text(unit);
    // Brackets go only as a pair: "[]" becomes empty, while a lone "[" is kept because of the size
    // check.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    return text;
}

// An item outside the list gives an empty text, not a missing value, so WordChanges still compares
// it and can report a change to or from a blank.
std::string entryText(const params::TParameterField &field, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= field.Entries.size())
        return {};
    const auto &entry = field.Entries[static_cast<std::size_t>(item)];
    return locale::LanguageTextOr(entry.LanguageKey, entry.Text);
}

// The text a field shows for the image, list entries in the language shown.
std::optional<std::string> fieldValue(const params::TParameterField &field,
                                      const params::TParameterImage &image) {
    // Every kind but Number is shown through a list item; nullopt means the field has no item to
    // show for this image.
    if (field.Kind != params::FieldKind::Number) {
        const auto item = params::ShownItem(field, image);
        if (!item)
            return std::nullopt;
        return entryText(field, *item);
    }
    return params::ShownText(field, image, separator());
}

std::string captionOf(const params::TParameterField &field) {
    return trimmedCaption(locale::LanguageTextOr(field.LabelKey, field.Label));
}

// A word no field shows: its name for the fitter, its value as a number.
ItemChange plainWord(int word, const params::TParameterImage &before, const params::TParameterImage &after) {
    ItemChange change;
    // The range test relies on the working-time words being numbered in one run from
    // PetrolTimeHigh to GasTimeLow.
    if (word >= w::PetrolTimeHigh && word <= w::GasTimeLow)
        change.Name = locale::ProductMessageText(ProductMessage::ItemWorkingTime);
    else if (word == w::ProgrammedMarker)
        change.Name = locale::ProductMessageText(ProductMessage::ItemProgrammedMarker);
    else
        change.Name = locale::ProductMessageWith(ProductMessage::ItemParameterNumber, {std::to_string(word)});
    change.Before = std::to_string(before[word]);
    change.After = std::to_string(after[word]);
    return change;
}

} // namespace

std::string FieldCaption(int word) {
    // The first visible field with a label wins when several share the word, as they do in a flag
    // word.
    for (const auto &field : params::ParameterFields())
        if (field.Word == word && !field.Hidden && !field.Label.empty())
            return captionOf(field);
    return {};
}

std::vector<ItemChange> WordChanges(int word, const params::TParameterImage &before,
                                    const params::TParameterImage &after) {
    std::vector<ItemChange> changes;
    bool shown = false;
    for (const auto &field : params::ParameterFields()) {
        // Hidden fields are not skipped here, unlike in FieldCaption; just those without a label
        // are.
        if (field.Word != word || field.Label.empty())
            continue;
        const auto a = fieldValue(field, before);
        const auto b = fieldValue(field, after);
        // A field without a text in one of the images does not count as showing the word, which
        // leaves the plain number below as the fallback.
        if (!a || !b)
            continue;
        // Set even when the two texts are equal: a raw difference that the field does not make
        // visible then yields no change at all, and no plain number either.
        shown = true;
        if (*a != *b)
            changes.push_back({captionOf(field), *a, *b,
                               field.Kind == params::FieldKind::Number ? unitOf(field.Unit) : ""});
    }
    if (!shown && before[word] != after[word])
        changes.push_back(plainWord(word, before, after));
    return changes;
}

ItemChange AxisPointChange(int k, std::uint32_t before, std::uint32_t after,
                           const params::TParameterImage &image) {
    // Both values are converted with the encoding of the one image given, so the two texts are in
    // the same base and can be compared.
    const auto encoding = maps::AxisEncodingOf(image);
    const bool rpm = k < maps::kRpmPointCount;
    ItemChange change;
    // Points are numbered from 1 within their own axis: k = 0 is engine speed point 1, and k =
    // kRpmPointCount is time point 1.
    change.Name = locale::ProductMessageWith(rpm ? ProductMessage::ItemAxisRpm : ProductMessage::ItemAxisTime,
                                             {std::to_string(rpm ? k + 1 : k - maps::kRpmPointCount + 1)});
    change.Before = maps::AxisHeaderText(k, before, encoding, separator());
    change.After = maps::AxisHeaderText(k, after, encoding, separator());
    change.Unit = rpm ? locale::ProductMessageText(ProductMessage::UnitRpm) : "ms";
    return change;
}

ItemChange CellChange(int cell, std::uint8_t before, std::uint8_t after, const maps::TMapSet &maps) {
    // With seven columns, cell 16 is row 2, column 2, both counted from 0. The cell must lie
    // within the map, as the indexes are not checked.
    const auto row = static_cast<std::size_t>(cell / maps::kMapColumns);
    const auto column = static_cast<std::size_t>(cell % maps::kMapColumns);
    return {locale::ProductMessageWith(ProductMessage::ItemMapCell,
                                       {maps.Headers.Rpm[column], maps.Headers.Time[row]}),
            maps::CellText(before), maps::CellText(after), "%"};
}

ItemChange BandChange(int band, std::uint8_t before, std::uint8_t after, const maps::TMapSet &maps) {
    return {locale::ProductMessageWith(ProductMessage::ItemBand,
                                       {maps.Headers.Time[static_cast<std::size_t>(band)]}),
            maps::BandText(before), maps::BandText(after), "%"};
}

std::vector<ItemChange> ChangedItems(const SnapshotView &a, const SnapshotView &b, bool withCounters) {
    std::vector<ItemChange> changes;
    const auto add = [&](ItemChange change) {
        // A name already listed is not added again, so the first change under a caption stands.
        // The working-time words share one name when no field shows them and so give a single
        // entry.
        const auto same = [&](const ItemChange &c) { return c.Name == change.Name; };
        if (std::find_if(changes.begin(), changes.end(), same) == changes.end())
            changes.push_back(std::move(change));
    };
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        // The words are compared in their stored form first; WordChanges then decides whether the
        // difference shows in a text.
        if (a.Image.WireWord(i) == b.Image.WireWord(i))
            continue;
        if (!withCounters && i >= w::PetrolTimeHigh && i <= w::GasTimeLow)
            continue;
        for (auto &change : WordChanges(i, a.Image, b.Image))
            add(std::move(change));
    }
    for (int k = 0; k < maps::kAxisPointCount; ++k) {
        const auto pa = a.Maps.Axis.Points[static_cast<std::size_t>(k)];
        const auto pb = b.Maps.Axis.Points[static_cast<std::size_t>(k)];
        // The later image supplies the encoding here and the axis texts for cells and bands below,
        // so items are named as the pages show them after the change.
        if (pa != pb)
            add(AxisPointChange(k, pa, pb, b.Image));
    }
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            if (a.Maps.Map.cell(r, c) != b.Maps.Map.cell(r, c))
                add(CellChange(r * maps::kMapColumns + c, a.Maps.Map.cell(r, c), b.Maps.Map.cell(r, c),
                               b.Maps));
    for (int k = 0; k < maps::kBandCount; ++k) {
        const auto ba = a.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        const auto bb = b.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        if (ba != bb)
            add(BandChange(k, ba, bb, b.Maps));
    }
    return changes;
}

// Each pattern ends in %c to catch trailing text: "band 4" fills one value and matches, while
// "band 4x" fills two and does not. Parameter words and axis points count from 0, rows, columns
// and bands from 1. A number out of range matches nothing and falls through to the unchanged text.
std::string TransferItemName(const std::string &item, const maps::TMapSet &maps) {
    int a = 0, b = 0;
    char end = 0;
    const auto number = [](int v) { return std::to_string(v); };
    if (std::sscanf(item.c_str(), "parameter word %d%c", &a, &end) == 1 && a >= 0 &&
        a < params::kParameterWordCount) {
        const std::string caption = FieldCaption(a);
        if (!caption.empty())
            return locale::ProductMessageWith(ProductMessage::ItemParameter, {caption});
        // plainWord needs two images for its values, but just the name is used here, so a default
        // image serves for both.
        params::TParameterImage none;
        return plainWord(a, none, none).Name;
    }
    if (std::sscanf(item.c_str(), "axis point %d%c", &a, &end) == 1 && a >= 0 && a < maps::kAxisPointCount)
        return a < maps::kRpmPointCount
                   ? locale::ProductMessageWith(ProductMessage::ItemAxisRpm, {number(a + 1)})
                   : locale::ProductMessageWith(ProductMessage::ItemAxisTime,
                                                {number(a - maps::kRpmPointCount + 1)});
    // "map cell row 2 column 5" takes the engine speed text at index 4 and the time text at index
    // 1.
    if (std::sscanf(item.c_str(), "map cell row %d column %d%c", &a, &b, &end) == 2 && a >= 1 &&
        a <= maps::kMapRows && b >= 1 && b <= maps::kMapColumns)
        return locale::ProductMessageWith(ProductMessage::ItemMapCell,
                                          {maps.Headers.Rpm[static_cast<std::size_t>(b - 1)],
                                           maps.Headers.Time[static_cast<std::size_t>(a - 1)]});
    if (std::sscanf(item.c_str(), "band %d%c", &a, &end) == 1 && a >= 1 && a <= maps::kBandCount)
        return locale::ProductMessageWith(ProductMessage::ItemBand,
                                          {maps.Headers.Time[static_cast<std::size_t>(a - 1)]});
    return item;
}

std::string ChangeText(const ItemChange &change) {
    return change.Name + ": " + change.Before + " → " + change.After +
           (change.Unit.empty() ? "" : " " + change.Unit);
}

std::string ChangesText(const std::vector<ItemChange> &changes, std::size_t shown) {
    std::string text;
    // An empty text marks the first entry, which gets no separator; this works because ChangeText
    // always holds at least the colon and arrow.
    for (std::size_t i = 0; i < changes.size() && i < shown; ++i)
        text += (text.empty() ? "" : "; ") + ChangeText(changes[i]);
    // Five changes with `shown` at 2 give two changes in full and a remainder of 3.
    if (changes.size() > shown)
        text = locale::ProductMessageWith(ProductMessage::ChangesAndMore,
                                          {text, std::to_string(changes.size() - shown)});
    return text;
}

} // namespace orventa::library
