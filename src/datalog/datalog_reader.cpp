/*
 * Turns datalog text into a TDatalog and keeps its rows packed in memory. TDatalogParser takes the
 * text in pieces, joins split lines and moves from the magic line through the header to the rows;
 * the first error stops it, and Finish hands out either the log or that error. Accepted lines
 * become TDatalogRow values, which TDatalogRows stores as byte blocks and decodes again on access.
 * ParseDatalog feeds a text held in memory, while TDatalogFileReader feeds a file in steps: Open
 * first, then Step until it returns false, then Result.
 */
#include "datalog/datalog_reader.h"

#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orventa::datalog {

namespace {

// Plain split with no quoting, so a comma inside a value would shift the cells after it. There is
// at least one cell even for an empty line, which is why callers may read cells[0] unchecked;
// "a,,b" gives three. The cells are views and last as long as the text behind `line`.
std::vector<std::string_view> splitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        cells.push_back(
            line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos)
            return cells;
        from = comma + 1;
    }
}

// The number must fill the whole text: "12 " or "12x" gives nothing, as does an empty cell or a
// value too large for T. from_chars ignores the locale, so '.' is the decimal point. With a
// floating T it also takes "inf" and "nan", so callers that need a finite value test for it.
template <typename T> std::optional<T> parseWhole(std::string_view text) {
    T value{};
    if (text.empty())
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The inverse of OutcomeName, found by comparing against each listed outcome. An outcome missing
// from this list makes its rows fail with "unknown status", so extend it together with
// OutcomeName.
std::optional<live::LiveTickOutcome> parseOutcome(std::string_view text) {
    using O = live::LiveTickOutcome;
    for (const O o : {O::Accepted, O::ChecksumFailure, O::Rejected, O::NotIdentified, O::PortClosed})
        if (text == OutcomeName(o))
            return o;
    return std::nullopt;
}

// Takes "0x1F" but not "0x", "1F" or "0x10000": the prefix, at least one digit and a value within
// 16 bits are needed.
bool isHexWord(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "0x")
        return false;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size() && value <= 0xFFFFu;
}

// Key/value pairs of a '#' line after its name: "# name,k1,v1,k2,v2".
std::optional<std::string_view> valueOf(const std::vector<std::string_view> &cells, std::string_view key) {
    // Steps by pairs from cell 1, so a value that happens to equal a key is not taken for one. The
    // first of two equal keys wins, and a last key with no cell after it counts as absent.
    for (std::size_t i = 1; i + 1 < cells.size(); i += 2)
        if (cells[i] == key)
            return cells[i + 1];
    return std::nullopt;
}

// Reads exactly N numbers separated by ';', each at most `max`. `max` must fit T, since the value
// is narrowed without a further check. On failure `out` may be partly filled, so callers drop it.
template <std::size_t N, typename T>
bool parseList(std::string_view text, std::array<T, N> &out, std::uint32_t max) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t semi = text.find(';', from);
        const bool last = i + 1 == N;
        // A separator must follow each number but the last. With N = 3, "1;2" fails at the second
        // number, where one is missing, and "1;2;3;4" at the third, where one is too many.
        if (last != (semi == std::string_view::npos))
            return false;
        const auto value =
            parseWhole<std::uint32_t>(text.substr(from, last ? std::string_view::npos : semi - from));
        if (!value || *value > max)
            return false;
        out[i] = static_cast<T>(*value);
        // After the last number `semi` is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        from = semi + 1;
    }
    return true;
}

// Used for the times of map and marker lines; parseRow applies the same limits to rows itself so
// that its messages can name the bad cell.
std::optional<double> parseTime(std::string_view text) {
    const auto seconds = parseWhole<double>(text);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > kMaxDatalogSeconds)
        return std::nullopt;
    return seconds;
}

// Variable-length words: seven bits a byte, the high bit set on every byte but the last.
void putVarint(std::vector<std::uint8_t> &out, std::uint64_t value) {
    // Example: 300 is 0x12C. The first byte is 0x2C with the high bit set, 0xAC; the shift by
    // seven leaves 2, which goes out as the last byte. A value below 128 takes one byte, a 16-bit
    // word at most three.
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Moves `p` past the number it reads. No end is passed in, so `p` must stand at the start of a
// number written by putVarint.
std::uint64_t getVarint(const std::uint8_t *&p) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return value;
    }
}

