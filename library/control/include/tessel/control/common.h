// What the control and signal models share: the bases, member types and script support, and the
// check of counts read from parameters before they size index sets.
#pragma once
#include <cstdint>

#include "stratum.h"
#include "tessel/frame/script.h"
#include "tessel/frame/container.h"
#include "tessel/frame/limits.h"
#include "tessel/frame/type_arrays.h"
#include "tessel/members/members.h"
#include "tessel/types/types.h"

namespace tessel::control {

// Counts that size index sets (signals, inputs, data points) are refused beyond this or below zero.
inline constexpr int32_t kMaxCount = int32_t(tessel::kMaxCount);
// ExecuteAssignments's status when it refused a count.
inline constexpr int32_t kCountOutOfRange = tessel::kControlCountOutOfRange;

// n when 0 <= n <= kMaxCount; otherwise 0, and the assignment pass, when given, reports the refusal
// of the count `what`.
inline int32_t Count(int32_t n, tessel::frame::Assigner* a = nullptr, const char* what = "a count") {
    if (n >= 0 && n <= kMaxCount) return n;
    if (a) tessel::CheckedCount(*a, what, n, kCountOutOfRange, kMaxCount);
    return 0;
}

// The time-scaling conversion 1/60 (minutes per second) as the programs write it.
inline constexpr double kPerMinute = 0.016666666666666666;

}  // namespace tessel::control
