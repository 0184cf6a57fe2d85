#pragma once
// The reading exchanges: one request, one reply, validated by position. A reply that fails any
// test is discarded as a whole and the caller's value stays as it was.

#include "link/serial_link.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orventa::link {

inline constexpr std::uint32_t kLiveReplyLength = 67;
inline constexpr int kLiveWordCount = 32;
using LiveWords = std::array<std::uint32_t, kLiveWordCount>;

enum class LiveReplyResult { Rejected, ChecksumFailure, Accepted };

// Tests of a live reply in the buffer: letter 'V', ';' at 66, completeness, then the checksum
// (sum of bytes 1..64 modulo 256 equals byte 65).
LiveReplyResult ValidateLiveReply(const TReceiveBuffer &buffer, bool complete);
// Live word 31 - n = [1 + 2n] * 256 + [2 + 2n]: the last word on the wire is live word 0.
void UnpackLiveWords(const TReceiveBuffer &buffer, LiveWords &words);

// 'V'; 67 bytes; on Accepted the words are replaced, otherwise left as they were.
LiveReplyResult ExchangeLive(TSerialLink &link, LiveWords &words);

// pause 20; 'I'; 5 bytes; [0]='I', [4]=';', complete. Clears ReplyComplete on failure.
std::optional<Identity> ExchangeIdentify(TSerialLink &link);

// Every reading reply but the live one is six bytes on the wire.
inline constexpr std::uint32_t kWordReplyLength = 6;

// Bytes the last ReceiveReply took in, the poll that ended it included.
std::uint32_t ReceivedByteCount(const TSerialLink &link);

// A reading request as one number: its command letter and its argument bytes.
constexpr std::uint32_t RequestKey(char letter, std::uint8_t a, std::uint8_t b = 0) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(letter)) << 16 | std::uint32_t{a} << 8 | b;
}

// Each word exchange below tells the link's word-reply observer its request and outcome, and marks
// a reply owed (TSerialLink::ReplyOwed) when its wait did not bring exactly one clean reply.
// 'd' i; 6 bytes; [0]='d', [5]=';', complete, echo [1]=i; value [2]*256+[3], unsigned.
std::optional<std::uint16_t> ExchangeParameterWord(TSerialLink &link, std::uint8_t index);
// 'P' i; 6 bytes; [0]='e', [5]=';', complete, echo [1]=i.
std::optional<std::uint16_t> ExchangeRecordWord(TSerialLink &link, std::uint8_t index);
// '}' j; expected 5; [0]='d', [5]=';', complete; value [2]*256+[3].
std::optional<std::uint16_t> ExchangeMapWord(TSerialLink &link, std::uint8_t index);
// 'L' a b; expected 5; [0]='d', [5]=';', complete; the cell is byte [3].
std::optional<std::uint8_t> ExchangeMapCell(TSerialLink &link, std::uint8_t a, std::uint8_t b);
// '2' k k; expected 5; [0]='d', [5]=';', complete; the band is byte [3].
std::optional<std::uint8_t> ExchangeBand(TSerialLink &link, std::uint8_t index);

// The word-reply tests on their own, for callers and tests.
bool ValidWordReply(const TReceiveBuffer &buffer, bool complete, char letter,
                    std::optional<std::uint8_t> echo);

} // namespace orventa::link
