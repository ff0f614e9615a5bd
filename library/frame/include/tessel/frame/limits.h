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
// The most components a model is sized over, the benches' case: the three-phase flash's description
// over 1000 holds about 250 MB in the driver and the stream's solve 320 MB, and both grow with the
// square of the count (2000 take 0.86 and 0.96 GB).
inline constexpr int64_t kMaxComponents = 1000;
// A polymer stream's sites, distribution points and segments: its attribute arrays run over sites
// by segments and over the points, and each segment sizes some forty arrays in the stream, its
// ports and substreams.
inline constexpr int64_t kMaxPolymerSites = 1000;
inline constexpr int64_t kMaxPolymerPoints = 10000;
inline constexpr int64_t kMaxPolymerSegments = 4096;
// And its segments by its sites: each pair has an element in some fifty arrays (about 42 KB in the
// driver), beside the 450 MB that 4096 segments hold.
inline constexpr int64_t kMaxPolymerSiteSegments = 8192;

// The most elements one array over several sets may hold, one per combination of their members:
// of variables, what 500 MB hold in the driver (about 1 KB each); of records or submodels, four
// times what one set may give (a phase by component table of stoichiometry records over every
// component). A polymer stream's segments by its sites (4096 by 1000) would hold 4 million of
// each of some fifty arrays.
inline constexpr int64_t kMaxElements = 524288;
inline constexpr int64_t kMaxRecordElements = 4 * kMaxRecords;

// The counts that build submodels sized over their holder's components (a container's
// configurations, a plug-flow reactor's points) build at most this many submodel-components in all:
// kMaxRecords submodels up to 32 components, 65 over 1000 (a configuration model over 1000
// components holds some 6 MB in the driver; 2048 of them took 12 GB).
inline constexpr int64_t kMaxSubmodelComponents = 65536;

struct Limit {
    const char* what;
    int64_t most;
    int32_t status;
};
// The table the README mirrors.
inline constexpr Limit kLimits[] = {
    {"a count that sizes an index set or builds submodels", kMaxCount, kCountOutOfRange},
    {"a count that sizes an array of records or submodels (NADSTERM, NCLS, NSUBCLS)", kMaxRecords, kCountOutOfRange},
    {"a control model's count (NPTS, SAMPLE_TIME, NINPUTS, NSIGNAL)", kMaxCount, kControlCountOutOfRange},
    {"the members of one set sizing an array of variables", kMaxCount, kCountOutOfRange},
    {"the members of one set sizing an array of records or submodels", kMaxRecords, kCountOutOfRange},
    {"the submodels a count builds over their holder's components, by those components (NPOINTS, IMAXCFGS)",
     kMaxSubmodelComponents, kCountOutOfRange},
    {"the elements of one array of variables over several sets", kMaxElements, kCountOutOfRange},
    {"the elements of one array of records or submodels over several sets", kMaxRecordElements, kCountOutOfRange},
    {"the components a model is sized over", kMaxComponents, kCountOutOfRange},
    {"a polymer stream's sites (NSITES)", kMaxPolymerSites, kCountOutOfRange},
    {"a polymer stream's distribution points (NPTSMWD)", kMaxPolymerPoints, kCountOutOfRange},
    {"a polymer stream's segments", kMaxPolymerSegments, kCountOutOfRange},
    {"a polymer stream's segments by its sites", kMaxPolymerSiteSegments, kCountOutOfRange},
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

// The most elements an array of T over several sets may hold.
template <class T>
constexpr int64_t MaxElements() {
    return std::is_base_of_v<QX_Container, T> ? kMaxRecordElements : kMaxElements;
}

// Records "operation: ARRAY is sized over n members: ... (0 to most)" (or n elements, those of
// several sets) and gives kCountOutOfRange.
TESSEL_API int32_t ReportOversizedSet(const char* operation, const char* array, int64_t n, int64_t most,
                                      const char* what = "members");

// The most submodels sized over the container's components a count of it may build: kMaxRecords,
// fewer over more than 32 components (kMaxSubmodelComponents in all).
TESSEL_API int64_t MostSubmodels(QX_Container& container);

// Whether the container's component list holds more than kMaxComponents; if so the refusal is
// recorded as the error of `operation` ("SetDims", "ExecuteAssignments").
TESSEL_API bool TooManyComponents(QX_Container& container, const char* operation);

}  // namespace tessel
