// Loading the product library at run time. Everything that depends on the operating system is in
// loader.cpp; a port to another system replaces that file and keeps this interface.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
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
    // Loads the library at path, resolving everything at once; throws LoadError. The library's error
    // report, when it exports one, becomes the one TakeLibraryError reads.
    static std::unique_ptr<Library> Open(const std::string& path);
    // What Open checks before the system loader reads the file (its headers and dynamic section);
    // throws LoadError naming what is wrong.
    static void Check(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& Path() const { return m_path; }
    // The address of an exported symbol; null when the library has none of that name.
    void* Find(const std::string& symbol) const;
    // The factory of a type, from its export "<TYPE>Factory"; null when there is none. Failure (a
    // LoadError) when the table gives an address outside the library's code.
    Factory FindFactory(const std::string& type) const;
    // The address of an exported function, checked to lie in the library's code, and of exported data,
    // checked to lie in its image: a corrupt symbol table must not send the driver elsewhere. Null
    // when there is no such symbol; LoadError naming it when its address lies outside.
    void* FindFunction(const std::string& symbol) const;
    void* FindData(const std::string& symbol) const;

private:
    struct Segment {
        uintptr_t begin, size;
        bool code;
    };
    Library(std::string path, void* handle);
    // The library's own segments as loaded, read once (loader.cpp, loader_windows.cpp).
    void ReadSegments();
    // Whether the address lies in the library's own code, or (code false) its own image or that of a
    // library it links against, where a lookup in it also looks.
    bool Holds(const void* address, bool code) const;
    // Whether it lies in the code (or, code false, the image) of any loaded library (loader.cpp,
    // loader_windows.cpp).
    static bool LoadedAnywhere(const void* address, bool code);
    void* FindWithin(const std::string& symbol, bool code) const;
    std::string m_path;
    void* m_handle;
    std::vector<Segment> m_segments;
};

// The error the loaded library last recorded on this thread (read and forgotten), or "" when there is
// none or no library with an error report is loaded.
std::string TakeLibraryError();
void ForgetLibraryErrors(const Library* library);

// A library file opened for reading its export table: only the ranges asked for are read, by
// positioned reads. Every offset taken from the file is checked against its size before use, and
// anything unusable is a LoadError naming the file.
class LibraryImage {
public:
    // format names the file kind in errors ("ELF", "PE").
    LibraryImage(const std::string& path, const char* format);

    // Bytes read at once from [offset, offset + size), as far as the file goes: reading past its
    // end through At is "truncated", as a read of that value alone would be.
    class Block {
    public:
        template <class T>
        T At(uint64_t offset) const {
            if (offset < m_offset || offset - m_offset > m_size || m_size - (offset - m_offset) < sizeof(T))
                m_image->Bad("truncated");
            T out;
            std::memcpy(&out, m_bytes.get() + (offset - m_offset), sizeof(T));
            return out;
        }
        // The zero-terminated text at offset, when the block holds all of it (the zero too).
        std::optional<std::string_view> TextAt(uint64_t offset) const {
            if (offset < m_offset || offset - m_offset >= m_size) return std::nullopt;
            const char* begin = m_bytes.get() + (offset - m_offset);
            const void* end = std::memchr(begin, 0, m_size - (offset - m_offset));
            if (!end) return std::nullopt;
            return std::string_view(begin, size_t(static_cast<const char*>(end) - begin));
        }
        // The bytes as read, for names to point into.
        std::unique_ptr<char[]> Take() && { return std::move(m_bytes); }
        // The bytes as read and how many: for a walk over a table that checked its range once.
        const char* Bytes() const { return m_bytes.get(); }
        uint64_t Size() const { return m_size; }

    private:
        friend class LibraryImage;
        const LibraryImage* m_image = nullptr;
        uint64_t m_offset = 0;
        std::unique_ptr<char[]> m_bytes;   // not cleared first: read over at once
        uint64_t m_size = 0;
    };

