/*
 * Reads and writes the packed parts of the controller memory and builds its starting contents. Map
 * cells, text and the seconds counters all live in 16-bit words with the high part first, so a
 * change to one byte must keep its neighbour. The factory contents begin as a zeroed object, take
 * the tables and then the options; some later writes replace earlier ones, so their order counts.
 */
#include "sim/controller_memory.h"

#include <string_view>

namespace orventa::sim {

// Two rows of a column share a word, the even row in the high byte. Rows 4 and 5 of column 1 both
// lie in word 26: 18 + 16 / 2 and 18 + 17 / 2 come out the same. Nothing is checked here: row must
// be 0..11 and column 0..6.
std::uint8_t ControllerMemory::cell(int row, int column) const {
    const std::uint16_t w = mapWords[std::size_t(cellWord(row, column))];
    return std::uint8_t(cellIsHighByte(row) ? w >> 8 : w & 0xFF);
}

// Masks out only the addressed byte, so the partner cell survives: 120 written to an even row
// turns 0x7373 into 0x7873. A map cell write group differs, as it stores the whole word it is
// sent.
void ControllerMemory::setCell(int row, int column, std::uint8_t value) {
    std::uint16_t &w = mapWords[std::size_t(cellWord(row, column))];
    w = cellIsHighByte(row) ? std::uint16_t((w & 0x00FF) | value << 8) : std::uint16_t((w & 0xFF00) | value);
}

// High word first, matching petrolSeconds(). The default 183245 is 2 * 65536 + 52173, so word 35
// gets 2 and word 36 gets 52173.
void ControllerMemory::setPetrolSeconds(std::uint32_t s) {
    params[35] = std::uint16_t(s >> 16);
    params[36] = std::uint16_t(s & 0xFFFF);
}

void ControllerMemory::setGasSeconds(std::uint32_t s) {
    params[37] = std::uint16_t(s >> 16);
    params[38] = std::uint16_t(s & 0xFFFF);
}

namespace {

// Factory parameter table; words 35..38 (counters) are set separately.
constexpr std::array<std::uint16_t, 64> kFactoryParams = {kProgrammedMarker,
                                                          115,
                                                          610,
                                                          92,
                                                          1,
                                                          35,
                                                          540,
                                                          922,
                                                          7000,
                                                          0, // 0..9
                                                          300,
                                                          3850,
                                                          100,
                                                          460,
                                                          4608,
                                                          0,
                                                          3000,
                                                          3850,
                                                          1100,
                                                          200, // 10..19
                                                          100,
                                                          2,
                                                          0x0040,
                                                          1,
                                                          1152,
                                                          4096,
                                                          2550,
                                                          1850,
                                                          1040,
                                                          0, // 20..29
                                                          3750,
                                                          3400,
                                                          3100,
                                                          2200,
                                                          1500,
                                                          0,
                                                          0,
                                                          0,
                                                          0,
                                                          100, // 30..39
                                                          2,
                                                          5,
                                                          20,
                                                          300,
                                                          1063,
                                                          1613,
                                                          2,
                                                          0,
                                                          0xFFEC,
                                                          0xFFEC, // 40..49
                                                          50,
                                                          0,
                                                          0,
                                                          0,
                                                          0,
                                                          1,
                                                          0,
                                                          0,
                                                          0,
                                                          0, // 50..59
                                                          0,
                                                          0,
                                                          0,
                                                          0}; // 60..63

// The "Standard" axis at ignition type 2 and the slow time base: 1000..6000 rpm as ignition
// periods, 1.5 .. 18 ms as time ticks.
constexpr std::array<std::uint16_t, kAxisPoints> kFactoryAxis = {
    6912, 3456, 2304, 1728, 1382, 1152, 345, 460, 691, 1036, 1382, 1843, 2304, 2764, 3225, 3686, 4147};

// offset and width count bytes, two to a word. Shorter text is padded with spaces, longer text is
// cut at width, and no terminator is written. offset + width must not exceed 128, the size of the
// 64 words.
void putText(std::array<std::uint16_t, 64> &records, std::size_t offset, std::string_view text,
             std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint8_t c = i < text.size() ? std::uint8_t(text[i]) : std::uint8_t(' ');
        const std::size_t pos = offset + i;
        std::uint16_t &w = records[pos / 2];
        // A field may start in the middle of a word, so the other byte is kept. The field at
        // offset 27 begins in the low byte of word 13, whose high byte holds the last padding of
        // the field before it.
        w = pos % 2 == 0 ? std::uint16_t((w & 0x00FF) | c << 8) : std::uint16_t((w & 0xFF00) | c);
    }
}

} // namespace

ControllerMemory ControllerMemory::factory(const MemoryOptions &options) {
    ControllerMemory m;
    m.params = kFactoryParams;
    if (options.unprogrammed)
        m.params[0] = 0xFFFF;
    // Fills words that the table holds as 0, so it must come after the copy.
    m.setPetrolSeconds(options.petrolSeconds);
    m.setGasSeconds(options.gasSeconds);

    for (int k = 0; k < kAxisPoints; ++k)
        m.mapWords[std::size_t(k)] = kFactoryAxis[std::size_t(k)];
    // The two loops cover words 0..16 and 18..59; word 17 keeps the zero it was created with.
    for (int w = kFirstCellWord; w < kMapWordCount; ++w)
        m.mapWords[std::size_t(w)] = 0x7373; // +15 % in both cells
    m.bands.fill(115);

    if (options.carUnsaved) {
        m.records.fill(0xFFFF);
    } else {
        // The fields lie end to end: 12 + 15 + 15 + 30 + 4 + 2 + 2 = 80 bytes, words 0..39.
        // Changing one width means moving all the offsets after it.
        putText(m.records, 0, options.carRegistration, 12);
        putText(m.records, 12, "Skoda", 15);
        putText(m.records, 27, "Octavia 1.6", 15);
        putText(m.records, 42, "Serwis Demo", 30);
        putText(m.records, 72, "2024", 4);
        putText(m.records, 76, "05", 2);
        putText(m.records, 78, "14", 2);
        // Byte 80 is the zero byte; 81..119 are unused and stay zero.
        m.records[62] = 0x030A; // in-line, 4 cylinders, nozzle 1,50 mm
        m.records[63] = 0x1900; // 1,60 L, saved marker 0
    }
    // Set after both branches, because the 0xFFFF fill would overwrite it: an unsaved car record
    // still has a serial number.
    m.records[61] = options.serialNumber;
    return m;
}

} // namespace orventa::sim
