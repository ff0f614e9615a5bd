// Every operator new of a test program that links replaced_new.cpp: counted while counting is on, and
// the armed one throwing std::bad_alloc.
#pragma once
#include <atomic>
#include <cstdint>

namespace testing_support {

extern std::atomic<bool> g_countingNews;
extern std::atomic<uint64_t> g_news;         // counted since the program started
extern std::atomic<int64_t> g_newsUntilThrow;   // news until one throws; -1: none does

}  // namespace testing_support
