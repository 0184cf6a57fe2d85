// The parameter file loader on arbitrary bytes: a file shorter than 258 bytes is rejected; any other
// decodes, encodes back to its first 258 bytes (each word's low 16 bits travel), and can be shown
// for viewing (pages, maps and the terminal tool's listing) without trouble, whatever values it
// carries.

#include "maps/map_set.h"
#include "maps/map_steps.h"
#include "maps/map_text.h"
#include "params/parameter_catalogue.h"
#include "params/parameter_display.h"
#include "params/parameter_fields.h"
#include "params/parameter_file.h"
#include "text/decimal_separator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto file = params::DecodeParameterFile(bytes);
    if (size < params::kParameterFileSize) {
        check(!file.has_value());
        return 0;
    }
    check(file.has_value());
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        const auto entry = file->Image[i];
        const auto raw = static_cast<std::uint16_t>(data[2 * i] * 256u + data[2 * i + 1]);
        check(static_cast<std::uint16_t>(entry) == raw);
        // Signed words are sign-extended, the others stay within 16 bits.
        if (params::IsSignedWord(i))
            check(entry == static_cast<std::int16_t>(raw));
        else
            check(entry == raw);
    }
    const auto encoded = params::EncodeParameterFile(file->Image, file->Maps);
    check(std::equal(encoded.begin(), encoded.end(), data));

    // Shown for viewing: the map tables take the payload, the pages show the image.
    const text::TDecimalSeparators separators = text::DecimalSeparatorsFor(size % 2 ? ',' : '.');
    maps::TMapSet mapSet = maps::InitialMapSet(maps::TAxisEncoding{}, separators);
    maps::TMapSetSteps mapSteps(mapSet, separators);
    params::TParameterImage image;
    params::NullRefreshSteps steps;
    params::ShowForViewing(*file, image, steps, mapSteps);
    check(image.words() == file->Image.words());
    check(mapSteps.CurrentMaps() == file->Maps);
    (void)maps::MapSetLines(mapSet);

    // Every control's text or item from its field row, every word as the terminal tool lists it.
    for (const params::TParameterField &row : params::ParameterFields()) {
        (void)params::ShownText(row, image, separators.UiDecimalSeparator);
        (void)params::ShownItem(row, image);
    }
    for (int i = 0; i < params::kParameterWordCount; ++i)
        (void)params::UserValueText(image, i, separators.UiDecimalSeparator);
    const auto first = params::ShowParametersFirst(image, separators.UiDecimalSeparator);
    const auto hardware = data[size - 1];
    const auto software = data[size / 2];
    (void)params::ShowParametersSecond(image, hardware, software);
    (void)params::ShowParametersThird(image, static_cast<int>(data[0]) * 37, data[1] % 8);
    (void)first;
    return 0;
}
