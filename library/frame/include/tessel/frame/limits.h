// The library's bounds on what a user's values may make it build: every count that sizes an index
// set or builds submodels, and the component list a model is sized over. Past them an operation
// refuses with a status and a text instead of allocating for the value.
#pragma once
#include <cstdint>
#include <type_traits>

#include "tessel/export.h"

class QX_Container;

namespace tessel {

namespace frame {
class Assigner;
}

// The status of a count or component list refused as too large to build (or a negative count).
inline constexpr int32_t kCountOutOfRange = -32;
// The control models' own status for a count they refuse.
inline constexpr int32_t kControlCountOutOfRange = -6;

// The bounds, each with its reason. A run at a bound stays within 20 s and 1 GB in the driver.
// The largest count that may size a set, and the most members one set may give an array of
// variables: the 16-bit bound the data-point counts of the control models carry. Past it one
// count alone builds tens of thousands of submodels or variables.
inline constexpr int64_t kMaxCount = 32767;
// The most members one set may give an array of records or submodels (a reaction configuration's
// reactions, a custom rate's variables, a plug-flow reactor's points): each costs 15 to 170 KB in
// the driver, so that 2048 of the largest hold about 350 MB (4096 took 4 s unloaded, 23 s on a busy
// machine); it stays above the most components, over which a model may hold submodels.
inline constexpr int64_t kMaxRecords = 2048;
// The most components a model is sized over. A material stream over 2000 components holds about
// 1.2 GB in the driver and its arrays grow with the square of the count (10,000 took 24 GB); 1000,
// the benches' case, stays well inside.
inline constexpr int64_t kMaxComponents = 2000;
// A polymer stream's sites, distribution points and segments: its attribute arrays run over sites
// by segments and over the points, and each segment sizes some forty arrays in the stream, its
// ports and substreams.
inline constexpr int64_t kMaxPolymerSites = 1000;
inline constexpr int64_t kMaxPolymerPoints = 10000;
inline constexpr int64_t kMaxPolymerSegments = 4096;

struct Limit {
    const char* what;
    int64_t most;
    int32_t status;
};
// The table the README mirrors.
inline constexpr Limit kLimits[] = {
    {"a count that sizes an index set or builds submodels", kMaxCount, kCountOutOfRange},
    {"a control model's count (NPTS, SAMPLE_TIME, NINPUTS, NSIGNAL)", kMaxCount, kControlCountOutOfRange},
    {"the members of one set sizing an array of variables", kMaxCount, kCountOutOfRange},
    {"the members of one set sizing an array of records or submodels", kMaxRecords, kCountOutOfRange},
    {"the components a model is sized over", kMaxComponents, kCountOutOfRange},
    {"a polymer stream's sites (NSITES)", kMaxPolymerSites, kCountOutOfRange},
    {"a polymer stream's distribution points (NPTSMWD)", kMaxPolymerPoints, kCountOutOfRange},
    {"a polymer stream's segments", kMaxPolymerSegments, kCountOutOfRange},
};

// What the driver and the refusal texts say of a refused count.
inline constexpr char kCountOutOfRangeWords[] = "a count read from an option or parameter is negative or too large";

// Whether a count can size a set: 0 to kMaxCount.
constexpr bool CountInRange(int64_t n) { return n >= 0 && n <= kMaxCount; }

// n when it can size a set, else 0: for the passes that read a count the assignments checked.
constexpr int32_t BoundedCount(int64_t n) { return CountInRange(n) ? int32_t(n) : 0; }

// n when 0 <= n <= max; otherwise 0, and the pass reports `status` with a text naming `what` and n.
TESSEL_API int32_t CheckedCount(frame::Assigner& a, const char* what, int64_t n, int32_t status = kCountOutOfRange,
                                int64_t max = kMaxCount);

// The end of the set 1 to n that a count n sizes: n up to max, 0 (the set is empty) for n below 1,
// as the types read a count below 1 as none; past max, 0 and the refusal as CheckedCount gives it.
inline int32_t RangeEnd(frame::Assigner& a, const char* what, int64_t n, int64_t max = kMaxCount) {
    return n < 1 ? 0 : CheckedCount(a, what, n, kCountOutOfRange, max);
}

// The most members one set may give an array of T: fewer for records and submodels.
template <class T>
constexpr int64_t MaxSetMembers() {
    return std::is_base_of_v<QX_Container, T> ? kMaxRecords : kMaxCount;
}

// Records "operation: ARRAY is sized over n members: ... (0 to most)" and gives kCountOutOfRange.
TESSEL_API int32_t ReportOversizedSet(const char* operation, const char* array, int64_t n, int64_t most);

// Whether the container's component list holds more than kMaxComponents; if so the refusal is
// recorded as the error of `operation` ("SetDims", "ExecuteAssignments").
TESSEL_API bool TooManyComponents(QX_Container& container, const char* operation);

}  // namespace tessel
