#include "module.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>

namespace windows_test {

namespace {
HMODULE Handle(void* h) { return static_cast<HMODULE>(h); }

std::string ProgramFolder() {
    std::string exe(MAX_PATH, '\0');
    DWORD n;
    while ((n = GetModuleFileNameA(nullptr, exe.data(), DWORD(exe.size()))) >= exe.size()) exe.resize(exe.size() * 2);
    exe.resize(n);
    return exe.substr(0, exe.find_last_of("\\/") + 1);
}
}  // namespace

Module::Module(const std::string& fileName) {
    const std::string path = ProgramFolder() + fileName;
    m_handle = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_handle) throw std::runtime_error("LoadLibrary " + path + " failed: error " + std::to_string(GetLastError()));
}

Module::~Module() { FreeLibrary(Handle(m_handle)); }

void* Module::Find(const std::string& name) const {
    return reinterpret_cast<void*>(GetProcAddress(Handle(m_handle), name.c_str()));
}

std::vector<std::string> Module::ExportNames() const {
    const auto* base = static_cast<const unsigned char*>(m_handle);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (entry.Size == 0) return names;
    const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* rvas = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) names.emplace_back(reinterpret_cast<const char*>(base + rvas[i]));
    return names;
}

std::vector<uint16_t> Module::ResourceLanguages(const std::string& type, const std::string& name) const {
    std::vector<uint16_t> languages;
    EnumResourceLanguagesA(
        Handle(m_handle), type.c_str(), name.c_str(),
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR out) -> BOOL {
            reinterpret_cast<std::vector<uint16_t>*>(out)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

std::optional<std::string> Module::Resource(const std::string& type, const std::string& name, uint16_t language) const {
    HRSRC found = FindResourceExA(Handle(m_handle), type.c_str(), name.c_str(), language);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(Handle(m_handle), found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(Handle(m_handle), found));
}

}  // namespace windows_test
