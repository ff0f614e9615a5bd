// Loading on Linux: dlopen/dlsym, and the ELF dynamic symbol table for the list of types.
#include "loader.h"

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

namespace host {

namespace {
const char kFactorySuffix[] = "Factory";

std::string DlError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}
}  // namespace

std::unique_ptr<Library> Library::Open(const std::string& path) {
    CheckPlainFile(path, "library");
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw LoadError("cannot load library: " + DlError());
    return std::unique_ptr<Library>(new Library(path, handle));
}

Library::~Library() {
    ForgetLibraryErrors(this);
    if (m_handle) dlclose(m_handle);
}

void* Library::Find(const std::string& symbol) const { return dlsym(m_handle, symbol.c_str()); }

Factory Library::FindFactory(const std::string& type) const {
    return reinterpret_cast<Factory>(FindFunction(type + kFactorySuffix));
}

bool Library::Mapped(const void* address, bool code) {
    // A loaded segment holding the address, executable for code. The segments are walked directly:
    // dladdr would also look for the nearest symbol, a scan of the whole symbol table per call.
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
    using Shdr = Elf32_Shdr;
    using Sym = Elf32_Sym;
    static unsigned char Type(unsigned char info) { return ELF32_ST_TYPE(info); }
    static unsigned char Bind(unsigned char info) { return ELF32_ST_BIND(info); }
};
struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Shdr = Elf64_Shdr;
    using Sym = Elf64_Sym;
    static unsigned char Type(unsigned char info) { return ELF64_ST_TYPE(info); }
    static unsigned char Bind(unsigned char info) { return ELF64_ST_BIND(info); }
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
        entries.reserve(entries.size() + symbols.sh_size / sizeof(Sym));
        for (uint64_t at = 0; at + sizeof(Sym) <= symbols.sh_size; at += sizeof(Sym)) {
            const auto sym = symbolBytes.At<Sym>(symbols.sh_offset + at);
            const unsigned char type = E::Type(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || !(type == STT_FUNC || type == STT_OBJECT)) continue;
            const unsigned char bind = E::Bind(sym.st_info);
            // A unique global (a static of an inline function) is exported like any other.
            if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
            const std::optional<std::string_view> name = nameBytes.TextAt(names.sh_offset + sym.st_name);
            if (!name) image.Bad(sym.st_name >= names.sh_size ? "name outside its table" : "unterminated name");
            entries.push_back({*name, type == STT_FUNC});
        }
        strings.push_back(std::move(nameBytes).Take());
    }
    if (!found) image.Bad("no dynamic symbol table");
}

}  // namespace

ExportTable::ExportTable(const std::string& path) {
    LibraryImage image(path, "ELF");
    if (image.Size() < EI_NIDENT) image.Bad("no ELF header");
    const auto ident = image.At<std::array<unsigned char, EI_NIDENT>>(0);
    if (std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0) image.Bad("no ELF header");
    const unsigned char native = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != native) image.Bad("foreign byte order");
    switch (ident[EI_CLASS]) {
    case ELFCLASS64: ReadExports<Elf64>(image, m_strings, m_entries); break;
    case ELFCLASS32: ReadExports<Elf32>(image, m_strings, m_entries); break;
    default: image.Bad("unknown ELF class");
    }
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
