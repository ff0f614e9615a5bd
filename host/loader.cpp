// Loading on Linux: dlopen/dlsym, and the ELF dynamic symbol table for the list of types.
#include "loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw LoadError("cannot load library: " + DlError());
    return std::unique_ptr<Library>(new Library(path, handle));
}

Library::~Library() {
    if (m_handle) dlclose(m_handle);
}

void* Library::Find(const std::string& symbol) const { return dlsym(m_handle, symbol.c_str()); }

Factory Library::FindFactory(const std::string& type) const {
    return reinterpret_cast<Factory>(Find(type + kFactorySuffix));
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

// The names of the defined global symbols: functions, and data too unless functionsOnly.
template <class E>
std::vector<std::string> ExportedNames(const LibraryImage& image, bool functionsOnly) {
    const auto header = image.At<typename E::Ehdr>(0);
    if (header.e_shoff == 0) image.Bad("no section headers");
    if (header.e_shentsize != sizeof(typename E::Shdr)) image.Bad("unexpected section header size");
    auto section = [&](uint64_t i) {
        return image.At<typename E::Shdr>(header.e_shoff + i * sizeof(typename E::Shdr));
    };
    // With very many sections the count lives in the first section header.
    uint64_t count = header.e_shnum ? header.e_shnum : section(0).sh_size;

    std::vector<std::string> names;
    bool found = false;
    for (uint64_t i = 0; i < count; ++i) {
        const auto symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        found = true;
        if (symbols.sh_entsize != sizeof(typename E::Sym)) image.Bad("unexpected symbol size");
        if (symbols.sh_link >= count) image.Bad("symbol table without strings");
        const auto strings = section(symbols.sh_link);
        image.CheckRange(symbols.sh_offset, symbols.sh_size);
        image.CheckRange(strings.sh_offset, strings.sh_size);
        for (uint64_t at = 0; at + sizeof(typename E::Sym) <= symbols.sh_size; at += sizeof(typename E::Sym)) {
            const auto sym = image.At<typename E::Sym>(symbols.sh_offset + at);
            const unsigned char type = E::Type(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || !(type == STT_FUNC || (!functionsOnly && type == STT_OBJECT))) continue;
            const unsigned char bind = E::Bind(sym.st_info);
            if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
            names.push_back(image.Text(strings.sh_offset + sym.st_name, strings.sh_offset + strings.sh_size));
        }
    }
    if (!found) image.Bad("no dynamic symbol table");
    return names;
}

}  // namespace

std::vector<std::string> ReadExportTable(const std::string& path, bool functionsOnly) {
    LibraryImage image(path, "ELF");
    if (image.Size() < EI_NIDENT) image.Bad("no ELF header");
    const auto ident = image.At<std::array<unsigned char, EI_NIDENT>>(0);
    if (std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0) image.Bad("no ELF header");
    const unsigned char native = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != native) image.Bad("foreign byte order");
    switch (ident[EI_CLASS]) {
    case ELFCLASS64: return ExportedNames<Elf64>(image, functionsOnly);
    case ELFCLASS32: return ExportedNames<Elf32>(image, functionsOnly);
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
