#pragma once
// The readings a drive can be analysed by, named as the datalog's columns name them ("rpm",
// "lambda1_v", "petrol_ms_1", ...), plus the gas/petrol injection time ratio of cylinder 1. Each is
// computed from a frame's raw words with the decoding of the recording, unrounded.

#include "live/live_data.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::analysis {

enum class TChannelId {
    Rpm,
    PressureBar,
    ReducerTempC,
    GasTempC,
    Lambda1V,
    Lambda2V,
    PetrolMs, // with a cylinder 1..8
    GasMs,    // with a cylinder 1..8
    Tank,
    CorrectionPct,
    GasPetrolRatio, // gas / petrol injection time of cylinder 1, on gas with petrol time non-zero
};

struct TChannel {
    TChannelId Id = TChannelId::Rpm;
    int Cylinder = 0;

    // NaN when the reading does not exist at that moment (the ratio on petrol).
    double Value(const live::TLiveData &data, const live::LiveSettings &settings) const;
    std::string Name() const; // "rpm", "petrol_ms_3", "gas_petrol_ratio"
    std::string Unit() const; // "rpm", "bar", "C", "V", "ms", "%", ""
    bool operator==(const TChannel &) const = default;
};

// By name; nothing for a name that is no channel.
std::optional<TChannel> ChannelByName(std::string_view name);
// Every channel, in column order.
std::vector<TChannel> AllChannels();

} // namespace orventa::analysis
