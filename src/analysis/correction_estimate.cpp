/*
 * Compares the petrol injection time on gas with that on petrol in the same driving state, and
 * derives from it how far the gas correction of a map cell is off. Samples are cut into runs on
 * one fuel, the settled part of a run into steady measurements, and the measurements on both sides
 * of a fuel switch into a pair. CombinePairs then averages the pairs by cell. Stretches that fail
 * a check are collected with their reason. The samples must come in time order, since runs, gaps
 * and pairs all rest on differences between neighbours.
 */
#include "analysis/correction_estimate.h"

#include "live/live_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace orventa::analysis {

// The petrol values are those of cylinder 1, and so is everything estimated from them.
TFuelSample FuelSampleOf(const link::LiveWords &words, double seconds, const live::LiveSettings &settings) {
    live::TLiveData data;
    data.Words = words;
    TFuelSample s;
    s.Seconds = seconds;
    s.Rpm = data.Rpm(settings);
    s.RpmPeriodTicks = data.RpmPeriodTicks();
    s.PetrolTicks = data.PetrolInjTicks(1);
    s.PetrolMs = data.PetrolInjMs(1, settings);
    s.OnGas = data.OnGas();
    s.ReducerC = data.ReducerTempC();
    s.Lambda1V = data.Lambda1Volts();
    s.Lambda1Connected = settings.Lambda1Type != 0;
    return s;
}

// Rows that were not accepted are left out, so a long series of them shows up later as a time gap
// that splits a run. The header's settings decode the whole recording.
std::vector<TFuelSample> FuelSamples(const datalog::TDatalog &log) {
    const live::LiveSettings settings = log.Header.Words.Settings();
    std::vector<TFuelSample> samples;
    samples.reserve(log.Rows.size());
    for (const auto &row : log.Rows)
        if (row.Accepted())
            samples.push_back(FuelSampleOf(row.Words, row.Seconds, settings));
    return samples;
}

const char *RejectReasonName(TRejectReason reason) {
    switch (reason) {
    case TRejectReason::FuelCut:
        return "fuel cut";
    case TRejectReason::Transient:
        return "transient";
    case TRejectReason::ProbeDropout:
        return "probe dropout";
    case TRejectReason::ColdReducer:
        return "cold reducer";
    case TRejectReason::SpeedMismatch:
        return "speed differs";
    }
    return "";
}

// A petrol time belongs to the first row whose limit it does not exceed; the last row takes the
// rest. Columns compare periods, which shrink as speed rises, so the limits are searched for the
// first at or below the period: with limits 900, 600 and 400, a period of 700 falls in column 1.
void MapCellOf(const maps::TMapAxisPoints &axis, std::uint32_t periodTicks, std::uint32_t petrolTicks,
               int &row, int &column) {
    row = maps::kMapRows - 1;
    for (int r = 0; r < maps::kMapRows - 1; ++r) {
        if (petrolTicks <= axis.Points[std::size_t(maps::kFirstTimePoint + r)]) {
            row = r;
            break;
        }
    }
    column = maps::kMapColumns - 1;
    for (int c = 0; c < maps::kMapColumns - 1; ++c) {
        const std::uint32_t limit = axis.Points[std::size_t(c)];
        // A limit of zero is passed over, as it would be at or below every period and would catch
        // them all.
        if (limit != 0 && limit <= periodTicks) {
            column = c;
            break;
        }
    }
}

namespace {

// Why a sample cannot be part of a measurement, if it cannot.
std::optional<TRejectReason> unusable(const TFuelSample &s, const TEstimateSettings &settings) {
    // The order of the checks decides the reason reported: a sample with no injection counts as a
    // fuel cut even if the probe reads low too.
    if (s.PetrolTicks == 0)
        return TRejectReason::FuelCut;
    if (s.Lambda1Connected && s.Lambda1V < settings.MinLambdaV)
        return TRejectReason::ProbeDropout;
    if (s.ReducerC < settings.MinReducerC)
        return TRejectReason::ColdReducer;
    return std::nullopt;
}

class Rejections {
public:
    void add(double from, double to, TRejectReason reason) {
        // Single bad samples close in time grow into one stretch: the same reason at 10.0 and 10.5
        // s gives 10.0 to 10.5, while one at 12.0 s starts a new entry. Only the last entry is
        // compared.
        if (!list_.empty() && list_.back().Reason == reason && from - list_.back().ToS <= 1.0) {
            list_.back().ToS = std::max(list_.back().ToS, to);
            return;
        }
        list_.push_back({from, to, reason});
    }
    std::vector<TRejected> take() {
        // Rejections from pairing are added after those of all the runs, so the list is not in
        // time order until sorted.
        std::sort(list_.begin(), list_.end(),
                  [](const TRejected &a, const TRejected &b) { return a.FromS < b.FromS; });
        return std::move(list_);
    }

private:
    std::vector<TRejected> list_;
};

// A run: consecutive samples on one fuel without a gap in the recording.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0; // one past
    bool onGas = false;
    std::vector<TMeasurement> measurements;
};