// Folds the sign into the lowest bit so that small differences of either sign stay short as
// varints: 0, -1, 1, -2 become 0, 1, 2, 3. Without it a negative difference would take ten bytes.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes zigzag: the lowest bit turns into a mask of all zeros or all ones. For 3 that is 1 ^ -1 =
// -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// A time in whole milliseconds when it is one exactly (as every time the writer puts down is).
std::optional<std::int64_t> exactMilliseconds(double seconds) {
    // The bound keeps the milliseconds at or below 1e15, where a double still holds whole numbers
    // exactly and the cast to 64 bits cannot overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return std::nullopt;
    const double ms = std::round(seconds * 1000.0);
    // Does the same division as decode, so a time that passes here comes back equal. 0.025 gives
    // 25 and is kept as milliseconds; 0.0255 rounds to 26, differs, and is stored raw.
    if (ms / 1000.0 != seconds)
        return std::nullopt;
    return static_cast<std::int64_t>(ms);
}

// Top bit of a packed row's first byte: the time follows as eight raw bytes instead of a
// millisecond difference. The outcome shares that byte, so its numeric values must stay below
// 0x80.
constexpr std::uint8_t kRawTimeFlag = 0x80;

} // namespace

// ---- packed rows ----

TDatalogRows::TDatalogRows(const TDatalogRows &other) {
    *this = other;
}

// Blocks own their arrays through unique_ptr, so a copy has to allocate and fill each one anew.
// The open block has no arrays of its own yet; its rows sit in openBytes_ and openOffsets_, which
// are copied along with its base values and count.
TDatalogRows &TDatalogRows::operator=(const TDatalogRows &other) {
    if (this == &other)
        return *this;
    blocks_.clear();
    blocks_.reserve(other.blocks_.size());
    for (const Block &b : other.blocks_) {
        Block copy;
        copy.BasePoll = b.BasePoll;
        copy.BaseMs = b.BaseMs;
        copy.Count = b.Count;
        copy.ByteCount = b.ByteCount;
        copy.Offsets = std::make_unique<std::uint16_t[]>(b.Count);
        std::copy(b.Offsets.get(), b.Offsets.get() + b.Count, copy.Offsets.get());
        copy.Bytes = std::make_unique<std::uint8_t[]>(b.ByteCount);
        std::copy(b.Bytes.get(), b.Bytes.get() + b.ByteCount, copy.Bytes.get());
        blocks_.push_back(std::move(copy));
    }
    open_.BasePoll = other.open_.BasePoll;
    open_.BaseMs = other.open_.BaseMs;
    open_.Count = other.open_.Count;
    openBytes_ = other.openBytes_;
    openOffsets_ = other.openOffsets_;
    size_ = other.size_;
    return *this;
}

// Packs a row as a status byte, the poll and time as differences from the block's first row, and
// then the live words if the poll was accepted. With a base of 60000 ms, a row at 60.025 s stores
// the difference 25, zigzag 50, in a single byte.
void TDatalogRows::push_back(const TDatalogRow &row) {
    if (open_.Count == 0) {
        open_.BasePoll = row.Poll;
        // If the first row's time is not a whole millisecond the base is 0. Later rows in the
        // block still decode correctly, just with longer differences.
        open_.BaseMs = exactMilliseconds(row.Seconds).value_or(0);
        // An estimate, not a limit: an accepted row takes at least 35 bytes, one each for status,
        // poll, time and the 32 words, and the vector grows if rows need more.
        openBytes_.reserve(kBlockRows * 40);
        openOffsets_.reserve(kBlockRows);
    }
    // Taken before the row's bytes are added, so it marks the row's start. Offsets have 16 bits,
    // so each row of a block must start below byte 65536; keep that in mind when changing
    // kBlockRows or the row layout.
    openOffsets_.push_back(static_cast<std::uint16_t>(openBytes_.size()));
    const auto ms = exactMilliseconds(row.Seconds);
    openBytes_.push_back(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(row.Outcome) | (ms ? 0 : kRawTimeFlag)));
    // Poll numbers are not checked for order, so the difference may be negative. The unsigned
    // subtraction wraps, and decode's addition wraps back to the same number.
    putVarint(openBytes_, zigzag(static_cast<std::int64_t>(row.Poll - open_.BasePoll)));
    if (ms) {
        putVarint(openBytes_, zigzag(*ms - open_.BaseMs));
    } else {
        std::uint64_t bits;
        // Copies the exact bits of the double. The shifts below fix the order as lowest byte
        // first, which decode reads back the same way.
        std::memcpy(&bits, &row.Seconds, sizeof bits);
        for (int i = 0; i < 8; ++i)
            openBytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    // Other outcomes carry no words, which keeps such a row to a few bytes. decode makes the same
    // test on the outcome it has just read, so both must agree.
    if (row.Accepted())
        for (const std::uint32_t w : row.Words)
            putVarint(openBytes_, w);
    ++open_.Count;
    ++size_;
    if (open_.Count == kBlockRows)
        closeBlock();
}

