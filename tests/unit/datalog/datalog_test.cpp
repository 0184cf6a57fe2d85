// The datalog file: what the writer puts down comes back from the reader word for word; rows reach
// the file within a second; an existing log is replaced only whole; a garbled file is rejected with
// its line number, one cut off in its last line keeps its whole rows; statistics and replay
// positions over a small drive.

#include "datalog/auto_record.h"
#include "datalog/datalog_reader.h"
#include "datalog/datalog_stats.h"
#include "datalog/datalog_writer.h"
#include "datalog/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::datalog {
namespace {

namespace fs = std::filesystem;
using Clock = TDatalogWriter::Clock;
using std::chrono::milliseconds;
using O = live::LiveTickOutcome;

// Gives a test its own directory and deletes it with everything in it at the end of the scope. The
// tests declare it before their writer or reader, so those are destroyed first and the directory
// goes last.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place with a unique suffix, so the pattern has
        // to be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/datalog_test.XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

std::string slurp(const fs::path &p) {
    // Binary mode keeps the bytes as they are on disk, which the comparisons of line ends and
    // sizes rely on.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every value is fixed, the start time too, so two calls give equal headers and a test can compare
// what it read with a fresh call. Probe 1 has type 1 and probe 2 type 0, which the statistics test
// uses to expect a lambda1 channel and no lambda2 channel. The two optional words stay empty here;
// the map test fills them.
TDatalogHeader sampleHeader() {
    TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    h.Words = {.MaxGasInjection = 2000,
               .IgnitionType = 1,
               .ConfigFlags = 1u << 12,
               .Lambda1Type = 1,
               .Lambda2Type = 0,
               .MinReducerTemp = {},
               .PressureOff = {}};
    h.StartedUtc = UtcTimestamp(1'800'000'000);
    return h;
}

// Gives each word a value that depends on both the seed and its index, so a swapped column or row
// shows up. Seed 2 puts 2 * 131 + 3 * 977 = 3193 into word 3, unless that word is one of the two
// set afterwards. The mask keeps large seeds within 16 bits, since the reader refuses a word of
// 65536.
live::TLiveData frame(std::uint32_t seed, bool onGas) {
    live::TLiveData d;
    for (int w = 0; w < link::kLiveWordCount; ++w)
        d.Words[static_cast<std::size_t>(w)] = (seed * 131u + static_cast<std::uint32_t>(w) * 977u) & 0xFFFFu;
    d.Words[live::kWordFuelState] = onGas ? 1 : 0;
    d.Words[live::kWordRpmPeriod] = 2000 + seed;
    return d;
}

// Writes `n` polls 25 ms apart, every fifth one rejected; returns the frames written.
std::vector<live::TLiveData> record(TDatalogWriter &writer, int n, Clock::time_point t0) {
    std::vector<live::TLiveData> frames;
    const live::LiveSettings settings = sampleHeader().Words.Settings();
    // Poll times are computed from t0 and handed to the writer, so no test has to sleep. Index 4
    // is the first rejected poll, at t0 + 100 ms.
    for (int i = 0; i < n; ++i) {
        const live::TLiveData d = frame(static_cast<std::uint32_t>(i), i % 3 == 0);
        const O outcome = i % 5 == 4 ? O::Rejected : O::Accepted;
        EXPECT_TRUE(writer.Append(outcome, d, settings, t0 + milliseconds(25 * i)));
        frames.push_back(d);
    }
    return frames;
}

// Writes 200 polls, closes the log and compares header, poll numbers, times and words with what
// was put in. Polls count from 1, so index 4 is poll 5, rejected at 4 * 25 ms = 0.100 s, which is
// the line the text search at the end looks for.
TEST(DatalogFile, WrittenLogReadsBackWordForWord) {
    TempDir dir;
    const fs::path file = dir.path / "drive.csv";
    TDatalogWriter writer;
    const auto t0 = Clock::now();
    ASSERT_TRUE(writer.Open(file, sampleHeader(), t0)) << writer.Error();
    const auto frames = record(writer, 200, t0);
    ASSERT_TRUE(writer.Close()) << writer.Error();

    const TDatalogReadResult read = ReadDatalogFile(file);
    ASSERT_TRUE(read.Ok()) << read.Error.Text();
    EXPECT_EQ(read.Log->Header, sampleHeader());
    // This has to be an ASSERT because the loop below indexes the rows by frame number.
    ASSERT_EQ(read.Log->Rows.size(), 200u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TDatalogRow row = read.Log->Rows[i];
        EXPECT_EQ(row.Poll, i + 1);
        EXPECT_NEAR(row.Seconds, 0.025 * static_cast<double>(i), 1e-9);
        // A failed poll is logged with empty value columns, so there are no words to compare with
        // the frame that was handed in.
        if (i % 5 == 4) {
            EXPECT_EQ(row.Outcome, O::Rejected);
        } else {
            ASSERT_TRUE(row.Accepted());
            EXPECT_EQ(row.Words, frames[i].Words) << "row " << i;
        }
    }

    // A spreadsheet sees one column line with the readings first, the raw words last.
    const std::string text = slurp(file);
    // rfind with position 0 can match only at the start of the text, which makes it a starts-with
    // test.
    EXPECT_EQ(text.rfind("# orventa datalog,2\n# controller,port,COM1,hardware,3,software,17\n", 0), 0u);
    EXPECT_NE(text.find("\npoll,status,time_s,rpm,pressure_bar,"), std::string::npos);
    EXPECT_NE(text.find("\n5,rejected,0.100,,,"), std::string::npos);
}

// Steps a made-up clock past the writer's flush points. The row from 500 ms is still in memory at
// 999 ms and is in the file at 1000 ms, one second after Open. No earlier log exists here, so the
// data appears under the final name while recording goes on.
TEST(DatalogFile, RowsReachTheFileWithinASecondAndWhenTheBufferFills) {
    TempDir dir;
    const fs::path file = dir.path / "drive.csv";
    TDatalogWriter writer;
    const auto t0 = Clock::now();
    ASSERT_TRUE(writer.Open(file, sampleHeader(), t0));
    const std::size_t headerSize = fs::file_size(file);
    EXPECT_EQ(headerSize, FormatDatalogHeader(sampleHeader()).size()); // the header goes at once

    const live::LiveSettings settings = sampleHeader().Words.Settings();
    ASSERT_TRUE(writer.Append(O::Accepted, frame(1, true), settings, t0 + milliseconds(500)));
    EXPECT_EQ(fs::file_size(file), headerSize); // buffered
    ASSERT_TRUE(writer.FlushIfDue(t0 + milliseconds(999)));
    EXPECT_EQ(fs::file_size(file), headerSize);
    ASSERT_TRUE(writer.FlushIfDue(t0 + milliseconds(1000)));
    const std::size_t afterFirstSecond = fs::file_size(file);
    EXPECT_GT(afterFirstSecond, headerSize);

    // Many polls inside one second: the buffer never grows past its bound.
    for (int i = 0; i < 2000; ++i) {
        // The time stays at 1100 ms, 100 ms after the last flush, so the one-second rule cannot
        // fire. Any growth of the file in this loop comes from the buffer reaching its limit.
        ASSERT_TRUE(writer.Append(O::Accepted, frame(static_cast<std::uint32_t>(i), false), settings,
                                  t0 + milliseconds(1100)));
        // The extra 1024 bytes leave room for the row that takes the buffer over its limit.
        ASSERT_LT(writer.Buffered(), TDatalogWriter::kBufferLimit + 1024);
    }
    EXPECT_GT(fs::file_size(file), afterFirstSecond);

    // A crash now (the writer never closed) leaves whole rows only: the file reads back.
    const std::string flushed = slurp(file);
    // The last byte must be a line end: a flush that split a row would leave a cut last line for
    // the reader.
    EXPECT_EQ(flushed.back(), '\n');
    EXPECT_TRUE(ParseDatalog(flushed).Ok()) << ParseDatalog(flushed).Error.Text();
    writer.Close();
}

// With a log already under the target name, even an explicit Flush leaves the old content readable
// there. The new recording takes the name at Close.
TEST(DatalogFile, AnExistingLogIsReplacedOnlyWhenTheRecordingIsFinished) {
    TempDir dir;
    const fs::path file = dir.path / "drive.csv";
    { std::ofstream(file) << "old log\n"; }
    TDatalogWriter writer;
    const auto t0 = Clock::now();
    ASSERT_TRUE(writer.Open(file, sampleHeader(), t0)) << writer.Error();
    record(writer, 10, t0);
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(slurp(file), "old log\n");
    ASSERT_TRUE(writer.Close()) << writer.Error();
    EXPECT_TRUE(ReadDatalogFile(file).Ok());
    // One entry in the directory means that nothing used during the recording is left beside the
    // finished log.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);
}

// Covers two targets that cannot be opened, one in a directory that does not exist and one that is
// itself a directory. After a failed Open the writer is not open, and Append returns false instead
// of dropping the row silently.
TEST(DatalogFile, AFileThatCannotBeCreatedIsReportedNotRecorded) {
    TempDir dir;
    TDatalogWriter writer;
    EXPECT_FALSE(writer.Open(dir.path / "missing" / "drive.csv", sampleHeader(), Clock::now()));
    EXPECT_NE(writer.Error().find("cannot create"), std::string::npos) << writer.Error();
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Open(dir.path, sampleHeader(), Clock::now())); // a directory
    EXPECT_FALSE(writer.Append(O::Accepted, frame(1, true), {}, Clock::now()));
}

// A small valid log as text, to garble line by line.
std::string validText(int rows) {
    std::string text = FormatDatalogHeader(sampleHeader());
    const live::LiveSettings settings = sampleHeader().Words.Settings();
    for (int i = 0; i < rows; ++i)
        AppendDatalogRow(text, static_cast<std::uint64_t>(i + 1), i == 2 ? O::ChecksumFailure : O::Accepted,
                         0.025 * i, frame(static_cast<std::uint32_t>(i), true), settings);
    return text;
}

// Counts lines from 1 and ends every line with a line feed, even a last one that had none. A
// number past the end leaves the lines unchanged.
std::string replaceLine(const std::string &text, int lineNo, const std::string &by) {
    std::istringstream in(text);
    std::string line, out;
    for (int n = 1; std::getline(in, line); ++n)
        out += (n == lineNo ? by : line) + "\n";
    return out;
}

// Counts from 1 like replaceLine and returns an empty string when the text has fewer lines.
std::string line(const std::string &text, int lineNo) {
    std::istringstream in(text);
    std::string l;
    for (int n = 1; std::getline(in, l); ++n)
        if (n == lineNo)
            return l;
    return {};
}

// The seed shifts every axis point, cell and band, so maps with seeds 0 and 3 differ throughout:
// the first axis point is 1000 or 1003, the first cell 90 or 93, the first band 100 or 103. Cells
// stay between 90 and 129.
TDatalogMap sampleMap(std::uint8_t seed) {
    TDatalogMap m;
    m.Kind = 1;
    m.Word1 = 112;
    for (std::size_t k = 0; k < m.Axis.size(); ++k)
        m.Axis[k] = static_cast<std::uint32_t>(1000 * (k + 1) + seed);
    for (std::size_t c = 0; c < m.Cells.size(); ++c)
        m.Cells[c] = static_cast<std::uint8_t>(90 + (c + seed) % 40);
    for (std::size_t b = 0; b < m.Bands.size(); ++b)
        m.Bands[b] = static_cast<std::uint8_t>(100 + b + seed);
    return m;
}

// Records 80 polls with a map handed over before each one. Seed 0 is already in the header, so the
// one change comes at index 40, which is poll 41 at 40 * 25 ms = 1.0 s.
TEST(DatalogFile, TheMapItsChangesAndMarkersComeBackWithTheRows) {
    TempDir dir;
    const fs::path file = dir.path / "drive.csv";
    TDatalogHeader header = sampleHeader();
    header.Map = sampleMap(0);
    header.Words.MinReducerTemp = 35;
    header.Words.PressureOff = 600;
    TDatalogWriter writer;
    const auto t0 = Clock::now();
    ASSERT_TRUE(writer.Open(file, header, t0));
    const live::LiveSettings settings = header.Words.Settings();
    for (int i = 0; i < 80; ++i) {
        const auto now = t0 + milliseconds(25 * i);
        // The same map again writes nothing; a changed one writes its line once.
        ASSERT_TRUE(writer.AppendMap(i < 40 ? sampleMap(0) : sampleMap(3), now));
        ASSERT_TRUE(writer.Append(O::Accepted, frame(static_cast<std::uint32_t>(i), false), settings, now));
        if (i == 10) {
            // Comma, line feed and quote would break the one-line, comma-separated form, so each
            // is stored as an underscore. Index 10 puts this marker at 0.25 s.
            ASSERT_TRUE(writer.AppendMarker("hill, start\nof\"climb\"", now));
        }
    }
    // A marker dropped for an earlier moment (the note was typed meanwhile) still sorts by time.
    ASSERT_TRUE(writer.AppendMarker("", t0 + milliseconds(100)));
    ASSERT_TRUE(writer.Close());

    const std::string text = slurp(file);
    EXPECT_EQ(text.rfind("# orventa datalog,2\n", 0), 0u);
    EXPECT_NE(text.find(",w5,35,w18,600\n# time_base,"), std::string::npos);
    EXPECT_NE(text.find("\n# map,time_s,0.000,kind,1,w1,112,axis,1000;2000;"), std::string::npos);
    std::size_t mapLines = 0;
    // The leading line feed ties the match to a line start, and continuing at at + 1 keeps the
    // search from finding the same line again.
    for (std::size_t at = text.find("\n# map,"); at != std::string::npos; at = text.find("\n# map,", at + 1))
        ++mapLines;
    EXPECT_EQ(mapLines, 2u); // the header's and the change at poll 41

    const TDatalogReadResult read = ReadDatalogFile(file);
    ASSERT_TRUE(read.Ok()) << read.Error.Text();
    const TDatalog &log = *read.Log;
    EXPECT_EQ(log.Header, header);
    EXPECT_EQ(log.Rows.size(), 80u);
    ASSERT_EQ(log.MapChanges.size(), 1u);
    EXPECT_DOUBLE_EQ(log.MapChanges[0].Seconds, 1.0);
    // A change applies from its own time on: the poll at 0.975 s still has the old map, the one at
    // exactly 1.0 s has the new one.
    EXPECT_EQ(log.MapAt(0.975), sampleMap(0));
    EXPECT_EQ(log.MapAt(1.0), sampleMap(3));
    ASSERT_EQ(log.Markers.size(), 2u);
    // This marker was written after all the rows, yet it comes first because the reader hands
    // markers back in order of time.
    EXPECT_EQ(log.Markers[0], (TDatalogMarker{0.1, ""}));
    EXPECT_EQ(log.Markers[1], (TDatalogMarker{0.25, "hill_ start_of_climb_"}));
}

// Only the first line is changed to version 1; the rest is a current log whose header has no map.
// MapAt then has nothing to return at any moment, and callers must expect an empty result.
TEST(DatalogFile, AVersionOneFileStillReadsWithoutAMap) {
    const std::string v2 = validText(3);
    std::string v1 = replaceLine(v2, 1, "# orventa datalog,1");
    const TDatalogReadResult r = ParseDatalog(v1);
    ASSERT_TRUE(r.Ok()) << r.Error.Text();
    EXPECT_EQ(r.Log->Header.Version, 1);
    EXPECT_FALSE(r.Log->Header.Map);
    EXPECT_FALSE(r.Log->MapAt(10));
    EXPECT_EQ(r.Log->Rows.size(), 3u);
}

TEST(DatalogFile, AMarkerNoteIsCutWholeCharacters) {
    // The character's two bytes are the 80th and 81st. Cutting after 80 bytes would leave half a
    // character, so the note ends at 79, and the b behind it goes too.
    const std::string note = std::string(79, 'a') + "\xc5\x82" + "b"; // 'ł' across the limit
    EXPECT_EQ(MarkerNote(note), std::string(79, 'a'));
    // A short note with multi-byte characters comes back unchanged.
    EXPECT_EQ(MarkerNote("za\xc5\x82\xc3\xb3\xc5\xbc"), "za\xc5\x82\xc3\xb3\xc5\xbc");
}

// A drive's words as a real one looks: engine running, values of every width.
live::TLiveData driveFrame(std::uint32_t i) {
    live::TLiveData d;
    // Fills words 0 to 3 with values from 900 to 1799 and words 6 to 9 with values from 1000 to
    // 1899, so the text has both three-digit and four-digit numbers.
    for (int c = 0; c < 4; ++c) {
        d.Words[static_cast<std::size_t>(c)] = 900 + (i * 7 + static_cast<std::uint32_t>(c)) % 900;
        d.Words[static_cast<std::size_t>(6 + c)] = 1000 + (i * 5 + static_cast<std::uint32_t>(c)) % 900;
    }
    d.Words[live::kWordRpmPeriod] = 3000 + i % 4000;
    d.Words[live::kWordReducerTemp] = 20 + i % 50;
    // 0xFFF6 is -10 when read as a signed 16-bit number.
    d.Words[live::kWordGasTemp] = 0xFFF6;
    // The fuel state changes every 400 frames: 0 for frames 0 to 399, 1 for 400 to 799, and so on.
    d.Words[live::kWordFuelState] = (i / 400) % 2;
    d.Words[live::kWordTankLevel] = 3;
    d.Words[live::kWordPressure] = 800 + i % 200;
    d.Words[live::kWordLambda1] = (i * 37) % 900;
    d.Words[live::kWordLambda2] = 300;
    return d;
}

// Builds a log of 3000 rows with a map and a marker, together with the rows expected from it, then
// reads the same file in pieces of three sizes. The result must not depend on where the pieces
// end.
TEST(DatalogReader, ReadInPiecesOfAnySizeTheRowsComeBackExactAndPacked) {
    TempDir dir;
    const fs::path file = dir.path / "drive.csv";
    TDatalogHeader header = sampleHeader();
    header.Map = sampleMap(1);
    std::string text = FormatDatalogHeader(header);
    const live::LiveSettings settings = header.Words.Settings();
    std::vector<TDatalogRow> rows;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        TDatalogRow row;
        row.Poll = i + 1;
        row.Outcome = i % 97 == 5 ? O::ChecksumFailure : O::Accepted;
        // Dividing whole milliseconds by 1000 gives the double nearest to the decimal, which is
        // also what reading the text back gives, so the times can be compared exactly. 0.025 * 3
        // would come out one step above 0.075.
        row.Seconds = static_cast<double>(i * 25) / 1000.0;
        live::TLiveData d = driveFrame(i);
        if (i == 77)
            d.Words.fill(0xFFFF); // the widest words
        // A failed poll has no words in the log, so the expected row keeps its initial ones.
        if (row.Accepted())
            row.Words = d.Words;
        AppendDatalogRow(text, row.Poll, row.Outcome, row.Seconds, d, settings);
        rows.push_back(row);
        // A marker between two rows must not count as a row or disturb the poll numbers around it.
        if (i == 1500)
            text += FormatMarkerLine(row.Seconds, "half");
    }
    { std::ofstream(file, std::ios::binary) << text; }

    // Seven bytes is shorter than any row, so lines and numbers are split again and again. The
    // last size is the reader's own.
    for (const std::size_t piece : {std::size_t{7}, std::size_t{4096}, TDatalogFileReader::kPieceBytes}) {
        TDatalogFileReader reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.FileBytes(), text.size());
        int steps = 0;
        while (reader.Step(piece))
            ++steps;
        EXPECT_TRUE(reader.Done());
        // Shows that a step really stops after its piece. The call that returns false is not
        // counted, hence the minus 1: 21 bytes in pieces of 7 would need at least 2 counted steps.
        EXPECT_GE(steps, static_cast<int>(text.size() / piece) - 1);
        const TDatalogReadResult r = reader.Result();
        ASSERT_TRUE(r.Ok()) << r.Error.Text();
        ASSERT_EQ(r.Log->Rows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TDatalogRow got = r.Log->Rows[i];
            ASSERT_EQ(got.Poll, rows[i].Poll) << i;
            ASSERT_EQ(got.Outcome, rows[i].Outcome) << i;
            ASSERT_EQ(got.Seconds, rows[i].Seconds) << i;
            ASSERT_EQ(got.Words, rows[i].Words) << i;
        }
        ASSERT_EQ(r.Log->Markers.size(), 1u);
        // What is kept is the rows as numbers: well under a third of the text.
        EXPECT_LT(static_cast<double>(r.Log->Rows.MemoryBytes()), 0.3 * static_cast<double>(text.size()));
    }
}

