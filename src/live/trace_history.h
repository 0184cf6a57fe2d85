#pragma once
// The sample history of one oscilloscope channel: 768 samples, index 0 the newest, each stored as
// the value minus the channel's range minimum. Kept in a ring with a mirrored second half so that
// adding a sample costs two stores and the 768 samples can always be read as one contiguous run.

#include <array>
#include <cstddef>
#include <span>

namespace orventa::live {

inline constexpr int kTraceSamples = 768;

struct TraceExtremes {
    float Smallest = 0.0f;
    int SmallestIndex = 0;
    float Largest = 0.0f;
    int LargestIndex = 0;
};

class TTraceHistory {
public:
    // The new sample becomes index 0; the oldest (index 767) drops out.
    void Push(float sample) {
        head_ = head_ == 0 ? kTraceSamples - 1 : head_ - 1;
        ring_[head_] = sample;
        ring_[head_ + kTraceSamples] = sample;
    }

    // Sample i, 0 the newest .. 767 the oldest.
    float Sample(int i) const { return ring_[static_cast<std::size_t>(head_ + i)]; }
    // All 768, newest first.
    std::span<const float, kTraceSamples> Samples() const {
        return std::span<const float, kTraceSamples>(ring_.data() + head_, kTraceSamples);
    }

    // The largest and the smallest sample with their indexes. The search starts from the newest
    // sample and runs from the oldest down to index 1, an equal sample replacing the best so far: among
    // equal extremes the lowest index other than 0 wins.
    TraceExtremes Extremes() const;

private:
    std::array<float, 2 * kTraceSamples> ring_{};
    int head_ = 0;
};

} // namespace orventa::live