// Moves the full open block into arrays of exactly the needed size. The two vectors are cleared
// but keep their capacity, so the next block fills them without allocating afresh.
void TDatalogRows::closeBlock() {
    Block b;
    b.BasePoll = open_.BasePoll;
    b.BaseMs = open_.BaseMs;
    b.Count = open_.Count;
    b.ByteCount = openBytes_.size();
    b.Offsets = std::make_unique<std::uint16_t[]>(b.Count);
    std::copy(openOffsets_.begin(), openOffsets_.end(), b.Offsets.get());
    b.Bytes = std::make_unique<std::uint8_t[]>(b.ByteCount);
    std::copy(openBytes_.begin(), openBytes_.end(), b.Bytes.get());
    blocks_.push_back(std::move(b));
    open_ = Block();
    openBytes_.clear();
    openOffsets_.clear();
}

// Reads the fields in the order push_back wrote them; a change to one needs the same change in the
// other. Reading one row does not touch its neighbours, because differences are taken from the
// block's base and not from the row before.
TDatalogRow TDatalogRows::decode(const Block &block, const std::uint8_t *bytes, const std::uint16_t *offsets,
                                 std::size_t row) {
    const std::uint8_t *p = bytes + offsets[row];
    TDatalogRow out;
    const std::uint8_t status = *p++;
    out.Outcome = static_cast<live::LiveTickOutcome>(status & ~kRawTimeFlag);
    out.Poll = block.BasePoll + static_cast<std::uint64_t>(unzigzag(getVarint(p)));
    if (status & kRawTimeFlag) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(*p++) << (8 * i);
        std::memcpy(&out.Seconds, &bits, sizeof bits);
    } else {
        out.Seconds = static_cast<double>(block.BaseMs + unzigzag(getVarint(p))) / 1000.0;
    }
    if (out.Accepted())
        for (std::uint32_t &w : out.Words)
            w = static_cast<std::uint32_t>(getVarint(p));
    return out;
}

// Builds the row anew and returns it by value. Blocks are closed at exactly kBlockRows rows, so
// division finds the block and the remainder the row; an index past the closed blocks falls into
// the open one. `index` is not checked and must be below the number of rows.
TDatalogRow TDatalogRows::operator[](std::size_t index) const {
    const std::size_t b = index / kBlockRows;
    const std::size_t r = index % kBlockRows;
    if (b < blocks_.size()) {
        const Block &block = blocks_[b];
        return decode(block, block.Bytes.get(), block.Offsets.get(), r);
    }
    return decode(open_, openBytes_.data(), openOffsets_.data(), r);
}

// Closed blocks count with their exact array sizes, the open block with the capacity its vectors
// hold on to.
std::size_t TDatalogRows::MemoryBytes() const {
    std::size_t bytes = sizeof(*this) + blocks_.capacity() * sizeof(Block) + openBytes_.capacity() +
                        openOffsets_.capacity() * sizeof(std::uint16_t);
    for (const Block &b : blocks_)
        bytes += b.ByteCount + b.Count * sizeof(std::uint16_t);
    return bytes;
}