// Checks that compact storage loses nothing, even for values no recording has. 0.1 + 0.2 and 1.0 /
// 3.0 are not whole milliseconds, 5e-324 is the smallest positive double, and 12.345 after 1e9
// makes the time run backwards.
TEST(DatalogReader, PackedRowsKeepAnyTimeAndPollExactly) {
    TDatalogRows rows;
    const double times[] = {0.0, 0.1 + 0.2, 1e9, 12.345, 1.0 / 3.0, 5e-324};
    std::uint64_t poll = 1;
    for (const double t : times) {
        TDatalogRow row;
        row.Poll = poll;
        // Poll numbers go from 1 to 1000010, then to about 1e12 and 1e18, and then wrap. Unsigned
        // overflow is well defined, so the check loop repeats the same sequence.
        poll = poll * 1000003 + 7;
        row.Seconds = t;
        row.Words.fill(static_cast<std::uint32_t>(poll & 0xFFFF));
        rows.push_back(row);
    }
    const TDatalogRows copy = rows; // a copy reads the same
    poll = 1;
    for (std::size_t i = 0; i < std::size(times); ++i) {
        for (const TDatalogRows *r : {static_cast<const TDatalogRows *>(&rows), &copy}) {
            EXPECT_EQ((*r)[i].Seconds, times[i]) << i;
            EXPECT_EQ((*r)[i].Poll, poll) << i;
        }
        poll = poll * 1000003 + 7;
        // The words were filled from the poll number after it had moved on, so they are compared
        // after the step. For the first row that is 1000010 & 0xFFFF = 16970.
        EXPECT_EQ(rows[i].Words[0], poll & 0xFFFF);
    }
}

