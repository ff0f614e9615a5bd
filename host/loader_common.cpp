// What every system's loader shares: reading the library file, and the lists read from its export
// table.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "loader.h"

namespace host {

namespace {
constexpr std::string_view kFactorySuffix = "Factory";

// The loaded library's error report (TesselLastError): the error it last recorded on the calling
// thread, which the call forgets.
using ErrorReport = const char* (*)();
ErrorReport g_errors = nullptr;
const Library* g_reporting = nullptr;

void SortUnique(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}
}  // namespace

bool Library::Holds(const void* address, bool code) const {
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (const Segment& s : m_segments)
        if ((s.code || !code) && at >= s.begin && at - s.begin < s.size) return true;
    return !code && LoadedAnywhere(address, false);
}

void* Library::FindWithin(const std::string& symbol, bool code) const {
    void* address = Find(symbol);
    if (!address || Holds(address, code)) return address;
    throw LoadError(m_path + ": the symbol table puts " + symbol + " outside the library's " + (code ? "code" : "image"));
}

void* Library::FindFunction(const std::string& symbol) const { return FindWithin(symbol, true); }
void* Library::FindData(const std::string& symbol) const { return FindWithin(symbol, false); }

Library::Library(std::string path, void* handle) : m_path(std::move(path)), m_handle(handle) {
    ReadSegments();
    // A library of models built on the product reports through the product's own report, which a
    // lookup in it finds where the product is loaded.
    void* found = Find("TesselLastError");
    if (found && !Holds(found, true) && !LoadedAnywhere(found, true))
        throw LoadError(m_path + ": the symbol table puts TesselLastError outside the library's code");
    if (auto report = reinterpret_cast<ErrorReport>(found)) {
        g_errors = report;
        g_reporting = this;
    }
}

std::string TakeLibraryError() {
    const char* text = g_errors ? g_errors() : nullptr;
    return text ? text : "";
}

// Called as a library closes.
void ForgetLibraryErrors(const Library* library) {
    if (g_reporting != library) return;
    g_errors = nullptr;
    g_reporting = nullptr;
}

ExportTable ExportTable::FromNames(const std::vector<std::string>& names) {
    ExportTable table;
    size_t size = 0;
    for (const std::string& name : names) size += name.size() + 1;
    auto strings = std::make_unique<char[]>(size);
    char* at = strings.get();
    table.m_entries.emplace();
    for (const std::string& name : names) {
        std::memcpy(at, name.data(), name.size());
        table.m_entries->push_back({std::string_view(at, name.size()), true});
        at += name.size() + 1;
    }
    table.m_strings.push_back(std::move(strings));
    return table;
}

ExportTable::~ExportTable() = default;

const std::vector<ExportTable::Entry>& ExportTable::Entries() const {
    if (!m_entries) {
        std::vector<Entry> entries;
        if (m_source) m_source->Fill(entries);
        m_entries = std::move(entries);
    }
    return *m_entries;
}

namespace {
// A hash of a name for the index, over all of it: names of one template's instances share long
// beginnings and endings, and a hash of the ending alone gave thousands of them one key. Eight bytes
// at a time, the last eight overlapping the word before them: the index hashes every exported name.
size_t NameHash(std::string_view name) {
    uint64_t h = name.size() * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t word) { h = (std::rotl(h, 29) ^ word) * 0xFF51AFD7ED558CCDull; };
    const char* at = name.data();
    size_t left = name.size();
    for (; left > 8; at += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    uint64_t last = 0;
    if (name.size() >= 8) std::memcpy(&last, name.data() + name.size() - 8, 8);
    else std::memcpy(&last, at, left);
    mix(last);
    return size_t(h ^ (h >> 32));
}

ExportTable::Kind Either(ExportTable::Kind a, ExportTable::Kind b) { return std::max(a, b); }
}  // namespace

std::vector<ExportTable::Entry> ExportTable::BeginningWith(std::string_view prefix, bool plainToo) const {
    std::vector<Entry> out;
    if (m_source && m_source->BeginningWith(prefix, plainToo, out)) return out;
    for (const Entry& e : Entries())
        if (e.name.starts_with(prefix) || (plainToo && !e.name.starts_with("_Z"))) out.push_back(e);
    return out;
}

std::vector<ExportTable::Entry> ExportTable::EndingWith(std::string_view suffix) const {
    std::vector<Entry> out;
    if (m_source && m_source->EndingWith(suffix, out)) return out;
    for (const Entry& e : Entries())
        if (e.name.ends_with(suffix)) out.push_back(e);
    return out;
}

ExportTable::Kind ExportTable::Lookup(std::string_view name) const {
    // No name in the table holds a zero.
    if (name.find('\0') != std::string_view::npos) return Kind::None;
    if (m_source)
        if (const std::optional<Kind> kind = m_source->Lookup(name)) return *kind;
    // No index of the file's own: one over the whole list.
    const std::vector<Entry>& entries = Entries();
    if (m_index.empty()) {
        size_t size = 1;
        while (size < 2 * entries.size()) size *= 2;
        m_index.assign(size, 0);
        for (uint32_t i = 0; i < entries.size(); ++i) {
            size_t at = NameHash(entries[i].name) & (size - 1);
            while (m_index[at]) at = (at + 1) & (size - 1);
            m_index[at] = i + 1;
        }
    }
    Kind kind = Kind::None;
    const size_t mask = m_index.size() - 1;
    for (size_t at = NameHash(name) & mask; m_index[at]; at = (at + 1) & mask)
        if (const Entry& e = entries[m_index[at] - 1]; e.name == name) kind = Either(kind, e.function ? Kind::Function : Kind::Data);
    return kind;
}

std::vector<std::string> FactoryTypes(const ExportTable& table) {
    std::vector<std::string> types;
    for (const ExportTable::Entry& e : table.EndingWith(kFactorySuffix))
        if (e.function && e.name.size() > kFactorySuffix.size() && e.name.ends_with(kFactorySuffix))
            types.emplace_back(e.name.substr(0, e.name.size() - kFactorySuffix.size()));
    SortUnique(types);
    return types;
}

std::vector<std::string> ListFactoryTypes(const std::string& path) { return FactoryTypes(ExportTable(path)); }

std::vector<std::string> ListExports(const std::string& path) {
    const ExportTable table(path);
    std::vector<std::string> names;
    names.reserve(table.Entries().size());
    for (const ExportTable::Entry& e : table.Entries()) names.emplace_back(e.name);
    SortUnique(names);
    return names;
}

void CheckPlainFile(const std::string& path, const std::string& what) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const char* kind = nullptr;
    switch (status.type()) {
    case std::filesystem::file_type::regular: return;
    case std::filesystem::file_type::not_found: return;   // opening it says so
    case std::filesystem::file_type::none: return;        // nor could the status be read: opening says why
    case std::filesystem::file_type::directory: kind = "a folder"; break;
    case std::filesystem::file_type::fifo: kind = "a pipe"; break;
    case std::filesystem::file_type::character: kind = "a character device"; break;
    case std::filesystem::file_type::block: kind = "a block device"; break;
    case std::filesystem::file_type::socket: kind = "a socket"; break;
    default: kind = "not a plain file"; break;
    }
    throw LoadError("cannot read " + what + " " + path + ": " + (std::string_view(kind).starts_with("a ") ? "is " : "") + kind);
}

