/*
 * Checks a sample against the filters one after another and rejects it at the first that fails, so
 * a sample must meet all those that are set.
 */
#include "analysis/sample_filter.h"

namespace orventa::analysis {

bool TSampleFilter::Passes(const TDriveSample &s, const live::LiveSettings &settings) const {
    if (Fuel == TFuel::Gas && !s.OnGas)
        return false;
    if (Fuel == TFuel::Petrol && s.OnGas)
        return false;
    // The optional is tested for presence, not value, so a limit of 0 degrees still applies.
    if (MinReducerTempC && s.Data.ReducerTempC() < *MinReducerTempC)
        return false;
    if (Steady && !s.Steady)
        return false;
    if (AfterSwitchSeconds && s.SinceSwitch < *AfterSwitchSeconds)
        return false;
    if (NoFuelCut && s.Data.PetrolInjTicks(1) == 0)
        return false;
    if (ProbePlausible) {
        // A probe of type 0 is not fitted, and its reading must not reject the frame.
        if (settings.Lambda1Type != 0 && s.Data.Lambda1Volts() < kProbeDropoutVolts)
            return false;
        if (settings.Lambda2Type != 0 && s.Data.Lambda2Volts() < kProbeDropoutVolts)
            return false;
    }
    // Both ends count as inside: a sample exactly at From or To passes.
    if (FromSeconds && s.Seconds < *FromSeconds)
        return false;
    if (ToSeconds && s.Seconds > *ToSeconds)
        return false;
    return true;
}

} // namespace orventa::analysis
