// One residual and one Jacobian request of a procedure with 10 and 100 real inputs, derivatives by
// finite differences and from the routine. The routine (TST_quad of the test routine library) is
// cheap, so the times are the template's and the host's: packing, the call decision, the call, the
// perturbations and the rows. Then the same two requests of the flash at given T and P over 10 and
// 100 components, where the routine's own work counts too, and a Jacobian request of a named property
// set (finite differences, n + 1 calls) and of a liquid viscosity (one call for its derivatives) over
// 10, 100 and 1000 components.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "host_setup.h"
#include "routines/routine.h"
#include "tessel/procedures/declare.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/pure.h"
#include "tessel/procedures/transport.h"
#include "tessel/types/real_variables.h"
#include "ztvexp/recorder.h"

QX_PROCEDURE_LOCAL(BenchQuad,  "testroutines", "TST_quad", F, 2, (),                   NoList,
                   In(Real, 1), Out(Real))
QX_PROCEDURE_LOCAL(BenchQuadD, "testroutines", "TST_quad", F, 2, (ReturnsDerivatives), NoList,
                   In(Real, 1), Out(Real))

namespace {

// Looked up each time: never inside a timed loop.
routines::Log& Log(const char* library = "testroutines") {
    std::string error;
    void* symbol = ztv::FindRoutineSymbol(library, "RoutineCallLog", &error);
    if (!symbol) throw std::runtime_error(error);
    return *reinterpret_cast<routines::Log* (*)()>(symbol)();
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

void Calls(benchmark::State& state, uint64_t before, const char* library = "testroutines") {
    state.counters["calls"] =
        benchmark::Counter(double(Log(library).total - before), benchmark::Counter::kAvgIterations);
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

// The flash at given T and P as the flash models make it: their component list, mode 100, the
// outputs started at the feed (Y = X = Z), half vaporised. Known light and heavy components first,
// so that both phases exist; past ten the rest are the routines' neutral component.
using Variables = std::vector<std::unique_ptr<QX_REALVARIABLE>>;

void Set(QX_REALVARIABLE& v, double value) {
    QX_Value assigned(value, 0u, 1u, 1);
    v.Assign(&assigned);
}
void Array(QX_DynamicProcExtensions& a, const Variables& v) {
    a.Argument();
    a.SetDimensionSize(int(v.size()));
    for (auto& e : v) a.Element(*e);
}
// Known components first; past ten the rest are the routines' neutral component.
KWValue Components(int n) {
    return bench::ComponentNames(
        n, {"METHANE", "WATER", "PROPANE", "BENZENE", "NITROGEN", "TOLUENE", "ETHANE", "ETHANOL", "CO2", "OXYGEN"});
}

struct Flash {
    QX_COMPONENTLISTNAME list{true};
    QX_REALVARIABLE t{true}, p{true}, vf{true}, hv{true}, hl{true};
    Variables z, y, x;
    QXProc_PFLASH* proc;
    std::vector<double> rows;

    explicit Flash(int n) {
        list.Components().HostSetContents(Components(n));
        Set(t, 60.0);
        Set(p, 5.0);
        Set(vf, 0.5);
        for (auto* v : {&z, &y, &x})
            for (int i = 0; i < n; ++i) {
                v->push_back(std::make_unique<QX_REALVARIABLE>(true));
                Set(*v->back(), 1.0 / n);
            }
        proc = ::new (LibraryAllocate(sizeof(QXProc_PFLASH))) QXProc_PFLASH(false, 100, &list);
        for (int pass = 0; pass < 2; ++pass) {
            proc->Argument(t);
            proc->Argument(p);
            Array(*proc, z);
            Array(*proc, y);
            Array(*proc, x);
            proc->Argument(vf);
            proc->Argument(hv);
            proc->Argument(hl);
            proc->LastArgument();
        }
        rows.resize(size_t(proc->HostOutputWords()) * size_t(proc->HostSolverInputs() + 1));
    }
    ~Flash() { proc->Release(); }
    // Moves the temperature so that the next request finds a change.
    void Move(int64_t i) { t.SetCurrentValue(60.0 + double(i % 2) * 1e-3); }
    // False, with the benchmark skipped, when the routine cannot be called or fails.
    bool Succeeded(benchmark::State& state, int status) const {
        if (status >= 0) return true;
        state.SkipWithError(("flash: " + proc->HostRecord().message).c_str());
        return false;
    }
};

template <bool jacobian>
void FlashRequest(benchmark::State& state) {
    Log("jqp").Clear();
    Log("jqp").controls.record = false;
    Flash f(int(state.range(0)));
    int position = 0;
    if (!f.Succeeded(state, f.proc->Residuals(f.rows.data(), position))) return;
    const uint64_t before = Log("jqp").total;
    int64_t i = 0;
    for (auto _ : state) {
        f.Move(++i);
        position = 0;
        const int status =
            jacobian ? f.proc->Jacobian(f.rows.data(), position) : f.proc->Residuals(f.rows.data(), position);
        if (!f.Succeeded(state, status)) break;
    }
    Calls(state, before, "jqp");
}

// A property of a liquid over n components as the stream sensor makes it: its component list, mode 0,
// the specific gravity by name or the viscosity at T and P.
template <class P>
struct Property {
    static constexpr bool named = std::is_same_v<P, QXProc_PPROPZ>;
    QX_COMPONENTLISTNAME list{true};
    QX_REALVARIABLE t{true}, p{true}, out{true};
    Variables x;
    P* proc;
    std::vector<double> rows;

    explicit Property(int n) {
        list.Components().HostSetContents(Components(n));
        Set(t, 60.0);
        Set(p, 1.0);
        for (int i = 0; i < n; ++i) {
            x.push_back(std::make_unique<QX_REALVARIABLE>(true));
            Set(*x.back(), 1.0 / n);
        }
        proc = ::new (LibraryAllocate(sizeof(P))) P(false, 0, &list);
        for (int pass = 0; pass < 2; ++pass) {
            if constexpr (named) {
                proc->Argument("SG");
            } else {
                proc->Argument(t);
                proc->Argument(p);
            }
            Array(*proc, x);
            proc->Argument(out);
            proc->LastArgument();
        }
        rows.resize(size_t(proc->HostSolverInputs()) + 1);
    }
    ~Property() { proc->Release(); }
    void Move(int64_t i) { x[0]->SetCurrentValue(1.0 / double(x.size()) + double(i % 2) * 1e-6); }
};

template <class P>
void PropertyJacobian(benchmark::State& state) {
    Log("jqp").Clear();
    Log("jqp").controls.record = false;
    Property<P> f(int(state.range(0)));
    const uint64_t before = Log("jqp").total;
    int64_t i = 0;
    for (auto _ : state) {
        f.Move(++i);
        int position = 0;
        if (f.proc->Jacobian(f.rows.data(), position) < 0) {
            state.SkipWithError(("property: " + f.proc->HostRecord().message).c_str());
            break;
        }
    }
    Calls(state, before, "jqp");
}

BENCHMARK(Residual<BenchQuad>)->Name("Residual/changed")->Args({10, 1})->Args({100, 1});
BENCHMARK(Residual<BenchQuad>)->Name("Residual/unchanged")->Args({10, 0})->Args({100, 0});
BENCHMARK(Jacobian<BenchQuad>)->Name("Jacobian/finite-differences")->Arg(10)->Arg(100);
BENCHMARK(Jacobian<BenchQuadD>)->Name("Jacobian/routine-derivatives")->Arg(10)->Arg(100);
BENCHMARK(FlashRequest<false>)->Name("PFLASH/Residual")->Arg(10)->Arg(100);
BENCHMARK(FlashRequest<true>)->Name("PFLASH/Jacobian")->Arg(10)->Arg(100);
BENCHMARK(PropertyJacobian<QXProc_PPROPZ>)->Name("PPROPZ/Jacobian")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(PropertyJacobian<QXProc_PVISC_LIQ>)->Name("PVISC_LIQ/Jacobian")->RangeMultiplier(10)->Range(10, 1000);

}  // namespace

BENCHMARK_MAIN();
