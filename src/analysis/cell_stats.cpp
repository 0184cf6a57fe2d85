/*
 * Walks the recorded drives row by row, sorts the chosen channel's values into lists per map cell,
 * petrol apart from gas, and reduces the lists to statistics at the end. Step does the walking
 * under a row budget and keeps its place in source_, walker_ and rowsBefore_, so a caller repeats
 * it until it returns false and then takes Result, which consumes what was collected. The figures
 * for either fuel are worked out from both lists joined, because a median cannot be had from two
 * medians. CellTableJson writes one fuel's part of the finished table as text.
 */
#include "analysis/cell_stats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orventa::analysis {

// Neither index is checked: row and column must lie inside the map. With seven columns, row 2 and
// column 3 give index 2 * 7 + 3 = 17.
const TCellStats &TCellTable::At(TFuel fuel, int row, int column) const {
    return Of(fuel)[static_cast<std::size_t>(row * kColumns + column)];
}

// The slots follow TFuelIndex: 0 either fuel, 1 petrol, 2 gas. Result fills them by the same
// numbers, so the two must change together.
const std::array<TCellStats, kCells> &TCellTable::Of(TFuel fuel) const {
    return Cells[static_cast<std::size_t>(fuel == TFuel::Any ? 0 : fuel == TFuel::Petrol ? 1 : 2)];
}

// Every source's Log is read here and again in Step through the stored pointer, so it must not be
// null and must outlive the builder.
TCellTableBuilder::TCellTableBuilder(std::vector<TCellSource> sources, TChannel channel, TSampleFilter filter,
                                     TSteadyRule rule)
    : sources_(std::move(sources)), rule_(rule), filter_(filter) {
    // With the fuel condition lifted, one walk fills both the petrol and the gas lists; left in
    // place, it would empty one of them.
    filter_.Fuel = TFuel::Any;
    table_.Channel = channel;
    table_.HasMap = !sources_.empty();
    for (const TCellSource &source : sources_) {
        totalRows_ += source.Log->Rows.size();
        // A single drive without a map from any of the three places turns the whole table off, as
        // its frames could not be given a cell.
        if (!source.Map && !source.Log->Header.Map && source.Log->MapChanges.empty())
            table_.HasMap = false;
    }
    if (!sources_.empty()) {
        const TCellSource &first = sources_.front();
        const live::LiveSettings settings = first.Log->Header.Words.Settings();
        // A map given with the source goes before the one in the recording's header, and that
        // before the first map change logged during the drive.
        if (first.Map)
            table_.Axes = TMapAxes(*first.Map, settings);
        else if (first.Log->Header.Map)
            table_.Axes = TMapAxes(*first.Log->Header.Map, settings);
        else if (!first.Log->MapChanges.empty())
            table_.Axes = TMapAxes(first.Log->MapChanges.front().Map, settings);
    }
}

TCellTableBuilder::TCellTableBuilder(const datalog::TDatalog &log, TChannel channel, TSampleFilter filter,
                                     std::optional<datalog::TDatalogMap> map, TSteadyRule rule)
    : TCellTableBuilder(std::vector<TCellSource>{{&log, std::move(map)}}, channel, filter, rule) {}

bool TCellTableBuilder::Step(std::size_t rows) {
    // Without a map for every drive there are no cells to fill.
    if (!table_.HasMap)
        return false;
    std::size_t left = rows;
    TDriveSample s;
    while (source_ < sources_.size()) {
        // A walker exists only for the drive being read; it is kept between calls so that the next
        // Step resumes at the same row.
        if (!walker_)
            walker_ = std::make_unique<TDriveWalker>(*sources_[source_].Log, sources_[source_].Map, rule_);
        // The limit is in the walker's own row count: with 250 rows done and 100 allowed, it stops
        // at 350.
        const std::size_t until = walker_->RowsDone() + left;
        while (walker_->RowsDone() < until && walker_->Next(s)) {
            ++table_.FramesSeen;
            if (!filter_.Passes(s, walker_->Settings()))
                continue;
            const double v = table_.Channel.Value(s.Data, walker_->Settings());
            // A value that is not finite would spoil the cell's sum and mean. The frame stays in
            // FramesSeen but not in FramesCounted.
            if (!std::isfinite(v))
                continue;
            ++table_.FramesCounted;
            const std::size_t fuel = s.OnGas ? 1 : 0;
            const auto cell = static_cast<std::size_t>(s.Cell.Index());
            values_[fuel][cell].push_back(v);
            seconds_[fuel][cell] += s.Duration;
        }
        const std::size_t done = walker_->RowsDone();
        if (done < sources_[source_].Log->Rows.size())
            return true; // this step's rows are used up
        // What the finished drive did not use goes to the next one: a limit of 350 with the drive
        // ending at 320 leaves 30. The comparison keeps the unsigned subtraction from wrapping.
        left = until > done ? until - done : 0;
        rowsBefore_ += done;
        walker_.reset();
        ++source_;
        if (left == 0)
            return source_ < sources_.size();
    }
    return false;
}

