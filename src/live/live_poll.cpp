/*
 * Runs one live exchange per timer tick and turns the link state and the reply into an outcome,
 * with a status text when there is something to report.
 */
#include "live/live_poll.h"

namespace orventa::live {

LiveReplyResult PollLiveData(link::TSerialLink &link, TLiveData &data) {
    return link::ExchangeLive(link, data.Words);
}

LiveTickResult TLivePoll::LivePollTick(link::TSerialLink &link, TLiveData &data) {
    using text::MessageKey;
    LiveTickResult result;
    const auto &state = link.State();
    if (state.ControllerAnswered && state.PortOpen) {
        switch (PollLiveData(link, data)) {
        case LiveReplyResult::Accepted:
            BadReplyCount = 0;
            result.Outcome = LiveTickOutcome::Accepted;
            break;
        case LiveReplyResult::ChecksumFailure:
            // The run of rejected replies ends here too, because only Rejected counts towards the
            // error text.
            BadReplyCount = 0;
            result.Outcome = LiveTickOutcome::ChecksumFailure;
            break;
        case LiveReplyResult::Rejected:
            result.Outcome = LiveTickOutcome::Rejected;
            // The count stops at 10, so it can't overflow; the eleventh rejection in a row and
            // those after it set the text.
            if (BadReplyCount < kSilentBadReplies)
                ++BadReplyCount;
            else
                result.StatusText = messages_->MessageText(MessageKey::MsgComError);
            break;
        }
    } else if (state.PortOpen) {
        // BadReplyCount is left alone without an exchange, so an earlier run of rejections carries
        // on when polling resumes.
        result.Outcome = LiveTickOutcome::NotIdentified;
        result.StatusText = messages_->MessageText(MessageKey::MsgEcuError);
    } else {
        result.Outcome = LiveTickOutcome::PortClosed;
        result.StatusText = messages_->MessageText(MessageKey::MsgComError);
    }
    return result;
}

} // namespace orventa::live
