// tessel-host under input and surroundings a careless or hostile user gives it: paths into arrays,
// control bytes in values, outputs that cannot be written, library files whose loading headers or
// symbols are bent. Each ends, in time, with its status and one line naming what went wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "file_bytes.h"

extern char** environ;

namespace {

using host_test::Lines;
using host_test::ProcessTag;
using ::testing::HasSubstr;

// Where the driver's standard output goes: a pipe whose reader is gone before the driver starts, or
// one whose reader takes a batch's first record and goes.
enum class Out { File, Full, Closed, GoneReader, ReaderLeaves };

struct Ended {
    int status = -1;   // 1000 + signal for a signal, -2 when it had to be stopped
    std::string out, err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the driver with its standard output as `how` says, SIGPIPE ignored as a caller may leave it;
// stopped after a minute, which no case here comes near.
Ended RunDriver(const std::vector<std::string>& given, Out how) {
    const auto tag = std::filesystem::temp_directory_path() / ("tessel-hostile-" + ProcessTag());
    const std::string outPath = tag.string() + ".out", errPath = tag.string() + ".err";
    std::vector<std::string> args{TESSEL_HOST_PATH};
    args.insert(args.end(), given.begin(), given.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    switch (how) {
    case Out::File: posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
    case Out::Full: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
    case Out::Closed: posix_spawn_file_actions_addclose(&actions, 1); break;
    case Out::GoneReader:
    case Out::ReaderLeaves:
        if (pipe(pipeEnds) != 0) return {};
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        if (how == Out::GoneReader) {
            // Closed before the spawn: a reader closed after it could still take what a quick driver wrote.
            close(pipeEnds[0]);
            pipeEnds[0] = -1;
        } else {
            // One page: a run that writes more waits for the reader, who is gone by then.
            fcntl(pipeEnds[0], F_SETPIPE_SZ, 4096);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        }
        break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // An ignored signal stays ignored across exec.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    Ended ended;
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    sigaction(SIGPIPE, &previous, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    if (spawned && how == Out::ReaderLeaves) {
        // Up to the line end after the first separator, and not a read more.
        pollfd readable{pipeEnds[0], POLLIN, 0};
        char chunk[4096];
        for (size_t separator; (separator = ended.out.find('\x1e')) == std::string::npos ||
                               ended.out.find('\n', separator) == std::string::npos;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&readable, 1, int(left.count())) != 1) break;
            const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
            if (got <= 0) break;
            ended.out.append(chunk, size_t(got));
        }
    }
    if (pipeEnds[0] >= 0) close(pipeEnds[0]);
    if (!spawned) return ended;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ended.status = -2;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended.status != -2) ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    if (how == Out::File) ended.out = ReadFile(outPath);
    ended.err = ReadFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return ended;
}

// A copy of the product beside it, where what it links against is, bent by `bend`.
class BentCopy {
public:
    explicit BentCopy(const std::function<bool(std::string&)>& bend) {
        const std::filesystem::path original = TESSEL_LIBRARY_PATH;
        static int copies = 0;
        m_path = original.parent_path() / ("Tessel380_1-bent-" + ProcessTag() + "-" + std::to_string(++copies) + ".so");
        std::string bytes = ReadFile(original);
        m_bent = bend(bytes);
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ~BentCopy() { std::filesystem::remove(m_path); }
    BentCopy(const BentCopy&) = delete;
    BentCopy& operator=(const BentCopy&) = delete;
    std::string Path() const { return m_path.string(); }
    bool Bent() const { return m_bent; }

private:
    std::filesystem::path m_path;
    bool m_bent = false;
};

using host_test::Get;
using host_test::Put;

// The program header of the given type: its offset in the file; 0 when there is none.
size_t ProgramHeader(const std::string& bytes, uint32_t type, bool executable = false) {
    const auto header = Get<Elf64_Ehdr>(bytes, 0);
    for (size_t i = 0; i < header.e_phnum; ++i) {
        const size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        const auto h = Get<Elf64_Phdr>(bytes, at);
        if (h.p_type == type && ((h.p_flags & PF_X) != 0) == executable) return at;
    }
    return 0;
}

// The dynamic entry of the tag: its offset in the file; 0 when there is none.
size_t DynamicEntry(const std::string& bytes, int64_t tag) {
    const auto dynamic = Get<Elf64_Phdr>(bytes, ProgramHeader(bytes, PT_DYNAMIC));
    for (size_t at = dynamic.p_offset; at + sizeof(Elf64_Dyn) <= dynamic.p_offset + dynamic.p_filesz; at += sizeof(Elf64_Dyn))
        if (Get<Elf64_Dyn>(bytes, at).d_tag == tag) return at;
    return 0;
}

// Sets the exported symbol's address, in the library's image; false when the symbol is not there.
bool BendSymbol(std::string& bytes, std::string_view symbol, uint64_t value) {
    const auto header = Get<Elf64_Ehdr>(bytes, 0);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const auto symbols = Get<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr));
        if (symbols.sh_type != SHT_DYNSYM) continue;
        const auto names = Get<Elf64_Shdr>(bytes, header.e_shoff + symbols.sh_link * sizeof(Elf64_Shdr));
        for (size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size; at += sizeof(Elf64_Sym)) {
            auto sym = Get<Elf64_Sym>(bytes, at);
            if (std::string_view(bytes.data() + names.sh_offset + sym.st_name) != symbol) continue;
            sym.st_value = value;
            Put(bytes, at, sym);
            return true;
        }
    }
    return false;
}

