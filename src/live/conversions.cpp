/*
 * Converts between timer ticks, milliseconds, rpm, raw pressure and bar with functions that keep
 * no state. Times and pressure are computed in double and engine speed in float, and results bound
 * for an integer pass through truncateToInt. TicksToRpm and RpmToTicks share the slow time base
 * but both round, so a round trip need not give back the same number.
 */
#include "live/conversions.h"

#include <cmath>

namespace orventa::live {

namespace {

double ticksPerSecond(bool fastTimeBase) {
    return fastTimeBase ? kFastTicksPerSecond : kSlowTicksPerSecond;
}

// Truncation toward zero into the 32-bit range; values beyond it (only from absurd inputs) saturate
// instead of being undefined.
std::int32_t truncateToInt(double value) {
    // NaN fails both comparisons below, so it has to leave before the cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

} // namespace

float TicksToMs(std::uint32_t ticks, bool fastTimeBase) {
    return static_cast<float>(static_cast<double>(ticks) * 1000.0 / ticksPerSecond(fastTimeBase));
}

float TicksToMsSigned(std::int32_t ticks, bool fastTimeBase) {
    return static_cast<float>(static_cast<double>(ticks) * 1000.0 / ticksPerSecond(fastTimeBase));
}

std::int32_t MsToTicks(float ms, bool fastTimeBase) {
    return truncateToInt(static_cast<double>(ms) * ticksPerSecond(fastTimeBase) * 0.001);
}

float RawToBar(std::uint32_t raw) {
    return static_cast<float>((static_cast<double>(raw) * 0.00122 + 0.202) * 0.7441583568983479);
}

std::int32_t BarToRaw(float bar) {
    // 1 bar gives 935.9 and so 935; 0 bar gives -165, so low pressures come out negative.
    return truncateToInt((static_cast<double>(bar) * 1.3438 - 0.202) * 819.672131147541);
}

// RpmToTicks relies on 0 meaning an unknown type. A new type needs a case here and in TicksToRpm.
float PulsesPerRevolution(int ignitionType) {
    switch (ignitionType) {
    case 0:
        return 0.5f;
    case 1:
        return 1.0f;
    case 2:
        return 2.0f;
    case 3:
        return 2.5f;
    case 4:
        return 3.0f;
    case 5:
        return 4.0f;
    case 6:
        return 1.5f;
    default:
        return 0.0f;
    }
}

int TicksToRpm(std::uint32_t ticks, int ignitionType) {
    // Seconds per pulse, held as a float; a zero period is replaced so the division stays finite.
    float s = static_cast<float>(ticks) / static_cast<float>(kSlowTicksPerSecond);
    if (s == 0.0f)
        s = 0.0000001f;
    if (ticks >= kStoppedPeriodTicks)
        return 0;
    const float r = 60.0f / s; // rpm for one pulse per revolution
    float f = 0.0f;
    switch (ignitionType) {
    case 0:
        f = r * 2.0f;
        break;
    case 1:
        f = r;
        break;
    case 2:
        f = r / 2.0f;
        break;
    case 3:
        // Only this type rounds up first, so 2999.8 ends as 3000 where the final step would
        // otherwise cut it to 2950.
        f = std::ceil(r * 0.4f);
        break;
    case 4:
        f = r / 3.0f;
        break;
    case 5:
        f = r / 4.0f;
        break;
    case 6:
        f = r * 2.0f / 3.0f;
        break;
    default:
        return 0;
    }
    return truncateToInt(f) / 50 * 50;
}

std::int32_t RpmToTicks(int rpm, int ignitionType) {
    const int m = rpm / 50 * 50;
    const float k = PulsesPerRevolution(ignitionType);
    if (m < 50 || k == 0.0f)
        return 0;
    const float c = static_cast<float>(m) / 60.0f; // revolutions per second
    // 3000 rpm with type 1 is 50 pulses per second, giving 230400 / 50 = 4608 ticks.
    const float quotient = static_cast<float>(kSlowTicksPerSecond) / (c * k);
    return truncateToInt(quotient);
}

} // namespace orventa::live
