/*
 * Sends one reading request at a time and tests the reply by fixed byte positions before any value
 * leaves the receive buffer. Every exchange runs in the same order: send the frame, wait in
 * ReceiveReply, test, then convert. The word exchanges pass their outcome through told, which
 * updates the reply-owed mark and notifies the observer; the live and identify exchanges do
 * neither. All of them share the link's one buffer, so values must be taken out before the next
 * request.
 */
#include "link/exchanges.h"

#include "link/command_frame.h"

namespace orventa::link {

LiveReplyResult ValidateLiveReply(const TReceiveBuffer &buffer, bool complete) {
    // The buffer keeps bytes from earlier exchanges, so a matching letter and terminator may be
    // left over; completeness has to hold as well.
    if (buffer[0] != 'V' || buffer[66] != kFrameEnd || !complete)
        return LiveReplyResult::Rejected;
    unsigned sum = 0;
    for (int i = 1; i <= 64; ++i)
        sum += buffer[i];
    // Only the low byte of the sum counts: a sum of 0x1234 matches a check byte of 0x34.
    return (sum & 0xFF) == buffer[65] ? LiveReplyResult::Accepted : LiveReplyResult::ChecksumFailure;
}

void UnpackLiveWords(const TReceiveBuffer &buffer, LiveWords &words) {
    // Words arrive high byte first and in reverse order: n = 0 puts bytes 1 and 2 in words[31], n
    // = 31 puts bytes 63 and 64 in words[0].
    for (int n = 0; n < kLiveWordCount; ++n)
        words[31 - n] = buffer[1 + 2 * n] * 256u + buffer[2 + 2 * n];
}

LiveReplyResult ExchangeLive(TSerialLink &link, LiveWords &words) {
    cmd::LiveRequest(link);
    link.ReceiveReply(kLiveReplyLength);
    const auto result = ValidateLiveReply(link.ReceiveBuffer(), link.ReplyComplete());
    if (result == LiveReplyResult::Accepted)
        UnpackLiveWords(link.ReceiveBuffer(), words);
    return result;
}

std::optional<Identity> ExchangeIdentify(TSerialLink &link) {
    link.sleeper().sleepMs(20);
    cmd::Identify(link);
    link.ReceiveReply(5);
    const auto &b = link.ReceiveBuffer();
    if (b[0] == 'I' && b[4] == kFrameEnd && link.ReplyComplete())
        return Identity{b[1], b[2]};
    // Five bytes may have been counted and still fail the letter or terminator test, so the flag
    // is cleared to agree with the empty result.
    link.RejectReply();
    return std::nullopt;
}

bool ValidWordReply(const TReceiveBuffer &b, bool complete, char letter, std::optional<std::uint8_t> echo) {
    if (b[0] != static_cast<std::uint8_t>(letter) || b[5] != kFrameEnd || !complete)
        return false;
    return !echo || b[1] == *echo;
}

std::uint32_t ReceivedByteCount(const TSerialLink &link) {
    return link.ReceivedTotal() + link.LastReadCount();
}

namespace {
std::uint16_t wordValue(const TReceiveBuffer &b) {
    return static_cast<std::uint16_t>(b[2] * 256u + b[3]);
}

// The outcome of a word exchange, told to the link's observer.
std::optional<std::uint16_t> told(TSerialLink &link, std::uint32_t request, bool valid, std::uint16_t value) {
    const auto result = valid ? std::optional<std::uint16_t>(value) : std::nullopt;
    // The count is tested apart from validity: a valid reply still returns its value when 5 or 7
    // bytes were counted, but the mark is raised. Nothing here lowers it.
    if (!valid || ReceivedByteCount(link) != kWordReplyLength)
        link.SetReplyOwed(true);
    link.NotifyWordReply(request, result);
    return result;
}

std::optional<std::uint8_t> narrowed(std::optional<std::uint16_t> value) {
    if (!value)
        return std::nullopt;
    // Callers pass the single byte [3] as the value, so the cast loses nothing.
    return static_cast<std::uint8_t>(*value);
}
} // namespace

std::optional<std::uint16_t> ExchangeParameterWord(TSerialLink &link, std::uint8_t index) {
    cmd::ParamRead(link, index);
    link.ReceiveReply(6);
    return told(link, RequestKey('d', index),
                ValidWordReply(link.ReceiveBuffer(), link.ReplyComplete(), 'd', index),
                wordValue(link.ReceiveBuffer()));
}

std::optional<std::uint16_t> ExchangeRecordWord(TSerialLink &link, std::uint8_t index) {
    cmd::RecordRead(link, index);
    link.ReceiveReply(6);
    // The key carries the request letter 'P', while the reply is recognised by 'e'.
    return told(link, RequestKey('P', index),
                ValidWordReply(link.ReceiveBuffer(), link.ReplyComplete(), 'e', index),
                wordValue(link.ReceiveBuffer()));
}

std::optional<std::uint16_t> ExchangeMapWord(TSerialLink &link, std::uint8_t index) {
    cmd::MapWordRead(link, index);
    // The wait may end at five counted bytes; the sixth can come in with the closing poll, and 5 +
    // 1 still gives the full count.
    link.ReceiveReply(5);
    return told(link, RequestKey('}', index),
                ValidWordReply(link.ReceiveBuffer(), link.ReplyComplete(), 'd', std::nullopt),
                wordValue(link.ReceiveBuffer()));
}

std::optional<std::uint8_t> ExchangeMapCell(TSerialLink &link, std::uint8_t a, std::uint8_t b) {
    cmd::MapCellRead(link, a, b);
    link.ReceiveReply(5);
    // No echo is tested here, so only the key ties the value to its cell: a = 1, b = 2 gives
    // 0x4C0102.
    return narrowed(told(link, RequestKey('L', a, b),
                         ValidWordReply(link.ReceiveBuffer(), link.ReplyComplete(), 'd', std::nullopt),
                         link.ReceiveBuffer()[3]));
}

std::optional<std::uint8_t> ExchangeBand(TSerialLink &link, std::uint8_t index) {
    cmd::BandRead(link, index);
    link.ReceiveReply(5);
    return narrowed(told(link, RequestKey('2', index, index),
                         ValidWordReply(link.ReceiveBuffer(), link.ReplyComplete(), 'd', std::nullopt),
                         link.ReceiveBuffer()[3]));
}

} // namespace orventa::link