// Starts from the header's map and lets each change up to and including `seconds` replace it. With
// changes at 10 s and 20 s, 15 s gives the first and 20 s already the second. The early break
// relies on MapChanges being sorted, which the parser's Finish sees to. Empty when no map was
// known by then.
std::optional<TDatalogMap> TDatalog::MapAt(double seconds) const {
    std::optional<TDatalogMap> map = Header.Map;
    for (const TDatalogMapChange &change : MapChanges) {
        if (change.Seconds > seconds)
            break;
        map = change.Map;
    }
    return map;
}

// ---- the parser ----

// Takes the file in pieces of any size: lines split between pieces are joined, nothing else of the
// text is kept.
class TDatalogParser {
public:
    // Keeps the column names as strings of their own, since the split cells are views into the
    // local `header`.
    TDatalogParser() {
        const std::string header(DatalogColumns());
        for (const auto name : splitCells(header))
            columns_.emplace_back(name);
    }

    // False once the file has failed.
    bool Feed(std::string_view piece) {
        while (!failed_ && !piece.empty()) {
            const std::size_t end = piece.find('\n');
            // The same limit whether the line came whole or in pieces.
            if (end == std::string_view::npos) {
                if (pending_.size() + piece.size() > kMaxLineBytes)
                    return lineTooLong();
                pending_.append(piece);
                return true;
            }
            if (pending_.size() + end > kMaxLineBytes)
                return lineTooLong();
            // Counted before the line is handled, so an error names the line that caused it,
            // starting from 1.
            ++lineNo_;
            if (pending_.empty()) {
                // A line that lies whole in the piece is handled in place without a copy. Handlers
                // get a view that ends with this call, so what the log keeps from it must be
                // copied.
                handleLine(piece.substr(0, end));
            } else {
                pending_.append(piece.substr(0, end));
                handleLine(pending_);
                pending_.clear();
            }
            piece.remove_prefix(end + 1);
        }
        return !failed_;
    }

    // Call once, after the last Feed: it moves the log out. A failure from Feed is reported here
    // too, so callers may ignore Feed's return value.
    TDatalogReadResult Finish() {
        if (failed_)
            return failure();
        if (!pending_.empty()) {
            // A last line with no line end: a recording cut off by a crash or a full disk. Inside
            // the header that is a damaged file; among the rows, the whole rows before it stand.
            ++lineNo_;
            if (state_ != State::Rows) {
                fail("the last line ends without a line end: the file is truncated");
                return failure();
            }
            // The cut line is not parsed, even if it looks complete: a number at its end may have
            // lost digits.
            log_.LastLineCut = true;
        } else if (state_ == State::Magic) {
            // Reached only when no line came at all, since even an empty first line would have
            // failed in magicLine.
            lineNo_ = 1;
            fail("the file is empty");
            return failure();
        } else if (state_ == State::Header) {
            fail("the file ends before its column line");
            return failure();
        }
        // Map and marker lines are taken in file order with no check on their times, so they are
        // sorted here. A stable sort keeps file order among equal times, so of two map changes at
        // the same moment MapAt gives the later one.
        std::stable_sort(log_.MapChanges.begin(), log_.MapChanges.end(),
                         [](const auto &a, const auto &b) { return a.Seconds < b.Seconds; });
        std::stable_sort(log_.Markers.begin(), log_.Markers.end(),
                         [](const auto &a, const auto &b) { return a.Seconds < b.Seconds; });
        TDatalogReadResult result;
        result.Log = std::move(log_);
        return result;
    }

    TDatalogReadResult Failure(std::string message, int line = 0) {
        error_ = {line, std::move(message)};
        failed_ = true;
        return failure();
    }

private:
    // No line of a datalog comes near this; a longer one is garbage, not kept growing.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    enum class State { Magic, Header, Rows };

    // The overlong line has not been counted yet when Feed gives up on it, hence the increment.
    bool lineTooLong() {
        ++lineNo_;
        return fail("a line of more than 64 KiB: this is not a datalog row");
    }

    // Returns false so that checks can end with `return fail(...)`. Setting failed_ also stops
    // Feed's loop, so no later line is handled and the first error is the one reported.
    bool fail(std::string message) {
        error_ = {lineNo_, std::move(message)};
        failed_ = true;
        return false;
    }
    TDatalogReadResult failure() const {
        TDatalogReadResult result;
        result.Error = error_;
        return result;
    }

