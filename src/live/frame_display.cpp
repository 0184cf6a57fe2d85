/*
 * Carries a live reply from the receive buffer to the dashboard view and the traces, stopping
 * right after validation unless the reply is accepted.
 */
#include "live/frame_display.h"

namespace orventa::live {

void ShowLiveData(const TLiveData &data, const LiveSettings &settings, const text::TMessageTable &messages,
                  char separator, DashboardView &view, TTraceSet &traces) {
    BuildDashboard(data, settings, messages, separator, view);
    traces.FeedTraces(data, settings, separator);
}

link::LiveReplyResult DecodeFrameForDisplay(const link::TReceiveBuffer &buffer, bool complete,
                                            TLiveData &data, const LiveSettings &settings,
                                            const text::TMessageTable &messages, char separator,
                                            DashboardView &view, TTraceSet &traces) {
    const auto result = link::ValidateLiveReply(buffer, complete);
    if (result != link::LiveReplyResult::Accepted)
        return result;
    // Overwrites the previous frame's words, so it has to wait for validation, and it must come
    // before ShowLiveData, which reads them from data.
    link::UnpackLiveWords(buffer, data.Words);
    ShowLiveData(data, settings, messages, separator, view, traces);
    return result;
}

} // namespace orventa::live
