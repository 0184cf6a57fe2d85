/*
 * Builds the request frames and sends them over the serial link. Each function in cmd fixes a
 * letter and lays its arguments into the three parameter bytes, with word splitting 16-bit values,
 * and all of them go out through SendFrame. No reply is read here, so matching answers to requests
 * and keeping the frames of a write in order is the caller's work.
 */
#include "link/command_frame.h"

namespace orventa::link {

TCommandFrame BuildFrame(char letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    TCommandFrame f;
    const auto l = static_cast<std::uint8_t>(letter);
    // The sum is formed in int and then cut to a byte. For 'E' (69), index 2 and value 500 (bytes
    // 1 and 244) it is 316, so the checksum is 60.
    f.Bytes = {l, p1, p2, p3, static_cast<std::uint8_t>((l + p1 + p2 + p3) & 0xFF), kFrameEnd};
    return f;
}

void SendFrame(TSerialLink &link, char letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    const TCommandFrame f = BuildFrame(letter, p1, p2, p3);
    link.FlushOutput();
    (void)link.SendBytes(f.Bytes.data(), f.Bytes.size());
}

namespace cmd {
namespace {
void word(TSerialLink &l, char c, std::uint8_t index, std::uint32_t v) {
    // 300 goes out as 1 and 44; 65536 would go out as 0.
    SendFrame(l, c, index, HighByte(v), LowByte(v));
}
} // namespace

void LiveRequest(TSerialLink &l) {
    SendFrame(l, 'V', 0, 0, 0);
}
void SwitchToPetrol(TSerialLink &l) {
    SendFrame(l, 'B', 0, 0, 0);
}
void SwitchToAuto(TSerialLink &l) {
    SendFrame(l, 'A', 0, 0, 0);
}
void SwitchToGas(TSerialLink &l) {
    SendFrame(l, 'G', 0, 0, 0);
}
void ClearErrors(TSerialLink &l) {
    SendFrame(l, 'X', 0, 0, 0);
}
void Identify(TSerialLink &l) {
    SendFrame(l, 'I', 0, 0, 0);
}
void ParamWriteArm(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, 'K', index, 0, 0);
}
void ParamWriteValue(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    word(l, 'E', index, value);
}
void ParamWriteCommit(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    // The commit carries the whole value again, so the caller must still hold it.
    word(l, 'D', index, value);
}
void ParamRead(TSerialLink &l, std::uint8_t index) {
    // Letter case matters: 'd' reads a parameter, 'D' commits one.
    SendFrame(l, 'd', index, 0, 0);
}
void RecordWriteArm(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, 'M', index, 0, 0);
}
void RecordWriteValue(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    word(l, 'U', index, value);
}
void RecordRead(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, 'P', index, 0, 0);
}
void InjectorMask(TSerialLink &l, std::uint32_t mask) {
    word(l, 'O', 0, mask);
}
void MapWordRead(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, '}', index, 0, 0);
}
void MapWordSet(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    word(l, ']', index, value);
}
void MapCellSet(TSerialLink &l, std::uint8_t a, std::uint8_t b, std::uint8_t value) {
    SendFrame(l, 'F', a, b, value);
}
void MapCellRead(TSerialLink &l, std::uint8_t a, std::uint8_t b) {
    SendFrame(l, 'L', a, b, 0);
}
void MapStoreArm(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, '>', index, 0, 0);
}
void MapStoreValue(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    word(l, '_', index, value);
}
void BandSet(TSerialLink &l, std::uint8_t index, std::uint8_t value) {
    // The index fills both leading parameters, as in BandRead; the band store frames carry it
    // once.
    SendFrame(l, '!', index, index, value);
}
void BandRead(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, '2', index, index, 0);
}
void BandStoreArm(TSerialLink &l, std::uint8_t index) {
    SendFrame(l, '4', index, 0, 0);
}
void BandStoreValue(TSerialLink &l, std::uint8_t index, std::uint32_t value) {
    word(l, '7', index, value);
}
} // namespace cmd

} // namespace orventa::link
