#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "dynlib.h"

namespace ztv::os {

const char* LibrarySuffix() { return ".so"; }

void* OpenLibrary(const std::string& path, std::string& error) {
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        error = e ? e : "dlopen failed";
    }
    return handle;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

std::string ExecutableDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return std::filesystem::path(path).parent_path().string();
}

std::string ModuleDirectory(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string{} : file.parent_path().string();
}

std::string FindFile(const std::string& folder, const std::string& lower) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    struct Closed {
        DIR* dir;
        ~Closed() { closedir(dir); }
    } closed{dir};
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (!NamedIgnoringCase(name, lower)) continue;
        std::string path = folder + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

}  // namespace ztv::os
