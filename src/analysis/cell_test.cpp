/*
 * Decides from a stream of samples when to switch to petrol and when to return to gas; it only
 * answers with an action, and the caller carries it out. On gas, Feed widens a window of speed and
 * petrol time extremes while the samples stay in one cell and inside the bands. A window that
 * lasts long enough starts the petrol half, which is then judged against the window's midpoints.
 * The end of that half, whether completed, lost or stopped, closes the window, so the next test
 * needs a full steady time again.
 */
#include "analysis/cell_test.h"

#include <algorithm>
#include <cmath>

namespace orventa::analysis {

const char *CellTestEventName(TCellTestEvent event) {
    switch (event) {
    case TCellTestEvent::None:
        return "";
    case TCellTestEvent::Started:
        return "started";
    case TCellTestEvent::Completed:
        return "completed";
    case TCellTestEvent::SteadinessLost:
        return "steadiness lost";
    case TCellTestEvent::Stopped:
        return "stopped";
    }
    return "";
}

TCellTest::TCellTest(const maps::TMapAxisPoints &axis, const TCellTestSettings &settings)
    : axis_(axis), settings_(settings) {}

namespace {

// The probe voltage counts only when a probe is connected; without one the reading says nothing
// about the engine.
bool usable(const TFuelSample &s, const TEstimateSettings &settings) {
    return s.PetrolTicks != 0 && !(s.Lambda1Connected && s.Lambda1V < settings.MinLambdaV) &&
           s.ReducerC >= settings.MinReducerC;
}

} // namespace

// Makes this sample the first of a new window. On petrol or with an unusable sample the window
// stays closed, and the next Feed tries again with its own sample.
void TCellTest::restartWindow(const TFuelSample &s) {
    windowOpen_ = s.OnGas && usable(s, settings_.Steady);
    windowFromS_ = s.Seconds;
    rpmLo_ = rpmHi_ = s.Rpm;
    msLo_ = msHi_ = s.PetrolMs;
    MapCellOf(axis_, s.RpmPeriodTicks, s.PetrolTicks, cell_.first, cell_.second);
}

TCellTestAction TCellTest::Feed(const TFuelSample &s, bool consent) {
    event_ = TCellTestEvent::None;
    const TEstimateSettings &band = settings_.Steady;
    if (onPetrol_) {
        // On petrol the trim moves the petrol time: only the speed and the column hold the cell.
        int row = 0;
        int column = 0;
        MapCellOf(axis_, s.RpmPeriodTicks, s.PetrolTicks, row, column);
        // The petrol time may drift by a share of the reference: with a share of 0.25, a reference
        // of 4.0 ms allows 3.0 to 5.0 ms.
        if (!usable(s, band) || std::abs(s.Rpm - rpmReference_) > band.RpmBand || column != cell_.second ||
            std::abs(s.PetrolMs / msReference_ - 1) > band.MaxTrimShare) {
            onPetrol_ = false;
            event_ = TCellTestEvent::SteadinessLost;
            windowOpen_ = false;
            return TCellTestAction::ReturnToGas;
        }
        if (s.Seconds - petrolFromS_ >= settings_.PetrolS) {
            onPetrol_ = false;
            event_ = TCellTestEvent::Completed;
            // The test is counted for the cell held on gas, since cell_ does not change during the
            // petrol half.
            ++completed_[cell_];
            windowOpen_ = false;
            return TCellTestAction::ReturnToGas;
        }
        return TCellTestAction::None;
    }

    if (!windowOpen_) {
        restartWindow(s);
        return TCellTestAction::None;
    }
    int row = 0;
    int column = 0;
    MapCellOf(axis_, s.RpmPeriodTicks, s.PetrolTicks, row, column);
    const double rpmLo = std::min(rpmLo_, s.Rpm), rpmHi = std::max(rpmHi_, s.Rpm);
    const double msLo = std::min(msLo_, s.PetrolMs), msHi = std::max(msHi_, s.PetrolMs);
    // The bands are half widths, hence the doubling: an RpmBand of 100 lets the window span 2000
    // to 2200 rpm. The sample that breaks the window opens the next one.
    const double mid = (msLo + msHi) / 2;
    if (!s.OnGas || !usable(s, band) || std::pair{row, column} != cell_ || rpmHi - rpmLo > 2 * band.RpmBand ||
        (mid > 0 && 100.0 * (msHi - msLo) / mid > 2 * band.InjectionBandPercent)) {
        restartWindow(s);
        return TCellTestAction::None;
    }
    rpmLo_ = rpmLo, rpmHi_ = rpmHi, msLo_ = msLo, msHi_ = msHi;
    const auto done = completed_.find(cell_);
    const bool wanted = done == completed_.end() || done->second < settings_.PairsWanted;
    // Consent matters only here. While it is withheld the window keeps growing, so a test can
    // start on the first steady sample after it is given.
    if (consent && wanted && s.Seconds - windowFromS_ >= settings_.SteadyS) {
        onPetrol_ = true;
        petrolFromS_ = s.Seconds;
        rpmReference_ = (rpmLo_ + rpmHi_) / 2;
        msReference_ = (msLo_ + msHi_) / 2;
        event_ = TCellTestEvent::Started;
        return TCellTestAction::SwitchToPetrol;
    }
    return TCellTestAction::None;
}

// The caller must act on the returned action, because the state is already back on gas when this
// returns.
TCellTestAction TCellTest::Stop() {
    event_ = TCellTestEvent::None;
    windowOpen_ = false;
    if (!onPetrol_)
        return TCellTestAction::None;
    onPetrol_ = false;
    event_ = TCellTestEvent::Stopped;
    return TCellTestAction::ReturnToGas;
}

} // namespace orventa::analysis
