#pragma once
// The channels of the three oscilloscope traces: which reading each list item shows, on which range
// and in which colour, and which of the 23 histories keeps its samples.

#include "live/live_data.h"
#include "live/trace_layout.h"

#include <string_view>

namespace orventa::live {

enum class TraceKind { Petrol = 0, Gas = 1, Other = 2 };
inline constexpr int kTraceCount = 3;
inline constexpr int kTraceChannelCount = 23;

// Items of the "other readings" list.
enum class OtherChannel { Pressure, Lambda1, Lambda2, GasTemp, ReducerTemp, Rpm, Correction };

// Items in a trace's list: 8, 8 and 7.
int ChannelItemCount(TraceKind kind);
// The list text of an item, also the group caption once chosen: "Wtrysk Benz1" .. "Wtrysk Benz8",
// "Wtrysk Gaz1" .. "Wtrysk Gaz8", "Cisnienie", "Lambda1", "Lambda2", "Temperatura Gazu",
// "Temperatura Reduktora", "Obroty/min.", "Korekta". Empty for an item outside the list.
std::string_view ChannelItemText(TraceKind kind, int item);
// The history of an item: petrol 0..7, gas 8..15, other 16..22; -1 outside the lists.
int HistoryIndex(TraceKind kind, int item);

struct TraceChannelReading {
    bool Draws = false; // false: nothing is added or drawn (a lambda probe type above 4, an unknown item)
    float Value = 0.0f;
    float Minimum = 0.0f;
    float Maximum = 0.0f;
    TraceColour Colour = TraceColour::Black;
};

// Range of the injection traces: the maximum gas injection time (parameter word 8) plus 1 ms.
float MaxInjectionMs(const LiveSettings &settings);

TraceChannelReading ReadTraceChannel(TraceKind kind, int item, const TLiveData &data,
                                     const LiveSettings &settings);

} // namespace orventa::live
