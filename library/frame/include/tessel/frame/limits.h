// The library's bounds on what a user's values may make it build: every count that sizes an index
// set or builds submodels, and the component list a model is sized over. Past them an operation
// refuses with a status and a text instead of allocating for the value.
#pragma once
#include <cstdint>

#include "tessel/export.h"

class QX_Container;

namespace tessel {

namespace frame {
class Assigner;
}

// The status of a count or component list refused as too large to build (or a negative count).
inline constexpr int32_t kCountOutOfRange = -32;
// The largest count that may size a set: the 16-bit bound the data-point counts of the control
// models carry. Past it one count alone builds tens of thousands of submodels or variables.
inline constexpr int64_t kMaxCount = 32767;
// The most components a model is sized over. A material stream over 2000 components holds about
// 1.2 GB in the driver and its arrays grow with the square of the count (10,000 took 24 GB); 1000,
// the benches' case, stays well inside.
inline constexpr int64_t kMaxComponents = 2000;

// What the driver and the refusal texts say of a refused count.
inline constexpr char kCountOutOfRangeWords[] = "a count read from an option or parameter is negative or too large";

// Whether a count can size a set: 0 to kMaxCount.
constexpr bool CountInRange(int64_t n) { return n >= 0 && n <= kMaxCount; }

// n when it can size a set, else 0: for the passes that read a count the assignments checked.
constexpr int32_t BoundedCount(int64_t n) { return CountInRange(n) ? int32_t(n) : 0; }

// n when 0 <= n <= max; otherwise 0, and the pass reports `status` with a text naming `what` and n.
TESSEL_API int32_t CheckedCount(frame::Assigner& a, const char* what, int64_t n, int32_t status = kCountOutOfRange,
                                int64_t max = kMaxCount);

// The end of the set 1 to n that a count n sizes: n up to kMaxCount, 0 (the set is empty) for n
// below 1, as the types read a count below 1 as none; past kMaxCount, 0 and the refusal as
// CheckedCount gives it.
inline int32_t RangeEnd(frame::Assigner& a, const char* what, int64_t n) {
    return n < 1 ? 0 : CheckedCount(a, what, n);
}

// Whether the container's component list holds more than kMaxComponents; if so the refusal is
// recorded as the error of `operation` ("SetDims", "ExecuteAssignments").
TESSEL_API bool TooManyComponents(QX_Container& container, const char* operation);

}  // namespace tessel