    void handleLine(std::string_view line) {
        // Lets files with "\r\n" line ends read the same as those with "\n".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        switch (state_) {
        case State::Magic:
            magicLine(line);
            return;
        case State::Header:
            headerLine(line);
            return;
        case State::Rows:
            // A blank line is not a note: it goes to rowLine, where its single empty cell fails
            // the column count.
            if (!line.empty() && line.front() == '#') {
                noteLine(line);
                return;
            }
            rowLine(line);
            return;
        }
    }

    void magicLine(std::string_view line) {
        const auto magic = splitCells(line);
        // Exactly two cells, as in "# orventa datalog,2"; an extra comma at the end is refused.
        if (magic.size() != 2 || magic[0] != kDatalogMagic) {
            fail("this is not an ORVENTA datalog (it does not start with \"" + std::string(kDatalogMagic) +
                 "\")");
            return;
        }
        const auto version = parseWhole<int>(magic[1]);
        if (!version || *version < kOldestDatalogVersion || *version > kDatalogVersion) {
            fail("datalog version " + std::string(magic[1]) + " is not known to this program");
            return;
        }
        log_.Header.Version = *version;
        state_ = State::Header;
    }

    void headerLine(std::string_view line) {
        TDatalogHeader &header = log_.Header;
        // The first line that does not start with '#' ends the header. It must equal the writer's
        // column line exactly, because parseRow finds cells by position.
        if (line.empty() || line.front() != '#') {
            if (line != DatalogColumns()) {
                fail(line.empty() ? "the column line is missing"
                                  : "the column line is not that of a datalog");
                return;
            }
            // The '#' lines may come in any order, so their presence is checked only once the
            // header ends. The map is not among them: a log without one is valid.
            if (!controller_ || !words_ || !timeBase_) {
                fail(std::string("the header lacks its ") +
                     (!controller_ ? "controller"
                      : !words_    ? "parameter_words"
                                   : "time_base") +
                     " line");
                return;
            }
            state_ = State::Rows;
            return;
        }
        const auto cells = splitCells(line);
        if (cells[0] == "# controller") {
            header.Port = std::string(valueOf(cells, "port").value_or(""));
            const auto hw = valueOf(cells, "hardware");
            const auto sw = valueOf(cells, "software");
            const auto hwValue = hw ? parseWhole<int>(*hw) : std::nullopt;
            const auto swValue = sw ? parseWhole<int>(*sw) : std::nullopt;
            if (!hwValue || !swValue) {
                fail("the controller line needs hardware and software versions");
                return;
            }
            header.HardwareVersion = *hwValue;
            header.SoftwareVersion = *swValue;
            controller_ = true;
        } else if (cells[0] == "# parameter_words") {
            struct {
                const char *key;
                std::uint32_t *target;
            } fields[] = {{"w8", &header.Words.MaxGasInjection},
                          {"w21", &header.Words.IgnitionType},
                          {"w22", &header.Words.ConfigFlags},
                          {"w55", &header.Words.Lambda1Type},
                          {"w56", &header.Words.Lambda2Type}};
            // These words are required because the live words cannot be decoded without them.
            for (const auto &f : fields) {
                const auto text = valueOf(cells, f.key);
                const auto value = text ? parseWhole<std::uint32_t>(*text) : std::nullopt;
                if (!value || *value > 0xFFFFu) {
                    fail(std::string("parameter word ") + f.key + " is missing or not a 16-bit number");
                    return;
                }
                *f.target = *value;
            }
            // These two are optional, as version 1 files lack them; an absent one stays empty. One
            // that is present but unreadable still fails. Values are raw 16-bit words, so a
            // negative temperature such as -10 stands as 65526.
            for (const auto &[key, target] : {std::pair{"w5", &header.Words.MinReducerTemp},
                                              std::pair{"w18", &header.Words.PressureOff}}) {
                const auto text = valueOf(cells, key);
                if (!text)
                    continue;
                const auto value = parseWhole<std::uint32_t>(*text);
                if (!value || *value > 0xFFFFu) {
                    fail(std::string("parameter word ") + key + " is not a 16-bit number");
                    return;
                }
                *target = *value;
            }
            words_ = true;
        } else if (cells[0] == "# time_base") {
            const auto period = valueOf(cells, "period_ms");
            const auto value = period ? parseWhole<int>(*period) : std::nullopt;
            if (!value || *value <= 0 || *value > 60000) {
                fail("the time base needs a period_ms between 1 and 60000");
                return;
            }
            header.PeriodMs = *value;
            header.StartedUtc = std::string(valueOf(cells, "started_utc").value_or(""));
            timeBase_ = true;
        } else if (cells[0] == "# map") {
            TDatalogMapChange change;
            if (!parseMap(cells, change))
                return;
            // The line's time must be valid but is not kept, since the header's map holds from the
            // start. A second map line in the header replaces the first.
            header.Map = change.Map;
        }
        // Other '#' lines are notes and are skipped.
    }

    // Shared by the header's map line and those between the rows. Returns false with the error
    // already set, so callers just return.
    bool parseMap(const std::vector<std::string_view> &cells, TDatalogMapChange &change) {
        const auto time = valueOf(cells, "time_s");
        const auto seconds = time ? parseTime(*time) : std::nullopt;
        const auto kind = valueOf(cells, "kind");
        // A missing or unreadable kind becomes -1 and a bad w1 becomes 0x10000, one past the
        // 16-bit range. The range checks below then catch absent, malformed and too large values
        // alike.
        const long long kindValue = kind ? parseWhole<int>(*kind).value_or(-1) : -1;
        const auto w1 = valueOf(cells, "w1");
        const long long w1Value = w1 ? parseWhole<std::uint32_t>(*w1).value_or(0x10000u) : 0x10000;
        const auto axis = valueOf(cells, "axis");
        const auto mapCells = valueOf(cells, "cells");
        const auto bands = valueOf(cells, "bands");
        if (!seconds)
            return fail("the map line needs its time_s in seconds");
        // Kind comes from two bits of a word, so 3 can occur and is accepted although it names no
        // map.
        if (kindValue < 0 || kindValue > 3)
            return fail("the map line needs a map kind 0 to 3");
        if (w1Value > 0xFFFF)
            return fail("the map line needs w1 as a 16-bit number");
        if (!axis || !parseList(*axis, change.Map.Axis, 0xFFFFu))
            return fail("the map line needs 17 axis points of 16 bits, separated by ';'");
        if (!mapCells || !parseList(*mapCells, change.Map.Cells, 0xFFu))
            return fail("the map line needs 84 cells of one byte, separated by ';'");
        if (!bands || !parseList(*bands, change.Map.Bands, 0xFFu))
            return fail("the map line needs 12 bands of one byte, separated by ';'");
        change.Seconds = *seconds;
        change.Map.Kind = static_cast<int>(kindValue);
        change.Map.Word1 = static_cast<std::uint32_t>(w1Value);
        return true;
    }

    void noteLine(std::string_view line) {
        const auto cells = splitCells(line);
        if (cells[0] == "# map") {
            TDatalogMapChange change;
            if (!parseMap(cells, change))
                return;
            // Bounds the memory a file can claim with note lines; going over the limit is an
            // error, not a silent cut.
            if (log_.MapChanges.size() >= kMaxDatalogNotes) {
                fail("more than " + std::to_string(kMaxDatalogNotes) + " map changes");
                return;
            }
            log_.MapChanges.push_back(change);
        } else if (cells[0] == "# marker") {
            const auto time = valueOf(cells, "time_s");
            const auto seconds = time ? parseTime(*time) : std::nullopt;
            if (!seconds) {
                fail("the marker line needs its time_s in seconds");
                return;
            }
            if (log_.Markers.size() >= kMaxDatalogNotes) {
                fail("more than " + std::to_string(kMaxDatalogNotes) + " markers");
                return;
            }
            // Cleans the note as the writer does, so a file edited by hand cannot bring in one
            // longer than kMaxMarkerNote.
            log_.Markers.push_back({*seconds, MarkerNote(valueOf(cells, "note").value_or(""))});
        }
        // Other '#' lines are notes and are skipped.
    }

    void rowLine(std::string_view line) {
        TDatalogRow row;
        if (!parseRow(line, row))
            return;
        // No poll comes before the one above it. Two polls may share a millisecond: a burst
        // after a stall of the machine writes them so.
        if (haveLast_ && row.Seconds < lastSeconds_) {
            fail("time_s goes back from " + std::to_string(lastSeconds_) + " s");
            return;
        }
        // Set only after the row has passed, and for polls of every outcome, so the order also
        // holds across polls that brought no frame.
        haveLast_ = true;
        lastSeconds_ = row.Seconds;
        log_.Rows.push_back(row);
    }

    bool parseRow(std::string_view line, TDatalogRow &row) {
        // Splits as splitCells does, but into a member whose storage is reused from row to row,
        // sparing an allocation per row. The views in it are stale once the line is done.
        cells_.clear();
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = line.find(',', from);
            cells_.push_back(
                line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        const auto &cells = cells_;
        if (static_cast<int>(cells.size()) != DatalogColumnCount())
            return fail("expected " + std::to_string(DatalogColumnCount()) + " columns, found " +
                        std::to_string(cells.size()));
        const auto poll = parseWhole<std::uint64_t>(cells[0]);
        if (!poll)
            return fail("poll is not a whole number: '" + std::string(cells[0]) + "'");
        const auto outcome = parseOutcome(cells[1]);
        if (!outcome)
            return fail("unknown status '" + std::string(cells[1]) + "'");
        const auto seconds = parseWhole<double>(cells[2]);
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
            return fail("time_s is not a time in seconds: '" + std::string(cells[2]) + "'");
        if (*seconds > kMaxDatalogSeconds)
            return fail("time_s " + std::string(cells[2]) + " lies beyond any recording");
        row.Poll = *poll;
        row.Outcome = *outcome;
        row.Seconds = *seconds;
        // A row is poll, status and time, then the readings, then the raw live words. The words
        // fill the end, so counting back from the last cell finds the first of them.
        const std::size_t firstWord = cells.size() - link::kLiveWordCount;
        // A poll without a valid frame must leave its readings and words empty. A value there
        // means a damaged or shifted row, so it is refused instead of dropped.
        if (!row.Accepted()) {
            for (std::size_t i = 3; i < cells.size(); ++i)
                if (!cells[i].empty())
                    return fail("a " + std::string(cells[1]) + " poll has a value in " + columns_[i]);
            return true;
        }
        // The readings are checked for form but not stored: a replay decodes them again from the
        // raw words below. A number edited here therefore has no effect on the replay.
        for (std::size_t i = 3; i < firstWord; ++i) {
            const std::string_view name = columns_[i];
            bool good;
            if (name == "fuel")
                good = cells[i] == "gas" || cells[i] == "petrol";
            else if (name == "current_errors" || name == "stored_errors" || name == "injector_mask")
                good = isHexWord(cells[i]);
            else
                good = parseWhole<double>(cells[i]).has_value();
            if (!good)
                return fail("bad value in " + std::string(name) + ": '" + std::string(cells[i]) + "'");
        }
        for (int w = 0; w < link::kLiveWordCount; ++w) {
            const auto value = parseWhole<std::uint32_t>(cells[firstWord + static_cast<std::size_t>(w)]);
            if (!value || *value > 0xFFFFu)
                return fail("live word w" + std::to_string(w) + " is not a 16-bit number: '" +
                            std::string(cells[firstWord + static_cast<std::size_t>(w)]) + "'");
            row.Words[static_cast<std::size_t>(w)] = *value;
        }
        return true;
    }

    State state_ = State::Magic;
    std::vector<std::string> columns_;
    // Views into the line being parsed, meaningful only inside parseRow.
    std::vector<std::string_view> cells_;
    // The start of a line whose end has not arrived yet; empty whenever a piece ended on a line
    // end.
    std::string pending_;
    int lineNo_ = 0;
    bool failed_ = false;
    TDatalogError error_;
    TDatalog log_;
    bool controller_ = false, words_ = false, timeBase_ = false;
    bool haveLast_ = false;
    double lastSeconds_ = 0;
};

