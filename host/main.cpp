// tessel-host: loads the model library as the host does and shows what its types give the host.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "build.h"
#include "describe.h"
#include "exports.h"
#include "loader.h"
#include "product.h"
#include "protocol.h"
#include "resolve.h"
#include "routines/routine.h"
#include "solve.h"
#include "solve_report.h"
#include "stability.h"
#include "steady.h"
#include "types.h"
#include "ztvexp/notices.h"
#include "ztvexp/procedure.h"
#include "ztvexp/program.h"
#include "ztvexp/recorder.h"

namespace {

using host::Product;
using host::Subject;

constexpr int kViolations = 1;
constexpr int kError = 2;
constexpr int kUnsolved = 3;

// One line, whatever the message holds: its control bytes are shown escaped.
void PrintError(const std::string& message) {
    std::cerr << "tessel-host: " << host::Printable(message) << "\n";
}

// What the driver writes to the standard output, its control bytes but the line end shown escaped:
// no text a user gives (a value, a key, a name) can end a line of a batch's framing or a record.
// A write the stream below refuses, when the gathered text goes out, is this one's failure, and the
// output's.
class EscapingOutput final : public std::streambuf {
public:
    // Text is gathered in a buffer and escaped as it goes out: a solve's state is tens of thousands
    // of short writes (a name, a space, a value), each of which would be a write of its own.
    explicit EscapingOutput(std::streambuf* raw) : m_raw(raw) { setp(m_buffer, m_buffer + sizeof m_buffer); }
    EscapingOutput(const EscapingOutput&) = delete;
    EscapingOutput& operator=(const EscapingOutput&) = delete;
    ~EscapingOutput() override { Drain(); }
    std::streambuf* Raw() const { return m_raw; }
    // Why the first write that failed failed (an errno value); 0 when none did or it gave no reason.
    int Error() const { return m_error; }
    // The raw bytes, past the escaping, after the text before them; false when they could not all be
    // written.
    bool PutRaw(const char* text, std::streamsize size) { return Drain() && Put(text, size); }

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        if (size <= epptr() - pptr()) {
            std::memcpy(pptr(), text, size_t(size));
            pbump(int(size));
            return size;
        }
        if (!Drain()) return 0;
        if (size >= std::streamsize(sizeof m_buffer)) return Escaped(text, size);
        std::memcpy(pptr(), text, size_t(size));
        pbump(int(size));
        return size;
    }
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override {
        if (!Drain()) return -1;
        errno = 0;
        if (m_raw->pubsync() == 0) return 0;
        Failed();
        return -1;
    }

private:
    // What the buffer holds, escaped, out to the raw output; the buffer is empty after it either way.
    bool Drain() {
        const std::streamsize held = pptr() - pbase();
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return held == 0 || Escaped(m_buffer, held) == held;
    }
    // Writes the text with its control bytes shown escaped; how much of it went.
    std::streamsize Escaped(const char* text, std::streamsize size) {
        std::streamsize done = 0;
        while (done < size) {
            std::streamsize clean = done;
#if defined(__SSE2__)
            // 64 at a time where none is below the space or DEL; where one is (a line end, mostly),
            // its 16s are looked at one by one.
            while (size - clean >= 64) {
                if (!Suspect64(text + clean)) {
                    clean += 64;
                    continue;
                }
                int control = 0;
                for (int k = 0; k < 4 && !(control = ControlBytes16(text + clean)); ++k) clean += 16;
                if (control) {
                    clean += std::countr_zero(unsigned(control));
                    break;
                }
            }
            for (; size - clean >= 16; clean += 16) {
                if (const int control = ControlBytes16(text + clean)) {
                    clean += std::countr_zero(unsigned(control));
                    break;
                }
            }
#endif
            if constexpr (std::endian::native == std::endian::little) {
                for (; size - clean >= 8; clean += 8) {
                    if (const uint64_t control = ControlBytes(text + clean)) {
                        clean += std::countr_zero(control) / 8;
                        break;
                    }
                }
            }
            while (clean < size && !host::IsControl(text[clean])) ++clean;
            if (clean > done && !Put(text + done, clean - done)) return done;
            done = clean;
            if (done == size) break;
            const std::string shown = host::Printable(std::string_view(text + done, 1));
            if (!Put(shown.data(), std::streamsize(shown.size()))) return done;
            ++done;
        }
        return done;
    }
    // The control bytes among the 8 at `at`, one high bit each, the line end not among them: a
    // description's output is megabytes, looked at a word at a time.
    static uint64_t ControlBytes(const char* at) {
        constexpr uint64_t kOnes = 0x0101010101010101u, kLow = 0x7f * kOnes, kHigh = 0x80 * kOnes;
        uint64_t v;
        std::memcpy(&v, at, sizeof v);
        auto zero = [&](uint64_t x) { return ~(((x & kLow) + kLow) | x) & kHigh; };
        const uint64_t below = ~(((v & kLow) + 0x60 * kOnes) | v) & kHigh;
        return (below & ~zero(v ^ 0x0a * kOnes)) | zero(v ^ kLow);
    }
#if defined(__SSE2__)
    // Whether any of the 64 at `at` is below the space or DEL, the line end among them: the bulk of
    // the text goes by at this rate.
    static bool Suspect64(const char* at) {
        const __m128i space = _mm_set1_epi8(0x1f), del = _mm_set1_epi8(0x7f);
        __m128i any = _mm_setzero_si128();
        for (int k = 0; k < 64; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
            any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, space), v), _mm_cmpeq_epi8(v, del)));
        }
        return _mm_movemask_epi8(any) != 0;
    }
    // The control bytes among the 16 at `at`, one bit each.
    static int ControlBytes16(const char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);
        const __m128i lineEnd = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        const __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7f));
        return _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(lineEnd, below), del));
    }
