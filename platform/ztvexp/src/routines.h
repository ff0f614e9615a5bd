// The host's loader of outside routine libraries.
#pragma once
#include <string>

namespace ztv::detail {

// The library of that name (any case), loaded once; null with the reason in error. anchor is an
// address inside the module whose folder is searched first.
void* LoadRoutineLibrary(const char* name, const void* anchor, std::string& error);
// An entry of a loaded library; null with the reason in error.
void* FindRoutineEntry(void* library, const char* libraryName, const char* entry, std::string& error);

}  // namespace ztv::detail
