/*
 * Prepares recorded drives for display in small steps, so a caller can show progress in between.
 * The series keeps the smallest and largest value of each channel per block of frames, which lets
 * a range over a long drive be found without decoding every frame. The views take two passes over
 * the log: the first finds the histogram's limits, the number of passing frames and the warnings,
 * the second fills the histogram and the scatter. Step is called until it returns false, and
 * Result after that.
 */
#include "analysis/drive_views.h"

#include "live/conversions.h"

#include <algorithm>
#include <cmath>

namespace orventa::analysis {

namespace {

// A channel's position in this list is also its index in blocks_ and the channel number Range
// takes, so adding and reading must share one list.
const std::vector<TChannel> &channels() {
    static const std::vector<TChannel> all = AllChannels();
    return all;
}

} // namespace

void TDriveSeries::Add(const TDriveSample &s, const live::LiveSettings &settings) {
    const std::vector<TChannel> &all = channels();
    if (blocks_.empty())
        blocks_.resize(all.size());
    // Taken before the row is added: a count that is a multiple of the block size means this frame
    // opens a new block.
    const bool newBlock = rows_.size() % kSeriesBlock == 0;
    rows_.push_back(static_cast<std::uint32_t>(s.Row));
    seconds_.push_back(s.Seconds);
    for (std::size_t k = 0; k < all.size(); ++k) {
        double v = all[k].Value(s.Data, settings);
        // Range replaces such values with 0 as well, so frames decoded singly and whole blocks
        // give the same limits.
        if (!std::isfinite(v))
            v = 0;
        const auto f = static_cast<float>(v);
        if (newBlock)
            blocks_[k].push_back({f, f});
        else {
            auto &b = blocks_[k].back();
            b.first = std::min(b.first, f);
            b.second = std::max(b.second, f);
        }
    }
}

// Gives the first frame at or after the time, or the number of frames when the time lies past the
// last one.
std::size_t TDriveSeries::FrameAt(double seconds) const {
    return static_cast<std::size_t>(std::lower_bound(seconds_.begin(), seconds_.end(), seconds) -
                                    seconds_.begin());
}

std::pair<double, double> TDriveSeries::Range(const datalog::TDatalog &log, std::size_t channel,
                                              std::size_t from, std::size_t to) const {
    to = std::min(to, rows_.size());
    // An empty range returns these start values, a minimum above the maximum, which a caller can
    // recognise.
    double lo = INFINITY, hi = -INFINITY;
    const live::LiveSettings settings = log.Header.Words.Settings();
    live::TLiveData d;
    auto one = [&](std::size_t frame) {
        d.Words = log.Rows[rows_[frame]].Words;
        double v = channels()[channel].Value(d, settings);
        if (!std::isfinite(v))
            v = 0;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    // Single frames are decoded up to a block boundary, whole blocks come from the stored limits,
    // and the rest is decoded again. With blocks of 100, for example, 250 to 520 reads frames 250
    // to 299, blocks 3 and 4, then frames 500 to 519; the end is exclusive.
    std::size_t i = from;
    while (i < to && i % kSeriesBlock != 0)
        one(i++);
    while (i + kSeriesBlock <= to) {
        const auto &b = blocks_[channel][i / kSeriesBlock];
        lo = std::min<double>(lo, b.first);
        hi = std::max<double>(hi, b.second);
        i += kSeriesBlock;
    }
    while (i < to)
        one(i++);
    return {lo, hi};
}

TDriveSeriesBuilder::TDriveSeriesBuilder(const datalog::TDatalog &log) : log_(log), walker_(log) {}

bool TDriveSeriesBuilder::Step(std::size_t rows) {
    // The budget counts log rows, including those not accepted. One Next call can skip many of
    // them, so a step may run past its target.
    const std::size_t until = walker_.RowsDone() + rows;
    TDriveSample s;
    while (walker_.RowsDone() < until) {
        if (!walker_.Next(s))
            return false;
        series_.Add(s, walker_.Settings());
    }
    return walker_.RowsDone() < log_.Rows.size();
}

double TDriveSeriesBuilder::Progress() const {
    return log_.Rows.empty()
               ? 1.0
               : static_cast<double>(walker_.RowsDone()) / static_cast<double>(log_.Rows.size());
}

TDriveViewsBuilder::TDriveViewsBuilder(const datalog::TDatalog &log, TDriveViewsRequest request,
                                       std::optional<datalog::TDatalogMap> map, TSteadyRule rule)
    : log_(log), request_(std::move(request)), map_(std::move(map)), rule_(rule) {
    walker_ = std::make_unique<TDriveWalker>(log_, map_, rule_);
}

bool TDriveViewsBuilder::walk(bool second, std::size_t rows) {
    const live::LiveSettings &settings = walker_->Settings();
    const std::size_t until = walker_->RowsDone() + rows;
    // Rounded up so that the points spread over the whole drive: with a limit of 1000 and 2500
    // passing frames, every third frame is taken, giving 834 points. Only the second pass uses it.
    const std::size_t stride =
        std::max<std::size_t>(1, (firstPassTotal_ + kScatterPoints - 1) / kScatterPoints);
    const auto &words = log_.Header.Words;
    TDriveSample s;
    while (walker_->RowsDone() < until) {
        if (!walker_->Next(s))
            return false;
        if (!request_.Filter.Passes(s, settings))
            continue;
        const double h = request_.Histogram.Value(s.Data, settings);
        if (!second) {
            if (std::isfinite(h)) {
                hMin_ = seen_ == 0 ? h : std::min(hMin_, h);
                hMax_ = seen_ == 0 ? h : std::max(hMax_, h);
                ++seen_;
            }
            // Counted even when the histogram value is not finite, because the scatter uses other
            // channels and needs the number of all passing frames.
            ++passing_;
            if (!s.OnGas || !walker_->HasMap())
                continue;
            // One entry is kept per kind and cell. The first frame sets its time and threshold,
            // later ones only raise the count and lower the extreme; the minimum is right because
            // all three kinds warn about values below a limit.
            auto note = [&](TWarningKind kind, double value, double threshold) {
                TCellWarning &w = warnings_[static_cast<std::size_t>(kind) * kCells +
                                            static_cast<std::size_t>(s.Cell.Index())];
                if (w.Frames == 0) {
                    w.Kind = kind;
                    w.Cell = s.Cell;
                    w.FirstSeconds = s.Seconds;
                    w.Extreme = value;
                    w.Threshold = threshold;
                }
                ++w.Frames;
                w.Extreme = std::min(w.Extreme, value);
            };
            if (words.PressureOff && s.Data.PressureRaw() < *words.PressureOff)
                note(TWarningKind::LowPressure, s.Data.PressureBar(), live::RawToBar(*words.PressureOff));
            if (settings.Lambda1Type == 1 && s.Cell.Row >= kHighLoadFirstRow &&
                s.Data.Lambda1Volts() < kLeanVolts)
                note(TWarningKind::LeanAtLoad, s.Data.Lambda1Volts(), kLeanVolts);
            if (words.MinReducerTemp) {
                const int threshold = live::SignedWord(*words.MinReducerTemp);
                if (s.Data.ReducerTempC() < threshold)
                    note(TWarningKind::ColdReducer, s.Data.ReducerTempC(), threshold);
            }
            continue;
        }
        if (std::isfinite(h) && views_.Histogram.Total < seen_) {
            const double span = hMax_ - hMin_;
            // The largest value would land one past the end, so it is clamped into the last bin:
            // with 20 bins over 0 to 10, the value 10 gives 20 and becomes 19. When all values are
            // equal the span is 0 and they share bin 0.
            int bin = span > 0 ? static_cast<int>((h - hMin_) / span * kHistogramBins) : 0;
            bin = std::clamp(bin, 0, kHistogramBins - 1);
            ++views_.Histogram.Counts[static_cast<std::size_t>(bin)];
            ++views_.Histogram.Total;
        }
        // The counter must advance for every passing frame, so it stands first in the condition;
        // frames 0, stride, 2 * stride and so on are taken.
        if (passing_++ % stride != 0 || views_.Scatter.size() >= kScatterPoints)
            continue;
        const double x = request_.ScatterX.Value(s.Data, settings);
        const double y = request_.ScatterY.Value(s.Data, settings);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // Without a colour channel the fuel gives the colour: 1 on gas, 0 on petrol.
        const double c = request_.ScatterColour ? request_.ScatterColour->Value(s.Data, settings)
                         : s.OnGas              ? 1
                                                : 0;
        views_.Scatter.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(c)});
    }
    return walker_->RowsDone() < log_.Rows.size();
}

