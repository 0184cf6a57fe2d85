#pragma once
// Reads a datalog back: the header, then every row checked field by field. A file that is not a
// datalog, or is truncated or garbled anywhere, is rejected whole with the line number and what is
// wrong there; nothing of it is replayed.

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
};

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

} // namespace orventa::datalog
