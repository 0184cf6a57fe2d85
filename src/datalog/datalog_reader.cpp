/*
 * Reads datalog text back into a header and rows, checking each line and giving up at the first
 * bad one with its number and a message. ReadDatalogFile checks and loads the file, and
 * ParseDatalog hands the text to a Parser made for that one pass. The Parser reads the header
 * first, up to the column line, and then one row per line. Its methods share the position, line
 * number and error_, so they depend on being called in that order. A cut last line is an error in
 * the header, but after the column line it only sets a flag.
 */
#include "datalog/datalog_reader.h"

#include "platform/regular_file.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orventa::datalog {

namespace {

// Yields one cell more than there are commas: "a,,b" gives three cells with the middle one empty,
// and an empty line gives one empty cell. The cells are views, valid only as long as the line's
// text.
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

// The whole text must be the number: "", " 12", "+12" and "12x" all give nullopt, as does a value
// too large for T. from_chars ignores the locale, so a point is the decimal separator on any
// machine.
template <typename T> std::optional<T> parseWhole(std::string_view text) {
    T value{};
    if (text.empty())
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<live::LiveTickOutcome> parseOutcome(std::string_view text) {
    using O = live::LiveTickOutcome;
    // Compares with the names the writer uses, so the two cannot drift apart. A new outcome must
    // be added to this list, or its rows are refused as having an unknown status.
    for (const O o : {O::Accepted, O::ChecksumFailure, O::Rejected, O::NotIdentified, O::PortClosed})
        if (text == OutcomeName(o))
            return o;
    return std::nullopt;
}

// Needs at least one digit after "0x" and a value of at most 16 bits: "0x00FF" passes, "0x" and
// "0x1FFFF" do not.
bool isHexWord(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "0x")
        return false;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size() && value <= 0xFFFFu;
}

// Key/value pairs of a '#' line after its name: "# name,k1,v1,k2,v2".
std::optional<std::string_view> valueOf(const std::vector<std::string_view> &cells, std::string_view key) {
    // Steps by two so that only key positions are compared: in "#
    // controller,port,hardware,hardware,7" the port named hardware is not taken for the key, and
    // the answer is 7. A last key without a value is not found, and the first of two equal keys
    // wins.
    for (std::size_t i = 1; i + 1 < cells.size(); i += 2)
        if (cells[i] == key)
            return cells[i + 1];
    return std::nullopt;
}

// Steps that can fail return false after putting line and message into error_; run then turns
// error_ into the result.
class Parser {
public:
    // Only a view is kept, so the text must outlive the Parser. The log it returns holds copies
    // and does not need the text.
    explicit Parser(std::string_view text) : text_(text) {}

