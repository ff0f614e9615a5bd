// Reading the export table of an ELF file: what a well-formed table gives, and every kind of damage
// told by name, from headers to the names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <elf.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "file_bytes.h"
#include "loader.h"

namespace {

using ::testing::ElementsAre;

// The GNU hash of a name, as the system loader takes it.
uint32_t GnuHashOf(const std::string& name) {
    uint32_t h = 5381;
    for (const char c : name) h = h * 33 + uint8_t(c);
    return h;
}

// A GNU hash table of one bucket over the symbols from `first` on (the ones before it unhashed), with
// a filter of one word. The counts in its header may be bent: the bytes stay as they are.
struct GnuHash {
    uint32_t buckets = 1, first = 1, filter = 1, shift = 6;
    std::vector<uint32_t> starts, chain;

    std::string Bytes() const {
        std::string out;
        for (const uint32_t w : {buckets, first, filter, shift}) out.append(reinterpret_cast<const char*>(&w), 4);
        out.append(8, '\xff');
        out.append(reinterpret_cast<const char*>(starts.data()), 4 * starts.size());
        out.append(reinterpret_cast<const char*>(chain.data()), 4 * chain.size());
        return out;
    }
};

// A small library file: header, string table, dynamic symbols, a GNU hash table when added, section
// headers, in that order.
struct ElfFile {
    Elf64_Ehdr header{};
    std::string strings{"\0undef\0AFactory\0data\0", 21};   // the last exported name ends the table
    std::vector<Elf64_Sym> symbols;
    std::vector<Elf64_Shdr> sections;
    std::optional<GnuHash> hash;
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
        sections.resize(3);
        sections[1].sh_type = SHT_DYNSYM;
        sections[1].sh_link = 2;
        sections[1].sh_entsize = sizeof(Elf64_Sym);
        sections[2].sh_type = SHT_STRTAB;
        Lay();
    }

    // The places of the strings, the symbols and the section headers, for the strings and symbols
    // as they are.
    void Lay() {
        const uint64_t stringsAt = sizeof(Elf64_Ehdr), symbolsAt = stringsAt + strings.size();
        sections[1].sh_offset = symbolsAt;
        sections[1].sh_size = symbols.size() * sizeof(Elf64_Sym);
        sections[2].sh_offset = stringsAt;
        sections[2].sh_size = strings.size();
        header.e_shoff = symbolsAt + symbols.size() * sizeof(Elf64_Sym);
        header.e_shnum = uint16_t(sections.size());
    }

    std::string Name(size_t symbol) const { return std::string(strings.c_str() + symbols[symbol].st_name); }

    // The table over the symbols as they are, section 3, linked to the symbols.
    GnuHash& AddHash(uint32_t first) {
        GnuHash h;
        h.first = first;
        h.starts = {first < symbols.size() ? first : 0};
        for (size_t i = first; i < symbols.size(); ++i) h.chain.push_back(GnuHashOf(Name(i)) & ~1u);
        if (!h.chain.empty()) h.chain.back() |= 1;
        Elf64_Shdr s{};
        s.sh_type = SHT_GNU_HASH;
        s.sh_offset = header.e_shoff;
        s.sh_size = h.Bytes().size();
        s.sh_link = 1;
        sections.push_back(s);
        header.e_shoff += s.sh_size;
        header.e_shnum = uint16_t(sections.size());
        return *(hash = h);
    }

