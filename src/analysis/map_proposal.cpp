#include "analysis/map_proposal.h"

#include <algorithm>
#include <cmath>

namespace orventa::analysis {

const char *CellVerdictName(TCellVerdict verdict) {
    switch (verdict) {
    case TCellVerdict::Changed:
        return "changed";
    case TCellVerdict::Limited:
        return "limited";
    case TCellVerdict::Unchanged:
        return "unchanged";
    case TCellVerdict::TooFewPairs:
        return "too few pairs";
    case TCellVerdict::Locked:
        return "locked";
    }
    return "";
}

std::vector<TCellProposal> TMapProposal::Changes() const {
    std::vector<TCellProposal> out;
    for (const auto &c : Cells)
        if (c.Proposed != c.Current)
            out.push_back(c);
    return out;
}

namespace {

// One cell's or band's proposal from its estimate, within the limits and [lowest, highest].
TCellProposal proposeOne(const TCellEstimate &e, std::uint8_t current, std::uint8_t first, bool locked,
                         const TProposalLimits &limits, int lowest, int highest) {
    TCellProposal p;
    p.Row = e.Row;
    p.Column = e.Column;
    p.Current = current;
    p.Pairs = e.Pairs;
    p.SpreadPercent = e.SpreadPercent;
    // What the cell needs: measured against the correction in use on the drives when that is known,
    // else the ratio applied to the current value (the drives ran on it).
    const double needed = e.Needed > 0 ? e.Needed : p.Current * e.Ratio;
    const int wanted = std::clamp(int(std::lround(needed)), 0, 255);
    p.Wanted = std::uint8_t(wanted);
    int proposed = p.Current;
    if (locked) {
        p.Verdict = TCellVerdict::Locked;
    } else if (e.Pairs < limits.MinPairs) {
        p.Verdict = TCellVerdict::TooFewPairs;
    } else {
        proposed = std::clamp(wanted, int(p.Current) - limits.MaxChange, int(p.Current) + limits.MaxChange);
        proposed = std::clamp(proposed, int(first) - limits.MaxFromFirst, int(first) + limits.MaxFromFirst);
        proposed = std::clamp(proposed, lowest, highest);
        // A limit never turns a change round: the proposal moves towards what the data asks.
        if ((wanted - int(p.Current)) * (proposed - int(p.Current)) < 0)
            proposed = p.Current;
        p.Verdict = proposed == int(p.Current)
                        ? (wanted == int(p.Current) ? TCellVerdict::Unchanged : TCellVerdict::Limited)
                    : proposed == wanted ? TCellVerdict::Changed
                                         : TCellVerdict::Limited;
    }
    p.Proposed = std::uint8_t(proposed);
    return p;
}

void add(TMapProposal &out, const TCellProposal &p) {
    out.Cells.push_back(p);
    if (p.Proposed == p.Current)
        out.Skipped.push_back(p);
}

} // namespace

TMapProposal ProposeMap(const TCorrectionEstimate &estimate, const maps::TRpmLoadMap &current,
                        const maps::TRpmLoadMap &first, const TProposalLimits &limits) {
    TMapProposal out;
    for (const auto &e : estimate.Cells) {
        const bool locked = std::find(limits.Locked.begin(), limits.Locked.end(),
                                      std::pair{e.Row, e.Column}) != limits.Locked.end();
        add(out, proposeOne(e, current.cell(e.Row, e.Column), first.cell(e.Row, e.Column), locked, limits,
                            maps::kCorrectionOffset + maps::MapCellMin,
                            maps::kCorrectionOffset + maps::MapCellMax));
    }
    return out;
}

TMapProposal ProposeBands(const TCorrectionEstimate &estimate, const maps::TInjectionBandMap &current,
                          const maps::TInjectionBandMap &first, bool turboEngine,
                          const TProposalLimits &limits) {
    std::vector<TFuelPair> byBand = estimate.Pairs;
    for (auto &p : byBand)
        p.Column = kBandColumn;
    // Pairs measured at several speeds of one band each keep their own need; the ratio alone does
    // when the need is unknown.
    TMapProposal out;
    for (const auto &e : CombinePairs(byBand)) {
        const bool locked = std::find(limits.Locked.begin(), limits.Locked.end(),
                                      std::pair{e.Row, kBandColumn}) != limits.Locked.end();
        const auto band = std::size_t(e.Row);
        add(out, proposeOne(e, current.Bands[band], first.Bands[band], locked, limits,
                            maps::kCorrectionOffset + maps::BandMin,
                            maps::kCorrectionOffset + maps::BandMaxFor(turboEngine)));
    }
    return out;
}

} // namespace orventa::analysis