std::string Batch(const std::string& name, const std::string& lines) {
    const auto path = std::filesystem::temp_directory_path() / ("tessel-hostile-" + ProcessTag() + "-" + name + ".batch");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << lines;
    return path.string();
}

size_t CountByte(const std::string& text, char byte) { return size_t(std::count(text.begin(), text.end(), byte)); }

std::string ManyComponents(int n) {
    std::string names;
    for (int i = 0; i < n; ++i) names += (i ? ",C" : "C") + std::to_string(i);
    return names;
}

TEST(HostHostile, EveryCaseEndsWithItsStatusAndOneLineNamingIt) {
    constexpr char kRecordEnd = '\x1e';
    // A batch whose values hold the record separator and other control bytes.
    const std::string forged = Batch("forged", "describe\tZELRXNCFGMODEL\t--components\tA,B\t--set\tIRXNCFG=A\x1e" "0\n"
                                     "describe\tWORKSTREAM\t--set\tW=\x1e\x07\n"
                                     "list\n");
    const std::string twoLists = Batch("lists", "list\nlist\n");
    // The second run writes ten pages and more: past what the pipe holds once the reader has gone.
    const std::string listThenMore = Batch("more", "list\ndescribe\tPROPS_FLASH2\t--components\t" + ManyComponents(30) + "\n");
    const BentCopy manyHeaders([](std::string& b) {
        auto h = Get<Elf64_Ehdr>(b, 0);
        h.e_phnum = uint16_t(h.e_phnum + 5120);
        Put(b, 0, h);
        return true;
    });
    const BentCopy dynamicOutside([](std::string& b) {
        const size_t at = ProgramHeader(b, PT_DYNAMIC);
        auto h = Get<Elf64_Phdr>(b, at);
        h.p_offset = b.size() + 4096;
        Put(b, at, h);
        return at != 0;
    });
    // The dynamic entry of the tag given a value far past the file.
    auto farOut = [](int64_t tag) {
        return [tag](std::string& b) {
            const size_t at = DynamicEntry(b, tag);
            auto d = Get<Elf64_Dyn>(b, at);
            d.d_un.d_val = uint64_t(1) << 40;
            Put(b, at, d);
            return at != 0;
        };
    };
    const BentCopy stringsOutside(farOut(DT_STRSZ));
    const BentCopy neededOutside(farOut(DT_NEEDED));
    // A factory on the library's data, which is loaded but no code.
    const BentCopy factoryOnData([](std::string& b) {
        const size_t data = ProgramHeader(b, PT_LOAD, false);
        // The last loaded segment that is no code: the data after the code.
        const auto header = Get<Elf64_Ehdr>(b, 0);
        uint64_t address = 0;
        for (size_t i = 0; i < header.e_phnum; ++i) {
            const auto h = Get<Elf64_Phdr>(b, header.e_phoff + i * sizeof(Elf64_Phdr));
            if (h.p_type == PT_LOAD && !(h.p_flags & PF_X)) address = h.p_vaddr;
        }
        return data != 0 && address != 0 && BendSymbol(b, "WORKSTREAMFactory", address);
    });
    // A program header's field set: each ended the process in the system loader (its abort, SIGSEGV).
    auto header = [](uint32_t type, uint64_t Elf64_Phdr::*field, auto&& value) {
        return [=](std::string& b) {
            const size_t at = ProgramHeader(b, type);
            auto h = Get<Elf64_Phdr>(b, at);
            h.*field = value(h.*field);
            Put(b, at, h);
            return at != 0;
        };
    };
    const BentCopy hugeTls(header(PT_TLS, &Elf64_Phdr::p_memsz, [](uint64_t) { return uint64_t(1) << 40; }));
    // RELRO moved a page on in its segment, over the data written after relocation.
    const BentCopy relroOverData([&](std::string& b) {
        auto move = [](uint64_t v) { return v + 0x1000; };
        return header(PT_GNU_RELRO, &Elf64_Phdr::p_vaddr, move)(b) && header(PT_GNU_RELRO, &Elf64_Phdr::p_offset, move)(b);
    });
    for (const BentCopy* copy : {&manyHeaders, &dynamicOutside, &stringsOutside, &neededOutside, &factoryOnData, &hugeTls,
                                 &relroOverData})
        ASSERT_TRUE(copy->Bent());

    struct Case {
        std::vector<std::string> args;
        Out how;
        int status;
        std::string line;                               // what the one line of stderr holds; empty: no line
        std::function<void(const Ended&)> also = {};    // what else must hold
    };
    const Case cases[] = {
        // Paths into the arrays made for a reference: keys as the array compares them.
        {{"describe", "PROPS_LIQUID_EXT", "--components", "WATER,METHANE", "--set", "X(\"water\")=1"}, Out::File, 0, "",
         [](const Ended& e) { EXPECT_THAT(e.out, HasSubstr("not applied: fixed by the user")); }},
        {{"describe", "PROPS_FLASH2_EXT", "--components", "WATER,METHANE", "--set", "X(-0)=1"}, Out::File, 2,
         "no member X(-0) (X holds \"WATER\", \"METHANE\")"},
        {{"describe", "PROPS_FLASH2_EXT", "--components", "WATER,METHANE", "--set", "X(\"WATER\",\"A\")=1"}, Out::File, 2,
         "no member X(\"WATER\",\"A\")"},
        {{"describe", "PROPS_FLASH2_EXT", "--components", "WATER,METHANE", "--set", "X(\"ETHANE\")=1"}, Out::File, 0, ""},
        // Control bytes of a user's text, echoed escaped: three lines are three records.
        {{"batch", forged}, Out::File, 0, "",
         [](const Ended& e) {
             EXPECT_EQ(CountByte(e.out, kRecordEnd), 3u) << e.out;
             EXPECT_EQ(CountByte(e.err, kRecordEnd), 3u) << e.err;
             EXPECT_THAT(e.out, HasSubstr("A\\x1e0"));
             EXPECT_THAT(e.err, HasSubstr("\\x1e\\x07"));
             EXPECT_EQ(CountByte(e.err, '\x07'), 0u);
         }},
        {{"describe", "ZELRXNCFGMODEL", "--components", "A,B", "--set", "IRXNCFG=A\nB\tC"}, Out::File, 0, "",
         [](const Ended& e) {
             EXPECT_THAT(e.out, HasSubstr("A\\nB\\tC"));
             EXPECT_EQ(CountByte(e.out, '\t'), 0u);
         }},
        // Control bytes deep in a long run of plain text, at odd places in a word, and DEL.
        {{"describe", "ZELRXNCFGMODEL", "--components", "A,B", "--set", "IRXNCFG=ABCDEFGHIJ\x01KLMNOPQ\x7fRSTUVWXYZ\x1f" "0"},
         Out::File, 0, "",
         [](const Ended& e) {
             EXPECT_THAT(e.out, HasSubstr("ABCDEFGHIJ\\x01KLMNOPQ\\x7fRSTUVWXYZ\\x1f0"));
             for (const char c : {'\x01', '\x7f', '\x1f'}) EXPECT_EQ(CountByte(e.out, c), 0u) << int(c);
         }},
        // Long lines: a control byte past the first blocks of a row, and in rows of equations long
        // enough to be written on their own (a flash over 150 components, one of them named with one).
        {{"describe", "ZELRXNCFGMODEL", "--components", "A,B",
          "--set", "IRXNCFG=" + std::string(150, 'a') + "\x02" + std::string(77, 'b') + "\x03" + std::string(64, 'c')},
         Out::File, 0, "",
         [](const Ended& e) {
             EXPECT_THAT(e.out, HasSubstr(std::string(150, 'a') + "\\x02" + std::string(77, 'b') + "\\x03" + std::string(64, 'c')));
             for (const char c : {'\x02', '\x03'}) EXPECT_EQ(CountByte(e.out, c), 0u) << int(c);
         }},
        {{"describe", "PROPS_FLASH2", "--components", ManyComponents(150) + ",Z\x05Q"}, Out::File, 0, "",
         [](const Ended& e) {
             size_t longRows = 0;
             for (const std::string& line : Lines(e.out)) longRows += line.size() > 2048 && line.find("Z\\x05Q") != std::string::npos;
             EXPECT_GT(longRows, 100u);
             EXPECT_EQ(CountByte(e.out, '\x05'), 0u);
         }},
        // Output that cannot be written: the run fails and says so; a batch stops at the first.
        {{"list"}, Out::Full, 2, "cannot write the output: No space left on device"},
        {{"describe", "WORKSTREAM"}, Out::Full, 2, "cannot write the output: No space left on device"},
        {{"describe", "WORKSTREAM", "--json"}, Out::GoneReader, 2, "cannot write the output: Broken pipe"},
        {{"solve", "WORKSTREAM", "--set", "W=1", "--set", "SPEED=1"}, Out::Full, 2, "cannot write the output"},
        {{"list"}, Out::Closed, 2, "cannot write the output: the standard output is closed"},
        {{"batch", twoLists}, Out::Full, 2, "cannot write the output: No space left on device"},
        {{"batch", twoLists}, Out::GoneReader, 2, "cannot write the output: Broken pipe"},
        // A reader that goes after the first record: that run's record, then the one line.
        {{"batch", listThenMore}, Out::ReaderLeaves, 2, "",
         [](const Ended& e) {
             EXPECT_EQ(e.err, "\x1e\ntessel-host: cannot write the output: Broken pipe\n");
             EXPECT_THAT(e.out, HasSubstr("WORKSTREAM\n"));
             EXPECT_THAT(e.out, HasSubstr("\x1e" "0\n"));
         }},
        // Library files the system loader must not see.
        {{"--library", manyHeaders.Path(), "list"}, Out::File, 2, "program headers overlap the sections"},
        {{"--library", dynamicOutside.Path(), "list"}, Out::File, 2, "segment outside the file"},
        {{"--library", stringsOutside.Path(), "list"}, Out::File, 2, "dynamic strings outside the loaded segments"},
        {{"--library", neededOutside.Path(), "list"}, Out::File, 2, "dynamic name outside its strings"},
        {{"--library", factoryOnData.Path(), "describe", "WORKSTREAM"}, Out::File, 2,
         "puts WORKSTREAMFactory outside the library's code"},
        {{"--library", hugeTls.Path(), "list"}, Out::File, 2, "(TLS segment outside the loaded segments)"},
        {{"--library", relroOverData.Path(), "list"}, Out::File, 2, "(RELRO segment over written data)"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Ended e = RunDriver(c.args, c.how);
        EXPECT_EQ(e.status, c.status) << e.err;
        if (c.line.empty() && c.args.front() != "batch") {
            EXPECT_EQ(e.err, "");
        } else if (!c.line.empty()) {
            EXPECT_EQ(Lines(e.err).size(), 1u) << e.err;
            EXPECT_THAT(e.err, HasSubstr(c.line));
        }
        if (c.also) c.also(e);
    }
    std::filesystem::remove(forged);
    std::filesystem::remove(twoLists);
    std::filesystem::remove(listThenMore);
}

}  // namespace
#endif
