/*
 * Gathers a drive's statistics in one walk over its frames, taking in those the filter passes. The
 * minimum, maximum and sum of each channel build up frame by frame; names, units and means are
 * filled in once the walk is over. The channel, result and sum lists share one index, so they must
 * keep the same length and order.
 */
#include "analysis/filtered_stats.h"

#include "analysis/channels.h"

#include <algorithm>

namespace orventa::analysis {

datalog::TDatalogStats ComputeFilteredStats(const datalog::TDatalog &log, const TSampleFilter &filter,
                                            TSteadyRule rule) {
    datalog::TDatalogStats stats;
    const live::LiveSettings settings = log.Header.Words.Settings();
    const double period = log.Header.PeriodMs / 1000.0;
    stats.Polls = log.Rows.size();
    // The last row lasts a period itself: rows at 0.0 and 0.5 s with a 500 ms period give 1.0 s.
    if (!log.Rows.empty())
        stats.DurationSeconds = log.Rows.back().Seconds - log.Rows.front().Seconds + period;

    // The channels of the whole-drive statistics, in their order; a probe not fitted has none.
    std::vector<TChannel> channels;
    for (const TChannel &c : AllChannels()) {
        if (c.Id == TChannelId::GasPetrolRatio)
            continue;
        if ((c.Id == TChannelId::Lambda1V && settings.Lambda1Type == 0) ||
            (c.Id == TChannelId::Lambda2V && settings.Lambda2Type == 0))
            continue;
        channels.push_back(c);
    }
    std::vector<datalog::TChannelStats> result(channels.size());
    std::vector<double> sums(channels.size(), 0.0);
    TDriveWalker walker(log, std::nullopt, rule);
    TDriveSample s;
    while (walker.Next(s)) {
        if (!filter.Passes(s, settings))
            continue;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const double v = channels[k].Value(s.Data, settings);
            datalog::TChannelStats &c = result[k];
            // The first passing frame seeds both ends; a start at 0 would distort a channel that
            // stays above it.
            if (stats.AcceptedFrames == 0) {
                c.Minimum = c.Maximum = v;
            } else {
                c.Minimum = std::min(c.Minimum, v);
                c.Maximum = std::max(c.Maximum, v);
            }
            sums[k] += v;
        }
        // Counted after the channel loop, so each channel still sees 0 on the first passing frame.
        ++stats.AcceptedFrames;
        if (s.OnGas)
            stats.SecondsOnGas += s.Duration;
    }
    // Returning here avoids a division by zero and leaves Channels empty.
    if (stats.AcceptedFrames == 0)
        return stats;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        result[k].Name = channels[k].Name();
        result[k].Unit = channels[k].Unit();
        result[k].Mean = sums[k] / static_cast<double>(stats.AcceptedFrames);
    }
    stats.Channels = std::move(result);
    return stats;
}

} // namespace orventa::analysis