    template <class T>
    T At(uint64_t offset) const {
        CheckRange(offset, sizeof(T), "truncated");
        T out;
        ReadInto(&out, offset, sizeof(T));
        return out;
    }
    Block Read(uint64_t offset, uint64_t size) const;
    // The zero-terminated name at offset, which must end before limit.
    std::string Text(uint64_t offset, uint64_t limit) const;
    void CheckRange(uint64_t offset, uint64_t size, const char* why = "section outside the file") const;
    [[noreturn]] void Bad(const std::string& why) const;
    uint64_t Size() const { return m_size; }

private:
    void ReadInto(void* out, uint64_t offset, uint64_t size) const;
    std::string m_path;
    const char* m_format;
    mutable std::ifstream m_in;
    uint64_t m_size = 0;
};

// Throws LoadError ("cannot read WHAT PATH: ...") unless path is a plain file (or a link to one): a
// folder, a device or a pipe would be read for ever or block before giving a byte.
void CheckPlainFile(const std::string& path, const std::string& what);

// The names in a library file's export table as written there (C++ names mangled), in table order,
// each with whether it is a function (or data). Read without loading the file: what the constructor
// reads is checked whole, so nothing read from it later fails. A name is looked up through the file's
// own index of its names where it has a usable one (ELF's GNU hash table, PE's sorted name table);
// the whole list is made only when asked for.
class ExportTable {
public:
    struct Entry {
        std::string_view name;   // followed by a zero
        bool function;
    };
    // What the table exports by one name: a function when any of that name is one.
    enum class Kind : uint8_t { None, Data, Function };

    // The file's own reading (loader.cpp: ELF; loader_windows.cpp: PE): its list, and its index where
    // it has one it can use (nullopt or false when it has none: the whole list serves).
    class Source {
    public:
        virtual ~Source() = default;
        virtual void Fill(std::vector<Entry>& entries) const = 0;
        virtual std::optional<Kind> Lookup(std::string_view name) const = 0;
        virtual bool BeginningWith(std::string_view prefix, bool plainToo, std::vector<Entry>& out) const = 0;
        virtual bool EndingWith(std::string_view suffix, std::vector<Entry>& out) const = 0;
    };

    // Throws LoadError.
    explicit ExportTable(const std::string& path);
    // These names, functions all, as if read from a file.
    static ExportTable FromNames(const std::vector<std::string>& names);

    ExportTable(ExportTable&&) noexcept = default;
    ExportTable& operator=(ExportTable&&) noexcept = default;
    ExportTable(const ExportTable&) = delete;
    ExportTable& operator=(const ExportTable&) = delete;
    ~ExportTable();

    // Made at the first call.
    const std::vector<Entry>& Entries() const;
    Kind Lookup(std::string_view name) const;
    // The entries whose names begin with the prefix (and, plainToo, those that are no mangled C++
    // names), or that end with the suffix, in no order and a name perhaps more than once: read
    // without making the whole list where the file allows.
    std::vector<Entry> BeginningWith(std::string_view prefix, bool plainToo) const;
    std::vector<Entry> EndingWith(std::string_view suffix) const;

private:
    ExportTable() = default;
    std::unique_ptr<Source> m_source;                 // null for a table made from names
    std::vector<std::unique_ptr<char[]>> m_strings;   // the names of a table made from names
    mutable std::optional<std::vector<Entry>> m_entries;
    mutable std::vector<uint32_t> m_index;            // entries by a hash of their names, where the file has no index
};

// The same on every system (loader_common.cpp), from that table:
// The type names the library exports factories for ("<TYPE>Factory" functions), sorted.
std::vector<std::string> FactoryTypes(const ExportTable& table);
std::vector<std::string> ListFactoryTypes(const std::string& path);
// Every name the library file exports, functions and data, sorted.
std::vector<std::string> ListExports(const std::string& path);

// Where the library is when no path is given: beside the running executable.
std::string DefaultLibraryPath();

}  // namespace host
