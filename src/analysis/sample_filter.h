#pragma once
// Which frames of a drive count, set in a fitter's words: the fuel, a warm reducer, a steady
// engine, not just after a fuel switch, no fuel cut, a lambda probe that reads, inside a stretch
// between two markers. Every filter left unset lets every frame through.

#include "analysis/drive_samples.h"

#include <optional>
#include <string>

namespace orventa::analysis {

enum class TFuel { Any, Petrol, Gas };

// A fitted probe (type not 0) reading under this is a dropout, not a mixture.
inline constexpr double kProbeDropoutVolts = 0.02;

struct TSampleFilter {
    TFuel Fuel = TFuel::Any;
    std::optional<double> MinReducerTempC = std::nullopt;    // reducer at least this warm
    bool Steady = false;                                     // the walker's steady rule holds
    std::optional<double> AfterSwitchSeconds = std::nullopt; // at least this long since the last fuel switch
    bool NoFuelCut = false;                                  // petrol injection time of cylinder 1 not 0
    bool ProbePlausible = false;                      // every fitted probe reads at least kProbeDropoutVolts
    std::optional<double> FromSeconds = std::nullopt; // inside [From, To] (a marker range)
    std::optional<double> ToSeconds = std::nullopt;

    bool Passes(const TDriveSample &sample, const live::LiveSettings &settings) const;
    bool operator==(const TSampleFilter &) const = default;
};

} // namespace orventa::analysis
