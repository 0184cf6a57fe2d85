#pragma once
// What the analysis window draws besides the cell table, each built in the same walk over a drive:
// the time series of every channel (kept per frame index as blocks of minimum and maximum, so a
// 12-hour drive draws in a few thousand steps at any zoom), an X-Y scatter of the frames a filter
// keeps (at most kScatterPoints, evenly spread), a histogram of a channel, and the warnings the data
// gives per map cell.

#include "analysis/cell_stats.h"

#include <array>
#include <string>
#include <vector>

namespace orventa::analysis {

// Per channel of AllChannels(): the minimum and maximum of each block of kSeriesBlock frames.
class TDriveSeries {
public:
    static constexpr std::size_t kSeriesBlock = 64;
    void Add(const TDriveSample &sample, const live::LiveSettings &settings);
    std::size_t Frames() const { return rows_.size(); }
    // The log row of frame `i` and its time.
    std::size_t Row(std::size_t frame) const { return rows_[frame]; }
    double Seconds(std::size_t frame) const { return seconds_[frame]; }
    // The first frame at or after `seconds` (Frames() past the end).
    std::size_t FrameAt(double seconds) const;
    // The smallest and largest value of channel `channel` (index into AllChannels()) over frames
    // [from, to), from whole blocks where they fit and frame by frame at the ends.
    std::pair<double, double> Range(const datalog::TDatalog &log, std::size_t channel, std::size_t from,
                                    std::size_t to) const;

private:
    std::vector<std::uint32_t> rows_;
    std::vector<double> seconds_;
    std::vector<std::vector<std::pair<float, float>>> blocks_; // [channel][block]
};

struct TScatterPoint {
    float X = 0, Y = 0, Colour = 0; // Colour: the third channel's value, or 1 on gas / 0 on petrol
};

inline constexpr std::size_t kScatterPoints = 20000;
inline constexpr int kHistogramBins = 40;

struct THistogram {
    double Minimum = 0, Maximum = 0;
    std::array<std::size_t, kHistogramBins> Counts{};
    std::size_t Total = 0;
};

enum class TWarningKind { LowPressure, LeanAtLoad, ColdReducer };

struct TCellWarning {
    TWarningKind Kind = TWarningKind::LowPressure;
    TCell Cell;
    double FirstSeconds = 0;
    std::size_t Frames = 0;
    double Extreme = 0;   // the lowest pressure (bar), probe voltage (V) or temperature (C)
    double Threshold = 0; // the switch-off pressure (bar), the lean voltage or the switch-over temperature
};

// Lean: a fitted narrow-band probe 1 under this on gas ...
inline constexpr double kLeanVolts = 0.2;
// ... at high load: a petrol injection time in the rows above the axis' seventh time limit.
inline constexpr int kHighLoadFirstRow = 7;

// The views of the frames a filter keeps; the drive series takes every frame.
struct TDriveViewsRequest {
    TChannel ScatterX{TChannelId::Rpm};
    TChannel ScatterY{TChannelId::Lambda1V};
    std::optional<TChannel> ScatterColour; // nothing: by fuel
    TChannel Histogram{TChannelId::Lambda1V};
    TSampleFilter Filter;
};

struct TDriveViews {
    std::vector<TScatterPoint> Scatter;
    THistogram Histogram;
    std::vector<TCellWarning> Warnings; // by kind, then cell
};

class TDriveViewsBuilder {
public:
    TDriveViewsBuilder(const datalog::TDatalog &log, TDriveViewsRequest request,
                       std::optional<datalog::TDatalogMap> map = std::nullopt, TSteadyRule rule = {});
    bool Step(std::size_t rows);
    double Progress() const;
    TDriveViews Result();

private:
    bool walk(bool histogramPass, std::size_t rows);

    const datalog::TDatalog &log_;
    TDriveViewsRequest request_;
    std::optional<datalog::TDatalogMap> map_;
    TSteadyRule rule_;
    std::unique_ptr<TDriveWalker> walker_;
    int pass_ = 0; // 0: ranges, counts and warnings; 1: histogram and scatter
    std::size_t passing_ = 0;
    std::size_t firstPassTotal_ = 0;
    std::size_t seen_ = 0;
    double hMin_ = 0, hMax_ = 0;
    TDriveViews views_;
    std::array<TCellWarning, 3 * kCells> warnings_{};
};

// The drive series of every channel, in steps.
class TDriveSeriesBuilder {
public:
    explicit TDriveSeriesBuilder(const datalog::TDatalog &log);
    bool Step(std::size_t rows);
    double Progress() const;
    TDriveSeries Result() { return std::move(series_); }

private:
    const datalog::TDatalog &log_;
    TDriveWalker walker_;
    TDriveSeries series_;
};

} // namespace orventa::analysis
