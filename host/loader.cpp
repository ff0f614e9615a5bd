// Loading on Linux: dlopen/dlsym, and the ELF dynamic symbol table for the list of types.
#include "loader.h"

#include "elf_checks.h"

#include <dlfcn.h>
#include <link.h>
#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits.h>
#include <optional>
#include <utility>
#include <vector>

namespace host {

namespace {
const char kFactorySuffix[] = "Factory";

std::string DlError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}
}  // namespace

namespace {
void CheckLoadable(const std::string& path);
}  // namespace

std::unique_ptr<Library> Library::Open(const std::string& path) {
    CheckPlainFile(path, "library");
    // The system loader trusts the program headers and the dynamic section: ones that do not fit the
    // file end the process inside it.
    CheckLoadable(path);
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw LoadError("cannot load library: " + DlError());
    return std::unique_ptr<Library>(new Library(path, handle));
}

void Library::Check(const std::string& path) {
    CheckPlainFile(path, "library");
    CheckLoadable(path);
}

Library::~Library() {
    ForgetLibraryErrors(this);
    if (m_handle) dlclose(m_handle);
}

void* Library::Find(const std::string& symbol) const { return dlsym(m_handle, symbol.c_str()); }

Factory Library::FindFactory(const std::string& type) const {
    return reinterpret_cast<Factory>(FindFunction(type + kFactorySuffix));
}

void Library::ReadSegments() {
    link_map* map = nullptr;
    if (dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return;
    struct Search {
        const link_map* map;
        std::vector<Segment>* segments;
    } search{map, &m_segments};
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            if (object->dlpi_addr != s.map->l_addr || !object->dlpi_name || std::strcmp(object->dlpi_name, s.map->l_name) != 0)
                return 0;
            for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = object->dlpi_phdr[i];
                if (h.p_type == PT_LOAD) s.segments->push_back({object->dlpi_addr + h.p_vaddr, h.p_memsz, (h.p_flags & PF_X) != 0});
            }
            return 1;
        },
        &search);
}

