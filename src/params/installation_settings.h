#pragma once
// The words the installation dialogs write: the turbo boost (word 12), the reserve sensor levels
// saved from the factory page (words 30..33 and ReserveRising of word 22) and the extra idle
// correction per injector (words 52 and 51); and the recommended-nozzle message.

#include "params/parameter_image.h"
#include "params/word_write.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace orventa::params {

inline constexpr int kTurboScrollMin = 0;
inline constexpr int kTurboScrollMax = 65;
inline constexpr int kTurboScrollInitial = 35;
inline constexpr int kTurboWordOffset = 100;

// "ZAPISZ ZMIANY!!": word 12 = scroll position + 100, after a pause of 10 ms.
TWordWrites SetTurboBoost(int scrollPosition);
// Where the turbo dialog's scroll bar stands for a word 12; a word outside 100..165 is shown at the
// nearer end of the bar (the word itself is not changed until the user saves).
int TurboScrollPosition(const TParameterImage &image);
// The boost a scroll position stands for, in bar: the dialog's scale runs from 0 bar at the left
// end through 0,5 bar in the middle to 1 bar at the right end.
float TurboBoostBar(int scrollPosition);

// Reserve save (ButtonSzkielko): words 30..33 = the levels of EditSzkloR, EditRez14, EditRez12,
// EditRez34; ReserveRising = the list's item (ReserveSensorType kept); written 22, 30, 31, 32, 33,
// each after a pause of 10 ms. No range check.
TWordWrites SaveReserveLevels(const TParameterImage &image, const std::array<std::int32_t, 4> &levels,
                              int risingItem);

// Extra correction save (ButtonPrzesuniecie2): word 52 = signed time ticks of x ms limited to
// -4..+4, written first; word 51 = bit k-1 for every ticked injector k.
TWordWrites SaveExtraCorrection(const TParameterImage &image, float x, const std::array<bool, 8> &injectors);

// "zalecane dysze": the message-table text followed by the fixed table of nozzle sizes.
std::string RecommendedNozzlesText(const text::TMessageTable &messages);

} // namespace orventa::params
