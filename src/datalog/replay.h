#pragma once
// Playing a datalog back: the position among its accepted frames, play and pause, single steps,
// seeking and the speed. Time comes from the caller in milliseconds, so the same rules run under a
// timer in the window and under a virtual clock in tests.

#include "datalog/datalog_reader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace orventa::datalog {

inline constexpr std::array<double, 9> kReplaySpeeds = {0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0};

class TReplay {
public:
    explicit TReplay(TDatalog log);

    const TDatalog &Log() const { return log_; }
    // Accepted frames: the frames a replay shows.
    std::size_t FrameCount() const { return frames_.size(); }
    TDatalogRow Frame(std::size_t index) const { return log_.Rows[frames_[index]]; }
    // The frame shown last; -1 before the first.
    long long Position() const { return position_; }
    bool AtEnd() const { return position_ + 1 >= static_cast<long long>(frames_.size()); }

    bool Playing() const { return playing_; }
    void Play();
    void Pause() { playing_ = false; }
    double Speed() const { return speed_; }
    // One of kReplaySpeeds; other values are ignored.
    bool SetSpeed(double speed);

    // While playing: `elapsedMs` of wall time passed; returns the frames due now, in order (at
    // most one period's worth is skipped over: the caller shows only the last of a burst if it
    // likes). Playing stops at the last frame.
    std::vector<std::size_t> Advance(double elapsedMs);
    // The next frame, or nothing at the end; pauses.
    std::optional<std::size_t> Step();
    // Jumps to `index` (clamped); returns the frames to feed the traces so they look as they did
    // live at that frame: up to `history` frames ending with `index`.
    std::vector<std::size_t> Seek(std::size_t index, std::size_t history);

    // The first frame at or after `seconds` from the first frame (the last frame past the end).
    std::size_t FrameAt(double seconds) const;
    // Seconds of frame `index` from the first frame.
    double FrameSeconds(std::size_t index) const;

    // Seconds of the frame shown, from the first frame.
    double PositionSeconds() const;
    double DurationSeconds() const;

private:
    TDatalog log_;
    std::vector<std::uint32_t> frames_; // rows of the accepted frames
    long long position_ = -1;
    bool playing_ = false;
    double speed_ = 1.0;
    double clock_ = 0; // log time in seconds from the first frame, while playing
};

} // namespace orventa::datalog
