// Loading on Windows: LoadLibraryEx/GetProcAddress, and the PE export table for the list of types.
#include "loader.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace host {

namespace {
const char kFactorySuffix[] = "Factory";

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(code);
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out;
}
}  // namespace

std::unique_ptr<Library> Library::Open(const std::string& path) {
    CheckPlainFile(path, "library");
    // With a full path the library's own folder is searched for what it links against (the
    // stand-ins beside it), as with $ORIGIN on Linux.
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) throw LoadError("cannot load library " + path + ": " + SystemMessage(GetLastError()));
    // No message boxes about missing files: the error is reported here.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    HMODULE handle = LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = GetLastError();
    SetThreadErrorMode(oldMode, nullptr);
    if (!handle) throw LoadError("cannot load library " + path + ": " + SystemMessage(error));
    return std::unique_ptr<Library>(new Library(path, handle));
}

// Nothing is read here before the system's loader, which validates the image's headers as it maps it.
void Library::Check(const std::string& path) { CheckPlainFile(path, "library"); }

Library::~Library() {
    ForgetLibraryErrors(this);
    if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
}

void* Library::Find(const std::string& symbol) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), symbol.c_str()));
}

Factory Library::FindFactory(const std::string& type) const {
    return reinterpret_cast<Factory>(FindFunction(type + kFactorySuffix));
}

namespace {
// A loaded module's headers in memory; null when they are not a module's.
const IMAGE_NT_HEADERS* Headers(uintptr_t base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + uintptr_t(dos->e_lfanew));
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// Calls f(begin, size) for each executable section of the module.
template <class F>
void ForEachCodeSection(uintptr_t base, const IMAGE_NT_HEADERS& nt, F&& f) {
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&nt);
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++section)
        if (section->Characteristics & IMAGE_SCN_MEM_EXECUTE)
            f(base + section->VirtualAddress, uintptr_t(std::max<DWORD>(section->Misc.VirtualSize, section->SizeOfRawData)));
}
}  // namespace

void Library::ReadSegments() {
    const auto base = reinterpret_cast<uintptr_t>(m_handle);
    const IMAGE_NT_HEADERS* nt = Headers(base);
    if (!nt) return;
    m_segments.push_back({base, nt->OptionalHeader.SizeOfImage, false});
    ForEachCodeSection(base, *nt, [&](uintptr_t begin, uintptr_t size) { m_segments.push_back({begin, size, true}); });
}

bool Library::LoadedAnywhere(const void* address, bool code) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return false;
    const auto base = reinterpret_cast<uintptr_t>(module);
    const IMAGE_NT_HEADERS* nt = Headers(base);
    if (!nt) return false;
    if (!code) return true;
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool found = false;
    ForEachCodeSection(base, *nt, [&](uintptr_t begin, uintptr_t size) { found |= at >= begin && at - begin < size; });
    return found;
}

namespace {

// The sections, to turn addresses of the loaded image (RVAs) into file offsets.
class Sections {
public:
    Sections(const LibraryImage& image, uint64_t first, uint32_t count) : m_image(image) {
        image.CheckRange(first, uint64_t(count) * sizeof(IMAGE_SECTION_HEADER), "truncated");
        const LibraryImage::Block headers = image.Read(first, uint64_t(count) * sizeof(IMAGE_SECTION_HEADER));
        for (uint32_t i = 0; i < count; ++i)
            m_headers.push_back(headers.At<IMAGE_SECTION_HEADER>(first + i * sizeof(IMAGE_SECTION_HEADER)));
    }
    const IMAGE_SECTION_HEADER* Holding(uint32_t rva) const {
        for (const IMAGE_SECTION_HEADER& s : m_headers) {
            const uint32_t size = std::max<uint32_t>(s.Misc.VirtualSize, s.SizeOfRawData);
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < size) return &s;
        }
        return nullptr;
    }
    uint64_t Offset(uint32_t rva) const {
        const IMAGE_SECTION_HEADER* s = Holding(rva);
        if (!s || rva - s->VirtualAddress >= s->SizeOfRawData) m_image.Bad("address outside the file");
        return uint64_t(s->PointerToRawData) + (rva - s->VirtualAddress);
    }

private:
    const LibraryImage& m_image;
    std::vector<IMAGE_SECTION_HEADER> m_headers;
};

// The exports as read, and whether their names are in the order of the name table's binary search.
class PeSource final : public ExportTable::Source {
public:
    std::vector<std::unique_ptr<char[]>> strings;   // where the names point
    std::vector<ExportTable::Entry> entries;
    bool sorted = true;

    void Fill(std::vector<ExportTable::Entry>& out) const override { out = entries; }
    std::optional<ExportTable::Kind> Lookup(std::string_view name) const override {
        if (!sorted) return std::nullopt;
        auto [begin, end] = std::equal_range(entries.begin(), entries.end(), ExportTable::Entry{name, false},
                                             [](const ExportTable::Entry& a, const ExportTable::Entry& b) { return a.name < b.name; });
        ExportTable::Kind kind = ExportTable::Kind::None;
        for (; begin != end; ++begin) kind = std::max(kind, begin->function ? ExportTable::Kind::Function : ExportTable::Kind::Data);
        return kind;
    }
    bool BeginningWith(std::string_view, bool, std::vector<ExportTable::Entry>&) const override { return false; }
    bool EndingWith(std::string_view, std::vector<ExportTable::Entry>&) const override { return false; }
};

