#include "datalog/auto_record.h"

namespace orventa::datalog {

TAutoRecordRule::Action TAutoRecordRule::Poll(double seconds, bool engineRuns, bool recording) {
    if (engineRuns) {
        haveRun_ = true;
        lastRun_ = seconds;
        return recording ? Action::None : Action::Start;
    }
    if (!recording) {
        haveRun_ = false;
        return Action::None;
    }
    if (!haveRun_) { // a recording begun by hand with the engine still: its time counts from here
        haveRun_ = true;
        lastRun_ = seconds;
    }
    if (seconds - lastRun_ >= stopAfter_) {
        haveRun_ = false;
        return Action::Stop;
    }
    return Action::None;
}

} // namespace orventa::datalog