bool Library::LoadedAnywhere(const void* address, bool code) {
    // The segments are walked directly: dladdr would also look for the nearest symbol, a scan of the
    // whole symbol table per call.
    struct Search {
        uintptr_t address;
        bool code, found;
    } search{reinterpret_cast<uintptr_t>(address), code, false};
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = object->dlpi_phdr[i];
                const uintptr_t begin = object->dlpi_addr + h.p_vaddr;
                if (h.p_type == PT_LOAD && (!s.code || (h.p_flags & PF_X)) && s.address >= begin && s.address - begin < h.p_memsz) {
                    s.found = true;
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

namespace {

struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Phdr = Elf32_Phdr;
    using Dyn = Elf32_Dyn;
    using Shdr = Elf32_Shdr;
    using Sym = Elf32_Sym;
    using Rela = Elf32_Rela;
    using Rel = Elf32_Rel;
    using Relr = Elf32_Relr;
    using Addr = Elf32_Addr;
    static constexpr unsigned char Type(unsigned char info) { return ELF32_ST_TYPE(info); }
    static constexpr unsigned char Bind(unsigned char info) { return ELF32_ST_BIND(info); }
    static uint32_t RelocationKind(uint64_t info) { return uint32_t(ELF32_R_TYPE(info)); }
};
struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Phdr = Elf64_Phdr;
    using Dyn = Elf64_Dyn;
    using Shdr = Elf64_Shdr;
    using Sym = Elf64_Sym;
    using Rela = Elf64_Rela;
    using Rel = Elf64_Rel;
    using Relr = Elf64_Relr;
    using Addr = Elf64_Addr;
    static constexpr unsigned char Type(unsigned char info) { return ELF64_ST_TYPE(info); }
    static constexpr unsigned char Bind(unsigned char info) { return ELF64_ST_BIND(info); }
    static uint32_t RelocationKind(uint64_t info) { return uint32_t(ELF64_R_TYPE(info)); }
};

// What the export table reads of a dynamic symbol, in place: every command walks all of them.
struct SymbolHead {
    uint32_t name;
    unsigned char info;
    uint16_t section;
};
template <class E>
SymbolHead HeadAt(const char* symbols, uint64_t i) {
    using Sym = typename E::Sym;
    const char* at = symbols + i * sizeof(Sym);
    SymbolHead h;
    std::memcpy(&h.name, at + offsetof(Sym, st_name), sizeof h.name);
    h.info = static_cast<unsigned char>(at[offsetof(Sym, st_info)]);
    std::memcpy(&h.section, at + offsetof(Sym, st_shndx), sizeof h.section);
    return h;
}

// Whether a dynamic symbol is an export: a defined global function or data object. A unique global
// (a static of an inline function) is exported like any other. By its info byte from a table.
template <class E>
constexpr std::array<bool, 256> kExportable = [] {
    std::array<bool, 256> out{};
    for (unsigned i = 0; i < out.size(); ++i) {
        const unsigned char type = E::Type(static_cast<unsigned char>(i)), bind = E::Bind(static_cast<unsigned char>(i));
        out[i] = (type == STT_FUNC || type == STT_OBJECT) && (bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE);
    }
    return out;
}();
template <class E>
bool Exported(const SymbolHead& h) {
    return h.section != SHN_UNDEF && kExportable<E>[h.info];
}

// The dynamic symbol tables as read, with their strings, and the GNU hash table of the symbols
// where the file has one that covers every export: the index the system loader looks names up in.
template <class E>
class ElfSource final : public ExportTable::Source {
public:
    using Sym = typename E::Sym;
    struct Symbols {
        std::unique_ptr<char[]> symbols;
        uint64_t count = 0;
        std::unique_ptr<char[]> text;
        uint64_t terminated = 0;   // every export's name begins at or before this zero
    };
    struct Hash {
        std::unique_ptr<char[]> bytes;
        uint32_t buckets = 0, first = 0;   // the count of buckets; the first symbol hashed
        uint64_t bucketsAt = 0, chainAt = 0;
    };

    std::vector<Symbols> tables;
    std::optional<Hash> hash;   // of tables[0], the only one

    static uint32_t Word(const Hash& h, uint64_t at) {
        uint32_t w;
        std::memcpy(&w, h.bytes.get() + at, sizeof w);
        return w;
    }

    void Fill(std::vector<ExportTable::Entry>& entries) const override {
        for (const Symbols& t : tables) {
            entries.reserve(entries.size() + t.count);
            const char* const symbols = t.symbols.get();
            const char* const text = t.text.get();
            const uint64_t count = t.count;
            for (uint64_t k = 0; k < count; ++k) {
                const SymbolHead sym = HeadAt<E>(symbols, k);
                if (!Exported<E>(sym)) continue;
                const char* name = text + sym.name;
                entries.push_back({std::string_view(name, std::strlen(name)), E::Type(sym.info) == STT_FUNC});
            }
        }
    }

    std::optional<ExportTable::Kind> Lookup(std::string_view name) const override {
        if (!hash) return std::nullopt;
        uint32_t key = 5381;
        for (const char c : name) key = key * 33 + uint8_t(c);
        return Hashed(key, name);
    }

    bool BeginningWith(std::string_view prefix, bool plainToo, std::vector<ExportTable::Entry>& out) const override {
        if (prefix.find('\0') != std::string_view::npos) return false;
        // A word at a time where the strings hold them: a name ends at its zero, which no prefix holds,
        // so the bytes after it cannot match. Most names differ from the prefix in its first word, and
        // most are mangled: the first word alone tells both, on one load.
        const size_t words = std::max<size_t>((prefix.size() + 7) / 8, 1);
        std::vector<uint64_t> want(words, 0), mask(words, 0);
        std::memcpy(want.data(), prefix.data(), prefix.size());
        std::memset(mask.data(), 0xff, prefix.size());
        const uint64_t head = want[0], headMask = mask[0];
        uint64_t mangled = 0, mangledMask = 0;
        std::memcpy(&mangled, "_Z", 2);
        std::memset(&mangledMask, 0xff, 2);
        auto begins = [&](const char* name, bool whole) {
            if (!whole) {
                for (size_t i = 0; i < prefix.size(); ++i)
                    if (name[i] != prefix[i]) return false;
                return true;
            }
            for (size_t w = 0; w < words; ++w) {
                uint64_t word;
                std::memcpy(&word, name + 8 * w, 8);
                if ((word & mask[w]) != want[w]) return false;
            }
            return true;
        };
        for (const Symbols& t : tables) {
            // Held apart from the table: the list written to is no alias of it.
            const char* const symbols = t.symbols.get();
            const char* const text = t.text.get();
            const uint64_t count = t.count, held = t.terminated + 1;
            for (uint64_t k = 0; k < count; ++k) {
                const SymbolHead sym = HeadAt<E>(symbols, k);
                if (!Exported<E>(sym)) continue;
                const char* name = text + sym.name;
                const bool whole = sym.name + 8 * words <= held;
                if (whole) {
                    uint64_t word;
                    std::memcpy(&word, name, 8);
                    if ((word & headMask) != head) {
                        if (plainToo && (word & mangledMask) != mangled)
                            out.push_back({std::string_view(name, std::strlen(name)), E::Type(sym.info) == STT_FUNC});
                        continue;
                    }
                }
                if (begins(name, whole) || (plainToo && (name[0] != '_' || name[1] != 'Z')))
                    out.push_back({std::string_view(name, std::strlen(name)), E::Type(sym.info) == STT_FUNC});
            }
        }
        return true;
    }

    // Through the strings: every name that ends with the suffix ends where the suffix and a zero
    // stand in them, and begins in the run of bytes before it, each looked up. The hashes of the
    // run's tails are taken from its end, so a run is walked once however long it is. A table whose
    // chains would make that cost more than the whole list (long runs over long chains) is left to it.
    bool EndingWith(std::string_view suffix, std::vector<ExportTable::Entry>& out) const override {
        if (!hash || suffix.empty()) return false;
        uint64_t budget = 4 * tables[0].count + 4096;
        const char* text = tables[0].text.get();
        const uint64_t end = tables[0].terminated;   // a zero: the names are before it
        const uint64_t m = suffix.size();
        for (uint64_t at = 0; at < end;) {
            const void* hit = std::memchr(text + at, suffix.back(), end - at);
            if (!hit) break;
            const uint64_t zero = uint64_t(static_cast<const char*>(hit) - text) + 1;
            at = zero;
            if (text[zero] != 0 || zero < m || std::memcmp(text + zero - m, suffix.data(), m) != 0) continue;
            const uint64_t last = zero - m;   // where the shortest such name begins
            const void* before = last ? memrchr(text, 0, last) : nullptr;
            const uint64_t first = before ? uint64_t(static_cast<const char*>(before) - text) + 1 : 0;
            uint32_t tail = 0, power = 1;   // of text[p, zero): sum of its bytes times powers of 33; 33^(zero - p)
            for (uint64_t p = zero; p-- > first;) {
                tail += uint8_t(text[p]) * power;
                power *= 33;
                if (p > last) continue;
                const std::string_view name(text + p, zero - p);
                const ExportTable::Kind kind = Hashed(5381 * power + tail, name, &budget);
                if (budget == 0) {
                    out.clear();
                    return false;
                }
                if (kind != ExportTable::Kind::None) out.push_back({name, kind == ExportTable::Kind::Function});
            }
        }
        return true;
    }

private:
    // The exports of the name, whose GNU hash is key; each symbol of its chain spends one of the
    // budget, when one is given, and an empty budget ends the walk.
    ExportTable::Kind Hashed(uint32_t key, std::string_view name, uint64_t* budget = nullptr) const {
        const Hash& h = *hash;
        const Symbols& t = tables[0];
        const uint32_t first = Word(h, h.bucketsAt + 4ull * (key % h.buckets));
        ExportTable::Kind kind = ExportTable::Kind::None;
        if (first == 0) return kind;
        // Every bucket was checked to start within the symbols, and the last chain to end there.
        for (uint64_t i = first;; ++i) {
            if (budget) {
                if (*budget == 0) return kind;
                --*budget;
            }
            const uint32_t chained = Word(h, h.chainAt + 4 * (i - h.first));
            if ((chained | 1) == (key | 1)) {
                const SymbolHead sym = HeadAt<E>(t.symbols.get(), i);
                const char* text = t.text.get() + sym.name;
                if (Exported<E>(sym) && sym.name + name.size() <= t.terminated && std::memcmp(text, name.data(), name.size()) == 0 &&
                    text[name.size()] == 0)
                    kind = std::max(kind, E::Type(sym.info) == STT_FUNC ? ExportTable::Kind::Function : ExportTable::Kind::Data);
            }
            if (chained & 1) return kind;
        }
    }
};

// The GNU hash table of a symbol table of count symbols, checked so that no walk of it leaves the
// section or the symbols: the system loader trusts it as it is.
template <class E>
typename ElfSource<E>::Hash ReadHash(const LibraryImage& image, const typename E::Shdr& section, uint64_t count) {
    image.CheckRange(section.sh_offset, section.sh_size);
    typename ElfSource<E>::Hash h;
    LibraryImage::Block block = image.Read(section.sh_offset, section.sh_size);
    const uint64_t size = block.Size();
    if (size < 16) image.Bad("hash table truncated");
    h.bytes = std::move(block).Take();
    using Source = ElfSource<E>;
    h.buckets = Source::Word(h, 0);
    h.first = Source::Word(h, 4);
    const uint32_t filterWords = Source::Word(h, 8);
    if (h.buckets == 0) image.Bad("hash table without buckets");
    if (filterWords == 0) image.Bad("hash table without its filter");
    h.bucketsAt = 16 + uint64_t(filterWords) * sizeof(typename E::Addr);
    h.chainAt = h.bucketsAt + 4ull * h.buckets;
    if (h.chainAt > size) image.Bad("hash table truncated");
    if (h.first > count) image.Bad("hash table past its symbols");
    if ((size - h.chainAt) / 4 < count - h.first) image.Bad("hash table truncated");
    // Each bucket empty or the first of its chain: the least of them but the empty ones (which
    // wrap to the most) and the most, in one pass without a branch.
    uint32_t least = UINT32_MAX, most = 0;
    const char* buckets = h.bytes.get() + h.bucketsAt;
    for (uint64_t b = 0; b < h.buckets; ++b) {
        uint32_t start;
        std::memcpy(&start, buckets + 4 * b, sizeof start);
        least = std::min(least, start - 1);
        most = std::max(most, start);
    }
    if (most >= count || (most != 0 && uint64_t(least) + 1 < h.first)) image.Bad("hash bucket past its symbols");
    if (count > h.first && !(Source::Word(h, h.chainAt + 4 * (count - 1 - h.first)) & 1)) image.Bad("hash chain without its end");
    return h;
}

// The dynamic symbol tables and their strings, every export's name checked to lie in its table and
// end there, and the GNU hash table linked to them.
template <class E>
std::unique_ptr<ExportTable::Source> ReadExports(const LibraryImage& image) {
    using Shdr = typename E::Shdr;
    using Sym = typename E::Sym;
    const auto header = image.At<typename E::Ehdr>(0);
    if (header.e_shoff == 0) image.Bad("no section headers");
    if (header.e_shentsize != sizeof(Shdr)) image.Bad("unexpected section header size");
    // With very many sections the count lives in the first section header.
    const uint64_t count = header.e_shnum ? header.e_shnum : image.At<Shdr>(header.e_shoff).sh_size;
    // The table in one read, as far as the file holds it: a header past its end is "truncated" when
    // it is needed, as before.
    const uint64_t held = header.e_shoff >= image.Size() ? 0 : (image.Size() - header.e_shoff) / sizeof(Shdr);
    const LibraryImage::Block table = image.Read(header.e_shoff, std::min(count, held) * sizeof(Shdr));
    auto section = [&](uint64_t i) { return table.At<Shdr>(header.e_shoff + i * sizeof(Shdr)); };

    auto source = std::make_unique<ElfSource<E>>();
    uint64_t dynsym = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const auto symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        if (symbols.sh_entsize != sizeof(Sym)) image.Bad("unexpected symbol size");
        if (symbols.sh_link >= count) image.Bad("symbol table without strings");
        const auto names = section(symbols.sh_link);
        image.CheckRange(symbols.sh_offset, symbols.sh_size);
        image.CheckRange(names.sh_offset, names.sh_size);
        LibraryImage::Block symbolBytes = image.Read(symbols.sh_offset, symbols.sh_size);
        LibraryImage::Block nameBytes = image.Read(names.sh_offset, names.sh_size);
        // Both ranges were checked whole: the symbols are walked in place, and every name that
        // begins before the table's last zero ends within it.
        const char* text = nameBytes.Bytes();
        const uint64_t textSize = nameBytes.Size();
        const void* lastZero = textSize ? memrchr(text, 0, textSize) : nullptr;
        const uint64_t terminated = lastZero ? uint64_t(static_cast<const char*>(lastZero) - text) : 0;
        const uint64_t n = symbolBytes.Size() / sizeof(Sym);
        // Every name first, in one pass without a branch (linkers keep them all within); where one
        // is not, the exports alone, and the first that fails is told.
        uint32_t highest = 0;
        for (uint64_t k = 0; k < n; ++k) highest = std::max(highest, HeadAt<E>(symbolBytes.Bytes(), k).name);
        const bool checked = lastZero && highest <= terminated;
        for (uint64_t k = 0; !checked && k < n; ++k) {
            const SymbolHead sym = HeadAt<E>(symbolBytes.Bytes(), k);
            if (!Exported<E>(sym)) continue;
            if (sym.name >= textSize) image.Bad("name outside its table");
            if (!lastZero || sym.name > terminated) image.Bad("unterminated name");
        }
        if (source->tables.empty()) dynsym = i;
        source->tables.push_back({std::move(symbolBytes).Take(), n, std::move(nameBytes).Take(), terminated});
    }
    if (source->tables.empty()) image.Bad("no dynamic symbol table");
    // A GNU hash table belongs to a symbol table; the one of the only table is its index.
    for (uint64_t i = 0; i < count; ++i) {
        const auto s = section(i);
        if (s.sh_type != SHT_GNU_HASH) continue;
        if (s.sh_link >= count || section(s.sh_link).sh_type != SHT_DYNSYM) image.Bad("hash table of no symbol table");
        const auto symbols = section(s.sh_link);
        typename ElfSource<E>::Hash h = ReadHash<E>(image, s, symbols.sh_size / sizeof(Sym));
        if (source->tables.size() != 1 || s.sh_link != dynsym || source->hash) continue;
        // Symbols before the first hashed one are not found through it: with an export there, the
        // whole list is the index.
        const typename ElfSource<E>::Symbols& t = source->tables[0];
        bool covers = true;
        for (uint64_t k = 0; k < std::min<uint64_t>(h.first, t.count); ++k) covers &= !Exported<E>(HeadAt<E>(t.symbols.get(), k));
        if (covers) source->hash = std::move(h);
    }
    return source;
}

