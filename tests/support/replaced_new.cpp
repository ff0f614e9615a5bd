#include "replaced_new.h"

#include <cstdlib>
#include <new>

namespace testing_support {
std::atomic<bool> g_countingNews{false};
std::atomic<uint64_t> g_news{0};
std::atomic<int64_t> g_newsUntilThrow{-1};
}  // namespace testing_support

namespace {
void* Allocate(size_t size) {
    using namespace testing_support;
    if (g_countingNews.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    if (g_newsUntilThrow.load(std::memory_order_relaxed) >= 0 && g_newsUntilThrow.fetch_sub(1, std::memory_order_relaxed) == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The nothrow forms too (std::stable_sort's buffer takes one): a block must go back to the allocator
// that gave it.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
