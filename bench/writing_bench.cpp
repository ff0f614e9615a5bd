// What the library itself costs to register and write its equations: each type's two passes
// (SetUpEquations and JacPattern) drive a lean host that only appends every call to a reserved buffer
// ("Library"), and, as the yardstick, the same calls are appended to the same buffer without the
// library ("Replay"). At the end the harness prints, per type, the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_setup.h"
#include "tessel/frame/work.h"
#include "tessel/ports/assay.h"
#include "ztvexp/members.h"
#include "ztvexp/recorder.h"

extern "C" QX_Containable* WORKSTREAMFactory();
extern "C" QX_Containable* ASSAYFactory();
extern "C" QX_Containable* ONOFFCONTROLFactory();

namespace {

// The stream holding an assay block: its components, bases, molar weights and standard volumes.
struct Holder {
    QX_Containable stream;   // where the arrays stand
    QX_STRINGSET components{true};
    QX_STRINGPARAMETER flowBasis{true}, compBasis{true};
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> mwc;
    QX_ARRAY_S<QX_VOL_MOL_LIQ, QX_VOL_MOL_LIQ> vlstdc;

    explicit Holder(int n) {
        components.HostSetContents(bench::ComponentNames(n));
        mwc.HostAttach(&stream, "MWC");
        vlstdc.HostAttach(&stream, "VLSTDC");
        mwc.SetDim(components);
        vlstdc.SetDim(components);
        flowBasis.SetFromText(QX_AttributeKind::Value, "MOLE");
        compBasis.SetFromText(QX_AttributeKind::Value, "MOLE");
    }
    void Link(QX_ASSAY& block) {
        block.FLOWBASIS.HostLink(&flowBasis);
        block.COMPBASIS.HostLink(&compBasis);
        block.MWC.HostLink(&mwc);
        block.VLSTDC.HostLink(&vlstdc);
        block.m_ComponentList.Components().HostSetContents(components.v());
    }
};

// One type made, linked and settled as a host settles it, with its recorded token stream.
struct Subject {
    QX_Containable* object = nullptr;
    QX_ModelType* model = nullptr;
    std::unique_ptr<Holder> holder;
    std::vector<ztv::Token> buffer, recorded;
    std::vector<int64_t> pattern;

    Subject(QX_Containable* (*factory)(), int components)
        : object(factory()), model(dynamic_cast<QX_ModelType*>(object)) {
        bench::LinkGlobals(*object);
        if (auto* assay = dynamic_cast<QX_ASSAY*>(object)) {
            holder = std::make_unique<Holder>(components);
            holder->Link(*assay);
        }
        for (int round = 0; round < 4; ++round) {
            Model().SetDims();
            Model().ExecuteAssignments(1, 0);
        }
        ztv::ClearLog();
        // Room for every call; a run that fills it shows as dropped tokens.
        buffer.resize(size_t(8) << 20);
        pattern.resize(buffer.size());
        Write();
        recorded.assign(buffer.data(), sink.next);
    }
    ~Subject() { object->Release(); }
    // Found once, as a host holds the type it made: a cast per pass would be timed with the library.
    QX_ModelType& Model() { return *model; }

    // Both passes into the buffer; the tokens written. Kept out of line, as is Replay, so that
    // bench/writing_instructions finds each under callgrind.
    [[gnu::noinline]] size_t Write() {
        Open();
        QX_ModelType::m_stLastGroup = 0;
        benchmark::DoNotOptimize(Model().SetUpEquations());
        int64_t* p = pattern.data();
        int64_t* p2 = nullptr;
        benchmark::DoNotOptimize(Model().JacPattern(p, p2, nullptr));
        return Close();
    }
    [[gnu::noinline]] size_t Replay() {
        Open();
        ztv::ReplayTokens(recorded.data(), recorded.data() + recorded.size());
        return Close();
    }

private:
    void Open() {
        sink = ztv::TokenSink{buffer.data(), buffer.data() + buffer.size(), 0};
        ztv::SetTokenSink(&sink);
    }
    size_t Close() {
        ztv::SetTokenSink(nullptr);
        if (sink.dropped) std::fprintf(stderr, "the buffer dropped %llu tokens\n", (unsigned long long)sink.dropped);
        return size_t(sink.next - buffer.data());
    }
    ztv::TokenSink sink;
};

struct Case {
    const char* name;
    QX_Containable* (*factory)();
    int components;
};
const Case kCases[] = {
    {"WorkStream", WORKSTREAMFactory, 0},  {"Assay/10", ASSAYFactory, 10},     {"Assay/100", ASSAYFactory, 100},
    {"Assay/1000", ASSAYFactory, 1000},    {"OnOffControl", ONOFFCONTROLFactory, 0},
};

Subject& SubjectOf(const Case& c) {
    static std::map<std::string, std::unique_ptr<Subject>> made;
    std::unique_ptr<Subject>& s = made[c.name];
    if (!s) s = std::make_unique<Subject>(c.factory, c.components);
    return *s;
}

void Library(benchmark::State& state, const Case* c) {
    Subject& s = SubjectOf(*c);
    size_t tokens = 0;
    for (auto _ : state) tokens = s.Write();
    state.counters["tokens"] = double(tokens);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tokens));
}

void Replay(benchmark::State& state, const Case* c) {
    Subject& s = SubjectOf(*c);
    size_t tokens = 0;
    for (auto _ : state) tokens = s.Replay();
    state.counters["tokens"] = double(tokens);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tokens));
}

// The console's report, and at the end the ratio of each type's library path to its replay.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            times_[name.substr(slash + 1)][name.substr(0, slash)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nlibrary path over replay (goal: at most 1.5)\n");
        for (const Case& c : kCases) {
            auto at = times_.find(c.name);
            if (at == times_.end() || !at->second.count("Library") || !at->second.count("Replay")) continue;
            std::printf("  %-14s %6.2f\n", c.name, at->second["Library"] / at->second["Replay"]);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("Library/") + c.name).c_str(), [&c](benchmark::State& s) { Library(s, &c); });
        benchmark::RegisterBenchmark((std::string("Replay/") + c.name).c_str(), [&c](benchmark::State& s) { Replay(s, &c); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
