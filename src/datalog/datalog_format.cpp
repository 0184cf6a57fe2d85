/*
 * Formats a drive recording as comma-separated text: a header block, a column line, one row per
 * poll, and separate lines for maps and markers. The functions hold no state between calls; they
 * return a string or append to the caller's, so the order of lines in a recording is up to the
 * caller. FormatDatalogHeader ends with the column line, so rows belong after it. The column
 * names, the column count and the row writer each spell out the same layout and must change
 * together.
 */
#include "datalog/datalog_format.h"

#include "text/format_fixed.h"

#include <cstdio>
#include <ctime>

namespace orventa::datalog {

namespace {

// Bit 12 has the value 4096, so a flags word of 4100 (4096 + 4) selects the fast time base and
// 4095 does not.
constexpr std::uint32_t kFastTimeBaseBit = 1u << 12;

// The decimal sign is fixed to a point because a comma would split the value into two cells.
void appendFixed(std::string &out, double value, int precision, int decimals) {
    out += text::FormatFixed(value, precision, decimals, '.');
}

// Four digits are a minimum: 0x1A gives 0x001A, while a value above 0xFFFF prints longer and still
// fits the buffer.
void appendHex(std::string &out, std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    out += text;
}

void appendNumber(std::string &out, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    out += text;
}

// A header field as one CSV cell: no separator, quote or line break can split the line.
std::string cell(std::string_view text) {
    // Replacing one character by one keeps the length and spares readers any unquoting: "a,b"
    // becomes "a_b".
    std::string out(text);
    for (char &c : out)
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            c = '_';
    return out;
}

// Readings columns between time_s and the raw words.
constexpr int kReadingColumns = 6 + 2 * live::kCylinderCount + 6;

} // namespace

// Rebuilds the conversion settings from the recorded parameter words; the two optional words play
// no part in it.
live::LiveSettings TDecodingWords::Settings() const {
    live::LiveSettings s;
    s.IgnitionType = static_cast<int>(IgnitionType);
    s.FastTimeBase = (ConfigFlags & kFastTimeBaseBit) != 0;
    s.Lambda1Type = static_cast<int>(Lambda1Type);
    s.Lambda2Type = static_cast<int>(Lambda2Type);
    s.MaxInjTicks = MaxGasInjection;
    return s;
}

std::string DatalogColumns() {
    std::string columns = "poll,status,time_s,rpm,pressure_bar,reducer_temp_c,gas_temp_c,lambda1_v,lambda2_v";
    for (int c = 1; c <= live::kCylinderCount; ++c)
        columns += ",petrol_ms_" + std::to_string(c);
    for (int c = 1; c <= live::kCylinderCount; ++c)
        columns += ",gas_ms_" + std::to_string(c);
    columns += ",fuel,tank,correction_pct,current_errors,stored_errors,injector_mask";
    for (int w = 0; w < link::kLiveWordCount; ++w)
        columns += ",w" + std::to_string(w);
    return columns;
}

// The 3 stands for poll, status and time_s, which are filled in even when a poll brought no valid
// frame.
int DatalogColumnCount() {
    return 3 + kReadingColumns + link::kLiveWordCount;
}

std::string FormatDatalogHeader(const TDatalogHeader &header) {
    std::string text;
    text += std::string(kDatalogMagic) + "," + std::to_string(kDatalogVersion) + "\n";
    text += "# controller,port," + cell(header.Port) + ",hardware," + std::to_string(header.HardwareVersion) +
            ",software," + std::to_string(header.SoftwareVersion) + "\n";
    const TDecodingWords &w = header.Words;
    text += "# parameter_words,w8," + std::to_string(w.MaxGasInjection) + ",w21," +
            std::to_string(w.IgnitionType) + ",w22," + std::to_string(w.ConfigFlags) + ",w55," +
            std::to_string(w.Lambda1Type) + ",w56," + std::to_string(w.Lambda2Type);
    // An absent optional word drops its label too, so the fields after w56 have to be found by
    // label, not by position.
    if (w.MinReducerTemp)
        text += ",w5," + std::to_string(*w.MinReducerTemp);
    if (w.PressureOff)
        text += ",w18," + std::to_string(*w.PressureOff);
    text += "\n";
    text += "# time_base,period_ms," + std::to_string(header.PeriodMs) + ",started_utc," +
            cell(header.StartedUtc) + ",time_s,seconds since started_utc\n";
    // Time 0 marks this map as the one held at the start of the recording.
    if (header.Map)
        text += FormatMapLine(0, *header.Map);
    text += DatalogColumns() + "\n";
    return text;
}

namespace {

// Semicolons keep a whole list inside one comma-separated cell: 1, 2, 3 becomes 1;2;3.
template <std::size_t N, typename T> void appendList(std::string &out, const std::array<T, N> &values) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            out += ';';
        appendNumber(out, static_cast<long long>(values[i]));
    }
}

} // namespace