#endif
    bool Put(const char* text, std::streamsize size) {
        errno = 0;
        if (m_raw->sputn(text, size) == size) return true;
        Failed();
        return false;
    }
    void Failed() {
        if (!m_error) m_error = errno;
    }
    std::streambuf* m_raw;
    int m_error = 0;
    char m_buffer[1 << 16];
};

// Flushes the standard output; where any write to it failed, says so in one line and gives kError.
int Written(int status) {
    if (std::cout) {
        std::cout.flush();
        if (std::cout) return status;
    }
    const auto* escaping = dynamic_cast<const EscapingOutput*>(std::cout.rdbuf());
    const int error = escaping ? escaping->Error() : 0;
    PrintError(std::string("cannot write the output") + (error ? std::string(": ") + std::strerror(error) : std::string()));
    return kError;
}

int List(const std::string& path) {
    const host::Step step("loading the library and its port types");
    Product product(path);
    std::vector<std::pair<std::string, bool>> entries;   // name, whether a port
    for (const std::string& type : product.Types()) entries.emplace_back(type, false);
    for (const std::string& port : product.Ports()) entries.emplace_back(port, true);
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, port] : entries) std::cout << name << (port ? "  port" : "") << "\n";
    return 0;
}

int ShowType(const std::string& path, const std::string& type, bool asJson) {
    host::Step step("loading the library");
    Product product(path);
    const host::Step reading("reading the type's defaults");
    const host::TypeDefaults defaults = host::ReadTypeDefaults(*product.library, product.exports, type);
    std::cout << (asJson ? host::TypeDefaultsJson(defaults).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"
                         : host::TypeDefaultsText(defaults));
    return 0;
}

