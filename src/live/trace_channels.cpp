/*
 * Turns a trace kind and a list item into a caption, a history index and a reading with its range
 * and colour. ChannelItemCount takes its numbers from the caption tables and inList checks items
 * against them, so an item outside its list yields an empty caption, -1 or a reading that does not
 * draw. ReadTraceChannel answers petrol and gas items directly and sends the third list through a
 * second switch, where both lambda probes share lambdaChannel. No state is kept here.
 */
#include "live/trace_channels.h"

#include "live/conversions.h"

#include <array>

namespace orventa::live {

namespace {

constexpr std::array<std::string_view, 8> kPetrolItems = {"Wtrysk Benz1", "Wtrysk Benz2", "Wtrysk Benz3",
                                                          "Wtrysk Benz4", "Wtrysk Benz5", "Wtrysk Benz6",
                                                          "Wtrysk Benz7", "Wtrysk Benz8"};
constexpr std::array<std::string_view, 8> kGasItems = {"Wtrysk Gaz1", "Wtrysk Gaz2", "Wtrysk Gaz3",
                                                       "Wtrysk Gaz4", "Wtrysk Gaz5", "Wtrysk Gaz6",
                                                       "Wtrysk Gaz7", "Wtrysk Gaz8"};
// The order must match OtherChannel, because ReadTraceChannel casts the item number to that enum:
// item 3 is captioned "Temperatura Gazu" and read as GasTemp.
constexpr std::array<std::string_view, 7> kOtherItems = {
    "Cisnienie", "Lambda1", "Lambda2", "Temperatura Gazu", "Temperatura Reduktora", "Obroty/min.", "Korekta"};

// An unknown kind has a count of 0 and so admits no item. Callers rely on the check for item >= 0
// before casting to an unsigned index.
bool inList(TraceKind kind, int item) {
    return item >= 0 && item < ChannelItemCount(kind);
}

// Starts from the result for probe type 1, the voltage on -0.1 .. 1.1, and lets the other types
// change only what differs.
TraceChannelReading lambdaChannel(int probeType, float volts) {
    TraceChannelReading r{true, volts, -0.1f, 1.1f, TraceColour::Purple};
    switch (probeType) {
    // The voltage is ignored and a constant 0 is traced. As the range starts at -0.1, the line
    // runs 0.1/1.2 of the height above the bottom, about 12 pixels in an area of 143.
    case 0:
        r.Value = 0.0f;
        break;
    case 1:
        break;
    case 2:
        r.Minimum = 0.8f;
        r.Maximum = 1.6f;
        break;
    case 3:
        r.Minimum = 1.5f;
        r.Maximum = 4.0f;
        break;
    case 4:
        r.Minimum = -0.1f;
        r.Maximum = 5.0f;
        break;
    default:
        r.Draws = false;
        break;
    }
    return r;
}

} // namespace

int ChannelItemCount(TraceKind kind) {
    switch (kind) {
    case TraceKind::Petrol:
        return static_cast<int>(kPetrolItems.size());
    case TraceKind::Gas:
        return static_cast<int>(kGasItems.size());
    case TraceKind::Other:
        return static_cast<int>(kOtherItems.size());
    }
    return 0;
}

std::string_view ChannelItemText(TraceKind kind, int item) {
    if (!inList(kind, item))
        return {};
    switch (kind) {
    case TraceKind::Petrol:
        return kPetrolItems[static_cast<std::size_t>(item)];
    case TraceKind::Gas:
        return kGasItems[static_cast<std::size_t>(item)];
    case TraceKind::Other:
        return kOtherItems[static_cast<std::size_t>(item)];
    }
    return {};
}

int HistoryIndex(TraceKind kind, int item) {
    if (!inList(kind, item))
        return -1;
    switch (kind) {
    case TraceKind::Petrol:
        return item;
    case TraceKind::Gas:
        // The offsets are the lengths of the lists before this one: gas item 2 gives 10, and item
        // 6 of the last list gives 22, the last of the 23 histories. A longer list needs new
        // offsets and a new kTraceChannelCount.
        return 8 + item;
    case TraceKind::Other:
        return 16 + item;
    }
    return -1;
}

float MaxInjectionMs(const LiveSettings &settings) {
    // The extra millisecond keeps the configured maximum off the top edge: with a maximum of 15 ms
    // the range ends at 16, so a 15 ms sample lies 1/16 of the height below the top.
    return TicksToMs(settings.MaxInjTicks, settings.FastTimeBase) + 1.0f;
}

TraceChannelReading ReadTraceChannel(TraceKind kind, int item, const TLiveData &data,
                                     const LiveSettings &settings) {
    if (!inList(kind, item))
        return {};
    switch (kind) {
    case TraceKind::Petrol:
        // Items count from 0 but the readings are asked for from 1, hence item + 1.
        return {true, data.PetrolInjMs(item + 1, settings), 0.0f, MaxInjectionMs(settings), TraceColour::Red};
    case TraceKind::Gas:
        // Off gas a 0 is still recorded, so the trace falls to the bottom line and keeps its time
        // axis instead of stopping.
        return {true, data.OnGas() ? data.GasInjMs(item + 1, settings) : 0.0f, 0.0f, MaxInjectionMs(settings),
                TraceColour::Blue};
    case TraceKind::Other:
        break;
    }
    switch (static_cast<OtherChannel>(item)) {
    case OtherChannel::Pressure:
        return {true, data.PressureBar(), 0.0f, 4.0f, TraceColour::Green};
    case OtherChannel::Lambda1:
        return lambdaChannel(settings.Lambda1Type, data.Lambda1Volts());
    case OtherChannel::Lambda2:
        return lambdaChannel(settings.Lambda2Type, data.Lambda2Volts());
    case OtherChannel::GasTemp:
        return {true, static_cast<float>(data.GasTempC()), -10.1f, 90.0f, TraceColour::Green};
    case OtherChannel::ReducerTemp:
        return {true, static_cast<float>(data.ReducerTempC()), -10.1f, 100.0f, TraceColour::Green};
    case OtherChannel::Rpm:
        return {true, static_cast<float>(data.Rpm(settings)), 0.0f, 8000.0f, TraceColour::Black};
    case OtherChannel::Correction:
        return {true, data.GasCorrectionPercent(), -100.0f, 100.0f, TraceColour::Blue};
    }
    return {};
}

} // namespace orventa::live
