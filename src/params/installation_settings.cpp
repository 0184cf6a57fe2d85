/*
 * Turns the input of the installation dialogs into lists of word writes and sends nothing itself.
 * The caller passes the returned writes on in their order, with the pauses they carry. The
 * parameter image is read to keep neighbouring flag bits, to convert times and to place the turbo
 * scroll bar.
 */
#include "params/installation_settings.h"

#include "params/setters.h"

#include <algorithm>

namespace orventa::params {

TWordWrites SetTurboBoost(int scrollPosition) {
    // Position 35 gives word 135. The position is not limited here. The last two numbers are the
    // pauses in ms before and after the write.
    return {TWordWrite{word::TurboBoost, scrollPosition + kTurboWordOffset, 10, 20}};
}

float TurboBoostBar(int scrollPosition) {
    return static_cast<float>(scrollPosition - kTurboScrollMin) /
           static_cast<float>(kTurboScrollMax - kTurboScrollMin);
}

int TurboScrollPosition(const TParameterImage &image) {
    // Widened to 64 bits so that the subtraction cannot overflow. Word 90 gives -10, shown as 0;
    // word 180 gives 80, shown as 65.
    const std::int64_t position = static_cast<std::int64_t>(image[word::TurboBoost]) - kTurboWordOffset;
    return static_cast<int>(std::clamp<std::int64_t>(position, kTurboScrollMin, kTurboScrollMax));
}

TWordWrites SaveReserveLevels(const TParameterImage &image, const std::array<std::int32_t, 4> &levels,
                              int risingItem) {
    TWordWrites writes;
    // Any item but 1, including -1 for no selection, clears the flag.
    const std::uint32_t rising = risingItem == 1 ? 1u : 0u;
    writes.push_back(TWordWrite{word::ConfigFlags,
                                WithField(image[word::ConfigFlags], ConfigFlags::ReserveRising, rising)});
    // Relies on the four level words being consecutive.
    for (int i = 0; i < 4; ++i)
        writes.push_back(TWordWrite{word::ReserveLevel1 + i, levels[static_cast<std::size_t>(i)]});
    return writes;
}

TWordWrites SaveExtraCorrection(const TParameterImage &image, float x, const std::array<bool, 8> &injectors) {
    // The same conversion and limits as the idle correction of word 3.
    TWordWrites idle = SetIdleCorrection(image, x);
    // Injectors 1 and 3 ticked give 1 + 4 = 5; no ticks give 0.
    std::int32_t mask = 0;
    for (int k = 0; k < 8; ++k)
        if (injectors[static_cast<std::size_t>(k)])
            mask |= 1 << k;
    // Pause 10, word 52; pause 10, word 51; pause 10: the groups' own pause before 'K' is the 10 ms.
    return {TWordWrite{word::ExtraCorrection, idle.front().Value, 10, 0},
            TWordWrite{word::ExtraCorrectionMask, mask, 10, 10}};
}

std::string RecommendedNozzlesText(const text::TMessageTable &messages) {
    return messages.MessageText(text::MessageKey::MsgRecommendedNozzles) +
           ":\nValtek:\n10-20 kM/cyl 1.5  - 2.0  \n20-30 kM/cyl 2.0  - 2.5\n30-40 kM/cyl 2.5 - 3.0\n"
           "40-60 kM/cyl 3.0  - 3.5\n\nMartix:\n10-20 kM/cyl 1.7  - 2.0\n20-30 kM/cyl 2.0  - 2.7\n"
           "30-40 kM/cyl 2.7 ->";
}

} // namespace orventa::params
