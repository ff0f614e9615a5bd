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
    static unsigned char Type(unsigned char info) { return ELF32_ST_TYPE(info); }
    static unsigned char Bind(unsigned char info) { return ELF32_ST_BIND(info); }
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
    static unsigned char Type(unsigned char info) { return ELF64_ST_TYPE(info); }
    static unsigned char Bind(unsigned char info) { return ELF64_ST_BIND(info); }
    static uint32_t RelocationKind(uint64_t info) { return uint32_t(ELF64_R_TYPE(info)); }
};

// The defined global functions and data objects of the dynamic symbol tables, with their names as
// views into the string tables read.
template <class E>
void ReadExports(const LibraryImage& image, std::vector<std::unique_ptr<char[]>>& strings, std::vector<ExportTable::Entry>& entries) {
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

    bool found = false;
    for (uint64_t i = 0; i < count; ++i) {
        const auto symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        found = true;
        if (symbols.sh_entsize != sizeof(Sym)) image.Bad("unexpected symbol size");
        if (symbols.sh_link >= count) image.Bad("symbol table without strings");
        const auto names = section(symbols.sh_link);
        image.CheckRange(symbols.sh_offset, symbols.sh_size);
        image.CheckRange(names.sh_offset, names.sh_size);
        const LibraryImage::Block symbolBytes = image.Read(symbols.sh_offset, symbols.sh_size);
        LibraryImage::Block nameBytes = image.Read(names.sh_offset, names.sh_size);
        // Both ranges were checked whole: the symbols are walked in place, and every name that
        // begins before the table's last zero ends within it.
        const char* text = nameBytes.Bytes();
        const uint64_t textSize = nameBytes.Size();
        const void* lastZero = textSize ? memrchr(text, 0, textSize) : nullptr;
        const uint64_t terminated = lastZero ? uint64_t(static_cast<const char*>(lastZero) - text) : 0;
        const uint64_t n = symbolBytes.Size() / sizeof(Sym);
        entries.reserve(entries.size() + n);
        for (uint64_t k = 0; k < n; ++k) {
            Sym sym;
            std::memcpy(&sym, symbolBytes.Bytes() + k * sizeof(Sym), sizeof(Sym));
            const unsigned char type = E::Type(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || !(type == STT_FUNC || type == STT_OBJECT)) continue;
            const unsigned char bind = E::Bind(sym.st_info);
            // A unique global (a static of an inline function) is exported like any other.
            if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
            if (sym.st_name >= textSize) image.Bad("name outside its table");
            if (!lastZero || sym.st_name > terminated) image.Bad("unterminated name");
            const char* name = text + sym.st_name;
            entries.push_back({std::string_view(name, std::strlen(name)), type == STT_FUNC});
        }
        strings.push_back(std::move(nameBytes).Take());
    }
    if (!found) image.Bad("no dynamic symbol table");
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
    ForClass(image, [&](auto e) { ReadExports<decltype(e)>(image, m_strings, m_entries); });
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
