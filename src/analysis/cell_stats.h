#pragma once
// Per map cell, what a drive did there: how many frames and seconds, and the mean, median,
// minimum, maximum and spread (standard deviation over the frames, divided by their number) of one
// channel, on petrol, on gas and on either. A frame where the channel has no value (the ratio on
// petrol) does not count in that cell.
//
// TCellTableBuilder works in steps of a given number of rows, so a window can analyse a long
// drive between its events; ComputeCellTable runs it to the end.

#include "analysis/channels.h"
#include "analysis/sample_filter.h"

#include <array>
#include <memory>
#include <vector>

namespace orventa::analysis {

struct TCellStats {
    int Row = 0;
    int Column = 0;
    std::size_t Samples = 0;
    double Seconds = 0;
    double Mean = 0;
    double Median = 0; // of an even count, the mean of the middle two
    double Minimum = 0;
    double Maximum = 0;
    double Sd = 0;
};

enum class TFuelIndex { Any = 0, Petrol = 1, Gas = 2 };

struct TCellTable {
    TChannel Channel;
    TMapAxes Axes; // the map's grid the drive started in
    bool HasMap = false;
    // [fuel][row * 7 + column]
    std::array<std::array<TCellStats, kCells>, 3> Cells{};
    std::size_t FramesCounted = 0; // frames that passed the filter, on any fuel
    std::size_t FramesSeen = 0;    // accepted frames

    const TCellStats &At(TFuel fuel, int row, int column) const;
    const std::array<TCellStats, kCells> &Of(TFuel fuel) const;
};

// One drive of those a table is built from, with the map its cells are found in when it carries
// none (or another one is chosen).
struct TCellSource {
    const datalog::TDatalog *Log = nullptr;
    std::optional<datalog::TDatalogMap> Map;
};

class TCellTableBuilder {
public:
    // The filter's fuel is not applied here: the table holds each fuel and both. Several drives
    // pool their frames; the axes shown are the first drive's.
    TCellTableBuilder(std::vector<TCellSource> sources, TChannel channel, TSampleFilter filter,
                      TSteadyRule rule = {});
    TCellTableBuilder(const datalog::TDatalog &log, TChannel channel, TSampleFilter filter,
                      std::optional<datalog::TDatalogMap> map = std::nullopt, TSteadyRule rule = {});
    // Works through up to `rows` more rows; false once every row is done.
    bool Step(std::size_t rows);
    double Progress() const;
    // Once Step has returned false.
    TCellTable Result();

private:
    std::vector<TCellSource> sources_;
    std::size_t source_ = 0;
    std::unique_ptr<TDriveWalker> walker_;
    TSteadyRule rule_;
    std::size_t totalRows_ = 0;
    std::size_t rowsBefore_ = 0; // rows of the drives already done
    TSampleFilter filter_;
    TCellTable table_;
    std::array<std::array<std::vector<double>, kCells>, 2> values_; // petrol, gas
    std::array<std::array<double, kCells>, 2> seconds_{};
};

TCellTable ComputeCellTable(const datalog::TDatalog &log, TChannel channel, const TSampleFilter &filter,
                            std::optional<datalog::TDatalogMap> map = std::nullopt, TSteadyRule rule = {});
TCellTable ComputeCellTable(std::vector<TCellSource> sources, TChannel channel, const TSampleFilter &filter,
                            TSteadyRule rule = {});

// {"axis": {"rpm": [...], "injection_ms": [...]}, "channel": "...", "cells": [{"row": r, "col": c,
// "samples": n, "seconds": s, "mean": x, "median": y, "min": a, "max": b, "sd": d}, ...]}: the
// cells of `fuel` with at least `minSamples` frames (and at least one), row by row. Numbers are
// written exactly (the shortest text that reads back as the same double).
std::string CellTableJson(const TCellTable &table, TFuel fuel, std::size_t minSamples);
// The shortest text of a double that reads back as the same value; "null" for NaN or infinity.
std::string JsonNumber(double value);

} // namespace orventa::analysis
