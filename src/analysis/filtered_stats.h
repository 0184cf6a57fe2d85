#pragma once
// A drive's statistics over the frames a filter lets through: per channel the minimum, maximum and
// mean, and the time on gas, as the datalog statistics give them for the whole drive. Polls and
// duration stay the whole drive's; AcceptedFrames counts the frames that passed.

#include "analysis/sample_filter.h"
#include "datalog/datalog_stats.h"

namespace orventa::analysis {

datalog::TDatalogStats ComputeFilteredStats(const datalog::TDatalog &log, const TSampleFilter &filter,
                                            TSteadyRule rule = {});

} // namespace orventa::analysis
