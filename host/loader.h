// Loading the product library at run time. Everything that depends on the operating system is in
// loader.cpp; a port to another system replaces that file and keeps this interface.
#pragma once
#include <memory>
#include <stdexcept>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class QX_Containable;

namespace host {

// What a library exports for every type: a new object holding one reference, or null without memory.
using Factory = QX_Containable* (*)();

// A library that could not be found, read or loaded; the text names it.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Library {
public:
    // Loads the library at path, resolving everything at once; throws LoadError.
    static std::unique_ptr<Library> Open(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& Path() const { return m_path; }
    // The address of an exported symbol; null when the library has none of that name.
    void* Find(const std::string& symbol) const;
    // The factory of a type, from its export "<TYPE>Factory"; null when there is none.
    Factory FindFactory(const std::string& type) const;

private:
    Library(std::string path, void* handle) : m_path(std::move(path)), m_handle(handle) {}
    std::string m_path;
    void* m_handle;
};

// The names in the library file's export table as written there (C++ names mangled), in table
// order: functions only, or data too. Read without loading the file; throws LoadError.
std::vector<std::string> ReadExportTable(const std::string& path, bool functionsOnly);
// A library file as read, for reading its export table; every offset taken from it is checked
// against its size before use, and anything unusable is a LoadError naming the file.
class LibraryImage {
public:
    // format names the file kind in errors ("ELF", "PE").
    LibraryImage(const std::string& path, const char* format);

    template <class T>
    T At(uint64_t offset) const {
        CheckRange(offset, sizeof(T), "truncated");
        T out;
        std::memcpy(&out, m_bytes.data() + offset, sizeof(T));
        return out;
    }
    // The zero-terminated name at offset, which must end before limit.
    std::string Text(uint64_t offset, uint64_t limit) const;
    void CheckRange(uint64_t offset, uint64_t size, const char* why = "section outside the file") const;
    [[noreturn]] void Bad(const std::string& why) const;
    size_t Size() const { return m_bytes.size(); }

private:
    std::string m_path;
    const char* m_format;
    std::vector<char> m_bytes;
};

// The same on every system (loader_common.cpp), from that table:
// The type names the library file exports factories for, sorted.
std::vector<std::string> ListFactoryTypes(const std::string& path);
// Every name the library file exports, functions and data, sorted.
std::vector<std::string> ListExports(const std::string& path);

// Where the library is when no path is given: beside the running executable.
std::string DefaultLibraryPath();

}  // namespace host
