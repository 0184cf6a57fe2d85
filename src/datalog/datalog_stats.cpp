/*
 * Reduces a parsed datalog to summary figures in one pass over its rows. A table of channels, each
 * a name, a unit and a function that decodes a value from the raw live words, is built first; each
 * accepted row is then run through it to update minimum, maximum and sum. Decoding uses the
 * settings words stored in the log's own header, so the result does not depend on a connected
 * controller.
 */
#include "datalog/datalog_stats.h"

#include <algorithm>
#include <functional>

namespace orventa::datalog {

TDatalogStats ComputeDatalogStats(const TDatalog &log) {
    TDatalogStats stats;
    const live::LiveSettings settings = log.Header.Words.Settings();
    const double period = log.Header.PeriodMs / 1000.0;
    stats.Polls = log.Rows.size();
    // The last poll is taken to cover one full period: rows at 0.0, 0.1 and 0.2 s with a 100 ms
    // period give 0.3 s. Rejected polls count here too.
    if (!log.Rows.empty())
        stats.DurationSeconds = log.Rows.back().Seconds - log.Rows.front().Seconds + period;

    struct Channel {
        std::string name;
        std::string unit;
        std::function<double(const live::TLiveData &)> value;
    };
    std::vector<Channel> channels = {
        {"rpm", "rpm", [&](const live::TLiveData &d) { return double(d.Rpm(settings)); }},
        {"pressure_bar", "bar", [](const live::TLiveData &d) { return double(d.PressureBar()); }},
        {"reducer_temp_c", "C", [](const live::TLiveData &d) { return double(d.ReducerTempC()); }},
        {"gas_temp_c", "C", [](const live::TLiveData &d) { return double(d.GasTempC()); }},
    };
    // A lambda type of 0 gets no channel, so the number of channels differs between logs.
    if (settings.Lambda1Type != 0)
        channels.push_back(
            {"lambda1_v", "V", [](const live::TLiveData &d) { return double(d.Lambda1Volts()); }});
    if (settings.Lambda2Type != 0)
        channels.push_back(
            {"lambda2_v", "V", [](const live::TLiveData &d) { return double(d.Lambda2Volts()); }});
    for (int c = 1; c <= live::kCylinderCount; ++c)
        channels.push_back({"petrol_ms_" + std::to_string(c), "ms",
                            [&, c](const live::TLiveData &d) { return double(d.PetrolInjMs(c, settings)); }});
    for (int c = 1; c <= live::kCylinderCount; ++c)
        channels.push_back({"gas_ms_" + std::to_string(c), "ms",
                            [&, c](const live::TLiveData &d) { return double(d.GasInjMs(c, settings)); }});
    channels.push_back({"tank", "", [](const live::TLiveData &d) { return double(d.TankLevel()); }});
    channels.push_back(
        {"correction_pct", "%", [](const live::TLiveData &d) { return double(d.GasCorrectionPercent()); }});

    std::vector<TChannelStats> result(channels.size());
    std::vector<double> sums(channels.size(), 0.0);
    live::TLiveData data;
    for (std::size_t i = 0; i < log.Rows.size(); ++i) {
        const TDatalogRow &row = log.Rows[i];
        if (!row.Accepted())
            continue;
        data.Words = row.Words;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const double v = channels[k].value(data);
            TChannelStats &s = result[k];
            // The first accepted frame seeds both extremes; starting from the default 0 would give
            // a false minimum for a channel that stays above zero.
            if (stats.AcceptedFrames == 0) {
                s.Minimum = s.Maximum = v;
            } else {
                s.Minimum = std::min(s.Minimum, v);
                s.Maximum = std::max(s.Maximum, v);
            }
            sums[k] += v;
        }
        ++stats.AcceptedFrames;
        // The next row may be a rejected one: its time still closes this interval, but it adds no
        // time of its own.
        if (data.OnGas())
            stats.SecondsOnGas += i + 1 < log.Rows.size() ? log.Rows[i + 1].Seconds - row.Seconds : period;
    }
    if (stats.AcceptedFrames == 0)
        return stats;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        result[k].Name = channels[k].name;
        result[k].Unit = channels[k].unit;
        result[k].Mean = sums[k] / static_cast<double>(stats.AcceptedFrames);
    }
    stats.Channels = std::move(result);
    return stats;
}

} // namespace orventa::datalog
