#include "maps/map_transfer.h"

#include "link/command_frame.h"
#include "link/exchanges.h"
#include "link/write_groups.h"
#include "maps/axis_encoding.h"
#include "maps/axis_presets.h"

namespace orventa::maps {

namespace {

// Narrows an index to the single byte a command carries. A value above 255 would wrap silently, so
// the range has to be right before the call.
std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v);
}

void status(const TMapProgress &p, const std::string &text) {
    if (p.Status)
        p.Status(text);
}
void start(const TMapProgress &p, int maximum) {
    if (p.Start)
        p.Start(maximum);
}
void step(const TMapProgress &p) {
    if (p.Step)
        p.Step();
}
void chartChanged(const TMapProgress &p) {
    if (p.ChartChanged)
        p.ChartChanged();
}
void unanswered(const TMapProgress &p, const std::string &item) {
    if (p.Unanswered)
        p.Unanswered(item);
}
bool stopped(const TMapProgress &p) {
    return p.Stop && p.Stop();
}
void gridChanged(const TMapProgress &p) {
    if (p.GridChanged)
        p.GridChanged();
}

// The full-read rule: one more try after a bad reply.
template <typename Exchange> auto withOneRetry(Exchange exchange) {
    auto reply = exchange();
    // The second reply is returned whatever it is, so callers still have to test the result.
    if (!reply)
        reply = exchange();
    return reply;
}

// Goes through the columns from last to first and, within each, the rows from last to first. Each
// cell write also sends the pair word with its partner cell, so a word goes out once for either
// cell, both times from the same memory copy.
void writeAllCellsBackwards(link::TSerialLink &link, const TRpmLoadMap &map, const TMapProgress &progress) {
    start(progress, kMapCellCount);
    for (int c = kMapColumns - 1; c >= 0; --c)
        for (int r = kMapRows - 1; r >= 0; --r) {
            WriteMapCell(link, map, r, c);
            step(progress);
        }
}

} // namespace

// The map must already hold the new value of this cell and the right value of its partner, because
// PairWord takes both from it. Row and column are zero-based and are not checked here.
void WriteMapCell(link::TSerialLink &link, const TRpmLoadMap &map, int row, int column) {
    link::WriteMapCellGroup(link, u8(row), u8(column), map.cell(row, column), PairWordIndex(row, column),
                            PairWord(map, row, column));
}

// The index k runs over RPM and time points together, from 0 to kAxisPointCount - 1. It is used
// unchecked to index the array.
void WriteAxisPoint(link::TSerialLink &link, const TMapAxisPoints &axis, int k) {
    link::WriteMapWordGroup(link, u8(k), axis.Points[static_cast<std::size_t>(k)]);
}

void WriteRpmAxisPointAfterIgnitionChange(link::TSerialLink &link, const TMapAxisPoints &axis, int k) {
    // Read once, so the set command, the store command and the notification all carry the same
    // word.
    const std::uint32_t word = axis.Points[static_cast<std::size_t>(k)];
    link.sleeper().sleepMs(10);
    link::cmd::MapWordSet(link, u8(k), word);
    link.sleeper().sleepMs(10);
    link::cmd::MapStoreArm(link, u8(k));
    link.sleeper().sleepMs(20);
    link::cmd::MapStoreValue(link, u8(k), word);
    // Reported after the value command has been sent. It tells the link what was written, not that
    // the controller confirmed it.
    link.NotifyStored({.Kind = link::TStoredWrite::Target::MapWord, .Index = k, .Value = word});
    link.sleeper().sleepMs(20);
}

void WriteBand(link::TSerialLink &link, const TInjectionBandMap &bands, int band) {
    link::WriteBandGroup(link, u8(band), bands.Bands[static_cast<std::size_t>(band)]);
}

namespace {
// Keeps a point and its header text in step. Indexes below kFirstTimePoint go to the RPM headers;
// the rest are shifted down, so the first time point lands in Time[0].
void storeAxisPoint(TMapSet &maps, int k, std::uint32_t point, const TAxisEncoding &encoding,
                    char separator) {
    maps.Axis.Points[static_cast<std::size_t>(k)] = point;
    const std::string text = AxisHeaderText(k, point, encoding, separator);
    if (k < kFirstTimePoint)
        maps.Headers.Rpm[static_cast<std::size_t>(k)] = text;
    else
        maps.Headers.Time[static_cast<std::size_t>(k - kFirstTimePoint)] = text;
}
} // namespace

std::optional<std::uint32_t> ReadAxisPoint(link::TSerialLink &link, TMapSet &maps, int k,
                                           const TAxisEncoding &encoding, char separator) {
    const auto word = link::ExchangeMapWord(link, u8(k));
    if (!word)
        return std::nullopt;
    storeAxisPoint(maps, k, *word, encoding, separator);
    return *word;
}

