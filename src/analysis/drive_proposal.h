#pragma once
// From recorded drives to a proposal the fitter reviews: what the drives ran on (the map kind, the
// axis, the cells or bands, or the flat correction), each drive estimated on its own so that no pair
// spans two recordings, the pairs given the correction in use where they were measured, and the
// proposal within the limits. Also where each rejected stretch lay on the map, so that a cell's
// evidence can say what was rejected near it.

#include "analysis/map_proposal.h"
#include "datalog/datalog_format.h"
#include "maps/map_edit.h"

#include <span>
#include <vector>

namespace orventa::analysis {

inline constexpr int kMapKindNone = 0;
inline constexpr int kMapKindRpmLoad = 1;
inline constexpr int kMapKindBands = 2;

// The map a controller uses, as far as a proposal needs it.
struct TDrivesMap {
    int MapKind = kMapKindRpmLoad;     // 0: the flat correction; 1: the RPM+load map; 2: the bands
    std::uint8_t FlatCorrection = 100; // percent + 100 (parameter word 1), in use with kind 0
    bool TurboEngine = false;          // bands go up to the turbo limit
    maps::TMapAxisPoints Axis;
    maps::TRpmLoadMap Map;
    maps::TInjectionBandMap Bands;
};

// The map a datalog (version 2) carries; `turboEngine` from the parameter table, which the datalog
// does not keep.
TDrivesMap DrivesMapOfDatalog(const datalog::TDatalogMap &map, bool turboEngine);

// The correction a cell had in use (percent + 100): its own, its band's, or the flat one.
int CorrectionInUse(const TDrivesMap &map, int row, int column);

// Whether a controller holding `held` runs as the drives on `ran` did: the same kind, axis, cells
// and bands (and the same flat correction without a map).
bool SameDrivesMap(const TDrivesMap &held, const TDrivesMap &ran);

// A rejected stretch and the cell the car was in during it (its middle poll, as the controller
// looks the cell up).
struct TPlacedRejection {
    TRejected Stretch;
    int Row = 0;
    int Column = 0;
};

struct TDrivesProposal {
    TCorrectionEstimate Estimate;
    TMapProposal Proposal;
    bool Bands = false; // the proposal is for the injection map's bands (kBandColumn)
    std::vector<TPlacedRejection> Rejected;
};

// `first`: the map as first read, from which the limit of points counts.
TDrivesProposal ProposeFromDrives(std::span<const std::vector<TFuelSample>> drives, const TDrivesMap &ran,
                                  const TDrivesMap &first, const TProposalLimits &limits);

// The rejections within one cell of (row, column), both ways; bands (column kBandColumn) count
// every rejection within one band.
std::vector<TRejectReason> RejectedNear(const std::vector<TPlacedRejection> &rejected, int row, int column);

// How a proposal's cell is coloured: the map grid's correction rule applied to the change, five
// times enlarged so that one proposal's few points are seen (richer red, leaner blue, none white).
maps::TRgb ChangeColour(int current, int proposed);

} // namespace orventa::analysis
