/*
 * Converts raw parameter words into the texts, list items and control states the pages show. The
 * small converters take one word, and the time and speed ones also take the time base or ignition
 * type from the same image, so the result depends on more than the word itself. The three
 * ShowParameters functions build plain state structures and leave applying them to the caller. The
 * third also needs values already on the page, so those controls must be refreshed before it runs.
 */
#include "params/parameter_display.h"

#include "live/conversions.h"
#include "text/format_fixed.h"

namespace orventa::params {

namespace {
constexpr int kPrecision = 15;
std::string fixed(double value, int decimals, char separator) {
    return text::FormatFixed(value, kPrecision, decimals, separator);
}
// A negative entry wraps to a huge number (-1 becomes 4294967295), so signed words need the signed
// conversion, as in SignedMsText.
std::uint32_t unsignedEntry(const TParameterImage &image, int index) {
    return static_cast<std::uint32_t>(image[index]);
}
} // namespace

int ListItem(std::int64_t value, int count) {
    return value >= 0 && value < count ? static_cast<int>(value) : -1;
}

std::string MsText(const TParameterImage &image, int index, int decimals, char separator) {
    return fixed(live::TicksToMs(unsignedEntry(image, index), image.FastTimeBase()), decimals, separator);
}

std::string SignedMsText(const TParameterImage &image, int index, char separator) {
    const float ms = live::TicksToMsSigned(image[index], image.FastTimeBase());
    // The plus is added by hand, zero included; a minus comes from the formatter.
    return (ms >= 0.0f ? "+" : "") + fixed(ms, 2, separator);
}

std::string BarText(const TParameterImage &image, int index, char separator) {
    return fixed(live::RawToBar(unsignedEntry(image, index)), 2, separator);
}

std::string ScaledText(std::int32_t value, double factor, int decimals, char separator) {
    return fixed(value * factor, decimals, separator);
}

std::string EnrichmentText(const TParameterImage &image) {
    const std::int32_t w = image[word::GasEnrichment];
    // 100 is the neutral point: 85 gives "-15", 100 gives "+0" and 120 gives "+20".
    return w < 100 ? "-" + std::to_string(100 - w) : "+" + std::to_string(w - 100);
}

std::string HoldCurrentText(const TParameterImage &image, char separator) {
    // The floating-point divisor keeps the fraction: 750 gives 50.0, where integer division would
    // give 0.
    return fixed(image[word::HoldCurrent] / 1500.0 * 100.0, 1, separator);
}

int RpmOfWord(const TParameterImage &image, int index) {
    return live::TicksToRpm(unsignedEntry(image, index), image.IgnitionType());
}

std::optional<int> PetrolInjectionItem(const TParameterImage &image) {
    const std::int32_t w = image[word::PetrolInjectionKind];
    const bool fast = image.FastTimeBase();
    // Compared in ticks, not milliseconds, so the match is exact and depends on the current time
    // base. A word one tick away from the 6 ms value does not count as item 0.
    if (w == live::MsToTicks(6.0f, fast))
        return 0;
    if (w == live::MsToTicks(5.0f, fast))
        return 1;
    if (live::TicksToMs(static_cast<std::uint32_t>(w), fast) <= 4.0f)
        return 2;
    return std::nullopt;
}

int ReducerFrostItem(const TParameterImage &image) {
    if (!image.Field(OptionFlags::ReducerFrostCutoff))
        return 0;
    // Item 0 means the cutoff is off, so the temperatures run downwards from item 1: word 10 gives
    // 1, word -10 gives 21, and word -11 gives 22, which is outside the list and becomes -1.
    return ListItem(11 - static_cast<std::int64_t>(image[word::ReducerFrostTemp]), 22);
}

int GasFrostItem(const TParameterImage &image) {
    if (!image.Field(OptionFlags::GasFrostCutoff))
        return 0;
    // Same scheme, shifted by ten: word 0 gives item 1 and word -20 gives item 21.
    return ListItem(1 - static_cast<std::int64_t>(image[word::GasFrostTemp]), 22);
}

int RpmDeltaItem(const TParameterImage &image, int shownSwitchRpm) {
    // The delta is stored in ticks, so it is added to the switch word before converting; speeds
    // can't be subtracted directly. With 2000 rpm shown and 1750 from the sum, 250 x 0.01 = 2.5 is
    // cut to item 2.
    const auto ticks = static_cast<std::uint32_t>(image[word::FallingSwitchDelta] + image[word::SwitchRpm]);
    const int lower = live::TicksToRpm(ticks, image.IgnitionType());
    return ListItem(TruncToEntry((shownSwitchRpm - lower) * 0.01), 10);
}

bool SensorTypeListVisible(std::uint8_t hardwareVersion, std::uint8_t softwareVersion) {
    // The mask drops the high four bits: 0x12 counts as 2 and passes, 0x21 counts as 1 and fails.
    // Software 21 is the first accepted.
    return (hardwareVersion & 0x0F) > 1 && softwareVersion > 20;
}

TGaugeRange LambdaGaugeRange(int item) {
    switch (item) {
    case 1:
        return {0.0f, 1.1f};
    case 2:
        return {0.5f, 2.0f};
    case 3:
        return {1.5f, 4.0f};
    case 4:
        return {0.0f, 5.0f};
    // Also catches -1, which ListItem gives for an unknown probe type.
    default:
        return {0.0f, 0.0f};
    }
}

TShownFirst ShowParametersFirst(const TParameterImage &image, char separator) {
    TShownFirst s;
    s.CustomInjectorButton = image.InjectorType() == static_cast<std::uint32_t>(kCustomInjectorItem);
    s.ExtraCorrection = SignedMsText(image, word::ExtraCorrection, separator);
    const std::uint32_t mask = image.Field(ExtraCorrectionMask);
    for (int k = 0; k < 8; ++k)
        s.ExtraCorrectionInjectors[static_cast<std::size_t>(k)] = (mask >> k) & 1u;
    s.ReserveDefineButton = image.ReserveSensorType() == 3;
    s.Lambda1 = ListItem(image[word::Lambda1Type], 5);
    s.Lambda2 = ListItem(image[word::Lambda2Type], 5);
    // Computes the page state for the stored kind; no write results from showing it.
    s.MapKindPages = MapKindState(static_cast<int>(image.MapKind()));
    return s;
}

TShownSecond ShowParametersSecond(const TParameterImage &image, std::uint8_t hardwareVersion,
                                  std::uint8_t softwareVersion) {
    TShownSecond s;
    s.SensorTypeVisible = SensorTypeListVisible(hardwareVersion, softwareVersion);
    s.TurboButton = image.TurboEngine();
    return s;
}

TShownThird ShowParametersThird(const TParameterImage &image, int shownSwitchRpm, int shownHeatingItem) {
    TShownThird s;
    // A zero delta keeps the defaults: mode 0, the delta list disabled and without selection.
    if (image[word::FallingSwitchDelta] != 0) {
        s.SwitchMode = 1;
        s.DeltaEnabled = true;
        s.RpmDelta = RpmDeltaItem(image, shownSwitchRpm);
    }
    s.HeatingStrengthEnabled = shownHeatingItem == 1;
    return s;
}

} // namespace orventa::params
