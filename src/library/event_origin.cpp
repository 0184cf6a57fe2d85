/*
 * Gives an event its origin: the name of the PC it is recorded on and a random id, with a check
 * for the id's text form. The id is made from sixteen random bytes, and the generator behind them
 * is the one thing kept between calls.
 */
#include "library/event_origin.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace orventa::library {

std::string PcName() {
    if (const char *name = std::getenv("ORVENTA_PC_NAME"); name && *name) {
        return name;
    }
    char host[256] = {};
    // One byte less than the buffer is offered, so the zero in the last byte ends the text even
    // when the host name is cut to fit.
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) {
        return host;
    }
    return "pc";
}

std::string NewClientId() {
    // One generator per program, seeded from the system's entropy source.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t r = generator();
        for (std::size_t k = 0; k < 8; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where
        // IsClientId looks for them.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// Checks the shape alone: the version and variant digits may be any hex digit, and upper-case
// digits are refused.
bool IsClientId(const std::string &text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace orventa::library
