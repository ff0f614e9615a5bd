// One residual and one Jacobian request of a procedure with 10 and 100 real inputs, derivatives by
// finite differences and from the routine. The routine (TST_quad of the test routine library) is
// cheap, so the times are the template's and the host's: packing, the call decision, the call, the
// perturbations and the rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "routines/routine.h"
#include "tessel/procedures/declare.h"
#include "tessel/types/real_variables.h"
#include "ztvexp/recorder.h"

QX_PROCEDURE_LOCAL(BenchQuad,  "testroutines", "TST_quad", 1, 1, 1, F, 2, (),                   NoList,
                   In(Real, 1), Out(Real))
QX_PROCEDURE_LOCAL(BenchQuadD, "testroutines", "TST_quad", 1, 1, 1, F, 2, (ReturnsDerivatives), NoList,
                   In(Real, 1), Out(Real))

namespace {

routines::Log& Log() {
    static routines::Log* log = [] {
        std::string error;
        void* symbol = ztv::FindRoutineSymbol("testroutines", "RoutineCallLog", &error);
        if (!symbol) throw std::runtime_error(error);
        return reinterpret_cast<routines::Log* (*)()>(symbol)();
    }();
    return *log;
}

// A procedure over n input variables, made as JacPattern makes it.
template <class P>
struct Call {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> x;
    QX_REALVARIABLE y{true};
    P* p;
    std::vector<double> rows;
    explicit Call(int n) {
        // Values the solver owns, not defaults: the perturbations set them directly.
        for (int i = 0; i < n; ++i) {
            x.push_back(std::make_unique<QX_REALVARIABLE>(true));
            QX_Value value(0.5 + i, 0u, 1u, 1);
            x.back()->Assign(&value);
        }
        ztv::ClearLog();
        p = ::new (LibraryAllocate(sizeof(P))) P(false, 0);
        for (int pass = 0; pass < 2; ++pass) {
            p->Argument();
            p->SetDimensionSize(n);
            for (auto& v : x) p->Element(*v);
            p->Argument(y);
            p->LastArgument();
        }
        rows.resize(size_t(n) + 1);
    }
    ~Call() { p->Release(); }
    // Moves the first input so that the next request finds a change.
    void Move(int64_t i) { x[0]->SetCurrentValue(0.5 + double(i % 2) * 1e-3); }
};

void Calls(benchmark::State& state, uint64_t before) {
    state.counters["calls"] = benchmark::Counter(double(Log().total - before), benchmark::Counter::kAvgIterations);
}

template <class P>
void Residual(benchmark::State& state) {
    Log().Clear();
    Log().controls.record = false;
    Call<P> c(int(state.range(0)));
    const bool changed = state.range(1) != 0;
    const uint64_t before = Log().total;
    int64_t i = 0;
    for (auto _ : state) {
        if (changed) c.Move(++i);
        int position = 0;
        benchmark::DoNotOptimize(c.p->Residuals(c.rows.data(), position));
    }
    Calls(state, before);
}

template <class P>
void Jacobian(benchmark::State& state) {
    Log().Clear();
    Log().controls.record = false;
    Call<P> c(int(state.range(0)));
    const uint64_t before = Log().total;
    int64_t i = 0;
    for (auto _ : state) {
        c.Move(++i);
        int position = 0;
        benchmark::DoNotOptimize(c.p->Jacobian(c.rows.data(), position));
    }
    Calls(state, before);
}

BENCHMARK(Residual<BenchQuad>)->Name("Residual/changed")->Args({10, 1})->Args({100, 1});
BENCHMARK(Residual<BenchQuad>)->Name("Residual/unchanged")->Args({10, 0})->Args({100, 0});
BENCHMARK(Jacobian<BenchQuad>)->Name("Jacobian/finite-differences")->Arg(10)->Arg(100);
BENCHMARK(Jacobian<BenchQuadD>)->Name("Jacobian/routine-derivatives")->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
