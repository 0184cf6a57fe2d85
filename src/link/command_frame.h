#pragma once
// The 6-byte request frame and one sender per command letter.

#include "link/serial_link.h"

#include <array>
#include <cstdint>

namespace orventa::link {

struct TCommandFrame {
    std::array<std::uint8_t, 6> Bytes{};
};

inline constexpr std::uint8_t kFrameEnd = ';';

// letter, p1, p2, p3, checksum (sum of the first four modulo 256), ';'
TCommandFrame BuildFrame(char letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);

// Flushes output and sends the six bytes; the result of the write is ignored on purpose: writes
// are never acknowledged and a lost one shows up only as a missing reply.
void SendFrame(TSerialLink &link, char letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);

inline std::uint8_t HighByte(std::uint32_t value) {
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
inline std::uint8_t LowByte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The command catalogue. A 16-bit value travels high byte first (only its low 16 bits).
namespace cmd {
void LiveRequest(TSerialLink &l);                                                    // 'V'
void SwitchToPetrol(TSerialLink &l);                                                 // 'B'
void SwitchToAuto(TSerialLink &l);                                                   // 'A'
void SwitchToGas(TSerialLink &l);                                                    // 'G'
void ClearErrors(TSerialLink &l);                                                    // 'X'
void Identify(TSerialLink &l);                                                       // 'I'
void ParamWriteArm(TSerialLink &l, std::uint8_t index);                              // 'K'
void ParamWriteValue(TSerialLink &l, std::uint8_t index, std::uint32_t value);       // 'E'
void ParamWriteCommit(TSerialLink &l, std::uint8_t index, std::uint32_t value);      // 'D'
void ParamRead(TSerialLink &l, std::uint8_t index);                                  // 'd'
void RecordWriteArm(TSerialLink &l, std::uint8_t index);                             // 'M'
void RecordWriteValue(TSerialLink &l, std::uint8_t index, std::uint32_t value);      // 'U'
void RecordRead(TSerialLink &l, std::uint8_t index);                                 // 'P'
void InjectorMask(TSerialLink &l, std::uint32_t mask);                               // 'O'
void MapWordRead(TSerialLink &l, std::uint8_t index);                                // '}'
void MapWordSet(TSerialLink &l, std::uint8_t index, std::uint32_t value);            // ']'
void MapCellSet(TSerialLink &l, std::uint8_t a, std::uint8_t b, std::uint8_t value); // 'F'
void MapCellRead(TSerialLink &l, std::uint8_t a, std::uint8_t b);                    // 'L'
void MapStoreArm(TSerialLink &l, std::uint8_t index);                                // '>'
void MapStoreValue(TSerialLink &l, std::uint8_t index, std::uint32_t value);         // '_'
void BandSet(TSerialLink &l, std::uint8_t index, std::uint8_t value);                // '!'
void BandRead(TSerialLink &l, std::uint8_t index);                                   // '2'
void BandStoreArm(TSerialLink &l, std::uint8_t index);                               // '4'
void BandStoreValue(TSerialLink &l, std::uint8_t index, std::uint32_t value);        // '7'
} // namespace cmd

} // namespace orventa::link
