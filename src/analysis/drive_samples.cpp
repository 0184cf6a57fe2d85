/*
 * Steps through a log once, forwards, and hands out one accepted row per call. The map in force,
 * the last cell, the last fuel, the time of the last switch and a sliding window of readings carry
 * over between calls, so a second walk needs a new walker. The log is held by reference and must
 * outlive the walker, with its rows in time order.
 */
#include "analysis/drive_samples.h"

#include <algorithm>

namespace orventa::analysis {

TDriveWalker::TDriveWalker(const datalog::TDatalog &log, std::optional<datalog::TDatalogMap> map,
                           TSteadyRule rule)
    : log_(log), settings_(log.Header.Words.Settings()), rule_(rule) {
    period_ = log.Header.PeriodMs / 1000.0;
    // A given map wins and switches off the log's own map changes. Without one in the header, the
    // first change also serves the frames before it.
    if (map) {
        fixedMap_ = true;
        useMap(*map);
    } else if (log.Header.Map) {
        useMap(*log.Header.Map);
    } else if (!log.MapChanges.empty()) {
        useMap(log.MapChanges.front().Map);
    }
}

void TDriveWalker::useMap(const datalog::TDatalogMap &map) {
    axes_ = TMapAxes(map, settings_);
    hasMap_ = true;
}

bool TDriveWalker::Next(TDriveSample &s) {
    const datalog::TDatalogRows &rows = log_.Rows;
    while (row_ < rows.size()) {
        const std::size_t index = row_++;
        const datalog::TDatalogRow row = rows[index];
        if (!row.Accepted())
            continue;
        // Several changes can fall between two accepted rows; all are applied in order, so the
        // latest one due stays in force.
        if (!fixedMap_)
            while (nextChange_ < log_.MapChanges.size() &&
                   log_.MapChanges[nextChange_].Seconds <= row.Seconds)
                useMap(log_.MapChanges[nextChange_++].Map);
        s.Row = index;
        s.Seconds = row.Seconds;
        s.Duration = row_ < rows.size() ? rows[row_].Seconds - row.Seconds : period_;
        s.Data.Words = row.Words;
        s.Rpm = s.Data.Rpm(settings_);
        s.InjectionMs = s.Data.PetrolInjMs(1, settings_);
        s.OnGas = s.Data.OnGas();
        if (hasMap_)
            cell_ = axes_.Find(s.Rpm, s.InjectionMs, cell_);
        s.Cell = cell_;

        // The first frame has no predecessor, so it sets no switch and SinceSwitch stays infinite.
        // A switch is timed at the first accepted frame on the new fuel, where SinceSwitch is 0.
        if (!haveLast_)
            firstSeconds_ = row.Seconds;
        else if (s.OnGas != lastOnGas_)
            lastSwitch_ = row.Seconds;
        haveLast_ = true;
        lastOnGas_ = s.OnGas;
        s.SinceSwitch = row.Seconds - lastSwitch_;

        // The window: the frames from t - W to t; the drive must reach back to t - W.
        const double from = row.Seconds - rule_.WindowSeconds;
        recent_.push_back({row.Seconds, s.Rpm, s.InjectionMs});
        while (recent_.size() > 1 && recent_.front().Seconds < from)
            recent_.pop_front();
        // With a window of 1 s and a first frame at 10.0 s, a frame at 10.9 s cannot be steady,
        // while one at 11.0 s can.
        const bool reachesBack = firstSeconds_ <= from;
        bool steady = reachesBack;
        if (steady) {
            int rpmMin = recent_.front().Rpm, rpmMax = rpmMin;
            float msMin = recent_.front().Ms, msMax = msMin;
            for (const Recent &r : recent_) {
                rpmMin = std::min(rpmMin, r.Rpm);
                rpmMax = std::max(rpmMax, r.Rpm);
                msMin = std::min(msMin, r.Ms);
                msMax = std::max(msMax, r.Ms);
            }
            steady = rpmMax - rpmMin <= rule_.MaxRpmChange &&
                     static_cast<double>(msMax) - static_cast<double>(msMin) <= rule_.MaxInjectionChange;
        }
        s.Steady = steady;
        return true;
    }
    return false;
}

} // namespace orventa::analysis
