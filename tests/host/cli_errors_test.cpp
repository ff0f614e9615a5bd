// tessel-host refusing what it cannot do: bad invocations, libraries and symbols, and solve where the
// build has no solver.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

#if defined(__linux__)
#include <elf.h>
#endif
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

using namespace cli_test;

TEST(HostErrors, BadInvocationsExitTwoWithOneLineNamingTheCulprit) {
    const auto notLibrary = std::filesystem::temp_directory_path() / ("tessel-host-test-" + ProcessTag() + ".so");
    std::ofstream(notLibrary) << "not a library\n";
#if !defined(_WIN32)
    const auto pipe = std::filesystem::temp_directory_path() / ("tessel-host-test-" + ProcessTag() + ".fifo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
#endif
    // Most run in one batch; a line holding a NUL is refused by the batch reading it, so it is the
    // only line of its own; what concerns the batch itself runs alone.
    enum How { Batched, OwnBatch, Alone };
    struct Case {
        std::vector<std::string> args;
        std::string named;
        How how = Batched;
    };
    std::vector<Case> cases = {
        {{"describe", "NOSUCHTYPE"}, "NOSUCHTYPE"},
        {{"check", "WORKSTREAM", "NOSUCHTYPE"}, "NOSUCHTYPE"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.NOPE=1"}, "IN_WS.NOPE"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS=1"}, "IN_WS"},
        {{"describe", "WORKSTREAM", "--set", "SPEED"}, "SPEED"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.IsConnected=maybe"}, "maybe"},
        {{"describe", "WORKSTREAM", "--set", "W=fast"}, "fast"},
        {{"describe", "WORKSTREAM", "--components", "A,,B"}, "A,,B"},
        {{"describe", "WORKSTREAM", "--bogus"}, "--bogus"},
        {{"describe", "WORKSTREAM", "--last-group", "abc"}, "abc"},
        {{"describe"}, "TYPE"},
        {{"describe", "MOLEFRACTION"}, "MOLEFRACTION"},   // keyed-array element, but no port
        {{"check", "MOLEFRACTION"}, "MOLEFRACTION"},
        {{"type", "QX_NOSUCHTYPE"}, "QX_NOSUCHTYPE"},
        {{"type", "QX_MAINPORT", "--json"}, "QX_MAINPORT"},
        {{"type"}, "TYPE"},
        // Types are named exactly as listed.
        {{"describe", "workstream"}, "unknown type workstream"},
        {{"describe", "WORK STREAM"}, "unknown type WORK STREAM"},
        {{"describe", ""}, "unknown type"},
        {{"describe", "WORKSTREAM\xc3\xa9"}, "WORKSTREAM\xc3\xa9"},
        {{"describe", std::string(5000, 'X')}, std::string(5000, 'X')},
        {{"check", "HEATSTREAM", ""}, "unknown type"},
        // Paths that lead nowhere, also once the arrays are sized.
        {{"describe", "WORKSTREAM", "--set", ".=1"}, "no member ."},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.=1"}, "no member IN_WS."},
        {{"describe", "WORKSTREAM", "--set", "W(=1"}, "no member W("},
        {{"describe", "WORKSTREAM", "--set", "W(\"x\")=1"}, "no member W(\"x\")"},
        {{"describe", "MAINPORT", "--components", "A,B", "--set", "Z(\"C\")=0.5"}, "no member Z(\"C\")"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.IsConnected=2"}, "\"2\""},
        {{"describe", "WORKSTREAM", "--components", ","}, "\",\""},
        // What no host hands the library: a component named twice, a number that is not finite.
        {{"describe", "WORKSTREAM", "--components", "A,B,A"}, "A is named twice"},
        {{"describe", "WORKSTREAM", "--set", "W=1e400"}, "\"1e400\" is not a finite number"},
        {{"describe", "WORKSTREAM", "--set", "SPEED=nan"}, "\"nan\" is not a finite number"},
        // An error inside the library ends the operation at its edge; its text is the driver's line.
        {{"describe", "TIMEDATA", "--set", "TIMESET=1,2"}, "SetUpEquations of TIMEDATA: array X has no element (0)"},
        {{"describe", "LOGICGATE", "--set", "LOGICGA=OnDelay", "--set", "NINPUTS=0"},
         "SetUpEquations of LOGICGATE: array INPUT_ has no element (1)"},
        {{"describe", "WORKSTREAM", "--components", "A,"}, "\"A,\""},
        {{"describe", "WORKSTREAM", "--components", ",A"}, "\",A\""},
        // Named lists and component options: NAME=A,B,... with each name once.
        {{"describe", "WORKSTREAM", "--list", "NC1"}, "--list NC1: expected NAME=A,B,..."},
        {{"describe", "WORKSTREAM", "--list", "=A"}, "--list =A: expected"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A,A"}, "A is named twice"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A,,B"}, "empty name"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A", "--list", "nc1=B"}, "--list nc1=B: nc1 is given twice"},
        {{"check", "WORKSTREAM", "--component-option", "CHEMISTRY"}, "--component-option CHEMISTRY: expected"},
        {{"describe", "WORKSTREAM", "--component-option", "CHEMISTRY=A,", "--json"}, "empty name"},
        {{"describe", "WORKSTREAM", "--component-option", "A=1", "--component-option", "A=2"}, "A is given twice"},
        // Host-kept flags take logical values, on elements that exist.
        {{"describe", "MATERIALPORTREV_EXT", "--components", "A", "--set", "ZREV(\"A\").ISMATCHED=maybe"}, "\"maybe\""},
        {{"describe", "MATERIALPORTREV_EXT", "--components", "A", "--set", "ZREV(\"B\").ISMATCHED=true"},
         "no member ZREV(\"B\").ISMATCHED"},
        // Past these the types' group numbers would overflow.
        {{"describe", "WORKSTREAM", "--last-group", "-1"}, "-1"},
        {{"describe", "WORKSTREAM", "--last-group", "2147483647"}, "2147483647"},
        {{"describe", "WORKSTREAM", "--last-group", "99999999999"}, "99999999999"},
        {{}, "subcommand"},
        {{"describe", "WORKSTREAM", "--library", "/nonexistent/Tessel380_1.so"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", "/nonexistent/Tessel380_1.so", "list"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", notLibrary.string(), "list"}, notLibrary.string()},
        {{"--library", notLibrary.string(), "check"}, notLibrary.string()},
        {{"--library", std::filesystem::temp_directory_path().string(), "list"},
         std::filesystem::temp_directory_path().string() + ": is a folder"},
        // A value outside the bounds of its parameter or variable, as the type and its assignments give them.
        {{"describe", "PROPS_FLASH2", "--set", "FLASHSMOOTHTOL=-1"}, "-1 is outside the bounds of FLASHSMOOTHTOL (0.0 to 0.1)"},
        {{"check", "PROPS_FLASH2", "--set", "VF=2"}, "2 is outside the bounds of VF (0.0 to 1.0)"},
        {{"describe", "PROPS_FLASH2", "--components", "A", "--set", "X(\"A\")=-0.5"}, "outside the bounds of X(\"A\")"},
        // Specification codes are those a host knows.
        {{"describe", "WORKSTREAM", "--set", "W.SPEC=3"}, "\"3\" is not a specification code (0, 1, 2, 4 or 8)"},
        {{"describe", "WORKSTREAM", "--set", "W.SPEC=16"}, "\"16\" is not a specification code"},
        {{"describe", "WORKSTREAM", "--components", "A", "--components", "B"}, "--components: given 2 times"},
        // Said once for every type checked.
        {{"check", "--components", "WATER,WATER"}, "--components \"WATER,WATER\": WATER is named twice"},
        {{"check", "--set", "NOEQUALS"}, "--set NOEQUALS: expected PATH=VALUE"},
        {{"nope"}, "unknown subcommand \"nope\""},
        {{"--library", TESSEL_LIBRARY_PATH, "describes", "WORKSTREAM"}, "unknown subcommand \"describes\""},
        {{"batch", "FILE"}, "batch takes one FILE"},
        // No argument of a command line holds a NUL; in a batch line one would cut it unseen.
        {{"describe", std::string("WORK\0STREAM", 11)}, "line 1: an argument holds a NUL byte", OwnBatch},
        {{"describe", "WORKSTREAM", "--set", std::string("W=1\0" "5", 5)}, "holds a NUL byte", OwnBatch},
        // The batch's file a folder, a device or a pipe (which would block the reader until a writer
        // came): refused at once.
        {{"batch", std::filesystem::temp_directory_path().string()}, ": is a folder", Alone},
        {{"batch"}, "batch takes one FILE", Alone},
        {{"batch", "/nonexistent/batch"}, "cannot read the batch /nonexistent/batch", Alone},
#if !defined(_WIN32)
        {{"batch", "/dev/zero"}, "cannot read the batch /dev/zero: is a character device", Alone},
        {{"batch", pipe.string()}, pipe.string() + ": is a pipe", Alone},
        {{"--library", pipe.string(), "list"}, "cannot read library " + pipe.string() + ": is a pipe", Alone},
        {{"--library", "/dev/zero", "check"}, "cannot read library /dev/zero: is a character device", Alone},
#endif
    };
    std::vector<std::vector<std::string>> batched;
    for (const Case& c : cases)
        if (c.how == Batched) batched.push_back(c.args);
    const std::vector<Result> inBatch = Hosts(batched);
    size_t next = 0;
    for (const Case& c : cases) {
        const Result run = c.how == Batched ? inBatch[next++] : c.how == OwnBatch ? Hosts({c.args}).front() : Host(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.ends_with("\n"));
        EXPECT_THAT(run.err, HasSubstr(c.named));
    }
    std::filesystem::remove(notLibrary);
#if !defined(_WIN32)
    std::filesystem::remove(pipe);
#endif
}

#if defined(__linux__)
// A library whose symbol table puts the constructor of a keyed array the driver builds ports through
// outside its code (here: on its ELF header): the driver refuses it, naming the symbol, rather than
// calling there. The copy sits beside the product, where what it links against is.
TEST(HostErrors, ASymbolOutsideTheLibrarysCodeIsRefusedNotCalled) {
    const std::filesystem::path original = TESSEL_LIBRARY_PATH;
    const auto copy = original.parent_path() / ("Tessel380_1-corrupt-" + ProcessTag() + ".so");
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    int corrupted = 0;
    {
        std::ifstream in(copy, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Elf64_Ehdr header;
        std::memcpy(&header, bytes.data(), sizeof header);
        auto section = [&](size_t i) {
            Elf64_Shdr s;
            std::memcpy(&s, bytes.data() + header.e_shoff + i * sizeof s, sizeof s);
            return s;
        };
        for (size_t i = 0; i < header.e_shnum; ++i) {
            const Elf64_Shdr symbols = section(i);
            if (symbols.sh_type != SHT_DYNSYM) continue;
            const Elf64_Shdr names = section(symbols.sh_link);
            for (size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size; at += sizeof(Elf64_Sym)) {
                Elf64_Sym sym;
                std::memcpy(&sym, bytes.data() + at, sizeof sym);
                const std::string_view name(bytes.data() + names.sh_offset + sym.st_name);
                // QX_ARRAY_S<QX_MAINPORT, QX_MAINPORT>::QX_ARRAY_S(), both constructors.
                if (name.find("10QX_ARRAY_SI11QX_MAINPORTS0_EC") == std::string_view::npos || !name.ends_with("Ev")) continue;
                sym.st_value = 0x40;
                std::memcpy(bytes.data() + at, &sym, sizeof sym);
                ++corrupted;
            }
        }
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
    }
    ASSERT_GT(corrupted, 0);
    const Result run = Host({"--library", copy.string(), "list"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr("QX_MAINPORT"));
    EXPECT_THAT(run.err, HasSubstr("outside the library's code"));
    std::filesystem::remove(copy);
}
#endif

#if defined(_WIN32)
// SUNDIALS is not built for MinGW here: the Windows driver says it cannot solve.
TEST(HostSolve, IsOneLineAndStatusTwoInTheWindowsBuild) {
    const Result run = Host({"solve", "WORKSTREAM"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessel-host: solve is not available in this build (no SUNDIALS)\n");
}
#endif

}  // namespace