TEST(DatalogReader, RejectsAMalformedFileWithItsLineNumber) {
    const std::string good = validText(4); // header lines 1-5, rows on lines 6-9 (line 8: checksum)
    ASSERT_TRUE(ParseDatalog(good).Ok()) << ParseDatalog(good).Error.Text();
    std::string row7 = line(good, 7);
    const struct {
        const char *what;
        std::string text;
        int line;
        const char *message;
    } cases[] = {
        {"empty", "", 1, "empty"},
        {"not a datalog", "poll,status\n1,accepted\n", 1, "not an ORVENTA datalog"},
        {"future version", replaceLine(good, 1, "# orventa datalog,3"), 1, "version 3"},
        {"no parameter words", replaceLine(good, 3, "# note,x"), 5, "parameter_words"},
        {"bad parameter word", replaceLine(good, 3, "# parameter_words,w8,70000"), 3, "w8"},
        {"header only, cut", good.substr(0, good.find("\npoll,")), 4, "truncated"},
        {"missing columns", replaceLine(good, 7, row7.substr(0, row7.rfind(','))), 7, "columns"},
        {"garbled status", replaceLine(good, 6, "1,acepted" + line(good, 6).substr(10)), 6, "status"},
        {"garbled word", replaceLine(good, 7, row7.substr(0, row7.rfind(',')) + ",7x"), 7, "w31"},
        {"word too large", replaceLine(good, 7, row7.substr(0, row7.rfind(',')) + ",65536"), 7, "w31"},
        {"garbled reading",
         replaceLine(good, 7,
                     [&] {
                         // Row 7 was made with the engine on gas, so the search succeeds. The
                         // replacement has the same five characters in length, and the column
                         // count stays right.
                         std::string r = row7;
                         r.replace(r.find(",gas,"), 5, ",gaz,");
                         return r;
                     }()),
         7, "fuel"},
        {"value in a failed poll", replaceLine(good, 8, "3,checksum,0.050,800" + std::string(59, ',')), 8,
         "checksum poll has a value in rpm"},
        {"time runs back", replaceLine(good, 9, "4,rejected,0.010" + std::string(60, ',')), 9, "back"},
        {"infinite time", replaceLine(good, 9, "4,rejected,inf" + std::string(60, ',')), 9, "time_s"},
        {"time not a number", replaceLine(good, 9, "4,rejected,nan" + std::string(60, ',')), 9, "time_s"},
        {"time beyond any recording", replaceLine(good, 9, "4,rejected,1e308" + std::string(60, ',')), 9,
         "time_s 1e308"},
        {"a cut line inside the file", replaceLine(good, 7, row7.substr(0, row7.size() / 2)), 7, "columns"},
        {"binary garbage", good + std::string("\x01\x02\xff\n", 4), 10, "columns"},
        {"map with too few cells",
         good + "# "
                "map,time_s,1.000,kind,1,w1,100,axis,1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17,cells,1,bands,"
                "1\n",
         10, "84 cells"},
        {"map kind out of range",
         replaceLine(good, 5,
                     FormatMapLine(0, {.Kind = 7}).substr(0, FormatMapLine(0, {.Kind = 7}).size() - 1)) +
             line(good, 5) + "\n",
         5, "map kind"},
        {"marker without time", good + "# marker,time_s,,note,x\n", 10, "marker"},
        {"a line without end that never ends", good + std::string(70000, '7'), 10, "64 KiB"},
        {"a line of 70000 bytes", good + std::string(70000, '7') + "\n" + line(good, 6) + "\n", 10, "64 KiB"},
    };
    for (const auto &c : cases) {
        const TDatalogReadResult r = ParseDatalog(c.text);
        // An ASSERT, because the error examined below has a meaning only when reading failed.
        ASSERT_FALSE(r.Ok()) << c.what;
        EXPECT_EQ(r.Error.Line, c.line) << c.what << ": " << r.Error.Text();
        EXPECT_NE(r.Error.Text().find(c.message), std::string::npos) << c.what << ": " << r.Error.Text();
        EXPECT_EQ(r.Error.Text().rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.Error.Text();
    }
}

// A recording that broke off is still useful, so a cut last line is a flag on the result and not
// an error. The same damage in the middle of a log is an error, as the cases above show.
TEST(DatalogReader, ALastLineCutOffKeepsEveryWholeRowAndSaysSo) {
    TempDir dir;
    const std::string good = validText(34);
    const std::string cut = good.substr(0, good.size() - 40); // 33 whole rows and part of one
    { std::ofstream(dir.path / "cut.csv", std::ios::binary) << cut; }
    // Text in memory and a file on disk must give the same answer, so both ways of reading run
    // through the same checks.
    for (const TDatalogReadResult &r : {ParseDatalog(cut), ReadDatalogFile(dir.path / "cut.csv")}) {
        ASSERT_TRUE(r.Ok()) << r.Error.Text();
        EXPECT_EQ(r.Log->Rows.size(), 33u);
        EXPECT_TRUE(r.Log->LastLineCut);
        EXPECT_EQ(RowsSummary(*r.Log), "33 rows, last line incomplete");
        EXPECT_EQ(ComputeDatalogStats(*r.Log).Polls, 33u);
    }
    // Cut exactly at the end of a row's words, before its line end: the row is not trusted.
    const auto whole = ParseDatalog(good.substr(0, good.size() - 1));
    // A number without its line end may have lost digits, for example 6553 left of 65535, so a row
    // that looks complete is dropped as well.
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole.Log->Rows.size(), 33u);
    EXPECT_TRUE(whole.Log->LastLineCut);
    const auto intact = ParseDatalog(good);
    ASSERT_TRUE(intact.Ok());
    EXPECT_FALSE(intact.Log->LastLineCut);
    EXPECT_EQ(RowsSummary(*intact.Log), "34 rows");
}

