// The number-field setters of both parameter pages.
#include "params/setters.h"

#include "live/conversions.h"
#include "text/format_fixed.h"

#include <climits>
#include <cmath>

namespace orventa::params {

// Truncates toward zero to 64 bits and keeps the low 32, so a value beyond the 32-bit range wraps
// instead of stopping at the limit: 4294967297.0 gives 1. NaN gives 0.
std::int32_t TruncToEntry(double x) {
    if (std::isnan(x))
        return 0;
    std::int64_t t;
    // Casting a double outside the 64-bit range is undefined, so values are caught just inside
    // 2^63, about 9.22e18. After the narrowing below, the upper stop gives -1 and the lower one 0.
    if (x >= 9.2e18)
        t = INT64_MAX;
    else if (x <= -9.2e18)
        t = INT64_MIN;
    else
        t = static_cast<std::int64_t>(x);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(t)));
}

namespace {

TWordWrites one(int index, std::int32_t value) {
    return {TWordWrite{index, value}};
}

// The limit and the replacement are separate, so a value below the limit can land above it:
// atLeast(x, 0.0f, 0.1f) turns -1 into 0.1 but leaves 0 and 0.05 alone. NaN fails the comparison
// and passes through.
float atLeast(float x, float below, float becomes) {
    return x < below ? becomes : x;
}
float atMost(float x, float above, float becomes) {
    return x > above ? becomes : x;
}

std::int32_t ticksOf(const TParameterImage &image, float ms) {
    return live::MsToTicks(ms, image.FastTimeBase());
}

// trunc(x) as an engine speed for the RPM conversion.
int rpmOf(float x) {
    if (std::isnan(x))
        return 0;
    // 2147483520 is the largest float below 2^31, so whatever gets past both limits fits the cast
    // to int.
    if (x >= 2147483520.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(x);
}

constexpr int kFixedPrecision = 15;

std::string fixed2(double value, char separator) {
    return text::FormatFixed(value, kFixedPrecision, 2, separator);
}

// A text the program has just written into a field, read back as the field's setter reads it.
float reparse(const std::string &text, const text::TDecimalSeparators &separators) {
    return text::ParseUserFloat(text, separators).value_or(0.0f);
}

} // namespace

TWordWrites SetGasEnrichment(float x) {
    x = atMost(atLeast(x, -99.0f, -99.0f), 99.0f, 99.0f);
    // The fraction goes before the offset is added, so -12.7 becomes -12 and is stored as 88. The
    // limits keep the word within 1 to 199.
    return one(word::GasEnrichment, TruncToEntry(x) + 100);
}

TWordWrites SetMinInjectorOpening(const TParameterImage &image, float x) {
    x = atMost(atLeast(x, 0.0f, 0.1f), 10.0f, 10.0f);
    return one(word::MinInjectorOpening, ticksOf(image, x));
}

TWordWrites SetIdleCorrection(const TParameterImage &image, float x) {
    x = atLeast(atMost(x, 4.0f, 4.0f), -4.0f, -4.0f);
    return one(word::IdleCorrection, ticksOf(image, x));
}

TWordWrites SetHoldCurrent(float x) {
    x = atMost(atLeast(x, 20.0f, 20.0f), 90.0f, 90.0f);
    // Rounding to float here affects the truncated result: 35 becomes 0.34999999 as a float, times
    // 1500 is just under 525, and 524 is stored.
    const float fraction = static_cast<float>(static_cast<double>(x) * 0.01);
    return one(word::HoldCurrent, TruncToEntry(static_cast<double>(fraction) * 1500.0));
}

TWordWrites SetFullOpening(const TParameterImage &image, float x) {
    x = atMost(atLeast(x, 0.0f, 1.0f), 10.0f, 10.0f);
    return one(word::FullOpening, ticksOf(image, x));
}

TWordWrites SetMaxGasInjection(const TParameterImage &image, float x) {
    x = atMost(atLeast(x, 0.0f, 1.0f), 200.0f, 200.0f);
    return one(word::MaxGasInjection, ticksOf(image, x));
}

TWordWrites SetInjectorDelay(const TParameterImage &image, float x) {
    x = atMost(atLeast(x, 0.0f, 0.01f), 8.0f, 8.0f);
    return one(word::InjectorDelay, ticksOf(image, x));
}

TWordWrites SetSwitchRpm(const TParameterImage &image, float x) {
    // The tick count depends on the ignition type in image, so image must already hold the type in
    // force.
    return one(word::SwitchRpm, live::RpmToTicks(rpmOf(x), image.IgnitionType()));
}

TWordWrites SetPressureOff(float x) {
    x = atMost(atLeast(x, 0.4f, 0.4f), 3.0f, 3.0f);
    return one(word::PressureOff, live::BarToRaw(x));
}

TWordWrites SetPetrolReturnDelay(float x) {
    x = atMost(atLeast(x, 0.01f, 0.01f), 500.0f, 500.0f);
    return one(word::PetrolReturnDelay, TruncToEntry(static_cast<double>(x) * 100.0));
}

TWordWrites SetPressureBeep(float x) {
    x = atMost(atLeast(x, 0.4f, 0.4f), 3.0f, 3.0f);
    return one(word::PressureBeep, live::BarToRaw(x));
}

TWordWrites SetLevelRefresh(float x) {
    x = atMost(x, 500.0f, 500.0f);
    return one(word::LevelRefresh, TruncToEntry(static_cast<double>(x) * 100.0));
}

TWordWrites SetRpmSignalPower(float x) {
    x = atMost(atLeast(x, 0.0f, 1.0f), 1000.0f, 1000.0f);
    return one(word::RpmSignalPower, TruncToEntry(x));
}

TWordWrites SetMaxRpm(const TParameterImage &image, float x) {
    return one(word::MaxRpm, live::RpmToTicks(rpmOf(x), image.IgnitionType()));
}

TWordWrites SetInjSignalPower(float x) {
    x = atMost(atLeast(x, 0.0f, 1.0f), 1000.0f, 1000.0f);
    return one(word::InjSignalPower, TruncToEntry(x));
}

// Leaving this field moves the beep pressure to 0.05 above it. The beep word comes from the
// rounded text rather than from x: 1.2 gives the text 1.25 and a beep of 1.25.
TFieldChange LeavePressureOff(float x, const text::TDecimalSeparators &separators) {
    TFieldChange change{SetPressureOff(x),
                        fixed2(static_cast<double>(x) + 0.05, separators.UiDecimalSeparator)};
    const TWordWrites beep = SetPressureBeep(reparse(*change.Text, separators));
    change.Writes.insert(change.Writes.end(), beep.begin(), beep.end());
    return change;
}

// The reverse of LeavePressureOff: PressureOff follows at 0.05 below, so 1.25 gives 1.20.
TFieldChange LeavePressureBeep(float x, const text::TDecimalSeparators &separators) {
    TFieldChange change{SetPressureBeep(x),
                        fixed2(static_cast<double>(x) - 0.05, separators.UiDecimalSeparator)};
    const TWordWrites off = SetPressureOff(reparse(*change.Text, separators));
    change.Writes.insert(change.Writes.end(), off.begin(), off.end());
    return change;
}

TFieldChange LeavePetrolReturnDelay(float x, const text::TDecimalSeparators &separators) {
    TFieldChange change;
    // Text is filled only when the value is raised. 0.04 becomes 0.1 in the field and is stored as
    // 10, while the setter alone would have let 0.04 through.
    if (x < 0.1f) {
        change.Text = std::string("0") + separators.UiDecimalSeparator + "1";
        x = reparse(*change.Text, separators);
    }
    change.Writes = SetPetrolReturnDelay(x);
    return change;
}

} // namespace orventa::params