// Whether [begin, begin + size) fits in [0, limit) without wrapping.
bool Fits(uint64_t begin, uint64_t size, uint64_t limit) { return begin <= limit && limit - begin >= size; }

// The program headers and the dynamic section, as the system loader reads them: every segment within
// the file, the dynamic section inside a loaded one, and each address and size it gives inside what
// is loaded.
template <class E>
void CheckSegments(const LibraryImage& image) {
    using Phdr = typename E::Phdr;
    using Dyn = typename E::Dyn;
    const auto header = image.At<typename E::Ehdr>(0);
    if (header.e_phnum == 0) image.Bad("no program headers");
    if (header.e_phentsize != sizeof(Phdr)) image.Bad("unexpected program header size");
    if (header.e_phnum == PN_XNUM) image.Bad("too many program headers");
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(Phdr);
    image.CheckRange(header.e_phoff, tableSize, "program headers outside the file");
    // A count raised past the table reads the sections' bytes as headers: no section overlaps it.
    if (header.e_shoff && header.e_shentsize == sizeof(typename E::Shdr) &&
        Fits(header.e_shoff, uint64_t(header.e_shnum) * sizeof(typename E::Shdr), image.Size())) {
        const uint64_t sectionsSize = uint64_t(header.e_shnum) * sizeof(typename E::Shdr);
        const LibraryImage::Block sections = image.Read(header.e_shoff, sectionsSize);
        auto overlaps = [&](uint64_t begin, uint64_t size) {
            return size && begin < header.e_phoff + tableSize && header.e_phoff < begin + size;
        };
        if (overlaps(header.e_shoff, sectionsSize)) image.Bad("program headers overlap the sections");
        for (uint64_t i = 0; i < header.e_shnum; ++i) {
            const auto s = sections.At<typename E::Shdr>(header.e_shoff + i * sizeof(typename E::Shdr));
            if (s.sh_type != SHT_NULL && s.sh_type != SHT_NOBITS && overlaps(s.sh_offset, s.sh_size))
                image.Bad("program headers overlap the sections");
        }
    }
    const LibraryImage::Block table = image.Read(header.e_phoff, tableSize);
    std::vector<Phdr> headers, loads;
    std::optional<Phdr> dynamic;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        const auto h = table.At<Phdr>(header.e_phoff + i * sizeof(Phdr));
        headers.push_back(h);
        if (h.p_type != PT_LOAD && h.p_type != PT_DYNAMIC) continue;
        if (!Fits(h.p_offset, h.p_filesz, image.Size())) image.Bad("segment outside the file");
        if (h.p_filesz > h.p_memsz || !Fits(h.p_vaddr, h.p_memsz, UINT64_MAX)) image.Bad("segment larger in the file than loaded");
        if (h.p_type == PT_LOAD) {
            if (h.p_align > 1 && (!std::has_single_bit(uint64_t(h.p_align)) || (h.p_vaddr - h.p_offset) % h.p_align != 0))
                image.Bad("segment misaligned");
            loads.push_back(h);
        } else if (dynamic) {
            image.Bad("two dynamic sections");
        } else {
            dynamic = h;
        }
    }
    if (loads.empty()) image.Bad("no loadable segment");
    if (!dynamic) image.Bad("no dynamic section");
    // The loaded segment that holds [address, address + size), its file part alone when inFile.
    auto loaded = [&](uint64_t address, uint64_t size, bool inFile) -> const Phdr* {
        for (const Phdr& l : loads)
            if (address >= l.p_vaddr && Fits(address - l.p_vaddr, size, inFile ? l.p_filesz : l.p_memsz)) return &l;
        return nullptr;
    };
    if (dynamic->p_filesz < sizeof(Dyn) || !loaded(dynamic->p_vaddr, dynamic->p_filesz, true))
        image.Bad("dynamic section outside the loaded segments");
    const LibraryImage::Block entries = image.Read(dynamic->p_offset, dynamic->p_filesz);
    uint64_t strtab = 0, strsz = 0;
    bool ended = false, haveStrtab = false;
    std::vector<std::pair<int64_t, uint64_t>> tags;
    for (uint64_t at = 0; at + sizeof(Dyn) <= dynamic->p_filesz; at += sizeof(Dyn)) {
        const auto d = entries.At<Dyn>(dynamic->p_offset + at);
        if (d.d_tag == DT_NULL) {
            ended = true;
            break;
        }
        tags.emplace_back(int64_t(d.d_tag), uint64_t(d.d_un.d_val));
        if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr, haveStrtab = true;
        if (d.d_tag == DT_STRSZ) strsz = d.d_un.d_val;
    }
    if (!ended) image.Bad("dynamic section without its end");
    if (!haveStrtab || !loaded(strtab, strsz, true)) image.Bad("dynamic strings outside the loaded segments");
    auto value = [&](int64_t tag) -> std::optional<uint64_t> {
        for (const auto& [t, v] : tags)
            if (t == tag) return v;
        return std::nullopt;
    };
    // A table given by its address and its size in bytes.
    const std::pair<int64_t, int64_t> sized[] = {{DT_RELA, DT_RELASZ},
                                                 {DT_REL, DT_RELSZ},
                                                 {DT_JMPREL, DT_PLTRELSZ},
                                                 {DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
                                                 {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
                                                 {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}};
    for (const auto& [address, size] : sized) {
        const std::optional<uint64_t> a = value(address), n = value(size);
        if (a && !loaded(*a, n.value_or(0), false)) image.Bad("dynamic table outside the loaded segments");
        if (!a && n && *n) image.Bad("dynamic table size without its table");
    }
    for (const auto& [tag, v] : tags) {
        switch (tag) {
        case DT_SYMTAB:
        case DT_HASH:
        case DT_GNU_HASH:
        case DT_VERSYM:
        case DT_VERDEF:
        case DT_VERNEED:
        case DT_INIT:
        case DT_FINI:
            if (!loaded(v, 1, tag != DT_INIT && tag != DT_FINI)) image.Bad("dynamic address outside the loaded segments");
            break;
        case DT_NEEDED:
        case DT_SONAME:
        case DT_RPATH:
        case DT_RUNPATH:
            if (v >= strsz) image.Bad("dynamic name outside its strings");
            break;
        case DT_SYMENT:
            if (v != sizeof(typename E::Sym)) image.Bad("unexpected symbol size");
            break;
        default: break;
        }
    }
    // The rest the system loader reads, against the sections (elf_checks.h).
    elf::Layout<E> layout{image, std::move(headers), std::move(loads), {}, {}};
    elf::ReadSections(layout);
    elf::CheckSegmentsHoldTheirSections(layout);
    elf::CheckOtherHeaders(layout);
    elf::CheckDynamicEntries(layout, *dynamic, tags);
}

template <class F>
void ForClass(const LibraryImage& image, F&& f) {
    if (image.Size() < EI_NIDENT) image.Bad("no ELF header");
    const auto ident = image.At<std::array<unsigned char, EI_NIDENT>>(0);
    if (std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0) image.Bad("no ELF header");
    const unsigned char native = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != native) image.Bad("foreign byte order");
    switch (ident[EI_CLASS]) {
    case ELFCLASS64: f(Elf64{}); break;
    case ELFCLASS32: f(Elf32{}); break;
    default: image.Bad("unknown ELF class");
    }
}

void CheckLoadable(const std::string& path) {
    // A file that cannot be opened is the system loader's to name, as before.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    const LibraryImage image(path, "ELF");
    ForClass(image, [&](auto e) { CheckSegments<decltype(e)>(image); });
}

}  // namespace

ExportTable::ExportTable(const std::string& path) {
    LibraryImage image(path, "ELF");
    ForClass(image, [&](auto e) { m_source = ReadExports<decltype(e)>(image); });
}

std::string DefaultLibraryPath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) throw LoadError(std::string("cannot find the executable's folder: ") + std::strerror(errno));
    std::string exe(buffer, size_t(n));
    size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/Tessel380_1.so";
}

}  // namespace host
