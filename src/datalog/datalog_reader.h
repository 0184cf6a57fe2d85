#pragma once
// Reads a datalog back: the header, then every row checked field by field. A file that is not a
// datalog, or is garbled anywhere, is rejected whole with the line number and what is wrong there;
// nothing of it is replayed. The one damage accepted is the one a crash or a full disk leaves: a
// last line without its line end. The whole rows before it are read and the cut is reported.

#include "datalog/datalog_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::datalog {

struct TDatalogRow {
    std::uint64_t Poll = 0;
    live::LiveTickOutcome Outcome = live::LiveTickOutcome::Accepted;
    double Seconds = 0;
    link::LiveWords Words{}; // an accepted row's raw live words; 0 otherwise

    bool Accepted() const { return Outcome == live::LiveTickOutcome::Accepted; }
};

struct TDatalog {
    TDatalogHeader Header;
    std::vector<TDatalogRow> Rows;
    bool LastLineCut = false; // the file ended inside a row, which is not among Rows
};

// "N rows" and, for a cut file, ", last line incomplete".
std::string RowsSummary(const TDatalog &log);

struct TDatalogError {
    int Line = 0; // 1-based; 0 when the file could not be read at all
    std::string Message;
    // "line 7: ..." or the message alone.
    std::string Text() const;
};

struct TDatalogReadResult {
    std::optional<TDatalog> Log;
    TDatalogError Error;
    bool Ok() const { return Log.has_value(); }
};

TDatalogReadResult ParseDatalog(std::string_view text);
TDatalogReadResult ReadDatalogFile(const std::filesystem::path &path);

// Largest file the reader accepts (about 40 hours of polls).
inline constexpr std::uintmax_t kMaxDatalogBytes = 2ull * 1024 * 1024 * 1024;
// Latest time a row may carry: far beyond any recording, and small enough that sums of times
// stay exact and finite.
inline constexpr double kMaxDatalogSeconds = 1e9;

} // namespace orventa::datalog
