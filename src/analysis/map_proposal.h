#pragma once
// A proposal of new map corrections from a correction estimate, within limits the fitter sees and
// sets: at most `MaxChange` points per proposal, at most `MaxFromFirst` points away from the map as
// it was first read, cells with fewer pairs than `MinPairs` left as they are, locked cells left as
// they are, and never beyond the map's own cell limits. Nothing here writes anything: the fitter
// reviews the proposal and writes the cells he keeps.

#include "analysis/correction_estimate.h"

#include <cstdint>
#include <vector>

namespace orventa::analysis {

struct TProposalLimits {
    int MaxChange = 5;     // points per proposal
    int MaxFromFirst = 15; // points from the map as first read
    int MinPairs = 1;
    std::vector<std::pair<int, int>> Locked; // (row, column)
};

// Why a cell with data keeps its value, or why its change is smaller than the data asks.
enum class TCellVerdict { Changed, Limited, Unchanged, TooFewPairs, Locked };
// "changed", "limited", "unchanged", "too few pairs", "locked".
const char *CellVerdictName(TCellVerdict verdict);

struct TCellProposal {
    int Row = 0;
    int Column = 0;
    std::uint8_t Current = 100;  // percent + 100
    std::uint8_t Proposed = 100; // percent + 100, within the limits
    std::uint8_t Wanted = 100;   // what the data alone asks for
    int Pairs = 0;
    double SpreadPercent = 0;
    TCellVerdict Verdict = TCellVerdict::Unchanged;
};

struct TMapProposal {
    std::vector<TCellProposal> Cells;   // every cell that has an estimate, changed or not
    std::vector<TCellProposal> Skipped; // the part of them that keeps its value, with the reason
    // The cells to write: those whose proposed value differs from the current one.
    std::vector<TCellProposal> Changes() const;
};

// `current` is the map the drives were recorded with; `first` the map as first read.
TMapProposal ProposeMap(const TCorrectionEstimate &estimate, const maps::TRpmLoadMap &current,
                        const maps::TRpmLoadMap &first, const TProposalLimits &limits = {});

// The same for the injection map's bands, when the drives ran on it: every pair counts for the band
// of its petrol time (the cell's row), whatever the speed. The proposals' `Column` is kBandColumn;
// a band is locked as (band, kBandColumn). Bands go up to the turbo limit with `turboEngine`.
inline constexpr int kBandColumn = -1;
TMapProposal ProposeBands(const TCorrectionEstimate &estimate, const maps::TInjectionBandMap &current,
                          const maps::TInjectionBandMap &first, bool turboEngine,
                          const TProposalLimits &limits = {});

} // namespace orventa::analysis