// The range must hold at least one sample: its first and last are read, and the means divide by
// its length.
TMeasurement measure(std::span<const TFuelSample> s, std::size_t begin, std::size_t end, int row,
                     int column) {
    TMeasurement m;
    m.FromS = s[begin].Seconds;
    m.ToS = s[end - 1].Seconds;
    m.OnGas = s[begin].OnGas;
    m.Row = row;
    m.Column = column;
    double rpm = 0;
    double ms = 0;
    for (std::size_t i = begin; i < end; ++i) {
        rpm += s[i].Rpm;
        ms += s[i].PetrolMs;
    }
    const double n = double(end - begin);
    m.MeanRpm = rpm / n;
    m.MeanPetrolMs = ms / n;
    double var = 0;
    for (std::size_t i = begin; i < end; ++i)
        var += (s[i].PetrolMs - m.MeanPetrolMs) * (s[i].PetrolMs - m.MeanPetrolMs);
    // The spread is relative to the mean: 4 and 6 ms give a mean of 5, a deviation of 1 and so 20
    // percent.
    m.SpreadPercent = m.MeanPetrolMs > 0 ? 100.0 * std::sqrt(var / n) / m.MeanPetrolMs : 0;
    return m;
}

// The steady stretches of the settled part of a run.
void findMeasurements(std::span<const TFuelSample> s, Run &run, std::size_t from,
                      const maps::TMapAxisPoints &axis, const TEstimateSettings &settings,
                      Rejections &rejected) {
    // When the settling took up the whole run, this starts at its end and the run gets no
    // measurements.
    std::size_t i = from;
    while (i < run.end) {
        if (const auto why = unusable(s[i], settings)) {
            rejected.add(s[i].Seconds, s[i].Seconds, *why);
            ++i;
            continue;
        }
        int row = 0;
        int column = 0;
        MapCellOf(axis, s[i].RpmPeriodTicks, s[i].PetrolTicks, row, column);
        double rpmLo = s[i].Rpm, rpmHi = s[i].Rpm, msLo = s[i].PetrolMs, msHi = s[i].PetrolMs;
        std::size_t j = i + 1;
        for (; j < run.end; ++j) {
            if (unusable(s[j], settings))
                break;
            int r = 0;
            int c = 0;
            MapCellOf(axis, s[j].RpmPeriodTicks, s[j].PetrolTicks, r, c);
            const double lo = std::min(rpmLo, s[j].Rpm), hi = std::max(rpmHi, s[j].Rpm);
            const double mlo = std::min(msLo, s[j].PetrolMs), mhi = std::max(msHi, s[j].PetrolMs);
            const double mid = (mlo + mhi) / 2;
            // The extremes are tried with the new sample included and kept only if it fits, so the
            // sample that breaks the stretch does not widen it.
            if (r != row || c != column || hi - lo > 2 * settings.RpmBand ||
                (mid > 0 && 100.0 * (mhi - mlo) / mid > 2 * settings.InjectionBandPercent))
                break;
            rpmLo = lo, rpmHi = hi, msLo = mlo, msHi = mhi;
        }
        // The length runs from the first sample to the last, so a lone sample lasts 0 seconds.
        if (s[j - 1].Seconds - s[i].Seconds >= settings.MinSteadyS)
            run.measurements.push_back(measure(s, i, j, row, column));
        else
            rejected.add(s[i].Seconds, s[j - 1].Seconds, TRejectReason::Transient);
        // The sample that ended the stretch begins the next or is rejected there, so measurements
        // do not overlap.
        i = j;
    }
}

} // namespace

// With 120 in use and a ratio of 1.05 the cell needs 126. It must run before CombinePairs for the
// cells to get a needed value.
void CorrectionsInUse(std::span<TFuelPair> pairs, const std::function<int(int row, int column)> &inUse) {
    for (auto &p : pairs)
        p.Needed = inUse(p.Row, p.Column) * p.Ratio;
}

std::vector<TCellEstimate> CombinePairs(std::span<const TFuelPair> all) {
    std::vector<TCellEstimate> cells;
    // The map's key order makes the cells come out by row, then by column. It holds pointers into
    // the caller's pairs, used only during this call.
    std::map<std::pair<int, int>, std::vector<const TFuelPair *>> byCell;
    for (const auto &p : all)
        byCell[{p.Row, p.Column}].push_back(&p);
    for (const auto &[cell, pairs] : byCell) {
        TCellEstimate e;
        e.Row = cell.first;
        e.Column = cell.second;
        e.Pairs = int(pairs.size());
        double w = 0, sum = 0, needed = 0;
        bool allKnown = true;
        for (const auto *p : pairs) {
            w += p->Weight;
            sum += p->Weight * p->Ratio;
            needed += p->Weight * p->Needed;
            // One pair without a needed value leaves the whole cell at 0, because a mean over the
            // others would not match the ratio shown beside it.
            allKnown = allKnown && p->Needed > 0;
            e.Seconds += p->Gas.Seconds() + p->Petrol.Seconds();
        }
        // Weights 2 and 1 with ratios 1.10 and 1.04 give 3.24 / 3 = 1.08. The spread below is then
        // the square root of 0.0024 / 3, about 2.8 percentage points.
        e.Ratio = w > 0 ? sum / w : 1;
        e.Needed = allKnown && w > 0 ? needed / w : 0;
        double var = 0;
        for (const auto *p : pairs)
            var += p->Weight * (p->Ratio - e.Ratio) * (p->Ratio - e.Ratio);
        e.SpreadPercent = w > 0 ? 100.0 * std::sqrt(var / w) : 0;
        cells.push_back(e);
    }
    return cells;
}

