#pragma once
// What a recorded drive amounts to: per channel the minimum, maximum and mean over the accepted
// frames, and the time the engine ran on gas.

#include "datalog/datalog_reader.h"

#include <string>
#include <vector>

namespace orventa::datalog {

struct TChannelStats {
    std::string Name; // the column name: "rpm", "pressure_bar", ...
    std::string Unit; // "rpm", "bar", "C", "V", "ms", "%", ""
    double Minimum = 0;
    double Maximum = 0;
    double Mean = 0;
};

struct TDatalogStats {
    std::uint64_t Polls = 0;
    std::uint64_t AcceptedFrames = 0;
    double DurationSeconds = 0;          // first poll to one period after the last
    double SecondsOnGas = 0;             // each accepted frame on gas counts until the next poll
    std::vector<TChannelStats> Channels; // empty when no frame was accepted
};

TDatalogStats ComputeDatalogStats(const TDatalog &log);

} // namespace orventa::datalog
