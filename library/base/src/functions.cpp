#include "tessel/base/functions.h"

#include <cstdio>
#include <string>

#include "tessel/base/errors.h"

void* LibraryAllocate(size_t size) { return MyAllocate(size); }
void LibraryFree(void* block) { MyFree(block); }
void* LibraryAllocateArray(uint64_t size) { return MyAllocate(size_t(size)); }
void LibraryFreeArray(void* block) { MyFree(block); }

uint64_t WordArrayBytes(uint64_t words) {
    uint64_t bytes;
    if (__builtin_mul_overflow(words, uint64_t(8), &bytes)) return UINT64_MAX;
    return bytes;
}

int LogicalNot(bool b) { return b ? 0 : 1; }
int TextInSet(const char* text, const KWValue& set) { return set >= text; }
int SetSizeOf(const KWValue& value) { return value.SetSize(); }

const char* IntToText(int32_t v) {
    // Per thread: the host may convert on several threads at once.
    thread_local char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
}

double MaxOf(double a, double b) { return a >= b ? a : b; }
double MinOf(double a, double b) { return b >= a ? a : b; }

// ---- errors at the library's edge -----------------------------------------------------------------

namespace {
// The error not read yet, and the one the last read handed out (its text must outlive the call).
thread_local std::string t_pending, t_read;
}  // namespace

void tessel::RecordError(const char* operation, const char* what) noexcept {
    try {
        t_pending = std::string(operation ? operation : "") + ": " + (what ? what : "");
    } catch (...) {
        t_pending = "";   // no memory for the text: at least no stale one
    }
}

extern "C" TESSEL_API const char* TesselLastError() {
    t_read.swap(t_pending);
    t_pending.clear();
    return t_read.c_str();
}
