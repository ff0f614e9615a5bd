// Reading the export table of an ELF file: what a well-formed table gives, and every kind of damage
// told by name, from headers to the names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <elf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "loader.h"

namespace {

using ::testing::ElementsAre;

// A small library file: header, string table, dynamic symbols, section headers, in that order.
struct ElfFile {
    Elf64_Ehdr header{};
    std::string strings{"\0undef\0AFactory\0data\0", 21};   // the last exported name ends the table
    std::vector<Elf64_Sym> symbols;
    std::vector<Elf64_Shdr> sections;
    size_t cut = 0;   // bytes dropped from the end

    ElfFile() {
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_DYN;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        header.e_shentsize = sizeof(Elf64_Shdr);
        auto symbol = [](uint32_t name, unsigned char bind, unsigned char type, uint16_t section) {
            Elf64_Sym s{};
            s.st_name = name;
            s.st_info = ELF64_ST_INFO(bind, type);
            s.st_shndx = section;
            return s;
        };
        symbols = {symbol(0, STB_LOCAL, STT_NOTYPE, SHN_UNDEF), symbol(7, STB_GLOBAL, STT_FUNC, 1),
                   symbol(1, STB_GLOBAL, STT_FUNC, SHN_UNDEF), symbol(7, STB_LOCAL, STT_FUNC, 1),
                   symbol(16, STB_WEAK, STT_OBJECT, 1), symbol(1, STB_GLOBAL, STT_SECTION, 1)};
        const uint64_t stringsAt = sizeof(Elf64_Ehdr), symbolsAt = stringsAt + strings.size();
        sections.resize(3);
        sections[1].sh_type = SHT_DYNSYM;
        sections[1].sh_offset = symbolsAt;
        sections[1].sh_size = symbols.size() * sizeof(Elf64_Sym);
        sections[1].sh_link = 2;
        sections[1].sh_entsize = sizeof(Elf64_Sym);
        sections[2].sh_type = SHT_STRTAB;
        sections[2].sh_offset = stringsAt;
        sections[2].sh_size = strings.size();
        header.e_shoff = symbolsAt + symbols.size() * sizeof(Elf64_Sym);
        header.e_shnum = uint16_t(sections.size());
    }

    std::string Bytes() const {
        std::string out(reinterpret_cast<const char*>(&header), sizeof header);
        out += strings;
        out.append(reinterpret_cast<const char*>(symbols.data()), symbols.size() * sizeof(Elf64_Sym));
        out.append(reinterpret_cast<const char*>(sections.data()), sections.size() * sizeof(Elf64_Shdr));
        out.resize(out.size() - std::min(cut, out.size()));
        return out;
    }
};

class HostLoader : public ::testing::Test {
protected:
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessel-loader-test-" + std::to_string(getpid()) + ".so");
    void TearDown() override { std::filesystem::remove(path); }
    void Save(const ElfFile& file) { std::ofstream(path, std::ios::binary) << file.Bytes(); }
};

TEST_F(HostLoader, ReadsTheDefinedGlobalFunctionsAndDataOnce) {
    Save(ElfFile());
    const host::ExportTable table(path.string());
    std::vector<std::pair<std::string, bool>> entries;
    for (const host::ExportTable::Entry& e : table.Entries()) entries.emplace_back(e.name, e.function);
    EXPECT_THAT(entries, ElementsAre(std::pair<std::string, bool>{"AFactory", true}, std::pair<std::string, bool>{"data", false}));
    EXPECT_THAT(host::FactoryTypes(table), ElementsAre("A"));
    EXPECT_THAT(host::ListExports(path.string()), ElementsAre("AFactory", "data"));
}

// The statics of inline functions are unique globals, exported as any other data.
TEST_F(HostLoader, ReadsUniqueGlobalData) {
    ElfFile file;
    file.symbols[4].st_info = ELF64_ST_INFO(STB_GNU_UNIQUE, STT_OBJECT);
    Save(file);
    EXPECT_THAT(host::ListExports(path.string()), ElementsAre("AFactory", "data"));
}

TEST_F(HostLoader, DamageIsToldByName) {
    struct Case {
        const char* why;
        std::function<void(ElfFile&)> damage;
    } cases[] = {
        {"no ELF header", [](ElfFile& f) { f.cut = f.Bytes().size() - 8; }},
        {"no ELF header", [](ElfFile& f) { f.header.e_ident[1] = 'X'; }},
        {"foreign byte order", [](ElfFile& f) { f.header.e_ident[EI_DATA] = ELFDATA2MSB; }},
        {"unknown ELF class", [](ElfFile& f) { f.header.e_ident[EI_CLASS] = 7; }},
        {"truncated", [](ElfFile& f) { f.cut = f.Bytes().size() - 40; }},
        {"no section headers", [](ElfFile& f) { f.header.e_shoff = 0; }},
        {"unexpected section header size", [](ElfFile& f) { f.header.e_shentsize = 10; }},
        {"truncated", [](ElfFile& f) { f.header.e_shnum = 50; }},
        {"truncated", [](ElfFile& f) { f.cut = 10; }},
        {"truncated", [](ElfFile& f) { f.header.e_shoff = uint64_t(1) << 40; }},
        {"no dynamic symbol table", [](ElfFile& f) { f.sections[1].sh_type = SHT_PROGBITS; }},
        {"unexpected symbol size", [](ElfFile& f) { f.sections[1].sh_entsize = 16; }},
        {"symbol table without strings", [](ElfFile& f) { f.sections[1].sh_link = 3; }},
        {"section outside the file", [](ElfFile& f) { f.sections[1].sh_offset = uint64_t(1) << 40; }},
        {"section outside the file", [](ElfFile& f) { f.sections[1].sh_size = uint64_t(-1); }},
        {"section outside the file", [](ElfFile& f) { f.sections[2].sh_size = 1 << 20; }},
        {"name outside its table", [](ElfFile& f) { f.symbols[4].st_name = 21; }},
        {"unterminated name", [](ElfFile& f) { f.sections[2].sh_size -= 1; }},
    };
    for (const Case& c : cases) {
        ElfFile file;
        c.damage(file);
        Save(file);
        try {
            const host::ExportTable table(path.string());
            ADD_FAILURE() << c.why << ": read " << table.Entries().size() << " names";
        } catch (const host::LoadError& e) {
            EXPECT_EQ(std::string(e.what()), path.string() + ": not a usable ELF library (" + c.why + ")");
        }
    }
}

// A lookup in the library also finds what it links against; only its own code is called. The C
// library's function is found, and refused, as a bent symbol that lands there would be.
TEST(HostLibrary, CallsOnlyIntoItsOwnCode) {
    const std::unique_ptr<host::Library> library = host::Library::Open(TESSEL_LIBRARY_PATH);
    EXPECT_NE(library->FindFunction("WORKSTREAMFactory"), nullptr);
    EXPECT_EQ(library->FindFunction("NOSUCHTYPEFactory"), nullptr);
    ASSERT_NE(library->Find("getpid"), nullptr);
    try {
        library->FindFunction("getpid");
        ADD_FAILURE() << "the C library's getpid was taken for the library's own";
    } catch (const host::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), library->Path() + ": the symbol table puts getpid outside the library's code");
    }
}

TEST_F(HostLoader, FilesThatCannotBeReadAreToldAsSuch) {
    for (const std::string& bad : {std::filesystem::temp_directory_path().string(), path.string() + ".missing"}) {
        try {
            const host::ExportTable table(bad);
            ADD_FAILURE() << bad;
        } catch (const host::LoadError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("cannot read library " + bad + ": "));
        }
    }
}

}  // namespace
#endif
