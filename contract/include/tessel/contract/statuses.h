// The statuses library and host share (statuses.def): the library's names for them are these rows,
// and the driver's words and its sorting of a status (an error, a count refused) read them too.
// Neither the library's nor the host's: both include it.
#pragma once
#include <cstdint>

namespace tessel::contract {

enum class StatusKind { Routine, Host, Call, Count, Refusal, Error };

enum class Status : int32_t {
#define TESSEL_STATUS(name, code, kind, words) name = code,
#include "tessel/contract/statuses.def"
};

struct StatusRow {
    Status status;
    const char* name;
    StatusKind kind;
    const char* words;
};

inline constexpr StatusRow kStatuses[] = {
#define TESSEL_STATUS(name, code, kind, words) {Status::name, #name, StatusKind::kind, words},
#include "tessel/contract/statuses.def"
};

constexpr int32_t Code(Status status) { return static_cast<int32_t>(status); }

// The row of a code; null for one no row has.
constexpr const StatusRow* RowOf(int64_t code) {
    for (const StatusRow& row : kStatuses)
        if (Code(row.status) == code) return &row;
    return nullptr;
}
constexpr const char* Words(Status status) { return RowOf(Code(status))->words; }

// Whether the status is an error inside the library or the host, not a refusal of what it was given.
constexpr bool IsError(int64_t code) {
    const StatusRow* row = RowOf(code);
    return row && (row->kind == StatusKind::Error || row->kind == StatusKind::Host);
}
// Whether the status refuses a count: the model built nothing over it.
constexpr bool IsCountRefused(int64_t code) {
    const StatusRow* row = RowOf(code);
    return row && row->kind == StatusKind::Count;
}

namespace detail {
constexpr bool Distinct() {
    for (const StatusRow& a : kStatuses) {
        if (Code(a.status) >= 0) return false;
        for (const StatusRow& b : kStatuses)
            if (&a != &b && Code(a.status) == Code(b.status)) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::Distinct(), "every status is negative and has one row");

}  // namespace tessel::contract