TEST(DatalogReader, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    fs::create_directory(dir.path / "folder");
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0); // no writer: reading would block
    for (const char *name : {"folder", "fifo"}) {
        // A check that came after opening would show up here as a hanging test and not as a failed
        // one, because opening a fifo for reading waits for a writer.
        const auto r = ReadDatalogFile(dir.path / name);
        ASSERT_FALSE(r.Ok()) << name;
        EXPECT_NE(r.Error.Text().find("not a regular file"), std::string::npos) << r.Error.Text();
    }
}

TEST(DatalogReader, AMissingFileSaysSo) {
    const auto r = ReadDatalogFile("/nonexistent/drive.csv");
    ASSERT_FALSE(r.Ok());
    // Lines count from 1, so 0 marks an error that belongs to no line.
    EXPECT_EQ(r.Error.Line, 0);
    EXPECT_NE(r.Error.Text().find("cannot read /nonexistent/drive.csv"), std::string::npos);
}

// Uses five rows with uneven gaps and one rejected poll in the middle, so that the count, the
// duration, the time on gas and the averages each treat that poll in their own way.
TEST(DatalogStats, MinimumMaximumMeanAndTimeOnGas) {
    TDatalog log;
    log.Header = sampleHeader();
    const struct {
        O outcome;
        double seconds;
        int reducer; // degrees, signed
        std::uint32_t tank;
        bool gas;
    } rows[] = {{O::Accepted, 0.0, -10, 2, false},
                {O::Accepted, 0.5, 40, 4, true},
                {O::Rejected, 1.5, 0, 0, false},
                {O::Accepted, 2.0, 70, 6, true},
                {O::Accepted, 2.5, 20, 8, false}};
    for (const auto &r : rows) {
        TDatalogRow row;
        row.Outcome = r.outcome;
        row.Seconds = r.seconds;
        // The mask stores -10 as 0xFFF6, the 16-bit form in which the word arrives, and the
        // statistics have to turn it back into -10.
        row.Words[live::kWordReducerTemp] = static_cast<std::uint32_t>(r.reducer) & 0xFFFFu;
        row.Words[live::kWordTankLevel] = r.tank;
        row.Words[live::kWordFuelState] = r.gas ? 1 : 0;
        log.Rows.push_back(row);
    }
    const TDatalogStats s = ComputeDatalogStats(log);
    EXPECT_EQ(s.Polls, 5u);
    EXPECT_EQ(s.AcceptedFrames, 4u);
    // The last row is at 2.5 s, and the last poll itself adds 0.025 s.
    EXPECT_DOUBLE_EQ(s.DurationSeconds, 2.525);
    // The row at 0.5 s counts until 1.5 s and the one at 2.0 s until 2.5 s. The half second after
    // the rejected poll is not counted as gas.
    EXPECT_DOUBLE_EQ(s.SecondsOnGas, 1.0 + 0.5); // until the next poll, failed or not
    // Looks a channel up by name and returns a copy. An unknown name fails the test and gives an
    // empty channel, so the remaining checks can still run.
    auto channel = [&](const std::string &name) {
        for (const auto &c : s.Channels)
            if (c.Name == name)
                return c;
        ADD_FAILURE() << name;
        return TChannelStats{};
    };
    EXPECT_DOUBLE_EQ(channel("reducer_temp_c").Minimum, -10);
    EXPECT_DOUBLE_EQ(channel("reducer_temp_c").Maximum, 70);
    // (-10 + 40 + 70 + 20) / 4 = 30. Counting the rejected row's 0 would give 24.
    EXPECT_DOUBLE_EQ(channel("reducer_temp_c").Mean, 30);
    EXPECT_DOUBLE_EQ(channel("tank").Mean, 5);
    EXPECT_EQ(channel("lambda1_v").Unit, "V"); // probe 1 fitted, probe 2 not: no lambda2 channel
    for (const auto &c : s.Channels)
        EXPECT_NE(c.Name, "lambda2_v");

    // With no accepted frame there is nothing to take a minimum or mean of, so the channel list is
    // empty and holds no zeros.
    log.Rows.clear();
    TDatalogRow failed;
    failed.Outcome = O::Rejected;
    log.Rows.push_back(failed);
    EXPECT_TRUE(ComputeDatalogStats(log).Channels.empty());
}

