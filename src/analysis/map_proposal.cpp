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

TMapProposal ProposeMap(const TCorrectionEstimate &estimate, const maps::TRpmLoadMap &current,
                        const maps::TRpmLoadMap &first, const TProposalLimits &limits) {
    constexpr int lowest = maps::kCorrectionOffset + maps::MapCellMin;
    constexpr int highest = maps::kCorrectionOffset + maps::MapCellMax;
    TMapProposal out;
    for (const auto &e : estimate.Cells) {
        TCellProposal p;
        p.Row = e.Row;
        p.Column = e.Column;
        p.Current = current.cell(e.Row, e.Column);
        p.Pairs = e.Pairs;
        p.SpreadPercent = e.SpreadPercent;
        const int wanted = std::clamp(int(std::lround(p.Current * e.Ratio)), 0, 255);
        p.Wanted = std::uint8_t(wanted);
        const bool locked = std::find(limits.Locked.begin(), limits.Locked.end(),
                                      std::pair{e.Row, e.Column}) != limits.Locked.end();
        int proposed = p.Current;
        if (locked) {
            p.Verdict = TCellVerdict::Locked;
        } else if (e.Pairs < limits.MinPairs) {
            p.Verdict = TCellVerdict::TooFewPairs;
        } else {
            const int base = first.cell(e.Row, e.Column);
            proposed =
                std::clamp(wanted, int(p.Current) - limits.MaxChange, int(p.Current) + limits.MaxChange);
            proposed = std::clamp(proposed, base - limits.MaxFromFirst, base + limits.MaxFromFirst);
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
        out.Cells.push_back(p);
        if (p.Proposed == p.Current)
            out.Skipped.push_back(p);
    }
    return out;
}

} // namespace orventa::analysis
