/*
 * Pools the evidence of several recorded drives into one proposal. Every drive is estimated by
 * itself on the axis it ran on, its pairs then receive the correction in use at their cell, and
 * the pairs of all drives are combined again into per-cell estimates. The map kind of the drives
 * decides whether bands or map cells are proposed. The lookups below branch on that same kind, so
 * the correction used for the pairs and the baseline of the proposal agree.
 */
#include "analysis/drive_proposal.h"

#include <algorithm>
#include <cstdlib>

namespace orventa::analysis {

namespace {

// The RPM+load map the drives' pairs were corrected with: without a map, the flat correction in
// every cell.
maps::TRpmLoadMap cellsInUse(const TDrivesMap &ran) {
    // For bands the drives' result goes unread, since ProposeFromDrives passes inUse only to
    // ProposeMap.
    if (ran.MapKind == kMapKindRpmLoad || ran.MapKind == kMapKindBands)
        return ran.Map;
    maps::TRpmLoadMap flat;
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            flat.setCell(r, c, ran.FlatCorrection);
    return flat;
}

} // namespace

TDrivesMap DrivesMapOfDatalog(const datalog::TDatalogMap &d, bool turboEngine) {
    TDrivesMap m;
    m.MapKind = d.Kind;
    // Limited before narrowing: a word of 300 becomes 255, where a plain cast would wrap it to 44.
    m.FlatCorrection = static_cast<std::uint8_t>(std::min<std::uint32_t>(d.Word1, 255));
    m.TurboEngine = turboEngine;
    for (std::size_t k = 0; k < m.Axis.Points.size() && k < d.Axis.size(); ++k)
        m.Axis.Points[k] = d.Axis[k];
    m.Map.Cells = d.Cells;
    m.Bands.Bands = d.Bands;
    return m;
}

// The row must be a valid band index when bands are in use; the column matters only for the
// RPM+load map.
int CorrectionInUse(const TDrivesMap &map, int row, int column) {
    return map.MapKind == kMapKindRpmLoad ? map.Map.cell(row, column)
           : map.MapKind == kMapKindBands ? map.Bands.Bands[std::size_t(row)]
                                          : map.FlatCorrection;
}

// Only the table of the kind in use is compared, so two maps of kind 1 with different bands still
// match.
bool SameDrivesMap(const TDrivesMap &held, const TDrivesMap &ran) {
    if (held.MapKind != ran.MapKind || held.Axis.Points != ran.Axis.Points)
        return false;
    switch (ran.MapKind) {
    case kMapKindRpmLoad:
        return held.Map.Cells == ran.Map.Cells;
    case kMapKindBands:
        return held.Bands.Bands == ran.Bands.Bands;
    default:
        return held.FlatCorrection == ran.FlatCorrection;
    }
}

TDrivesProposal ProposeFromDrives(std::span<const std::vector<TFuelSample>> drives, const TDrivesMap &ran,
                                  const TDrivesMap &first, const TProposalLimits &limits) {
    TDrivesProposal out;
    out.Bands = ran.MapKind == kMapKindBands;
    const maps::TRpmLoadMap inUse = cellsInUse(ran);
    for (const auto &samples : drives) {
        // The cells estimated here are dropped: the pairs get their needed correction only in the
        // next step, and the cells are combined from all drives at the end.
        auto one = EstimateCorrections(samples, ran.Axis);
        CorrectionsInUse(one.Pairs, [&](int row, int column) { return CorrectionInUse(ran, row, column); });
        out.Estimate.Pairs.insert(out.Estimate.Pairs.end(), one.Pairs.begin(), one.Pairs.end());
        for (const TRejected &r : one.Rejected) {
            out.Estimate.Rejected.push_back(r);
            // The poll in the middle of the stretch places it.
            const double middle = (r.FromS + r.ToS) / 2;
            // The binary search relies on samples in time order. For a stretch from 10 s to 14 s
            // it finds the first sample at or after 12 s.
            const auto at = std::lower_bound(samples.begin(), samples.end(), middle,
                                             [](const TFuelSample &s, double t) { return s.Seconds < t; });
            TPlacedRejection placed{r, 0, 0};
            if (at != samples.end())
                MapCellOf(ran.Axis, at->RpmPeriodTicks, at->PetrolTicks, placed.Row, placed.Column);
            out.Rejected.push_back(placed);
        }
    }
    out.Estimate.Cells = CombinePairs(out.Estimate.Pairs);
    out.Proposal = out.Bands ? ProposeBands(out.Estimate, ran.Bands, first.Bands, ran.TurboEngine, limits)
                             : ProposeMap(out.Estimate, inUse, cellsInUse(first), limits);
    return out;
}

std::vector<TRejectReason> RejectedNear(const std::vector<TPlacedRejection> &rejected, int row, int column) {
    std::vector<TRejectReason> out;
    for (const TPlacedRejection &r : rejected)
        if (std::abs(r.Row - row) <= 1 && (column == kBandColumn || std::abs(r.Column - column) <= 1))
            out.push_back(r.Stretch.Reason);
    return out;
}

maps::TRgb ChangeColour(int current, int proposed) {
    // The enlarged change saturates at +10 and -5 points: 100 to 104 gives 20, 100 to 115 stops at
    // 50, and 100 to 92 stops at -25.
    return maps::CorrectionColour(std::clamp((proposed - current) * 5, -25, 50));
}

} // namespace orventa::analysis