// Row 1 is failed, and replay numbers only the accepted rows. Frame 0 is row 0, and each later
// frame f is row f + 1 at 0.025 * (f + 1) s.
TDatalog evenLog(int frames) {
    TDatalog log;
    log.Header = sampleHeader();
    for (int i = 0; i < frames; ++i) {
        TDatalogRow row;
        row.Poll = static_cast<std::uint64_t>(i + 1);
        row.Seconds = 0.025 * i;
        row.Outcome = i == 1 ? O::Rejected : O::Accepted;
        log.Rows.push_back(row);
    }
    return log;
}

// Follows one replay through its states; each check depends on the position left by the one
// before. Advance takes real milliseconds, multiplies them by the speed and returns the frames
// passed on the way.
TEST(Replay, PlaysAtTheChosenSpeedStepsSeeksAndStopsAtTheEnd) {
    TReplay replay(evenLog(41)); // 40 accepted frames over 1 s; row 1 failed
    ASSERT_EQ(replay.FrameCount(), 40u);
    EXPECT_EQ(replay.Position(), -1);
    EXPECT_TRUE(replay.Advance(25).empty()); // paused

    replay.Play();
    EXPECT_EQ(replay.Advance(0), std::vector<std::size_t>{0});
    EXPECT_EQ(replay.Advance(50), (std::vector<std::size_t>{1})); // 0.05 s: the row after the failed one
    // 3.0 is not among the accepted speeds, and the call returns false.
    EXPECT_FALSE(replay.SetSpeed(3.0));
    ASSERT_TRUE(replay.SetSpeed(4.0));
    // The log time goes from 0.05 to 0.15 s, which passes frames 2 to 5.
    EXPECT_EQ(replay.Advance(25).size(), 4u); // 0.1 s of log in 25 ms
    ASSERT_TRUE(replay.SetSpeed(0.25));
    // At a quarter speed, 25 ms is 6.25 ms of log, too little for the next frame. The remainder is
    // kept: another 75 ms brings the log time to 0.175 s, where frame 6 is.
    EXPECT_TRUE(replay.Advance(25).empty());
    EXPECT_EQ(replay.Advance(75).size(), 1u);

    const auto step = replay.Step();
    ASSERT_TRUE(step);
    EXPECT_EQ(*step, 7u);
    // A single step also pauses the replay.
    EXPECT_FALSE(replay.Playing());

    // Seeking feeds the frames before the target so the traces look as they did live.
    EXPECT_EQ(replay.Seek(30, 5), (std::vector<std::size_t>{26, 27, 28, 29, 30}));
    // Fewer frames exist before the target than were asked for, so the list starts at frame 0.
    EXPECT_EQ(replay.Seek(2, 768).size(), 3u);
    // A target past the end becomes the last frame, 39.
    EXPECT_EQ(replay.Seek(1000, 1), std::vector<std::size_t>{39});
    EXPECT_TRUE(replay.AtEnd());
    EXPECT_FALSE(replay.Step());

    replay.Play(); // from the end: from the start again
    ASSERT_TRUE(replay.SetSpeed(8.0));
    // One second at speed 8 is 8 s of log, more than there is, so all 40 frames come out once and
    // playing stops by itself.
    EXPECT_EQ(replay.Advance(1000).size(), 40u);
    EXPECT_FALSE(replay.Playing());
    EXPECT_NEAR(replay.DurationSeconds(), 1.0, 1e-9);

    // 64x plays 1.6 s of drive in 25 ms; a time finds its frame across the failed row.
    replay.Seek(0, 1);
    replay.Play();
    ASSERT_TRUE(replay.SetSpeed(64.0));
    // Frame 24 is at 0.625 s and frame 25 at 0.65 s, so 0.64 s ends between them. Frame 0 was
    // already given out by Seek.
    EXPECT_EQ(replay.Advance(10).size(), 24u); // 0.64 s of log: frames 1 to 24
    EXPECT_EQ(replay.FrameAt(0.0), 0u);
    // The failed row leaves a gap from 0 to 0.05 s, and 0.026 s lies closer to its end.
    EXPECT_EQ(replay.FrameAt(0.026), 1u); // the frame at 0.05 s
    // 0.5 s is row 20, and the failed row before it makes that frame 19.
    EXPECT_EQ(replay.FrameAt(0.5), 19u);
    EXPECT_EQ(replay.FrameAt(99), 39u);
}

