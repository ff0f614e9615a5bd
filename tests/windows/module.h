// A DLL as Windows loads it, read through the system's own functions. Kept apart from the tests,
// which include the host framework's headers: those declare names that <windows.h> declares too.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

class Module {
public:
    // Loads the DLL of that name from this program's folder; throws std::runtime_error.
    explicit Module(const std::string& fileName);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // GetProcAddress: null when nothing of that name is exported.
    void* Find(const std::string& name) const;
    // The names in the export table of the loaded image, in table order.
    std::vector<std::string> ExportNames() const;
    // The languages in which a resource of this type and name exists.
    std::vector<uint16_t> ResourceLanguages(const std::string& type, const std::string& name) const;
    // The bytes of a resource in one language; nothing when there is none.
    std::optional<std::string> Resource(const std::string& type, const std::string& name, uint16_t language) const;

private:
    void* m_handle;
};

}  // namespace windows_test
