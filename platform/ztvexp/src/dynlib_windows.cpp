#include <windows.h>

#include <filesystem>

#include "dynlib.h"

namespace ztv::os {

namespace {
std::string ModuleFile(HMODULE module) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::filesystem::path(path).parent_path().string();
}
}  // namespace

const char* LibrarySuffix() { return ".dll"; }

void* OpenLibrary(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}

void* FindSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string ExecutableDirectory() { return ModuleFile(nullptr); }

std::string ModuleDirectory(const void* address) {
    HMODULE module = nullptr;
    if (!address || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        static_cast<const char*>(address), &module))
        return {};
    return ModuleFile(module);
}

std::string FindFile(const std::string& folder, const std::string& lower) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    struct Closed {
        HANDLE search;
        ~Closed() { FindClose(search); }
    } closed{search};
    do {
        const char* name = found.cFileName;
        if (!NamedIgnoringCase(name, lower)) continue;
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) return folder + "\\" + name;
    } while (FindNextFileA(search, &found));
    return {};
}

}  // namespace ztv::os