int Describe(const std::string& path, const std::string& type, const host::Options& options, bool asJson) {
    std::optional<host::Step> step(std::in_place, "loading the library");
    Product product(path);
    host::Resolver resolver(*product.library, product.exports);   // outlives the subject
    const host::PatternUnkept unkept;   // only check reads the entries
    step.emplace("driving the type through the protocol");
    Subject subject = product.Make(type);
    if (!subject.model) throw host::Failure(type + ": " + subject.problem);
    QX_ModelType* model = subject.model;
    const host::Outcome outcome = host::Run(*model, options, &resolver);
    step.emplace("writing the equations of the models it holds");
    const std::vector<host::TreeModel> tree = host::WriteSubmodelEquations(*model, outcome);
    // A count out of range built nothing to describe: the refusal alone, as for any bad input.
    // Said of the type asked for, and of the model or structure within it that refused.
    for (const host::Refusal& r : host::Refusals(tree, outcome))
        if (host::RefusedACount(r))
            throw host::Failure(type + ": " +
                                (r.text.empty() ? host::RefusalText(r, type) : r.model.empty() ? r.text : r.model + ": " + r.text));
    step.emplace("writing the description");
    // Written as it is read, while the object lives: the recorder points into it.
    if (asJson) {
        host::WriteDescribeJson(std::cout, type, *model, outcome, &tree);
        std::cout << "\n";
    } else {
        host::WriteDescribeText(std::cout, type, *model, outcome, &tree);
    }
    subject.Release();
    return 0;
}

// The stand-in routine libraries keep every call they answer for the tests that read them; a run
// of the driver reads none, and at a thousand components they came to tens of megabytes.
void RoutinesKeepNoCalls() {
    for (const char* library : {"jqp", "QXPropMod", "tessel", "Vantorif"})
        if (auto* log = reinterpret_cast<routines::Log* (*)()>(ztv::FindRoutineSymbol(library, "RoutineCallLog")))
            log()->controls.record = false;
}

// The steady state of one type: its degrees of freedom, then its solution. A system that is not
// square, is structurally singular or does not converge is one line on stderr and kUnsolved; the
// readable report of the degrees of freedom comes first, the JSON only with a solution.
int Solve(const std::string& path, const std::string& type, const host::Options& options, bool asJson) {
    if (!host::CanSolve()) throw host::Failure("solve is not available in this build (no SUNDIALS)");
    std::optional<host::Step> step(std::in_place, "loading the library");
    Product product(path);
    RoutinesKeepNoCalls();
    const host::PatternUnkept unkept;   // only check reads the entries
    step.emplace("driving the type and writing the equations of its tree");
    host::SteadyState steady(product, type, options);
    // A model that refused an operation has no equations worth solving.
    if (const std::vector<host::Refusal>& refusals = steady.Refusals(); !refusals.empty()) {
        const size_t more = refusals.size() - 1;
        PrintError(type + ": " + host::RefusalText(refusals.front(), type) +
                   (more ? " (and " + std::to_string(more) + (more == 1 ? " more failure)" : " more failures)") : ""));
        return kUnsolved;
    }
    host::CheckFeeds(steady.Model(), type);
    host::EquationSystem& system = steady.System();
    step.emplace("counting the degrees of freedom");
    const host::DegreesOfFreedom dof = system.Dof();
    if (!asJson) {
        host::WriteDofText(std::cout, dof);
        // Output that cannot be written ends the run before the solve: Run says why.
        if (!std::cout.flush()) return kError;
    }
    std::string problem = host::Unsolvable(dof);
    if (problem.empty()) {
        try {
            step.emplace("solving the steady state");
            const host::SolveResult result = steady.Solve();
            step.emplace("testing the stability of the solution's phases");
            const host::Stability stability = host::TestStability(product, steady.Model(), options);
            const std::vector<host::OffSpecification> off = host::OffSpecifications(steady.Model());
            step.emplace("writing the solution");
            if (asJson) {
                host::WriteSolveJson(std::cout, type, dof, system, result, stability, steady.StartNotes(), off);
                std::cout << "\n";
            } else {
                std::vector<std::string> names;
                if (options.components) {
                    const KWValue listed = host::ParseComponents(*options.components);
                    for (const KWValue::Member& c : listed.members()) names.push_back(c.text);
                }
                host::WriteFlashStates(std::cout, steady.Model(), names, stability);
                host::WriteSolutionText(std::cout, system, result, stability, off);
                if (!steady.StartNotes().empty()) std::cout << "flashes not started on their routine's answer\n";
                for (const std::string& note : steady.StartNotes()) std::cout << "  " << note << "\n";
            }
            return 0;
        } catch (const host::SolveFailure& e) {
            problem = e.what();
        }
    }
    PrintError(type + ": " + problem);
    return kUnsolved;
}