// The exported functions and data, with their names as views into what was read: the export
// directory in one read, which holds the names as linkers write it; a name elsewhere is read alone.
// The name table is sorted for the system loader's binary search, which looks names up in it.
void ReadExports(const LibraryImage& image, PeSource& source) {
    std::vector<std::unique_ptr<char[]>>& strings = source.strings;
    std::vector<ExportTable::Entry>& entries = source.entries;
    const auto dos = image.At<IMAGE_DOS_HEADER>(0);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE) image.Bad("no MZ header");
    const uint64_t nt = uint32_t(dos.e_lfanew);
    if (image.At<DWORD>(nt) != IMAGE_NT_SIGNATURE) image.Bad("no PE header");
    const auto file = image.At<IMAGE_FILE_HEADER>(nt + sizeof(DWORD));
    const uint64_t optional = nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);

    IMAGE_DATA_DIRECTORY exports{};
    switch (image.At<WORD>(optional)) {
    case IMAGE_NT_OPTIONAL_HDR64_MAGIC: {
        const auto h = image.At<IMAGE_OPTIONAL_HEADER64>(optional);
        if (h.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_EXPORT) exports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        break;
    }
    case IMAGE_NT_OPTIONAL_HDR32_MAGIC: {
        const auto h = image.At<IMAGE_OPTIONAL_HEADER32>(optional);
        if (h.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_EXPORT) exports = h.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        break;
    }
    default: image.Bad("unknown optional header");
    }
    if (exports.VirtualAddress == 0 || exports.Size == 0) return;

    const Sections sections(image, optional + file.SizeOfOptionalHeader, file.NumberOfSections);
    const uint64_t at = sections.Offset(exports.VirtualAddress);
    LibraryImage::Block directoryBytes = image.Read(at, exports.Size);
    const auto directory = image.At<IMAGE_EXPORT_DIRECTORY>(at);
    // The three tables, each in one read as far as the file goes (an entry past its end is
    // "truncated"), read when the first name needs them.
    LibraryImage::Block names, ordinals, functions;
    uint64_t namesAt = 0, ordinalsAt = 0, functionsAt = 0;
    for (uint32_t i = 0; i < directory.NumberOfNames; ++i) {
        if (i == 0) {
            namesAt = sections.Offset(directory.AddressOfNames);
            names = image.Read(namesAt, 4ull * directory.NumberOfNames);
        }
        const uint32_t nameRva = names.At<DWORD>(namesAt + 4ull * i);
        if (i == 0) {
            ordinalsAt = sections.Offset(directory.AddressOfNameOrdinals);
            ordinals = image.Read(ordinalsAt, 2ull * directory.NumberOfNames);
        }
        const uint16_t index = ordinals.At<WORD>(ordinalsAt + 2ull * i);
        if (index >= directory.NumberOfFunctions) image.Bad("export ordinal out of range");
        if (i == 0) {
            functionsAt = sections.Offset(directory.AddressOfFunctions);
            functions = image.Read(functionsAt, 4ull * directory.NumberOfFunctions);
        }
        const uint32_t rva = functions.At<DWORD>(functionsAt + 4ull * index);
        // A forwarder (an address inside the export directory) is not defined here. Functions are
        // told from data, such as _Compatibility<T>, by their section, as on Linux by symbol type.
        if (rva >= exports.VirtualAddress && rva - exports.VirtualAddress < exports.Size) continue;
        const IMAGE_SECTION_HEADER* section = sections.Holding(rva);
        if (!section) continue;
        const bool function = section->Characteristics & IMAGE_SCN_MEM_EXECUTE;
        const uint64_t nameAt = sections.Offset(nameRva);
        std::optional<std::string_view> name = directoryBytes.TextAt(nameAt);
        if (!name) {
            const std::string text = image.Text(nameAt, UINT64_MAX);
            strings.push_back(std::make_unique<char[]>(text.size() + 1));
            std::memcpy(strings.back().get(), text.c_str(), text.size() + 1);
            name = std::string_view(strings.back().get(), text.size());
        }
        if (!entries.empty() && *name < entries.back().name) source.sorted = false;
        entries.push_back({*name, function});
    }
    strings.push_back(std::move(directoryBytes).Take());
}

}  // namespace

ExportTable::ExportTable(const std::string& path) {
    const LibraryImage image(path, "PE");
    auto source = std::make_unique<PeSource>();
    ReadExports(image, *source);
    m_source = std::move(source);
}

std::string DefaultLibraryPath() {
    std::string exe(MAX_PATH, '\0');
    while (true) {
        const DWORD n = GetModuleFileNameA(nullptr, exe.data(), DWORD(exe.size()));
        if (n == 0) throw LoadError("cannot find the executable's folder: " + SystemMessage(GetLastError()));
        if (n < exe.size()) {
            exe.resize(n);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    const size_t slash = exe.find_last_of("\\/");
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "\\Tessel380_1.dll";
}

}  // namespace host