bool TDriveViewsBuilder::Step(std::size_t rows) {
    if (pass_ > 1)
        return false;
    if (walk(pass_ == 1, rows))
        return true;
    if (pass_ == 0) {
        // The second pass spreads the scatter over what the first found passing.
        views_.Histogram.Minimum = hMin_;
        views_.Histogram.Maximum = hMax_;
        firstPassTotal_ = passing_;
        // A new walker starts again at the first row with the same map and rule, so both passes
        // see the same frames. The count is saved as the total before it is reset, since the
        // stride depends on it. The step reports true because the second pass is still to come.
        walker_ = std::make_unique<TDriveWalker>(log_, map_, rule_);
        pass_ = 1;
        passing_ = 0;
        return true;
    }
    pass_ = 2;
    return false;
}

double TDriveViewsBuilder::Progress() const {
    if (log_.Rows.empty())
        return 1.0;
    // Each pass counts for half: midway through the second one the result is 0.5 + 0.25 = 0.75.
    const double part = static_cast<double>(walker_->RowsDone()) / static_cast<double>(log_.Rows.size());
    return pass_ == 0 ? part / 2 : pass_ == 1 ? 0.5 + part / 2 : 1.0;
}

// Moves the views out, so it is meant to be called once, after the last step. Warnings come out
// ordered by kind, then by cell index.
TDriveViews TDriveViewsBuilder::Result() {
    for (const TCellWarning &w : warnings_)
        if (w.Frames > 0)
            views_.Warnings.push_back(w);
    return std::move(views_);
}

} // namespace orventa::analysis