std::string TDatalogError::Text() const {
    return Line > 0 ? "line " + std::to_string(Line) + ": " + Message : Message;
}

std::string RowsSummary(const TDatalog &log) {
    return std::to_string(log.Rows.size()) + (log.Rows.size() == 1 ? " row" : " rows") +
           (log.LastLineCut ? ", last line incomplete" : "");
}

TDatalogReadResult ParseDatalog(std::string_view text) {
    TDatalogParser parser;
    // The result can be ignored because Finish returns the same failure.
    parser.Feed(text);
    return parser.Finish();
}

// ---- the file, piece by piece ----

TDatalogFileReader::TDatalogFileReader() = default;

TDatalogFileReader::~TDatalogFileReader() {
    if (file_)
        std::fclose(file_);
}

// May be called again on the same reader: it closes the old file and resets the state. If it
// returns false, the reader is already done and Result holds the reason, so callers need no
// separate error path.
bool TDatalogFileReader::Open(const std::filesystem::path &path) {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    parser_ = std::make_unique<TDatalogParser>();
    read_ = 0;
    size_ = 0;
    done_ = false;
    result_ = {};
    // Leaves the reader as a finished one: Step then returns false at once and does not touch the
    // missing file or parser.
    auto refuse = [&](std::string message) {
        result_ = parser_->Failure(std::move(message));
        parser_.reset();
        done_ = true;
        return false;
    };
    std::error_code ec;
    const std::string kind = platform::NonRegularKind(path);
    const auto size = kind.empty() ? std::filesystem::file_size(path, ec) : 0;
    if (!kind.empty() || ec)
        return refuse("cannot read " + path.string() + ": " +
                      (kind.empty() ? ec.message() : "it is " + kind + ", not a regular file"));
    if (size > kMaxDatalogBytes)
        return refuse(path.string() + " is too large for a datalog");
    // Opened without waiting (a FIFO put there since the look would otherwise block) and checked
    // again on the open file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string reason = fd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (fd >= 0)
            ::close(fd);
        return refuse("cannot read " + path.string() + ": " + reason);
    }
    // From here the stream owns the descriptor, and fclose closes both.
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        ::close(fd);
        return refuse("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    // Taken from the open file, not from the earlier look at the path, which may have meant
    // another file by then.
    size_ = static_cast<std::uintmax_t>(st.st_size);
    // Step reads at most this much at a time. An empty buffer would make it ask for 0 bytes and
    // loop without end.
    piece_.resize(kPieceBytes);
    return true;
}

