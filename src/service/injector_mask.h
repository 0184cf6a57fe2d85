#pragma once
// Switching single gas injectors off for diagnosis. Bit k-1 of the injector mask belongs to gas
// injector k (1..8); a set bit means the injector is off. Every toggle sends the whole mask.

#include "link/serial_link.h"
#include "live/live_data.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orventa::service {

inline constexpr int kInjectorCount = 8;

// Inverts the bit of injector 1..8, leaving every other bit (8..15 included) as it was. Returns
// true when the injector is now off. Any other injector number changes nothing and returns nullopt.
std::optional<bool> ToggleInjectorBit(std::uint32_t &mask, int injector);

// The button press: toggles the bit in the held mask and sends 'O' 0, mask high, mask low. No reply
// is read. nullopt (and nothing sent) for an injector number outside 1..8.
std::optional<bool> ToggleInjector(link::TSerialLink &link, std::uint32_t &mask, int injector);
// The same on the held live word 28 (InjectorMask).
std::optional<bool> ToggleInjector(link::TSerialLink &link, live::TLiveData &live, int injector);

// What a button shows: "Włączony" in red when on, "Wyłączony" in black when off.
struct TInjectorButton {
    std::string Caption;
    bool Red = true;

    bool operator==(const TInjectorButton &) const = default;
};
TInjectorButton InjectorButtonState(bool off, const text::TMessageTable &messages);

// The question on leaving the page: the warning, the numbers of the injectors whose buttons show
// off (each followed by a blank), one more blank and the closing text. nullopt when every button
// shows on: then the page is left without a question.
std::optional<std::string> InjectorsOffWarningText(const std::array<bool, kInjectorCount> &off,
                                                   const text::TMessageTable &messages);

} // namespace orventa::service
