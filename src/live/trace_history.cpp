/*
 * Finds the smallest and largest sample in one pass, reading the ring's contiguous run from head_
 * so that no index has to wrap.
 */
#include "live/trace_history.h"

namespace orventa::live {

TraceExtremes TTraceHistory::Extremes() const {
    const float *s = ring_.data() + head_;
    TraceExtremes e{s[0], 0, s[0], 0};
    for (int i = kTraceSamples - 1; i >= 1; --i) {
        if (s[i] >= e.Largest) {
            e.Largest = s[i];
            e.LargestIndex = i;
        }
        if (s[i] <= e.Smallest) {
            e.Smallest = s[i];
            e.SmallestIndex = i;
        }
    }
    return e;
}

} // namespace orventa::live
