#pragma once
// Reads a datalog back: the header, then every row checked field by field. A file that is not a
// datalog, or is garbled anywhere, is rejected whole with the line number and what is wrong there;
// nothing of it is replayed. The one damage accepted is the one a crash or a full disk leaves: a
// last line without its line end. The whole rows before it are read and the cut is reported.
//
// The file is read in pieces and never held as text: what is kept is the rows as numbers, packed
// (a few tens of bytes a row, well under a third of the row's text), so a 12-hour drive opens in
// a fraction of its file size. TDatalogFileReader reads a piece at a time, so a window can open a
// long file in steps between its events.

#include "datalog/datalog_format.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// The rows of a drive, packed: each row's poll and time relative to its block, its status, and an
// accepted row's 32 words in a variable-length code (one byte for a word under 128, three at most).
// Rows come back whole and exact by index.
class TDatalogRows {
public:
    static constexpr std::size_t kBlockRows = 512;

    TDatalogRows() = default;
    TDatalogRows(const TDatalogRows &other);
    TDatalogRows &operator=(const TDatalogRows &other);
    TDatalogRows(TDatalogRows &&) noexcept = default;
    TDatalogRows &operator=(TDatalogRows &&) noexcept = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TDatalogRow operator[](std::size_t index) const;
    TDatalogRow front() const { return (*this)[0]; }
    TDatalogRow back() const { return (*this)[size_ - 1]; }
    void push_back(const TDatalogRow &row);
    void clear() { *this = TDatalogRows(); }

    // Bytes held for the rows (for measurements).
    std::size_t MemoryBytes() const;

    class const_iterator {
    public:
        const_iterator(const TDatalogRows *rows, std::size_t index) : rows_(rows), index_(index) {}
        TDatalogRow operator*() const { return (*rows_)[index_]; }
        const_iterator &operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return index_ == other.index_; }

    private:
        const TDatalogRows *rows_;
        std::size_t index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    struct Block {
        std::uint64_t BasePoll = 0;
        std::int64_t BaseMs = 0;
        std::size_t Count = 0;
        std::unique_ptr<std::uint16_t[]> Offsets; // Count starts in Bytes
        std::unique_ptr<std::uint8_t[]> Bytes;
        std::size_t ByteCount = 0;
    };
    static TDatalogRow decode(const Block &block, const std::uint8_t *bytes, const std::uint16_t *offsets,
                              std::size_t row);
    void closeBlock();

    std::vector<Block> blocks_;
    // The block being filled.
    Block open_;
    std::vector<std::uint8_t> openBytes_;
    std::vector<std::uint16_t> openOffsets_;
    std::size_t size_ = 0;
};

struct TDatalog {
    TDatalogHeader Header;
    TDatalogRows Rows;
    std::vector<TDatalogMapChange> MapChanges; // "# map" lines after the header, by time
    std::vector<TDatalogMarker> Markers;       // by time
    bool LastLineCut = false;                  // the file ended inside a row, which is not among Rows

    // The map in force at `seconds`: the last change at or before it, else the header's; nothing
    // for a version 1 file.
    std::optional<TDatalogMap> MapAt(double seconds) const;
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

class TDatalogParser;

// Reads a file piece by piece: Open, then Step until Done, then Result. Memory: the packed rows
// and one piece of the file.
class TDatalogFileReader {
public:
    static constexpr std::size_t kPieceBytes = 256 * 1024;

    TDatalogFileReader();
    ~TDatalogFileReader();
    TDatalogFileReader(const TDatalogFileReader &) = delete;
    TDatalogFileReader &operator=(const TDatalogFileReader &) = delete;

    // False (and Result() holds the error) when the file cannot be read at all.
    bool Open(const std::filesystem::path &path);
    // Reads up to `bytes` more of the file; false once it is done (read whole, or failed).
    bool Step(std::size_t bytes = kPieceBytes);
    bool Done() const { return done_; }
    std::uintmax_t BytesRead() const { return read_; }
    std::uintmax_t FileBytes() const { return size_; }
    // 0..1.
    double Progress() const { return size_ ? static_cast<double>(read_) / static_cast<double>(size_) : 1.0; }
    // Once Done: the log or the error.
    TDatalogReadResult Result();

private:
    void finish();

    std::FILE *file_ = nullptr;
    std::unique_ptr<TDatalogParser> parser_;
    std::vector<char> piece_;
    std::uintmax_t size_ = 0;
    std::uintmax_t read_ = 0;
    bool done_ = false;
    TDatalogReadResult result_;
};

// Largest file the reader accepts (about 40 hours of polls).
inline constexpr std::uintmax_t kMaxDatalogBytes = 2ull * 1024 * 1024 * 1024;
// Latest time a row may carry: far beyond any recording, and small enough that sums of times
// stay exact and finite.
inline constexpr double kMaxDatalogSeconds = 1e9;
// Markers and map changes a file may carry.
inline constexpr std::size_t kMaxDatalogNotes = 100000;

} // namespace orventa::datalog
