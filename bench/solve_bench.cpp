// tessel-host solve's cost on the material stream with its flash: ten components that boil and, past
// ten, traces of components the property table does not know (or equal amounts of every one), fed at
// 25 C and 5 bar. Each run drives
// the type as describe does (made, sized, assigned, both equation passes on it and its flash), then
// solves it; the counters give the Newton iterations (on the blocks first, then on the whole), the
// seconds of the driving and of the solving, and the ratio of the whole run's time to the driving alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "host_setup.h"
#include "solve.h"
#include "steady.h"

namespace {

const char* const kBoiling[] = {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN",
                                "OXYGEN", "CO2", "BENZENE", "TOLUENE", "ETHANOL"};

// The feed: n components, those past ten as traces, or all in equal amounts.
host::Options Feed(int n, bool equal) {
    host::Options o;
    std::string names;
    for (int i = 0; i < n; ++i) {
        const std::string name = i < 10 ? kBoiling[i] : "TRACE" + std::to_string(i);
        names += (names.empty() ? "" : ",") + name;
        o.sets.push_back("FCR(\"" + name + "\")=" + (i < 10 || equal ? "1" : "0.001"));
    }
    o.components = names;
    o.sets.insert(o.sets.end(), {"T=25", "P=5"});
    return o;
}

void SolveStream(benchmark::State& state) {
    const int n = int(state.range(0));
    const host::Product product(TESSEL_LIBRARY_PATH);
    const host::Options options = Feed(n, state.range(1) != 0);
    double driving = 0.0, solving = 0.0;
    host::SolveResult last;
    size_t unknowns = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        host::SteadyState steady(product, "MATERIALSTREAM", options);
        const auto driven = Clock::now();
        try {
            last = steady.Solve();
        } catch (const host::SolveFailure& e) {
            state.SkipWithError(e.what());
            break;
        }
        const auto solved = Clock::now();
        driving += std::chrono::duration<double>(driven - start).count();
        solving += std::chrono::duration<double>(solved - driven).count();
        unknowns = steady.System().Columns();
    }
    state.counters["unknowns"] = double(unknowns);
    state.counters["iterations"] = double(last.iterations);
    state.counters["blocks"] = double(last.blocks);
    state.counters["blockIterations"] = double(last.blockIterations);
    state.counters["solve/describe"] = (driving + solving) / driving;
    // Seconds per run: the driving alone, and the solving after it.
    state.counters["describe_s"] = benchmark::Counter(driving, benchmark::Counter::kAvgIterations);
    state.counters["solving_s"] = benchmark::Counter(solving, benchmark::Counter::kAvgIterations);
}
// Arguments: the components, and 1 for equal amounts of them all.
BENCHMARK(SolveStream)
    ->ArgNames({"components", "equal"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
