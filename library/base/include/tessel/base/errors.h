// The library's edge: no error raised inside the library leaves an operation the host calls. The
// operation ends with a status, a null object or a quiet NaN instead, and the error's text stays
// readable, per thread, through TesselLastError.
#pragma once
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>

#include "tessel/contract/statuses.h"
#include "tessel/export.h"

namespace tessel {

// The status of an operation that an error inside the library stopped.
inline constexpr int32_t kLibraryError = contract::Code(contract::Status::LibraryError);
// The status of a pass that met a reference the host left unlinked, or an element its target lacks.
inline constexpr int32_t kUnresolvedReference = contract::Code(contract::Status::UnresolvedReference);

// Keeps "operation: what" as the calling thread's last error.
TESSEL_API void RecordError(const char* operation, const char* what) noexcept;

// f(), or `failure` with the error recorded when f raises one.
template <class R, class F>
R Guarded(const char* operation, R failure, F&& f) noexcept {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        RecordError(operation, "out of memory");
    } catch (const std::exception& e) {
        RecordError(operation, e.what());
    } catch (...) {
        RecordError(operation, "an error of unknown kind");
    }
    return failure;
}
template <class F>
void GuardedVoid(const char* operation, F&& f) noexcept {
    Guarded(operation, 0, [&] {
        f();
        return 0;
    });
}
// Within a handler: records the error being handled.
inline void RecordCurrentError(const char* operation) noexcept {
    Guarded(operation, 0, [] {
        throw;
        return 0;
    });
}
// For the exported value functions: a quiet NaN on failure.
template <class F>
double GuardedValue(const char* operation, F&& f) noexcept {
    return Guarded(operation, std::nan(""), f);
}

}  // namespace tessel

// The calling thread's last error not read yet ("operation: what"), or "" when there is none; the
// read forgets it. The text stays valid until the thread's next read.
extern "C" TESSEL_API const char* TesselLastError();
