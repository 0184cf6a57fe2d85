#pragma once
// Everything one live reply costs between the receive buffer and the screen: validation, unpacking,
// the dashboard texts and the three trace pictures. The live display runs this after each exchange;
// benchmarks time it on its own.

#include "link/exchanges.h"
#include "live/dashboard_model.h"
#include "live/live_data.h"
#include "live/trace_set.h"
#include "text/message_table.h"

namespace orventa::live {

// Validates the reply in `buffer`; when it is accepted, unpacks its words into `data`, builds the
// dashboard view and feeds the traces. Otherwise nothing changes. Allocates nothing once `view`
// and `traces` have been through one frame.
link::LiveReplyResult DecodeFrameForDisplay(const link::TReceiveBuffer &buffer, bool complete,
                                            TLiveData &data, const LiveSettings &settings,
                                            const text::TMessageTable &messages, char separator,
                                            DashboardView &view, TTraceSet &traces);

// The display update of one accepted frame already in `data`: dashboard, then traces.
void ShowLiveData(const TLiveData &data, const LiveSettings &settings, const text::TMessageTable &messages,
                  char separator, DashboardView &view, TTraceSet &traces);

} // namespace orventa::live
