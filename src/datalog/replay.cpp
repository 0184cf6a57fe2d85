/*
 * Walks the accepted frames of a loaded log by a clock the caller moves. The constructor notes the
 * row of each accepted frame once, and positions and times then count from the first of them. Play
 * sets clock_ from the position, Advance moves it and hands out the frames it has passed, and Seek
 * sets both.
 */
#include "datalog/replay.h"

#include <algorithm>

namespace orventa::datalog {

TReplay::TReplay(TDatalog log) : log_(std::move(log)) {
    for (std::size_t i = 0; i < log_.Rows.size(); ++i)
        if (log_.Rows[i].Accepted())
            frames_.push_back(static_cast<std::uint32_t>(i));
}

void TReplay::Play() {
    if (frames_.empty())
        return;
    if (AtEnd())
        position_ = -1; // from the start again
    playing_ = true;
    // Step moves position_ without clock_, so the clock is taken from the position again.
    clock_ = position_ < 0 ? 0.0 : PositionSeconds();
}

bool TReplay::SetSpeed(double speed) {
    if (std::find(kReplaySpeeds.begin(), kReplaySpeeds.end(), speed) == kReplaySpeeds.end())
        return false;
    speed_ = speed;
    return true;
}

double TReplay::PositionSeconds() const {
    if (frames_.empty() || position_ < 0)
        return 0;
    return Frame(static_cast<std::size_t>(position_)).Seconds - Frame(0).Seconds;
}

double TReplay::FrameSeconds(std::size_t index) const {
    return frames_.empty() ? 0 : Frame(index).Seconds - Frame(0).Seconds;
}

std::size_t TReplay::FrameAt(double seconds) const {
    if (frames_.empty())
        return 0;
    // Times never go back, so the frames are in time order.
    std::size_t lo = 0, hi = frames_.size() - 1;
    if (FrameSeconds(hi) < seconds - 1e-9)
        return hi;
    // The answer stays within lo..hi; the 1e-9 absorbs rounding in the subtracted times.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (FrameSeconds(mid) < seconds - 1e-9)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

double TReplay::DurationSeconds() const {
    return frames_.empty() ? 0 : Frame(frames_.size() - 1).Seconds - Frame(0).Seconds;
}

std::vector<std::size_t> TReplay::Advance(double elapsedMs) {
    std::vector<std::size_t> due;
    if (!playing_ || frames_.empty())
        return due;
    // At speed 4, 100 ms moves the clock by 0.4 s. At the start position_ is -1, so frame 0 is due
    // at clock 0.
    clock_ += elapsedMs / 1000.0 * speed_;
    const double first = Frame(0).Seconds;
    while (!AtEnd() && Frame(static_cast<std::size_t>(position_ + 1)).Seconds - first <= clock_ + 1e-9)
        due.push_back(static_cast<std::size_t>(++position_));
    if (AtEnd())
        playing_ = false;
    return due;
}

std::optional<std::size_t> TReplay::Step() {
    playing_ = false;
    if (AtEnd())
        return std::nullopt;
    return static_cast<std::size_t>(++position_);
}

std::vector<std::size_t> TReplay::Seek(std::size_t index, std::size_t history) {
    std::vector<std::size_t> feed;
    if (frames_.empty())
        return feed;
    index = std::min(index, frames_.size() - 1);
    // Index 10 with history 4 feeds 7 to 10; index 2 feeds 0 to 2, as the test keeps the unsigned
    // difference from wrapping.
    const std::size_t from = index + 1 > history ? index + 1 - history : 0;
    for (std::size_t i = from; i <= index; ++i)
        feed.push_back(i);
    position_ = static_cast<long long>(index);
    clock_ = PositionSeconds();
    return feed;
}

} // namespace orventa::datalog