// Feeds the rule a series of times with the engine running or standing and compares the action it
// asks for. A standing engine with no recording, as at 53.0 s, must not bring a second Stop.
TEST(AutoRecord, StartsWhenTheEngineRunsAndStopsASetTimeAfterItStands) {
    using A = TAutoRecordRule::Action;
    TAutoRecordRule rule(30);
    // The rule is told at each poll whether a recording is on, so the test plays the recorder's
    // part and updates this after every Start and Stop.
    bool recording = false;
    const struct {
        double t;
        bool runs;
        A expected;
    } polls[] = {
        {0.0, false, A::None},  // ignition on, engine still
        {1.0, true, A::Start},  // started
        {2.0, true, A::None},   // runs on
        {3.0, false, A::None},  // stalled ...
        {20.0, false, A::None}, // ... for 17 s
        {21.0, true, A::None},  // runs again: the stop time starts over when it stands next
        {22.0, false, A::None}, {50.9, false, A::None}, {51.0, false, A::Stop}, // 30 s after it last ran
        {53.0, false, A::None}, {60.0, true, A::Start},                         // a new recording
    };
    for (const auto &p : polls) {
        EXPECT_EQ(rule.Poll(p.t, p.runs, recording), p.expected) << p.t;
        if (p.expected == A::Start)
            recording = true;
        if (p.expected == A::Stop)
            recording = false;
    }
    // A recording the fitter started by hand with the engine off stops after the set time too.
    TAutoRecordRule manual(5);
    // The engine has not run at all, so the 5 s count from the first poll at 0: nothing happens at
    // 4.9 s, and Stop comes at exactly 5 s.
    EXPECT_EQ(manual.Poll(0, false, true), A::None);
    EXPECT_EQ(manual.Poll(4.9, false, true), A::None);
    EXPECT_EQ(manual.Poll(5, false, true), A::Stop);
}

} // namespace
} // namespace orventa::datalog
