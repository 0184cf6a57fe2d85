#pragma once
// Smart recording: a recording starts at the first poll that finds the engine running and stops
// once the engine has stood (or no frame has come) for a set time. The rule is fed every poll with
// its time; it says when to start and when to stop.

namespace orventa::datalog {

class TAutoRecordRule {
public:
    enum class Action { None, Start, Stop };

    explicit TAutoRecordRule(double stopAfterSeconds = 30) : stopAfter_(stopAfterSeconds) {}
    double StopAfterSeconds() const { return stopAfter_; }

    // One poll at `seconds` (any steady clock): whether the engine runs (an accepted frame with an
    // engine speed above 0) and whether a recording is going on now.
    Action Poll(double seconds, bool engineRuns, bool recording);

private:
    double stopAfter_;
    bool haveRun_ = false;
    double lastRun_ = 0;
};

} // namespace orventa::datalog
