// What the routine loader needs of the operating system. One source file per system implements it:
// dynlib_posix.cpp (dlopen) and dynlib_windows.cpp (LoadLibrary).
#pragma once
#include <string>

namespace ztv::os {

// The file name ending of a shared library: ".so" or ".dll".
const char* LibrarySuffix();
// Loads a library by full path; null with the system's reason in error.
void* OpenLibrary(const std::string& path, std::string& error);
// An exported symbol; null when there is none.
void* FindSymbol(void* library, const char* name);
// The folder of the module (library or executable) that holds the address; "" when unknown.
std::string ModuleDirectory(const void* address);
// The folder of the running executable; "" when unknown.
std::string ExecutableDirectory();

}  // namespace ztv::os