// The problems of one type, or nothing when it is clean.
std::vector<std::string> CheckOne(const Product& product, const std::string& type, const host::Options& options) {
    const uint64_t liveBefore = ztv::Allocations().liveBlocks;
    host::Resolver resolver(*product.library, product.exports);   // outlives the subject
    Subject subject = product.Make(type);
    if (!subject.model) return {subject.problem};
    QX_ModelType* model = subject.model;
    const host::Outcome outcome = host::Run(*model, options, &resolver);
    // Every model of the tree, a submodel's problems under its path.
    std::vector<std::string> problems;
    const std::vector<host::TreeModel> tree = host::WriteSubmodelEquations(*model, outcome);
    for (const host::Refusal& r : host::Refusals(tree, outcome)) problems.push_back(host::RefusalText(r, type));
    for (const host::TreeModel& m : tree)
        for (std::string& p : ztv::CheckModel(*m.model, m.written.equationCount, m.written.written, m.written.patternEntries))
            problems.push_back(m.path.empty() ? std::move(p) : m.path + ": " + p);
    for (std::string& p : ztv::CheckMemberOrder(*model)) problems.push_back(std::move(p));
    subject.Release();
    resolver.Release();
    const uint64_t liveAfter = ztv::Allocations().liveBlocks;
    if (liveAfter > liveBefore)
        problems.push_back(std::to_string(liveAfter - liveBefore) + " allocated blocks still live after Release");
    return problems;
}

int Check(const std::string& path, std::vector<std::string> types, const host::Options& options) {
    // What is wrong with the options themselves is said once, not once per type.
    std::optional<host::Step> step(std::in_place, "reading the options");
    host::CheckOptions(options);
    step.emplace("loading the library and its port types");
    Product product(path);
    if (types.empty()) {
        types = product.Types();
        types.insert(types.end(), product.Ports().begin(), product.Ports().end());
    }
    for (const std::string& type : types) product.CheckKnown(type);   // every name is known before any runs

    int status = 0;
    step.emplace("checking the types");
    for (const std::string& type : types) {
        try {
            const std::vector<std::string> problems = CheckOne(product, type, options);
            for (const std::string& p : problems) std::cout << type << ": " << p << "\n";
            if (problems.empty()) std::cout << type << ": ok\n";
            else status = std::max(status, kViolations);
        } catch (const host::Failure& e) {
            // A type that throws stops only its own check.
            std::cout.flush();
            PrintError(type + ": " + e.what());
            status = kError;
        }
    }
    return status;
}

// The options of a run that describe, check and solve share; scope says what they apply to.
void AddRunOptions(CLI::App* command, host::Options& o, const std::string& scope) {
    command
        ->add_option_function<std::vector<std::string>>(
            "--components",
            [&o](const std::vector<std::string>& given) {
                if (given.size() > 1)
                    throw CLI::ValidationError("--components", "given " + std::to_string(given.size()) +
                                                                   " times; name every component in one list, A,B,C");
                o.components = given.front();
            },
            "Components of every component list" + scope + ": A,B,C")
        ->allow_extra_args(false);
    command->add_option("--set", o.sets, "A user-fixed value" + scope + ": PATH=VALUE (repeatable)")->allow_extra_args(false);
    command->add_option("--list", o.lists, "The host's component list of a name: NAME=A,B,C (repeatable)")
        ->allow_extra_args(false);
    command->add_option("--component-option", o.componentOptions, "An option of every component list: NAME=V1,V2 (repeatable)")
        ->allow_extra_args(false);
}

