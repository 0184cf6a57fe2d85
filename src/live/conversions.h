#pragma once
// Unit conversions between controller units and engineering units: timer ticks and milliseconds,
// timer ticks and engine speed by ignition type, raw pressure and bar. Where a value is held as a
// 32-bit float the arithmetic keeps it so, and every conversion to an integer truncates toward zero,
// so results match the controller's own figures to the digit.

#include <cstdint>

namespace orventa::live {

// Ticks of the injection timer per second: the slow base (also the engine-speed timer) and the fast
// base selected by bit 12 of the configuration flags.
inline constexpr std::uint32_t kSlowTicksPerSecond = 230400;
inline constexpr std::uint32_t kFastTicksPerSecond = 1843200;

// Period ticks from which the engine counts as stopped.
inline constexpr std::uint32_t kStoppedPeriodTicks = 65500;

// Ticks to milliseconds: ticks x tick length x 1000, rounded once to a 32-bit float.
float TicksToMs(std::uint32_t ticks, bool fastTimeBase);
// The same for a signed tick count.
float TicksToMsSigned(std::int32_t ticks, bool fastTimeBase);

// Milliseconds to ticks: truncate(ms x ticks-per-second x 0.001).
std::int32_t MsToTicks(float ms, bool fastTimeBase);

// Raw pressure to bar: (raw x 0.00122 + 0.202) / 1.3438, as a 32-bit float.
float RawToBar(std::uint32_t raw);
// Bar to raw pressure: truncate((bar x 1.3438 - 0.202) / 0.00122).
std::int32_t BarToRaw(float bar);

// Period of the engine-speed signal (ticks of 1/230400 s) to rpm, a multiple of 50. Ignition types
// 0..6 are the items of the ignition list ("Cewka / Cyl.", "DIS", "4 Cyl.", "5 Cyl.", "6 Cyl.",
// "8 Cyl.", "3 Cyl."); any other type gives 0, and so does a period of 65500 ticks or more.
int TicksToRpm(std::uint32_t ticks, int ignitionType);
// Engine speed to the period of the engine-speed signal. The speed is first rounded down to a
// multiple of 50; below 50 rpm, and for an unknown ignition type, the result is 0.
std::int32_t RpmToTicks(int rpm, int ignitionType);

// Pulses of the engine-speed signal per engine revolution for an ignition type; 0 for an unknown one.
float PulsesPerRevolution(int ignitionType);

} // namespace orventa::live
