// The full protocol cycle of the work and heat streams and of control models with deep conditions,
// list operators and procedure calls, as a host drives them.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tessel/frame/heat.h"
#include "tessel/frame/work.h"
#include "ztvexp/members.h"
#include "ztvexp/recorder.h"

extern "C" QX_Containable* WORKSTREAMFactory();
extern "C" QX_Containable* HEATSTREAMFactory();
extern "C" QX_Containable* ONOFFCONTROLFactory();
extern "C" QX_Containable* LOGICGATEFactory();
extern "C" QX_Containable* SENSORFactory();

namespace {

std::vector<int64_t> g_pattern(1 << 16);

// Links the simulation globals the model holds, one object per name for the whole run, as a host does.
void LinkGlobals(QX_Containable& object) {
    static std::map<std::string, std::unique_ptr<QX_Containable>> globals;
    if (auto* global = dynamic_cast<QX_GlobalBase*>(&object); global && !global->GlobalLink()) {
        std::unique_ptr<QX_Containable>& made = globals[global->HostName()];
        if (!made) made.reset(global->CreateDefaultInstance());
        global->HostLink(made.get());
    }
    for (QX_Containable* child : object.HostChildren()) LinkGlobals(*child);
}

void Cycle(QX_ModelType& m) {
    m.SetDims();
    m.ExecuteAssignments(1, 0);
    QX_ModelType::m_stLastGroup = 0;
    benchmark::DoNotOptimize(m.SetUpEquations());
    int64_t* pattern = g_pattern.data();
    int64_t* pattern2 = nullptr;
    benchmark::DoNotOptimize(m.JacPattern(pattern, pattern2, nullptr));
}

// The recorder keeps every registration and assignment; empty it now and then, off the clock.
void TrimLog(benchmark::State& state, int64_t i) {
    if (i % 4096 == 0) {
        state.PauseTiming();
        ztv::ClearLog();
        state.ResumeTiming();
    }
}

template <QX_Containable* (*Factory)()>
void FullLife(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        QX_Containable* o = Factory();
        LinkGlobals(*o);
        Cycle(*dynamic_cast<QX_ModelType*>(o));
        o->Release();
        TrimLog(state, ++i);
    }
}

template <QX_Containable* (*Factory)()>
void RepeatedCycle(benchmark::State& state) {
    QX_Containable* o = Factory();
    LinkGlobals(*o);
    auto& m = *dynamic_cast<QX_ModelType*>(o);
    int64_t i = 0;
    for (auto _ : state) {
        Cycle(m);
        TrimLog(state, ++i);
    }
    o->Release();
}

BENCHMARK(FullLife<WORKSTREAMFactory>)->Name("WorkStream/FullLife");
BENCHMARK(FullLife<HEATSTREAMFactory>)->Name("HeatStream/FullLife");
BENCHMARK(RepeatedCycle<WORKSTREAMFactory>)->Name("WorkStream/Cycle");
BENCHMARK(RepeatedCycle<HEATSTREAMFactory>)->Name("HeatStream/Cycle");
BENCHMARK(FullLife<ONOFFCONTROLFactory>)->Name("OnOffControl/FullLife");
BENCHMARK(FullLife<LOGICGATEFactory>)->Name("LogicGate/FullLife");
BENCHMARK(FullLife<SENSORFactory>)->Name("Sensor/FullLife");
BENCHMARK(RepeatedCycle<ONOFFCONTROLFactory>)->Name("OnOffControl/Cycle");
BENCHMARK(RepeatedCycle<SENSORFactory>)->Name("Sensor/Cycle");

}  // namespace

BENCHMARK_MAIN();