std::string FormatMapLine(double seconds, const TDatalogMap &map) {
    std::string line = "# map,time_s,";
    appendFixed(line, seconds, 18, 3);
    line += ",kind," + std::to_string(map.Kind) + ",w1," + std::to_string(map.Word1) + ",axis,";
    appendList(line, map.Axis);
    line += ",cells,";
    appendList(line, map.Cells);
    line += ",bands,";
    appendList(line, map.Bands);
    line += '\n';
    return line;
}

// Line breaks are already underscores when the control characters are blanked, so only others,
// such as a tab, become spaces.
std::string MarkerNote(std::string_view note) {
    std::string out = cell(note);
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // The strict comparison guarantees that out[end] exists. If a two-byte character straddles the
    // limit, end steps back one and the whole character is dropped.
    if (out.size() > kMaxMarkerNote) {
        std::size_t end = kMaxMarkerNote;
        // Never cut inside a character: back up over continuation bytes.
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
            --end;
        out.resize(end);
    }
    return out;
}

std::string FormatMarkerLine(double seconds, std::string_view note) {
    std::string line = "# marker,time_s,";
    appendFixed(line, seconds, 18, 3);
    line += ",note," + MarkerNote(note) + "\n";
    return line;
}

const char *OutcomeName(live::LiveTickOutcome outcome) {
    switch (outcome) {
    case live::LiveTickOutcome::Accepted:
        return "accepted";
    case live::LiveTickOutcome::ChecksumFailure:
        return "checksum";
    case live::LiveTickOutcome::Rejected:
        return "rejected";
    case live::LiveTickOutcome::NotIdentified:
        return "not-identified";
    case live::LiveTickOutcome::PortClosed:
        return "port-closed";
    }
    // Reached only by a value outside the named outcomes.
    return "?";
}

void AppendDatalogRow(std::string &out, std::uint64_t poll, live::LiveTickOutcome outcome, double seconds,
                      const live::TLiveData &data, const live::LiveSettings &settings) {
    appendNumber(out, static_cast<long long>(poll));
    out += ',';
    out += OutcomeName(outcome);
    out += ',';
    appendFixed(out, seconds, 18, 3);
    // No comma follows time_s yet, so N commas make exactly N empty cells and the row keeps its
    // full column count.
    if (outcome != live::LiveTickOutcome::Accepted) {
        // The readings of a poll that brought no valid frame stay empty: no repeated old values.
        out.append(kReadingColumns + link::kLiveWordCount, ',');
        out += '\n';
        return;
    }
    out += ',';
    appendNumber(out, data.Rpm(settings));
    out += ',';
    appendFixed(out, data.PressureBar(), 4, 3);
    out += ',';
    appendNumber(out, data.ReducerTempC());
    out += ',';
    appendNumber(out, data.GasTempC());
    out += ',';
    appendFixed(out, data.Lambda1Volts(), 3, 2);
    out += ',';
    appendFixed(out, data.Lambda2Volts(), 3, 2);
    for (int c = 1; c <= live::kCylinderCount; ++c) {
        out += ',';
        appendFixed(out, data.PetrolInjMs(c, settings), 5, 3);
    }
    for (int c = 1; c <= live::kCylinderCount; ++c) {
        out += ',';
        appendFixed(out, data.GasInjMs(c, settings), 5, 3);
    }
    out += data.OnGas() ? ",gas," : ",petrol,";
    appendNumber(out, data.TankLevel());
    out += ',';
    appendFixed(out, data.GasCorrectionPercent(), 3, 1);
    out += ',';
    appendHex(out, data.CurrentErrors());
    out += ',';
    appendHex(out, data.StoredErrors());
    out += ',';
    appendHex(out, data.InjectorMask());
    // Only the low 16 bits are written: 0x12345 is recorded as 9029 (0x2345).
    for (const std::uint32_t word : data.Words) {
        out += ',';
        appendNumber(out, word & 0xFFFFu);
    }
    out += '\n';
}

std::string UtcTimestamp(std::int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    // gmtime_r fills the local struct, so concurrent calls share no buffer; 0 seconds gives
    // 1970-01-01T00:00:00Z.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

} // namespace orventa::datalog