TCorrectionEstimate EstimateCorrections(std::span<const TFuelSample> s, const maps::TMapAxisPoints &axis,
                                        const TEstimateSettings &settings) {
    TCorrectionEstimate out;
    Rejections rejected;

    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.size();) {
        Run run;
        run.begin = i;
        run.onGas = s[i].OnGas;
        std::size_t j = i + 1;
        while (j < s.size() && s[j].OnGas == run.onGas &&
               s[j].Seconds - s[j - 1].Seconds <= settings.MaxSampleGapS)
            ++j;
        run.end = j;
        // The petrol computer's trim is settling after the switch (or unknown at the start).
        std::size_t from = i;
        // The settling time is cut from every run, also from one that follows a gap, since the
        // trim's state is not known there either.
        while (from < j && s[from].Seconds - s[i].Seconds < settings.SettleS)
            ++from;
        findMeasurements(s, run, from, axis, settings, rejected);
        runs.push_back(std::move(run));
        i = j;
    }

    // Pairs across each fuel switch: the last measurement before it and the first after it.
    for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
        const Run &a = runs[r];
        const Run &b = runs[r + 1];
        // Neighbouring runs on the same fuel were parted by a gap, and a pair needs one
        // measurement on each fuel.
        if (a.onGas == b.onGas || a.measurements.empty() || b.measurements.empty())
            continue;
        const double switchS = s[b.begin].Seconds;
        if (switchS - s[a.end - 1].Seconds > settings.MaxSampleGapS)
            continue; // a gap in the recording, not a switch
        const TMeasurement &before = a.measurements.back();
        const TMeasurement &after = b.measurements.front();
        // The measurement after the switch gets the settling time on top of the allowed gap,
        // because its run could not offer one sooner.
        if (switchS - before.ToS > settings.MaxPairGapS ||
            after.FromS - switchS > settings.SettleS + settings.MaxPairGapS)
            continue;
        if (std::abs(before.MeanRpm - after.MeanRpm) > settings.MaxRpmDifference) {
            rejected.add(before.FromS, after.ToS, TRejectReason::SpeedMismatch);
            continue;
        }
        // Across the switch and the settling the car must have stayed where it was: the speed in
        // its band, the petrol time within what the trim can move it.
        bool stayed = true;
        // The check starts at the last sample before the switch and runs to the start of the later
        // measurement, covering the samples that the settling kept out of both.
        for (std::size_t i = a.end - 1; i < b.end && s[i].Seconds <= after.FromS && stayed; ++i)
            stayed = std::abs(s[i].Rpm - before.MeanRpm) <= settings.MaxRpmDifference &&
                     std::abs(s[i].PetrolMs / before.MeanPetrolMs - 1) <= settings.MaxTrimShare;
        if (!stayed || std::abs(after.MeanPetrolMs / before.MeanPetrolMs - 1) > settings.MaxTrimShare) {
            rejected.add(before.FromS, after.ToS, TRejectReason::Transient);
            continue;
        }
        TFuelPair p;
        // The switch may go either way, so the halves are assigned by fuel and not by time.
        p.Gas = a.onGas ? before : after;
        p.Petrol = a.onGas ? after : before;
        if (p.Petrol.MeanPetrolMs <= 0)
            continue;
        // Both figures are petrol injection times. 5.25 ms on gas against 5.00 ms on petrol gives
        // 1.05: the petrol computer asks for 5 percent more while on gas.
        p.Ratio = p.Gas.MeanPetrolMs / p.Petrol.MeanPetrolMs;
        const double tg = p.Gas.Seconds(), tp = p.Petrol.Seconds();
        // The shorter half limits the weight: 10 and 10 s give 5, but 20 and 5 s only 4. A spread
        // of 1 percent on each side then divides it by 3.
        p.Weight = (tg * tp / (tg + tp)) / (1.0 + p.Gas.SpreadPercent + p.Petrol.SpreadPercent);
        // The gas half names the cell, as the petrol time, and with it the row, can shift on
        // petrol.
        p.Row = p.Gas.Row;
        p.Column = p.Gas.Column;
        out.Pairs.push_back(p);
    }

    // Nothing here sets the needed correction. A caller who wants it in the cells runs
    // CorrectionsInUse on the pairs and combines them again.
    out.Cells = CombinePairs(out.Pairs);
    out.Rejected = rejected.take();
    return out;
}

} // namespace orventa::analysis