    TDatalogReadResult run() {
        TDatalog log;
        if (!readHeader(log.Header))
            return failure();
        // columns[i] names the cell at index i of a row. parseRow uses it to choose the check for
        // a reading and to name the column in messages.
        const std::vector<std::string> columns = [] {
            std::vector<std::string> names;
            // The cells are views into the text: keep it alive while they are copied.
            const std::string header(DatalogColumns());
            for (const auto name : splitCells(header))
                names.emplace_back(name);
            return names;
        }();
        std::string_view line;
        while (nextLine(line)) {
            TDatalogRow row;
            if (!parseRow(line, columns, row))
                return failure();
            // No poll comes before the one above it. Two polls may share a millisecond: a burst
            // after a stall of the machine writes them so.
            if (!log.Rows.empty() && row.Seconds < log.Rows.back().Seconds)
                return error("time_s goes back from " + std::to_string(log.Rows.back().Seconds) + " s");
            log.Rows.push_back(row);
        }
        // A recording cut off by a crash or a full disk ends in part of a row: the whole rows
        // before it are the recording, and the cut is reported with them.
        log.LastLineCut = !truncatedTail_.empty();
        // Error is not filled in here, although nextLine has set error_ when the last line was
        // cut: whole rows followed by a cut still count as a successful read.
        TDatalogReadResult result;
        result.Log = std::move(log);
        return result;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    // The next line without its end; false at the end of the text. A last line with no line end is
    // cut off: false, with the cut noted.
    bool nextLine(std::string_view &line) {
        if (atEnd())
            return false;
        // Counted before the line is examined, so an error found in it carries its own number,
        // starting from 1.
        ++lineNo_;
        const std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            // Moves to the end of the text, so further calls return false as well.
            pos_ = text_.size();
            if (!line.empty()) {
                truncatedTail_ = "the last line ends without a line end: the file is truncated";
                // Stored in both places because the header reader reports error_, while run looks
                // only at truncatedTail_ to set LastLineCut.
                error_ = {lineNo_, truncatedTail_};
                return false;
            }
            return true;
        }
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // A file saved with Windows line ends would otherwise keep the '\r' in its last cell, and
        // that live word would fail to parse.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

    // Does the same as fail, for run, which has to return a result where the other steps return a
    // bool.
    TDatalogReadResult error(std::string message) {
        error_ = {lineNo_, std::move(message)};
        return failure();
    }
    bool fail(std::string message) {
        error_ = {lineNo_, std::move(message)};
        return false;
    }
    // Log is left unset, so rows read before the bad line are not handed out.
    TDatalogReadResult failure() const {
        TDatalogReadResult result;
        result.Error = error_;
        return result;
    }

    bool readHeader(TDatalogHeader &header) {
        std::string_view line;
        // An empty text returns before any line is counted, hence the line number set by hand. If
        // the only line was cut, nextLine has already left its message, which is kept.
        if (!nextLine(line)) {
            lineNo_ = 1;
            return error_.Message.empty() ? fail("the file is empty") : false;
        }
        const auto magic = splitCells(line);
        if (magic.size() != 2 || magic[0] != kDatalogMagic)
            return fail("this is not an ORVENTA datalog (it does not start with \"" +
                        std::string(kDatalogMagic) + "\")");
        // parseWhole gives nullopt for text such as "1x", and that is unequal to the version too,
        // so both cases end in the same message.
        if (parseWhole<int>(magic[1]) != kDatalogVersion)
            return fail("datalog version " + std::string(magic[1]) + " is not known to this program");
        // The three lines may come in any order, so each sets a flag that is checked at the column
        // line. If one is repeated, the later values replace the earlier ones.
        bool controller = false, words = false, timeBase = false;
        while (nextLine(line)) {
            if (line.empty() || line.front() != '#') {
                // The line must match exactly, since parseRow finds its cells by position: a file
                // with reordered columns is refused here, not misread later.
                if (line != DatalogColumns())
                    return fail(line.empty() ? "the column line is missing"
                                             : "the column line is not that of a datalog");
                if (!controller || !words || !timeBase)
                    return fail(std::string("the header lacks its ") +
                                (!controller ? "controller"
                                 : !words    ? "parameter_words"
                                             : "time_base") +
                                " line");
                return true;
            }
            const auto cells = splitCells(line);
            if (cells[0] == "# controller") {
                // A missing port is accepted and stored as an empty text; the two versions are
                // required.
                header.Port = std::string(valueOf(cells, "port").value_or(""));
                const auto hw = valueOf(cells, "hardware");
                const auto sw = valueOf(cells, "software");
                const auto hwValue = hw ? parseWhole<int>(*hw) : std::nullopt;
                const auto swValue = sw ? parseWhole<int>(*sw) : std::nullopt;
                if (!hwValue || !swValue)
                    return fail("the controller line needs hardware and software versions");
                header.HardwareVersion = *hwValue;
                header.SoftwareVersion = *swValue;
                controller = true;
            } else if (cells[0] == "# parameter_words") {
                // Pairs each key with the header field it fills. All five words are required,
                // because decoding depends on them, and each may be at most 65535.
                struct {
                    const char *key;
                    std::uint32_t *target;
                } fields[] = {{"w8", &header.Words.MaxGasInjection},
                              {"w21", &header.Words.IgnitionType},
                              {"w22", &header.Words.ConfigFlags},
                              {"w55", &header.Words.Lambda1Type},
                              {"w56", &header.Words.Lambda2Type}};
                for (const auto &f : fields) {
                    const auto text = valueOf(cells, f.key);
                    const auto value = text ? parseWhole<std::uint32_t>(*text) : std::nullopt;
                    if (!value || *value > 0xFFFFu)
                        return fail(std::string("parameter word ") + f.key +
                                    " is missing or not a 16-bit number");
                    *f.target = *value;
                }
                words = true;
            } else if (cells[0] == "# time_base") {
                const auto period = valueOf(cells, "period_ms");
                const auto value = period ? parseWhole<int>(*period) : std::nullopt;
                if (!value || *value <= 0 || *value > 60000)
                    return fail("the time base needs a period_ms between 1 and 60000");
                header.PeriodMs = *value;
                header.StartedUtc = std::string(valueOf(cells, "started_utc").value_or(""));
                timeBase = true;
            }
            // Other '#' lines are notes and are skipped.
        }
        // The loop ends either at the true end of the text or at a cut line. In the second case
        // error_ already holds the better message and is not overwritten.
        return error_.Message.empty() ? fail("the file ends before its column line") : false;
    }

    // On failure row may be half filled; run does not add it to the log.
    bool parseRow(std::string_view line, const std::vector<std::string> &columns, TDatalogRow &row) {
        const auto cells = splitCells(line);
        // Checked first because everything below reads cells by fixed index.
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
        // from_chars accepts "nan" and "inf" as doubles. A NaN would pass both the comparison with
        // 0 and the order check in run, so it has to be caught here.
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
            return fail("time_s is not a time in seconds: '" + std::string(cells[2]) + "'");
        if (*seconds > kMaxDatalogSeconds)
            return fail("time_s " + std::string(cells[2]) + " lies beyond any recording");
        row.Poll = *poll;
        row.Outcome = *outcome;
        row.Seconds = *seconds;
        // The raw words are the last kLiveWordCount cells, so the readings lie between index 3 and
        // this one.
        const std::size_t firstWord = cells.size() - link::kLiveWordCount;
        // Mirrors the writer, which leaves all cells after time_s empty for such a poll. A value
        // found there means the row is damaged, and its column is named.
        if (!row.Accepted()) {
            for (std::size_t i = 3; i < cells.size(); ++i)
                if (!cells[i].empty())
                    return fail("a " + std::string(cells[1]) + " poll has a value in " + columns[i]);
            return true;
        }
        // The readings are checked but not stored: the row keeps only the raw words, from which
        // the readings can be decoded again.
        for (std::size_t i = 3; i < firstWord; ++i) {
            const std::string_view name = columns[i];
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
        // Parsed as a wider type and then limited, so 65536 is refused and not wrapped round to 0.
        for (int w = 0; w < link::kLiveWordCount; ++w) {
            const auto value = parseWhole<std::uint32_t>(cells[firstWord + static_cast<std::size_t>(w)]);
            if (!value || *value > 0xFFFFu)
                return fail("live word w" + std::to_string(w) + " is not a 16-bit number: '" +
                            std::string(cells[firstWord + static_cast<std::size_t>(w)]) + "'");
            row.Words[static_cast<std::size_t>(w)] = *value;
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // The number of the line last fetched by nextLine, 0 before the first.
    int lineNo_ = 0;
    TDatalogError error_;
    // Stays empty unless the last line was cut.
    std::string truncatedTail_;
};

} // namespace

// A line number of 0 marks an error about the file as a whole, which is shown without a line
// prefix.
std::string TDatalogError::Text() const {
    return Line > 0 ? "line " + std::to_string(Line) + ": " + Message : Message;
}

// One whole row followed by a cut line gives "1 row, last line incomplete".
std::string RowsSummary(const TDatalog &log) {
    return std::to_string(log.Rows.size()) + (log.Rows.size() == 1 ? " row" : " rows") +
           (log.LastLineCut ? ", last line incomplete" : "");
}

TDatalogReadResult ParseDatalog(std::string_view text) {
    return Parser(text).run();
}

TDatalogReadResult ReadDatalogFile(const std::filesystem::path &path) {
    TDatalogReadResult result;
    std::error_code ec;
    const std::string kind = platform::NonRegularKind(path);
    // The size is asked for only when the path is a regular file. With ec passed in, a failure is
    // reported below and does not throw.
    const auto size = kind.empty() ? std::filesystem::file_size(path, ec) : 0;
    if (!kind.empty() || ec) {
        result.Error.Message = "cannot read " + path.string() + ": " +
                               (kind.empty() ? ec.message() : "it is " + kind + ", not a regular file");
        return result;
    }
    if (size > kMaxDatalogBytes) {
        result.Error.Message = path.string() + " is too large for a datalog";
        return result;
    }
    std::string error;
    // The limit is passed again because the file may have grown since its size was read.
    const auto text = platform::ReadRegularFile(path, kMaxDatalogBytes, &error);
    if (!text) {
        result.Error.Message = error;
        return result;
    }
    return ParseDatalog(*text);
}

} // namespace orventa::datalog
