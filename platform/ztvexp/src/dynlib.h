// What the routine loader needs of the operating system. One source file per system implements it:
// dynlib_posix.cpp (dlopen) and dynlib_windows.cpp (LoadLibrary).
#pragma once
#include <cctype>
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
// The path of the regular file in folder whose name, ignoring case, is `lower` (in lower case); ""
// when there is none or the folder cannot be read. The search itself allocates nothing, so that an
// allocation that fails can only be the path's, as std::bad_alloc: the standard library's directory
// iterator allocates inside noexcept functions, where a failed allocation ends the process.
std::string FindFile(const std::string& folder, const std::string& lower);

// Whether a file name is `lower` (in lower case) ignoring case; allocates nothing.
inline bool NamedIgnoringCase(const char* name, const std::string& lower) {
    size_t i = 0;
    while (i < lower.size() && name[i] && char(std::tolower(static_cast<unsigned char>(name[i]))) == lower[i]) ++i;
    return i == lower.size() && !name[i];
}

}  // namespace ztv::os
