// tessel-host solve's cost on the material stream with its flash: ten components that boil and, past
// ten, traces of components the property table does not know, fed at 25 C and 5 bar. Each run drives
// the type as describe does (made, sized, assigned, both equation passes on it and its flash), then
// solves it; the counters give the Newton iterations (on the blocks first, then on the whole) and the
// ratio of the whole run's time to the driving alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "solve.h"
#include "steady.h"

namespace {

const char* const kBoiling[] = {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN",
                                "OXYGEN", "CO2", "BENZENE", "TOLUENE", "ETHANOL"};

host::Options Feed(int n) {
    host::Options o;
    std::string names;
    for (int i = 0; i < n; ++i) {
        const std::string name = i < 10 ? kBoiling[i] : "TRACE" + std::to_string(i);
        names += (names.empty() ? "" : ",") + name;
        o.sets.push_back("FCR(\"" + name + "\")=" + (i < 10 ? "1" : "0.001"));
    }
    o.components = names;
    o.sets.insert(o.sets.end(), {"T=25", "P=5"});
    return o;
}

void SolveStream(benchmark::State& state) {
    const int n = int(state.range(0));
    const host::Product product(TESSEL_LIBRARY_PATH);
    const host::Options options = Feed(n);
    double driving = 0.0, solving = 0.0;
    host::SolveResult last;
    size_t unknowns = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        host::SteadyState steady(product, "MATERIALSTREAM", options);
        const auto driven = Clock::now();
        last = host::Solve(steady.System());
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
}
BENCHMARK(SolveStream)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
