/*
 * Flips single injector bits in a mask held by the caller, sends the whole mask after each
 * accepted flip, and words the button and the leave-page question. The live-data overload passes
 * the held live word by reference, so the toggle changes that word itself.
 */
#include "service/injector_mask.h"

#include "link/command_frame.h"

namespace orventa::service {

using text::MessageKey;

std::optional<bool> ToggleInjectorBit(std::uint32_t &mask, int injector) {
    if (injector < 1 || injector > kInjectorCount)
        return std::nullopt;
    // Injector 1 gives 0x01 and injector 8 gives 0x80. The range check above keeps the shift count
    // within 0 to 7.
    const std::uint32_t bit = 1u << (injector - 1);
    mask ^= bit;
    // With mask 0x05, injector 3 clears 0x04, leaves 0x01 and returns false, meaning on again.
    return (mask & bit) != 0;
}

std::optional<bool> ToggleInjector(link::TSerialLink &link, std::uint32_t &mask, int injector) {
    const auto off = ToggleInjectorBit(mask, injector);
    // Tests whether there is a result, not its value: false means switched on, and that must be
    // sent too.
    if (off)
        link::cmd::InjectorMask(link, mask);
    return off;
}

std::optional<bool> ToggleInjector(link::TSerialLink &link, live::TLiveData &live, int injector) {
    return ToggleInjector(link, live.Words[live::kWordInjectorMask], injector);
}

TInjectorButton InjectorButtonState(bool off, const text::TMessageTable &messages) {
    return {messages.MessageText(off ? MessageKey::MsgInjectorOff : MessageKey::MsgInjectorOn), !off};
}

std::optional<std::string> InjectorsOffWarningText(const std::array<bool, kInjectorCount> &off,
                                                   const text::TMessageTable &messages) {
    std::string text = messages.MessageText(MessageKey::MsgInjectorsOffWarning) + " ";
    bool any = false;
    for (int k = 1; k <= kInjectorCount; ++k) {
        if (off[k - 1]) {
            text += std::to_string(k) + " ";
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return text + " " + messages.MessageText(MessageKey::MsgInjectorsOffContinue);
}

} // namespace orventa::service
