/*
 * Sends each stored-value change as a fixed run of commands, with sleeps taken from the link's own
 * sleeper. Parameter words go through arm, value and commit; map words, map cells and bands are
 * set first, then armed and stored; record words have only arm and value. The parameter, map and
 * band groups report the write through NotifyStored once their last command has been issued, while
 * the record groups report nothing. No group returns a result, so a caller can't learn from it
 * whether the controller took a value.
 */
#include "link/write_groups.h"

#include "link/command_frame.h"

namespace orventa::link {

namespace {
void pause(TSerialLink &link, int ms) {
    // Zero or less skips the sleeper, so a caller can pass 0 to drop an outer pause.
    if (ms > 0)
        link.sleeper().sleepMs(ms);
}
} // namespace

void WriteParameterWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value, int pauseBefore,
                             int pauseAfter) {
    pause(link, pauseBefore);
    cmd::ParamWriteArm(link, index);
    pause(link, 30);
    cmd::ParamWriteValue(link, index, value);
    pause(link, 20);
    cmd::ParamWriteCommit(link, index, value);
    link.NotifyStored({.Kind = TStoredWrite::Target::ParameterWord, .Index = index, .Value = value});
    pause(link, pauseAfter);
}

void WriteAllParameterWordsGroup(TSerialLink &link, const std::array<std::int32_t, 64> &words,
                                 const std::function<void(int)> &progress) {
    int done = 0;
    // Word 0 is left out, so words[0] is never sent; the marker takes its place, and only after
    // the other 63 words have gone out.
    for (int i = 63; i >= 1; --i) {
        // Negative entries wrap modulo 2^32, so -1 becomes 0xFFFFFFFF.
        const auto v = static_cast<std::uint32_t>(words[i]);
        cmd::ParamWriteArm(link, static_cast<std::uint8_t>(i));
        pause(link, 30);
        cmd::ParamWriteValue(link, static_cast<std::uint8_t>(i), v);
        pause(link, 20);
        cmd::ParamWriteCommit(link, static_cast<std::uint8_t>(i), v);
        link.NotifyStored({.Kind = TStoredWrite::Target::ParameterWord, .Index = i, .Value = v});
        pause(link, 20);
        if (progress)
            progress(++done);
    }
    cmd::ParamWriteArm(link, 0);
    pause(link, 30);
    cmd::ParamWriteValue(link, 0, kProgrammedMarker);
    pause(link, 30);
    cmd::ParamWriteCommit(link, 0, kProgrammedMarker);
    link.NotifyStored({.Kind = TStoredWrite::Target::ParameterWord, .Index = 0, .Value = kProgrammedMarker});
    pause(link, 10);
    if (progress)
        progress(++done);
}

void WriteMapWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value) {
    cmd::MapWordSet(link, index, value);
    pause(link, 10);
    cmd::MapStoreArm(link, index);
    pause(link, 20);
    cmd::MapStoreValue(link, index, value);
    link.NotifyStored({.Kind = TStoredWrite::Target::MapWord, .Index = index, .Value = value});
    pause(link, 30);
}

void WriteMapCellGroup(TSerialLink &link, std::uint8_t a, std::uint8_t b, std::uint8_t value, std::uint8_t k,
                       std::uint32_t pairWord) {
    cmd::MapCellSet(link, a, b, value);
    pause(link, 10);
    cmd::MapStoreArm(link, k);
    pause(link, 20);
    // The store uses k and pairWord as given, while the set used a, b and value; the caller has to
    // keep the two in step.
    cmd::MapStoreValue(link, k, pairWord);
    link.NotifyStored({.Kind = TStoredWrite::Target::MapCell, .Index = a, .Column = b, .Value = value});
    pause(link, 20);
}

void WriteBandGroup(TSerialLink &link, std::uint8_t index, std::uint8_t value) {
    cmd::BandSet(link, index, value);
    pause(link, 10);
    cmd::BandStoreArm(link, index);
    pause(link, 30);
    cmd::BandStoreValue(link, index, value);
    link.NotifyStored({.Kind = TStoredWrite::Target::Band, .Index = index, .Value = value});
    pause(link, 10);
}

void WriteRecordWords6263Group(TSerialLink &link, std::uint32_t word62, std::uint32_t word63) {
    pause(link, 10);
    cmd::RecordWriteArm(link, 62);
    pause(link, 30);
    cmd::RecordWriteValue(link, 62, word62);
    pause(link, 10);
    cmd::RecordWriteArm(link, 63);
    pause(link, 30);
    cmd::RecordWriteValue(link, 63, word63);
    pause(link, 10);
}

// Ends without a pause, so the gap before a following record word is that call's own opening 30.
void WriteRecordWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value) {
    pause(link, 30);
    cmd::RecordWriteArm(link, index);
    pause(link, 30);
    cmd::RecordWriteValue(link, index, value);
}

} // namespace orventa::link