constexpr const char* kSubcommands[] = {"list", "describe", "check", "solve", "type", "batch"};

// The first argument that is no option of the program's own: the subcommand; null when there is none.
const char* SubcommandOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--library") ++i;
        else if (!a.starts_with("-")) return argv[i];
    }
    return nullptr;
}

int RunCommand(int argc, char** argv);

// One invocation, as the command line gives it; a failed write of its output is its failure.
int Run(int argc, char** argv) { return Written(RunCommand(argc, argv)); }

int RunCommand(int argc, char** argv) {
    host::Step::Reset();
    const host::Step parsing("reading the command line");
    if (const char* given = SubcommandOf(argc, argv);
        given && std::none_of(std::begin(kSubcommands), std::end(kSubcommands), [&](const char* s) { return std::string_view(s) == given; })) {
        PrintError(std::string("unknown subcommand \"") + given + "\" (one of list, describe, check, solve, type, batch)");
        return kError;
    }
    CLI::App app{"Loads the model library as the host does and drives its types through the host protocol."};
    app.name("tessel-host");
    app.require_subcommand(1);
    app.fallthrough();
    std::string library;
    app.add_option("--library", library, "The model library (default: Tessel380_1.so, on Windows Tessel380_1.dll, beside this program)");

    CLI::App* list = app.add_subcommand("list", "The types the library exports, one per line; port types marked \"port\"");

    CLI::App* describe = app.add_subcommand("describe", "What one type gives the host");
    std::string type;
    host::Options options;
    bool asJson = false;
    describe->add_option("TYPE", type, "The type")->required();
    AddRunOptions(describe, options, "");
    describe->add_option("--last-group", options.lastGroup, "The last equation group before this type's")
        ->check(CLI::Range(0, host::kMaxLastGroup));
    describe->add_flag("--json", asJson, "One JSON object for scripts");

    CLI::App* check = app.add_subcommand("check", "Checks what the types give the host; exit status 1 on any problem");
    std::vector<std::string> checked;
    check->add_option("TYPE", checked, "The types (all by default)");
    host::Options checkOptions;
    AddRunOptions(check, checkOptions, " of every type checked");

    CLI::App* solve = app.add_subcommand(
        "solve", "Solves one type's steady state; exit status 3 when it is not square, singular or does not converge");
    std::string solved;
    host::Options solveOptions;
    bool solveAsJson = false;
    solve->add_option("TYPE", solved, "The type")->required();
    AddRunOptions(solve, solveOptions, "");
    solve->add_flag("--json", solveAsJson, "One JSON object for scripts");

    // Run by main; here only when its FILE is missing or not alone.
    CLI::App* batch = app.add_subcommand("batch", "Runs the invocations of FILE, one per line, arguments separated by tabs");
    std::vector<std::string> batchFiles;
    batch->add_option("FILE", batchFiles, "The file of invocations");

    CLI::App* typeCommand = app.add_subcommand("type", "A variable or parameter type's defaults and the class each comes from");
    std::string variableType;
    bool typeAsJson = false;
    typeCommand->add_option("TYPE", variableType, "The type's class, for example QX_FLASHMODE")->required();
    typeCommand->add_flag("--json", typeAsJson, "One JSON object for scripts");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);   // --help
        PrintError(e.what());
        return kError;
    }

    try {
        const std::string path = library.empty() ? host::DefaultLibraryPath() : library;
        if (list->parsed()) return List(path);
        if (describe->parsed()) return Describe(path, type, options, asJson);
        if (check->parsed()) return Check(path, checked, checkOptions);
        if (solve->parsed()) return Solve(path, solved, solveOptions, solveAsJson);
        if (typeCommand->parsed()) return ShowType(path, variableType, typeAsJson);
        if (batch->parsed()) throw host::Failure("batch takes one FILE and nothing else (tessel-host batch FILE)");
    } catch (const std::bad_alloc&) {
        // Said without making anything: what the step was is text the program holds.
        std::cerr << "tessel-host: out of memory while " << host::Step::Current() << "\n";
    } catch (const host::Failure& e) {
        PrintError(e.what());
    } catch (const host::LoadError& e) {
        PrintError(e.what());
    } catch (const std::exception& e) {
        PrintError(e.what());
    }
    return kError;
}