    std::string Bytes() const {
        std::string out(reinterpret_cast<const char*>(&header), sizeof header);
        out += strings;
        out.append(reinterpret_cast<const char*>(symbols.data()), symbols.size() * sizeof(Elf64_Sym));
        if (hash) out += hash->Bytes();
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
        // A hash table the system loader would walk out of its section or past the symbols.
        {"hash table without buckets", [](ElfFile& f) { f.AddHash(1).buckets = 0; }},
        {"hash table without its filter", [](ElfFile& f) { f.AddHash(1).filter = 0; }},
        {"hash table truncated", [](ElfFile& f) { f.AddHash(1), f.sections[3].sh_size = 12; }},
        {"hash table truncated", [](ElfFile& f) { f.AddHash(1).buckets = 1000; }},
        {"hash table truncated", [](ElfFile& f) { f.AddHash(1), f.sections[3].sh_size -= 4; }},
        {"hash table past its symbols", [](ElfFile& f) { f.AddHash(1).first = 7; }},
        {"hash bucket past its symbols", [](ElfFile& f) { f.AddHash(1).starts[0] = 6; }},
        {"hash bucket past its symbols", [](ElfFile& f) { f.AddHash(1).first = 2; }},   // its bucket starts at 1
        {"hash chain without its end", [](ElfFile& f) { f.AddHash(1).chain.back() &= ~1u; }},
        {"hash table of no symbol table", [](ElfFile& f) { f.AddHash(1), f.sections[3].sh_link = 2; }},
        {"section outside the file", [](ElfFile& f) { f.AddHash(1), f.sections[3].sh_size = uint64_t(1) << 40; }},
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

// Names are looked up through the file's GNU hash table, as the system loader looks them up, where
// it covers every export; the whole list serves where exports lie before its first symbol.
TEST_F(HostLoader, NamesAreLookedUpThroughTheHashTable) {
    using Kind = host::ExportTable::Kind;
    for (const uint32_t first : {1u, 2u, 5u, 6u}) {
        SCOPED_TRACE("hashed from symbol " + std::to_string(first));
        ElfFile file;
        file.AddHash(first);
        Save(file);
        const host::ExportTable table(path.string());
        // The local and the undefined ones of a name are passed over in its chain.
        EXPECT_EQ(table.Lookup("AFactory"), Kind::Function);
        EXPECT_EQ(table.Lookup("data"), Kind::Data);
        for (const std::string& none : std::vector<std::string>{"undef", "Factory", "AFactor", "AFactoryx", "", std::string("data\0", 5)})
            EXPECT_EQ(table.Lookup(none), Kind::None) << none;
        EXPECT_THAT(host::FactoryTypes(table), ElementsAre("A"));
        std::vector<std::string> names;
        for (const host::ExportTable::Entry& e : table.BeginningWith("AF", false)) names.emplace_back(e.name);
        EXPECT_THAT(names, ElementsAre("AFactory"));
        names.clear();
        for (const host::ExportTable::Entry& e : table.BeginningWith("_ZN", true)) names.emplace_back(e.name);
        EXPECT_THAT(names, ElementsAre("AFactory", "data"));
    }
    // A long name among names of one chain: every tail of it is looked up, more than the whole list
    // costs, which is read instead.
    {
        ElfFile file;
        const std::string type(20000, 'T');
        file.symbols.push_back(file.symbols[1]);
        file.symbols.back().st_name = uint32_t(file.strings.size());
        file.strings += type + "Factory" + '\0';
        file.Lay();
        file.AddHash(1);
        Save(file);
        const host::ExportTable table(path.string());
        EXPECT_THAT(host::FactoryTypes(table), ElementsAre("A", type));
        EXPECT_EQ(table.Lookup(type + "Factory"), Kind::Function);
    }
    // A name its chain does not hash to is not found, as the system loader would not find it.
    ElfFile file;
    file.AddHash(1).chain[3] ^= 2;   // "data"
    Save(file);
    const host::ExportTable table(path.string());
    EXPECT_EQ(table.Lookup("data"), Kind::None);
    EXPECT_EQ(table.Entries().size(), 2u);
}

// Over the product's own table: its hash table finds every name the whole list holds, as function or
// data, and nothing else; the lists read through the strings are the whole list's.
TEST(HostExportTable, TheHashTableFindsWhatTheWholeListHolds) {
    using Kind = host::ExportTable::Kind;
    const host::ExportTable table(TESSEL_LIBRARY_PATH);
    std::map<std::string, Kind, std::less<>> kinds;
    for (const host::ExportTable::Entry& e : table.Entries()) {
        Kind& k = kinds[std::string(e.name)];
        k = std::max(k, e.function ? Kind::Function : Kind::Data);
    }
    ASSERT_GT(kinds.size(), 10000u);
    std::vector<std::string> wrong;
    auto check = [&](const std::string& name) {
        const auto at = kinds.find(name);
        if (table.Lookup(name) != (at == kinds.end() ? Kind::None : at->second)) wrong.push_back(name);
    };
    size_t i = 0;
    for (const auto& [name, kind] : kinds) {
        check(name);
        if (i++ % 7 == 0) {
            check(name.substr(0, name.size() - 1));
            check(name + "x");
            check(name.substr(1));
        }
    }
    EXPECT_THAT(wrong, ::testing::IsEmpty());

    auto names = [](const std::vector<host::ExportTable::Entry>& entries) {
        std::set<std::pair<std::string, bool>> out;
        for (const host::ExportTable::Entry& e : entries) out.emplace(e.name, e.function);
        return out;
    };
    std::vector<host::ExportTable::Entry> factories, arrays;
    for (const host::ExportTable::Entry& e : table.Entries()) {
        if (e.name.ends_with("Factory")) factories.push_back(e);
        if (e.name.starts_with("_ZN10QX_ARRAY_SI") || !e.name.starts_with("_Z")) arrays.push_back(e);
    }
    ASSERT_GT(factories.size(), 50u);
    EXPECT_EQ(names(table.EndingWith("Factory")), names(factories));
    EXPECT_EQ(names(table.BeginningWith("_ZN10QX_ARRAY_SI", true)), names(arrays));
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

// ---- a corpus of the real library with one program header or dynamic entry bent -----------------

// One bend of the library's headers: where in the file, the bytes put there, and what it is.
struct Bend {
    std::string what;
    size_t at;
    std::string bytes;
};

using host_test::Get;

template <class T>
std::string Bytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every field of every program header the system loader reads, and the value of every dynamic entry
// but the flags (its tag too, as a second entry of its neighbour's tag), each set to values near and
// far from its own: a step of a byte, a word and a page either way, doubled, zero, 2^40, the top bit,
// all ones; a segment moved to other bytes of the file by a page with its address kept, and each
// loadable segment without each of its access flags.
std::vector<Bend> Corpus(const std::string& file) {
    std::vector<Bend> bends;
    const auto header = Get<Elf64_Ehdr>(file, 0);
    auto values = [](uint64_t v) {
        return std::vector<uint64_t>{v + 1, v - 1, v + 8, v - 8, v + 0x1000, v - 0x1000, 2 * v, 0, uint64_t(1) << 40,
                                     uint64_t(1) << 63, ~uint64_t(0)};
    };
    auto name = [](uint32_t type) -> std::string {
        switch (type) {
        case PT_LOAD: return "LOAD";
        case PT_DYNAMIC: return "DYNAMIC";
        case PT_TLS: return "TLS";
        case PT_GNU_RELRO: return "GNU_RELRO";
        case PT_NOTE: return "NOTE";
        case PT_GNU_EH_FRAME: return "GNU_EH_FRAME";
        case PT_PHDR: return "PHDR";
        case PT_GNU_PROPERTY: return "GNU_PROPERTY";
        default: return "";
        }
    };
    size_t dynamicAt = 0, dynamicSize = 0;
    for (size_t i = 0; i < header.e_phnum; ++i) {
        const size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        const auto h = Get<Elf64_Phdr>(file, at);
        const std::string type = name(h.p_type);
        if (type.empty()) continue;
        if (h.p_type == PT_DYNAMIC) dynamicAt = h.p_offset, dynamicSize = h.p_filesz;
        const std::string of = type + " #" + std::to_string(i) + " ";
        const std::pair<const char*, size_t> fields[] = {{"p_offset", offsetof(Elf64_Phdr, p_offset)},
                                                         {"p_vaddr", offsetof(Elf64_Phdr, p_vaddr)},
                                                         {"p_filesz", offsetof(Elf64_Phdr, p_filesz)},
                                                         {"p_memsz", offsetof(Elf64_Phdr, p_memsz)},
                                                         {"p_align", offsetof(Elf64_Phdr, p_align)}};
        for (const auto& [field, offset] : fields) {
            // Only the loadable and TLS segments' alignments are read.
            if (offset == offsetof(Elf64_Phdr, p_align) && h.p_type != PT_LOAD && h.p_type != PT_TLS) continue;
            for (const uint64_t v : values(Get<uint64_t>(file, at + offset)))
                if (v != Get<uint64_t>(file, at + offset))
                    bends.push_back({of + field + "=" + std::to_string(v), at + offset, Bytes(v)});
        }
        // Moved within the file, its address kept (and so its alignment).
        if (h.p_offset >= 0x1000) bends.push_back({of + "moved a page back in the file", at + offsetof(Elf64_Phdr, p_offset), Bytes(h.p_offset - 0x1000)});
        for (const uint32_t dropped : {uint32_t(PF_X), uint32_t(PF_W), uint32_t(PF_R)})
            if (h.p_type == PT_LOAD && (h.p_flags & dropped))
                bends.push_back({of + "without flag " + std::to_string(dropped), at + offsetof(Elf64_Phdr, p_flags), Bytes(h.p_flags & ~dropped)});
    }
    for (size_t at = dynamicAt; at + sizeof(Elf64_Dyn) <= dynamicAt + dynamicSize; at += sizeof(Elf64_Dyn)) {
        const auto d = Get<Elf64_Dyn>(file, at);
        if (d.d_tag == DT_NULL) break;
        // Flags are no addresses, sizes or counts.
        if (d.d_tag == DT_FLAGS || d.d_tag == DT_FLAGS_1 || d.d_tag == DT_SYMBOLIC) continue;
        const std::string of = "dynamic entry " + std::to_string(d.d_tag) + " ";
        for (const uint64_t v : values(d.d_un.d_val))
            bends.push_back({of + "=" + std::to_string(v), at + offsetof(Elf64_Dyn, d_un), Bytes(v)});
        if (at > dynamicAt) {
            const auto before = Get<Elf64_Dyn>(file, at - sizeof(Elf64_Dyn));
            if (before.d_tag != d.d_tag)
                bends.push_back({of + "given the tag " + std::to_string(before.d_tag) + " again", at, Bytes(before.d_tag)});
        }
    }
    return bends;
}

// What became of loading one variant, in a child process as the driver loads it: the types it
// lists, or the refusal's line.
struct Loaded {
    int status = -1;   // 0 loaded, 2 refused, 1000 + signal, other exits as they are
    std::string text;
};

Loaded LoadInAChild(const std::string& path) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        alarm(20);   // a load that never ends is a fault too
        std::string text;
        int status = 0;
        try {
            const std::vector<std::string> types = host::ListFactoryTypes(path);
            const std::unique_ptr<host::Library> library = host::Library::Open(path);
            for (const std::string& t : types)
                if (library->FindFactory(t)) text += t + " ";
            // Its thread's error report, which lives in the TLS block.
            if (auto* report = reinterpret_cast<const char* (*)()>(library->FindFunction("TesselLastError"))) text += report();
        } catch (const host::LoadError& e) {
            text = e.what();
            status = 2;
        }
        [[maybe_unused]] const ssize_t written = write(ends[1], text.data(), text.size());
        _exit(status);
    }
    close(ends[1]);
    Loaded loaded;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) loaded.text.append(buffer, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    loaded.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return loaded;
}

// Each variant is refused in one line naming the file, or loads and lists what the library lists:
// none ends the process, none loads something else.
TEST(HostLoaderCorpus, NoBentHeaderOrDynamicEntryEndsTheProcess) {
    const std::string original = [] {
        std::ifstream in(TESSEL_LIBRARY_PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    ASSERT_GT(original.size(), sizeof(Elf64_Ehdr));
    const std::filesystem::path path =
        std::filesystem::path(TESSEL_LIBRARY_PATH).parent_path() / ("Tessel380_1-corpus-" + std::to_string(getpid()) + ".so");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    const Loaded clean = LoadInAChild(path.string());
    ASSERT_EQ(clean.status, 0) << clean.text;
    const std::vector<Bend> corpus = Corpus(original);
    ASSERT_GT(corpus.size(), 300u);
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    size_t refused = 0;
    std::vector<std::string> faults;
    for (const Bend& b : corpus) {
        // Bent in place and put back: the file is written once.
        ASSERT_EQ(pwrite(fd, b.bytes.data(), b.bytes.size(), off_t(b.at)), ssize_t(b.bytes.size()));
        // What the loader refuses is refused before the system loader reads a byte: told here; the rest
        // is loaded in a child, which it may end.
        Loaded l;
        try {
            host::Library::Check(path.string());
            l = LoadInAChild(path.string());
        } catch (const host::LoadError& e) {
            l = {2, e.what()};
        }
        ASSERT_EQ(pwrite(fd, original.data() + b.at, b.bytes.size(), off_t(b.at)), ssize_t(b.bytes.size()));
        // Refused by the loader, or by the system loader in its own words; or loaded as it is.
        const bool named = l.text.starts_with(path.string() + ": ") || l.text.starts_with("cannot load library: ");
        if (l.status == 2 && named && l.text.find('\n') == std::string::npos) ++refused;
        else if (l.status != 0 || l.text != clean.text)
            faults.push_back(b.what + ": " + (l.status >= 1000 ? "signal " + std::to_string(l.status - 1000) : "exit " + std::to_string(l.status)) +
                             (l.status == 0 ? " listing other types" : " " + l.text.substr(0, 200)));
    }
    EXPECT_THAT(faults, ::testing::IsEmpty()) << faults.size() << " of " << corpus.size() << " variants";
    close(fd);
    std::filesystem::remove(path);
    RecordProperty("variants", std::to_string(corpus.size()));
    RecordProperty("refused", std::to_string(refused));
}

}  // namespace
#endif
