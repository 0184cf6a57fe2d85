/*
 * Reads two 32-bit running times from the controller as pairs of 16-bit words and turns them into
 * display text. ReadWorkingTime stores accepted words in the parameter image and then builds the
 * totals from that image, so a word that failed contributes its earlier value. WorkingTimeText
 * needs no link and works from the totals alone.
 */
#include "service/working_time.h"

#include "link/exchanges.h"
#include "text/format_fixed.h"

namespace orventa::service {

namespace {

using text::MessageKey;

namespace word = params::word;

void appendDuration(std::string &text, TDuration d, const text::TMessageTable &messages) {
    text += messages.MessageText(MessageKey::MsgWorkDays) + " " + std::to_string(d.Days) + "\n";
    text += messages.MessageText(MessageKey::MsgWorkHours) + " " + std::to_string(d.Hours) + "\n";
    text += messages.MessageText(MessageKey::MsgWorkMinutes) + " " + std::to_string(d.Minutes) + "\n";
    text += messages.MessageText(MessageKey::MsgWorkSeconds) + " " + std::to_string(d.Seconds) + "\n\n";
}

} // namespace

// High word 1 and low word 34464 give 65536 + 34464 = 100000 seconds. The largest pair, 65535 and
// 65535, still fits 32 bits.
TWorkingTime WorkingTimeFromImage(const params::TParameterImage &image) {
    return {image.WireWord(word::PetrolTimeHigh) * 65536u + image.WireWord(word::PetrolTimeLow),
            image.WireWord(word::GasTimeHigh) * 65536u + image.WireWord(word::GasTimeLow)};
}

// Each unit is the whole count less what the larger units already cover: 100000 gives 1 day, 27 -
// 24 = 3 hours, 1666 - 1440 - 180 = 46 minutes and 40 seconds.
TDuration SplitSeconds(std::uint32_t t) {
    TDuration d;
    d.Days = t / 86400;
    d.Hours = t / 3600 - d.Days * 24;
    d.Minutes = t / 60 - d.Days * 1440 - d.Hours * 60;
    d.Seconds = t - d.Days * 86400 - d.Hours * 3600 - d.Minutes * 60;
    return d;
}

std::string WorkingTimeText(TWorkingTime time, const text::TMessageTable &messages, char decimalSeparator) {
    // The replaced value is also the one displayed: totals of 0 and 3 print 1 second of petrol,
    // with shares of 25.00 and 75.00.
    const std::uint32_t p = time.PetrolSeconds == 0 ? 1 : time.PetrolSeconds;
    const std::uint32_t g = time.GasSeconds == 0 ? 1 : time.GasSeconds;
    // In double: the sum of two 32-bit totals does not fit 32 bits.
    const double sum = double(p) + double(g);
    const std::string gasShare = text::FormatFixed(double(g) / sum * 100.0, 15, 2, decimalSeparator);
    const std::string petrolShare = text::FormatFixed(double(p) / sum * 100.0, 15, 2, decimalSeparator);
    const std::string &gasPercent = messages.MessageText(MessageKey::MsgWorkGasPercent);

    std::string text = messages.MessageText(MessageKey::MsgWorkPetrolTime) + "\n";
    appendDuration(text, SplitSeconds(p), messages);
    text += gasPercent + " \n";
    appendDuration(text, SplitSeconds(g), messages);
    text += gasPercent + "       " + gasShare + "%\n\n";
    text += messages.MessageText(MessageKey::MsgWorkPetrolPercent) + "  " + petrolShare + "%";
    return text;
}

TWorkingTime ReadWorkingTime(link::TSerialLink &link, params::TParameterImage &image,
                             const std::function<void(int word)> &unanswered) {
    link.sleeper().sleepMs(10);
    for (int index : {word::PetrolTimeHigh, word::PetrolTimeLow, word::GasTimeLow, word::GasTimeHigh}) {
        if (const auto value = link::ExchangeParameterWord(link, static_cast<std::uint8_t>(index)))
            image[index] = params::WidenWord(index, *value);
        else if (unanswered)
            unanswered(index);
    }
    return WorkingTimeFromImage(image);
}

} // namespace orventa::service
