// Compiled into every program and DLL of the Windows build (cmake/windows.cmake).
//
// MinGW-w64's GCC emulates thread_local: each thread's objects live in blocks that one thread key's
// destructor frees, and their C++ destructors run from another key's. At a thread's end the keys'
// destructors run in the order the keys were made, and the blocks' key is made on the first touch of
// any thread_local. Left so, every destructor ran on freed storage; with threads ending together,
// storage another thread had taken again (a vector's destructor freed garbage). One no-op registration
// before anything else of the module runs makes the destructors' key the first.
#include <cxxabi.h>

namespace {

char g_anchor;

void Nothing(void*) {}

__attribute__((constructor(101))) void DestructorsKeyFirst() { abi::__cxa_thread_atexit(Nothing, &g_anchor, nullptr); }

}  // namespace