// Reads and parses up to `bytes` bytes, at least one, so a caller can do other work between steps.
// True means there may be more; false means the result is ready, whether a log or an error.
bool TDatalogFileReader::Step(std::size_t bytes) {
    if (done_)
        return false;
    std::size_t left = std::max<std::size_t>(bytes, 1);
    while (left > 0) {
        const std::size_t want = std::min(left, piece_.size());
        const std::size_t got = std::fread(piece_.data(), 1, want, file_);
        if (got > 0) {
            read_ += got;
            left -= got;
            // Open checked the size once, but a file still being written can grow past the limit
            // while it is read.
            if (read_ > kMaxDatalogBytes) {
                result_ = parser_->Failure("the file grew too large for a datalog while it was read");
                finish();
                return false;
            }
            if (!parser_->Feed(std::string_view(piece_.data(), got))) {
                // Finish returns the error Feed has just stored; the rest of the file is not read.
                result_ = parser_->Finish();
                finish();
                return false;
            }
        }
        // fread gives less than asked only at the end of the file or on an error, and ferror tells
        // which. A file that ends exactly at `want` is noticed on the next read, which returns 0.
        if (got < want) {
            if (std::ferror(file_)) {
                result_ = parser_->Failure("reading the file failed: " + std::string(std::strerror(errno)));
            } else {
                result_ = parser_->Finish();
            }
            finish();
            return false;
        }
    }
    return true;
}

// Gives back the file, the parser and the buffer as soon as reading ends. It destroys the parser,
// so result_ must be set before the call.
void TDatalogFileReader::finish() {
    done_ = true;
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    parser_.reset();
    piece_.clear();
    piece_.shrink_to_fit();
}

TDatalogReadResult TDatalogFileReader::Result() {
    // Moves the log out to avoid copying its rows, so ask once, after Step has returned false or
    // Open has refused.
    return std::move(result_);
}

// Open's refusal skips the loop, and Result then carries its message.
TDatalogReadResult ReadDatalogFile(const std::filesystem::path &path) {
    TDatalogFileReader reader;
    if (reader.Open(path))
        while (reader.Step()) {
        }
    return reader.Result();
}

} // namespace orventa::datalog