// Separates the invocations of a batch on both streams; no output of the driver holds it.
constexpr char kRecordEnd = '\x1e';

// `tessel-host batch FILE`: the invocations of FILE, one per line, arguments separated by tabs (no
// argument of a batch holds a tab or a line end), each run as if on its own command line. After each, stdout gets the separator and the exit status on a
// line, stderr the separator and a line end. The library stays loaded from one to the next, so a
// batch pays the start-up of the program and the library once; every run still sets up its host
// state afresh. The batch's own status is 0 once the file is read, 2 when it cannot be.
int Batch(const char* program, const std::string& file) {
    // A folder, a device or a pipe would read nothing, or for ever, or block before the first line.
    try {
        host::CheckPlainFile(file, "the batch");
    } catch (const host::LoadError& e) {
        PrintError(e.what());
        return kError;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        PrintError("cannot read the batch " + file + ": " + std::strerror(errno));
        return kError;
    }
    // Held for the batch, so that each run's own load finds the library loaded.
    std::unique_ptr<host::Library> kept;
    try {
        kept = host::Library::Open(host::DefaultLibraryPath());
    } catch (const host::LoadError&) {
        // Each run then reports it, or names another library.
    }
    // The separator goes past the escaping, the only byte of its kind the output holds.
    auto* escaping = dynamic_cast<EscapingOutput*>(std::cout.rdbuf());
    auto ended = [&](int status) {
        if (escaping) {
            if (!escaping->PutRaw(&kRecordEnd, 1)) std::cout.setstate(std::ios::badbit);
        } else {
            std::cout << kRecordEnd;
        }
        std::cout << status << "\n";
        std::cerr << kRecordEnd << "\n" << std::flush;
        return Written(status) == status;
    };
    size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // No argument of a command line holds a NUL: one would end it early, unseen.
        if (line.find('\0') != std::string::npos) {
            PrintError("batch " + file + " line " + std::to_string(number) + ": an argument holds a NUL byte");
            if (!ended(kError)) return kError;
            continue;
        }
        // Every tab separates two arguments, so an empty one can be given; an empty line has none.
        std::vector<std::string> args{program};
        for (size_t from = 0; !line.empty();) {
            const size_t tab = line.find('\t', from);
            args.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int status = Run(int(args.size()), argv.data());
        // What the run recorded goes with it: a long batch holds no more than its largest run, and no
        // name of a structure the run made outlives it.
        ztv::ClearLog();
        ztv::ClearGlobalStructures();
        ztv::ForgetNotices();
        ztv::ReleaseRoutineRecords();
        // Output that cannot be written ends the batch: its own line said why.
        if (!std::cout) return kError;
        if (!ended(status)) return kError;
    }
    if (in.bad()) {
        PrintError("cannot read the batch " + file + " past line " + std::to_string(number));
        return kError;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(_WIN32)
    // A closed standard output is told before anything could open a file in its place.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        PrintError("cannot write the output: the standard output is closed");
        return kError;
    }
#endif
    EscapingOutput escaping(std::cout.rdbuf());
    std::cout.rdbuf(&escaping);
    struct Restore {
        std::streambuf* raw;
        ~Restore() { std::cout.rdbuf(raw); }
    } restore{escaping.Raw()};
    if (argc == 3 && std::string(argv[1]) == "batch") return Batch(argv[0], argv[2]);
    return Run(argc, argv);
}