double TCellTableBuilder::Progress() const {
    // No rows at all counts as finished, which also avoids dividing by zero.
    if (totalRows_ == 0)
        return 1.0;
    const std::size_t done = rowsBefore_ + (walker_ ? walker_->RowsDone() : 0);
    return static_cast<double>(done) / static_cast<double>(totalRows_);
}

namespace {

// Takes its own copy of the values because finding the median reorders them. An empty list returns
// with its seconds set and the other figures at zero.
TCellStats statsOf(std::vector<double> values, double seconds) {
    TCellStats s;
    s.Samples = values.size();
    s.Seconds = seconds;
    if (values.empty())
        return s;
    double sum = 0;
    for (const double v : values)
        sum += v;
    s.Mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (const double v : values)
        squares += (v - s.Mean) * (v - s.Mean);
    s.Sd = std::sqrt(squares / static_cast<double>(values.size()));
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    s.Minimum = *lo;
    s.Maximum = *hi;
    const std::size_t mid = values.size() / 2;
    // A full sort is not needed: this puts the upper middle value in place with nothing larger
    // before it. For 4, 1, 3, 2 the value at index 2 is 3, the largest before it is 2, and the
    // median is 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    s.Median = values[mid];
    if (values.size() % 2 == 0) {
        const double below =
            *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
        s.Median = (below + s.Median) / 2;
    }
    return s;
}

} // namespace

TCellTable TCellTableBuilder::Result() {
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kCells); ++cell) {
        const int row = static_cast<int>(cell) / kColumns;
        const int column = static_cast<int>(cell) % kColumns;
        // The joined list has to be copied before the single lists are moved away below.
        std::vector<double> both = values_[0][cell];
        both.insert(both.end(), values_[1][cell].begin(), values_[1][cell].end());
        table_.Cells[0][cell] = statsOf(std::move(both), seconds_[0][cell] + seconds_[1][cell]);
        table_.Cells[1][cell] = statsOf(std::move(values_[0][cell]), seconds_[0][cell]);
        table_.Cells[2][cell] = statsOf(std::move(values_[1][cell]), seconds_[1][cell]);
        for (auto &fuel : table_.Cells) {
            fuel[cell].Row = row;
            fuel[cell].Column = column;
        }
    }
    // The table and the value lists are moved out, so the result can be taken once per builder.
    return std::move(table_);
}

TCellTable ComputeCellTable(const datalog::TDatalog &log, TChannel channel, const TSampleFilter &filter,
                            std::optional<datalog::TDatalogMap> map, TSteadyRule rule) {
    return ComputeCellTable(std::vector<TCellSource>{{&log, std::move(map)}}, channel, filter, rule);
}

TCellTable ComputeCellTable(std::vector<TCellSource> sources, TChannel channel, const TSampleFilter &filter,
                            TSteadyRule rule) {
    TCellTableBuilder builder(std::move(sources), channel, filter, rule);
    while (builder.Step(1u << 20)) {
    }
    return builder.Result();
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value))
        return "null";
    // Negative zero also compares equal to zero, so it is written as "0" and not "-0".
    if (value == 0)
        return "0";
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "null";
}

namespace {

// A missing limit becomes null instead of being dropped, so a position in the list still tells the
// column or row it belongs to.
template <std::size_t N> std::string limitList(const std::array<std::optional<float>, N> &limits) {
    std::string out = "[";
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            out += ", ";
        out += limits[i] ? JsonNumber(static_cast<double>(*limits[i])) : "null";
    }
    return out + "]";
}

std::string jsonString(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string CellTableJson(const TCellTable &table, TFuel fuel, std::size_t minSamples) {
    std::string out = "{\"axis\": {\"rpm\": " + limitList(table.Axes.RpmLimits()) +
                      ", \"injection_ms\": " + limitList(table.Axes.TimeLimits()) +
                      "}, \"channel\": " + jsonString(table.Channel.Name()) + ", \"cells\": [";
    bool first = true;
    for (const TCellStats &c : table.Of(fuel)) {
        // The test for zero stands apart because minSamples may itself be 0, and an empty cell has
        // no mean to report.
        if (c.Samples == 0 || c.Samples < minSamples)
            continue;
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"row\": " + std::to_string(c.Row) + ", \"col\": " + std::to_string(c.Column) +
               ", \"samples\": " + std::to_string(c.Samples) + ", \"seconds\": " + JsonNumber(c.Seconds) +
               ", \"mean\": " + JsonNumber(c.Mean) + ", \"median\": " + JsonNumber(c.Median) +
               ", \"min\": " + JsonNumber(c.Minimum) + ", \"max\": " + JsonNumber(c.Maximum) +
               ", \"sd\": " + JsonNumber(c.Sd) + "}";
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

} // namespace orventa::analysis
