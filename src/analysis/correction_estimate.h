#pragma once
// The gas correction each map cell needs, estimated from recorded drives.
//
// On gas the car's own petrol computer stretches or shortens the petrol injection time until the
// engine gets the mixture it needs. At one steady operating point, the petrol time it settles on
// while the car runs on gas, divided by the one it settles on while the car runs on petrol, is the
// factor by which the gas correction used there must change: a correction that is right leaves the
// petrol time where it is on petrol.
//
// So the estimate looks for fuel pairs: a steady stretch on gas and one on petrol next to it, split
// only by a fuel switch, at the same engine speed. After each switch it skips a settling time
// (the petrol computer's trim takes seconds). The pair belongs to the cell the controller used on
// gas: its own axes, looked up with the petrol time it saw. A cell's measurements are combined,
// weighted by how long and how steady each was, with their count and spread.
//
// What must not count is rejected and said: fuel cuts (petrol time 0), transients (speed or
// injection time moving), a lambda probe reading 0 V, a reducer still cold, and pairs whose two
// halves ran at different speeds.

#include "datalog/datalog_reader.h"
#include "maps/map_tables.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orventa::analysis {

// One accepted live poll, as far as the estimate needs it.
struct TFuelSample {
    double Seconds = 0;
    double Rpm = 0;
    std::uint32_t RpmPeriodTicks = 0;
    std::uint32_t PetrolTicks = 0; // cylinder 1, as the controller sees it
    double PetrolMs = 0;
    bool OnGas = false;
    int ReducerC = 0;
    double Lambda1V = 0;
    bool Lambda1Connected = true; // a probe that is not connected is not checked
};

// One poll's live words decoded with `settings`.
TFuelSample FuelSampleOf(const link::LiveWords &words, double seconds, const live::LiveSettings &settings);
// The accepted rows of a datalog, decoded with its own decoding words.
std::vector<TFuelSample> FuelSamples(const datalog::TDatalog &log);

struct TEstimateSettings {
    double SettleS = 6.0;            // skipped after every fuel switch and at the start of a recording
    double MinSteadyS = 3.0;         // a measurement is at least this long
    double RpmBand = 120;            // steady: speed within this of the stretch's own range...
    double InjectionBandPercent = 4; // ...and petrol time within this percent of its mean
    double MaxRpmDifference = 150;   // between the gas and the petrol half of a pair
    double MaxPairGapS = 1.0;        // between a half and the fuel switch (after settling): a pair
                                     // is steady right up to the switch and from the settled trim on
    int MinReducerC = 40;            // colder: the gas is not yet what it will be
    double MinLambdaV = 0.05;        // lower: the probe dropped out
    double MaxSampleGapS = 1.0;      // a longer gap in the recording ends a stretch
    double MaxTrimShare = 0.2;       // a petrol time moved by more across a switch is a load change
};

enum class TRejectReason { FuelCut, Transient, ProbeDropout, ColdReducer, SpeedMismatch };
// "fuel cut", "transient", "probe dropout", "cold reducer", "speed differs".
const char *RejectReasonName(TRejectReason reason);

struct TRejected {
    double FromS = 0;
    double ToS = 0;
    TRejectReason Reason = TRejectReason::Transient;
};

// A steady stretch on one fuel.
struct TMeasurement {
    double FromS = 0;
    double ToS = 0;
    bool OnGas = false;
    double MeanRpm = 0;
    double MeanPetrolMs = 0;
    double SpreadPercent = 0; // standard deviation of the petrol time, percent of its mean
    int Row = 0;              // the map cell of the stretch (0..11, 0..6)
    int Column = 0;
    double Seconds() const { return ToS - FromS; }
};

struct TFuelPair {
    TMeasurement Gas;
    TMeasurement Petrol;
    double Ratio = 1; // petrol time on gas / petrol time on petrol
    // The correction the cell needs (percent + 100): the one in use on the drive times the ratio;
    // 0 until the correction in use is known (CorrectionsInUse).
    double Needed = 0;
    double Weight = 0; // longer and steadier pairs weigh more
    int Row = 0;       // the cell the controller used on gas
    int Column = 0;
};

struct TCellEstimate {
    int Row = 0;
    int Column = 0;
    int Pairs = 0;
    double Ratio = 1;         // weighted mean of the pairs' ratios
    double Needed = 0;        // weighted mean of the pairs' needed corrections, when all are known
    double SpreadPercent = 0; // weighted standard deviation of the ratios, in percent
    double Seconds = 0;       // steady time behind the estimate
};

struct TCorrectionEstimate {
    std::vector<TFuelPair> Pairs;
    std::vector<TCellEstimate> Cells; // row by row, column by column
    std::vector<TRejected> Rejected;  // in time order
};

// The cell the controller uses for a speed's ignition period and a petrol time, both in its ticks:
// the first row whose upper limit (axis point 6 + r) is not below the petrol ticks, else row 11; the
// first column whose upper speed limit (axis point c, a period: a longer period is a lower speed) is
// not above the speed, else column 6.
void MapCellOf(const maps::TMapAxisPoints &axis, std::uint32_t periodTicks, std::uint32_t petrolTicks,
               int &row, int &column);

// Gives each pair the correction its cell needs, from the correction in use where and when the
// pair was measured: `inUse(row, column)` as percent + 100. Drives recorded on different maps can
// then be combined.
void CorrectionsInUse(std::span<TFuelPair> pairs, const std::function<int(int row, int column)> &inUse);

// The per-cell estimates of a set of pairs (from one drive or several).
std::vector<TCellEstimate> CombinePairs(std::span<const TFuelPair> pairs);

TCorrectionEstimate EstimateCorrections(std::span<const TFuelSample> samples,
                                        const maps::TMapAxisPoints &axis,
                                        const TEstimateSettings &settings = {});

} // namespace orventa::analysis