LibraryImage::LibraryImage(const std::string& path, const char* format) : m_path(path), m_format(format) {
    CheckPlainFile(path, "library");
    m_in.open(path, std::ios::binary);
    if (!m_in) throw LoadError("cannot read library " + path + ": " + std::strerror(errno));
    m_in.seekg(0, std::ios::end);
    const std::streamoff size = m_in.tellg();
    if (size < 0 || !m_in) throw LoadError("cannot read library " + path + ": cannot tell its size");
    m_size = uint64_t(size);
}

void LibraryImage::ReadInto(void* out, uint64_t offset, uint64_t size) const {
    m_in.clear();
    m_in.seekg(std::streamoff(offset), std::ios::beg);
    if (!m_in.read(static_cast<char*>(out), std::streamsize(size)) || uint64_t(m_in.gcount()) != size)
        throw LoadError("cannot read library " + m_path);
}

LibraryImage::Block LibraryImage::Read(uint64_t offset, uint64_t size) const {
    Block block;
    block.m_image = this;
    block.m_offset = offset;
    if (offset >= m_size) return block;
    size = std::min(size, m_size - offset);
    try {
        block.m_bytes = std::make_unique_for_overwrite<char[]>(size_t(size));
    } catch (const std::exception& e) {
        throw LoadError("cannot read library " + m_path + ": " + e.what());
    }
    block.m_size = size;
    ReadInto(block.m_bytes.get(), offset, size);
    return block;
}

std::string LibraryImage::Text(uint64_t offset, uint64_t limit) const {
    limit = std::min(limit, m_size);
    if (offset >= limit) Bad("name outside its table");
    // In pieces: names are short, and the limit may be the end of the file.
    std::string out;
    char piece[256];
    while (offset < limit) {
        const uint64_t n = std::min<uint64_t>(sizeof piece, limit - offset);
        ReadInto(piece, offset, n);
        if (const void* end = std::memchr(piece, 0, size_t(n))) {
            out.append(piece, size_t(static_cast<const char*>(end) - piece));
            return out;
        }
        out.append(piece, size_t(n));
        offset += n;
    }
    Bad("unterminated name");
}

void LibraryImage::CheckRange(uint64_t offset, uint64_t size, const char* why) const {
    if (offset > m_size || m_size - offset < size) Bad(why);
}

void LibraryImage::Bad(const std::string& why) const {
    throw LoadError(m_path + ": not a usable " + m_format + " library (" + why + ")");
}

}  // namespace host
