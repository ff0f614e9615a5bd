// Outside routine libraries, loaded by name on first use and kept for the life of the process.
// Names are matched without regard to case ("tessel" and "Tessel" are one library), in the folder of
// the module that declared the procedure, then beside the host framework, then beside the executable.
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "dynlib.h"
#include "routines.h"
#include "ztvexp/procedure.h"

namespace ztv::detail {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

struct Libraries {
    std::mutex lock;
    std::map<std::string, void*> loaded;   // by lower-case name
};
Libraries& TheLibraries() {
    static Libraries* libraries = new Libraries;   // the handles stay open until the process ends
    return *libraries;
}

std::vector<std::string> SearchFolders(const void* anchor) {
    const void* host = reinterpret_cast<const void*>(&LoadRoutineLibrary);
    std::vector<std::string> folders;
    for (std::string f : {os::ModuleDirectory(anchor), os::ModuleDirectory(host), os::ExecutableDirectory()})
        if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(std::move(f));
    return folders;
}

}  // namespace

void* LoadRoutineLibrary(const char* name, const void* anchor, std::string& error) {
    if (!name || !*name) {
        error = "no routine library named";
        return nullptr;
    }
    const std::string key = Lower(name);
    Libraries& libs = TheLibraries();
    std::lock_guard<std::mutex> guard(libs.lock);
    if (auto it = libs.loaded.find(key); it != libs.loaded.end()) return it->second;

    const std::string file = key + os::LibrarySuffix();
    std::string looked;
    for (const std::string& folder : SearchFolders(anchor)) {
        const std::string path = os::FindFile(folder, file);
        looked += (looked.empty() ? "" : ", ") + folder;
        if (path.empty()) continue;
        std::string why;
        void* handle = os::OpenLibrary(path, why);
        if (!handle) {
            error = "routine library \"" + std::string(name) + "\" at " + path + " cannot be loaded: " + why;
            return nullptr;
        }
        libs.loaded.emplace(key, handle);
        return handle;
    }
    error = "routine library \"" + std::string(name) + "\" not found (looked for " + file + " in " +
            (looked.empty() ? std::string("no folder") : looked) + ")";
    return nullptr;
}

void* FindRoutineEntry(void* library, const char* libraryName, const char* entry, std::string& error) {
    void* symbol = library && entry && *entry ? os::FindSymbol(library, entry) : nullptr;
    if (!symbol)
        error = "routine library \"" + std::string(libraryName ? libraryName : "") + "\" has no entry \"" +
                std::string(entry ? entry : "") + "\"";
    return symbol;
}

}  // namespace ztv::detail

namespace ztv {

void ReleaseRoutineRecords() {
    std::vector<std::string>().swap(ProcedureMessages());
    detail::Libraries& libs = detail::TheLibraries();
    std::lock_guard<std::mutex> guard(libs.lock);
    for (const auto& [name, handle] : libs.loaded)
        for (const char* entry : {"RoutineReleaseCalls", "LocalModelReleaseDataSets"})
            if (auto release = reinterpret_cast<void (*)()>(os::FindSymbol(handle, entry))) release();
}

}  // namespace ztv
