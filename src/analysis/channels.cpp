/*
 * Maps a channel id to its reading, its column name and its unit through three parallel switches,
 * so a new id needs a case in each and an entry in AllChannels. ChannelByName searches that list
 * by the names the channels produce themselves, which keeps lookup and naming in step without a
 * second table.
 */
#include "analysis/channels.h"

#include <limits>

namespace orventa::analysis {

// Cylinder is passed on only for the two injection times and ignored for the other channels. It
// must then be a real cylinder number, counted from 1; the default 0 is not one.
double TChannel::Value(const live::TLiveData &d, const live::LiveSettings &s) const {
    switch (Id) {
    case TChannelId::Rpm:
        return d.Rpm(s);
    case TChannelId::PressureBar:
        return d.PressureBar();
    case TChannelId::ReducerTempC:
        return d.ReducerTempC();
    case TChannelId::GasTempC:
        return d.GasTempC();
    case TChannelId::Lambda1V:
        return d.Lambda1Volts();
    case TChannelId::Lambda2V:
        return d.Lambda2Volts();
    case TChannelId::PetrolMs:
        return d.PetrolInjMs(Cylinder, s);
    case TChannelId::GasMs:
        return d.GasInjMs(Cylinder, s);
    case TChannelId::Tank:
        return d.TankLevel();
    case TChannelId::CorrectionPct:
        return d.GasCorrectionPercent();
    case TChannelId::GasPetrolRatio:
        // Not a number marks a reading that does not exist, and the cell statistics skip it. The
        // test for zero also keeps the division below defined.
        if (!d.OnGas() || d.PetrolInjTicks(1) == 0)
            return std::numeric_limits<double>::quiet_NaN();
        // Both times are raw ticks, so the ratio needs no settings: 600 gas ticks over 400 petrol
        // ticks give 1.5.
        return static_cast<double>(d.GasInjTicks(1)) / static_cast<double>(d.PetrolInjTicks(1));
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The names must stay distinct, because ChannelByName returns the first match.
std::string TChannel::Name() const {
    switch (Id) {
    case TChannelId::Rpm:
        return "rpm";
    case TChannelId::PressureBar:
        return "pressure_bar";
    case TChannelId::ReducerTempC:
        return "reducer_temp_c";
    case TChannelId::GasTempC:
        return "gas_temp_c";
    case TChannelId::Lambda1V:
        return "lambda1_v";
    case TChannelId::Lambda2V:
        return "lambda2_v";
    case TChannelId::PetrolMs:
        return "petrol_ms_" + std::to_string(Cylinder);
    case TChannelId::GasMs:
        return "gas_ms_" + std::to_string(Cylinder);
    case TChannelId::Tank:
        return "tank";
    case TChannelId::CorrectionPct:
        return "correction_pct";
    case TChannelId::GasPetrolRatio:
        return "gas_petrol_ratio";
    }
    return "";
}

std::string TChannel::Unit() const {
    switch (Id) {
    case TChannelId::Rpm:
        return "rpm";
    case TChannelId::PressureBar:
        return "bar";
    case TChannelId::ReducerTempC:
    case TChannelId::GasTempC:
        return "C";
    case TChannelId::Lambda1V:
    case TChannelId::Lambda2V:
        return "V";
    case TChannelId::PetrolMs:
    case TChannelId::GasMs:
        return "ms";
    case TChannelId::CorrectionPct:
        return "%";
    case TChannelId::Tank:
    case TChannelId::GasPetrolRatio:
        return "";
    }
    return "";
}

// The order of this list is the column order callers see, so a new channel's place matters.
std::vector<TChannel> AllChannels() {
    std::vector<TChannel> all = {{TChannelId::Rpm},          {TChannelId::PressureBar},
                                 {TChannelId::ReducerTempC}, {TChannelId::GasTempC},
                                 {TChannelId::Lambda1V},     {TChannelId::Lambda2V}};
    for (int c = 1; c <= live::kCylinderCount; ++c)
        all.push_back({TChannelId::PetrolMs, c});
    for (int c = 1; c <= live::kCylinderCount; ++c)
        all.push_back({TChannelId::GasMs, c});
    all.push_back({TChannelId::Tank});
    all.push_back({TChannelId::CorrectionPct});
    all.push_back({TChannelId::GasPetrolRatio});
    return all;
}

// The match is exact, including case. A cylinder beyond the last one, as in "petrol_ms_9" with
// eight cylinders, finds nothing.
std::optional<TChannel> ChannelByName(std::string_view name) {
    for (const TChannel &c : AllChannels())
        if (c.Name() == name)
            return c;
    return std::nullopt;
}

} // namespace orventa::analysis