void ReadMapSet(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding, bool turboEngine,
                char separator, const TMapProgress &progress) {
    status(progress, "Mapa 1");
    start(progress, kAxisPointCount);
    bool lastAccepted = false;
    for (int k = 0; k < kAxisPointCount; ++k) {
        step(progress);
        // Once the fitter has stopped the read, what is left keeps its value, unasked.
        const auto word = stopped(progress)
                              ? std::nullopt
                              : withOneRetry([&] { return link::ExchangeMapWord(link, u8(k)); });
        lastAccepted = word.has_value();
        if (word)
            storeAxisPoint(maps, k, *word, encoding, separator);
        else
            unanswered(progress, "axis point " + std::to_string(k));
    }
    if (lastAccepted) {
        for (int k = 0; k < kRpmPointCount; ++k)
            maps.AxisDialog.Rpm[static_cast<std::size_t>(k)] = maps.Headers.Rpm[static_cast<std::size_t>(k)];
        for (int j = 0; j < kTimePointCount; ++j)
            maps.AxisDialog.Time[static_cast<std::size_t>(j)] =
                maps.Headers.Time[static_cast<std::size_t>(j)];
        CompleteOpenBands(maps.AxisDialog);
    }

    start(progress, kMapCellCount);
    status(progress, "Mapa 1p");
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) {
            step(progress);
            const auto cell = stopped(progress)
                                  ? std::nullopt
                                  : withOneRetry([&] { return link::ExchangeMapCell(link, u8(r), u8(c)); });
            if (cell)
                maps.Map.setCell(r, c, *cell);
            else
                unanswered(progress,
                           "map cell row " + std::to_string(r + 1) + " column " + std::to_string(c + 1));
        }
    CompleteOpenBands(maps.Headers);
    gridChanged(progress);
    status(progress, "Mapa 2");

    for (int i = 0; i < kBandCount; ++i) {
        const auto band =
            stopped(progress) ? std::nullopt : withOneRetry([&] { return link::ExchangeBand(link, u8(i)); });
        if (band)
            maps.Bands.Bands[static_cast<std::size_t>(i)] = *band;
        else
            unanswered(progress, "band " + std::to_string(i + 1));
    }
    maps.BandMax = BandMaxFor(turboEngine);
    chartChanged(progress);
}

void WriteMapSet(link::TSerialLink &link, const TMapSet &maps, const TMapProgress &progress) {
    // This first pass over the axis runs before the progress bar is started, so it reports no
    // steps. The second pass, after the cells, does.
    for (int k = 0; k < kAxisPointCount; ++k)
        WriteAxisPoint(link, maps.Axis, k);
    start(progress, kBandCount - 1);
    for (int i = 0; i < kBandCount; ++i) {
        WriteBand(link, maps.Bands, i);
        step(progress);
    }
    chartChanged(progress);
    writeAllCellsBackwards(link, maps.Map, progress);
    start(progress, kAxisPointCount);
    for (int k = 0; k < kAxisPointCount; ++k) {
        WriteAxisPoint(link, maps.Axis, k);
        step(progress);
    }
    gridChanged(progress);
}

void ResetMapSet(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding,
                 const text::TDecimalSeparators &separators, const TMapProgress &progress) {
    // Memory is filled before anything is sent: the pair words are built from it, and a later fill
    // would send old partner values.
    maps.Map.Cells.fill(CorrectionToByte(15));
    writeAllCellsBackwards(link, maps.Map, progress);
    gridChanged(progress);

    // The preset is made with the same decimal separator that the parse below is given, so
    // fractional limits can be read back.
    maps.AxisDialog = PresetAxisTexts(TAxisPreset::Standard, separators.UiDecimalSeparator);
    maps.Headers = maps.AxisDialog;
    // The preset texts are numbers, so the parse cannot fail; keep the old points if it ever did.
    if (const auto parsed = AxisPointsFromTexts(maps.Headers, encoding, separators); parsed.Points)
        maps.Axis = *parsed.Points;
    start(progress, kAxisPointCount - 1);
    for (int k = 0; k < kAxisPointCount; ++k) {
        WriteAxisPoint(link, maps.Axis, k);
        step(progress);
    }

    // A local table is sent, which leaves maps.Bands untouched.
    TInjectionBandMap defaults;
    defaults.Bands.fill(CorrectionToByte(15));
    start(progress, kBandCount - 1);
    for (int i = 0; i < kBandCount; ++i) {
        WriteBand(link, defaults, i);
        step(progress);
    }
    chartChanged(progress);
    gridChanged(progress);
}

std::optional<float> InjectionBarMaximum(const TMapSet &maps, const text::TDecimalSeparators &separators,
                                         bool truncate) {
    const auto limit = text::ParseUserFloat(maps.Headers.Time[kTimePointCount - 1], separators);
    if (!limit)
        return std::nullopt;
    // The cast drops the fraction: a last limit of 12.7 gives 12 + 2 = 14 when truncating and 14.7
    // otherwise.
    const float base = truncate ? static_cast<float>(static_cast<std::int32_t>(*limit)) : *limit;
    return base + 2.0f;
}

} // namespace orventa::maps
