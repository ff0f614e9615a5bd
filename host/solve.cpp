// KINSOL sees u, the unknowns measured from a bound of their types: u = x - lower where the lower
// bound is finite, else u = upper - x where the upper one is, else u = x; the map is affine, so
// Newton's iterates are those of x. Every trial point of the line search is put back onto the bounds
// it crossed (u >= 0) before its residuals are evaluated: steps merely shortened to stay inside, as
// KINSOL's own constraints do, reach a solution that lies on a bound (a vapour fraction of 0) only in
// the limit and stall short of it. Scaling u by 1/scale of each type makes the steps of unknowns of
// different sizes comparable. A point a routine refuses is a recoverable failure: the line search
// steps back from it.
#include "solve.h"

#include <kinsol/kinsol.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ztvexp/program.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

constexpr double kUnbounded = 1e19;   // a bound at or beyond this is none

// The map between x and u for one unknown: x = origin + sign * u.
struct Shift {
    double origin = 0.0, sign = 1.0;
    bool bounded = false;
};

struct Problem {
    EquationSystem& system;
    std::vector<Shift> shifts;
    std::vector<double> x, entries;
    std::string kinsolMessage;
    bool project = true;   // trial points are put back onto the bounds

    void ToX(const double* u) {
        for (size_t k = 0; k < shifts.size(); ++k) x[k] = shifts[k].origin + shifts[k].sign * u[k];
        system.SetValues(x.data());
    }
};

int Residuals(N_Vector u, N_Vector f, void* data) {
    auto& p = *static_cast<Problem*>(data);
    // The trial point onto the bounds it crossed: the line search then judges the point the
    // residuals are of, and it becomes the next iterate.
    double* v = N_VGetArrayPointer(u);
    for (size_t k = 0; p.project && k < p.shifts.size(); ++k)
        if (p.shifts[k].bounded && v[k] < 0.0) v[k] = 0.0;
    p.ToX(N_VGetArrayPointer(u));
    // A point a routine refuses is one the line search can step back from.
    return p.system.Residuals(N_VGetArrayPointer(f)) ? 0 : 1;
}

int Jacobian(N_Vector u, N_Vector, SUNMatrix j, void* data, N_Vector, N_Vector) {
    auto& p = *static_cast<Problem*>(data);
    p.ToX(N_VGetArrayPointer(u));
    if (!p.system.Jacobian(p.entries.data())) return -1;
    // The pattern never changes: columns and rows are copied once, at the first call.
    sunindextype* starts = SUNSparseMatrix_IndexPointers(j);
    sunindextype* rows = SUNSparseMatrix_IndexValues(j);
    const auto& columnStarts = p.system.ColumnStarts();
    const auto& rowIndices = p.system.RowIndices();
    std::copy(columnStarts.begin(), columnStarts.end(), starts);
    std::copy(rowIndices.begin(), rowIndices.end(), rows);
    double* values = SUNSparseMatrix_Data(j);
    for (size_t c = 0; c + 1 < columnStarts.size(); ++c)
        for (int64_t e = columnStarts[c]; e < columnStarts[c + 1]; ++e) values[e] = p.entries[size_t(e)] * p.shifts[c].sign;
    return 0;
}

void KeepMessage(int, const char*, const char*, char* message, void* data) {
    static_cast<Problem*>(data)->kinsolMessage = message ? message : "";
}

// Owners of the SUNDIALS objects: whatever happens, nothing is left behind.
struct Context {
    SUNContext context = nullptr;
    Context() {
        if (SUNContext_Create(nullptr, &context) != 0) throw SolveFailure("the solver could not start");
    }
    ~Context() { SUNContext_Free(&context); }
};
struct Vector {
    N_Vector v;
    Vector(size_t n, SUNContext c) : v(N_VNew_Serial(sunindextype(n), c)) {
        if (!v) throw SolveFailure("no memory for the solver");
    }
    ~Vector() { N_VDestroy(v); }
    double* data() { return N_VGetArrayPointer(v); }
};
struct Solver {
    void* memory;
    explicit Solver(SUNContext c) : memory(KINCreate(c)) {
        if (!memory) throw SolveFailure("no memory for the solver");
    }
    ~Solver() { KINFree(&memory); }
};
struct Matrix {
    SUNMatrix m;
    Matrix(size_t n, size_t entries, SUNContext c)
        : m(SUNSparseMatrix(sunindextype(n), sunindextype(n), sunindextype(std::max<size_t>(entries, 1)), CSC_MAT, c)) {
        if (!m) throw SolveFailure("no memory for the solver");
    }
    ~Matrix() { SUNMatDestroy(m); }
};
struct Linear {
    SUNLinearSolver s;
    Linear(N_Vector v, SUNMatrix m, SUNContext c) : s(SUNLinSol_KLU(v, m, c)) {
        if (!s) throw SolveFailure("no memory for the solver");
    }
    ~Linear() { SUNLinSolFree(s); }
};

const char* Why(int flag) {
    switch (flag) {
    case KIN_LINESEARCH_NONCONV: return "the line search found no better point";
    case KIN_MAXITER_REACHED: return "the iteration limit was reached";
    case KIN_MXNEWT_5X_EXCEEDED: return "five steps in a row were the longest allowed: the system may have no solution";
    case KIN_LINESEARCH_BCFAIL: return "the line search could not make enough progress";
    case KIN_LSETUP_FAIL: return "the Jacobian could not be factorised: it is singular at this point";
    case KIN_LSOLVE_FAIL: return "the linear solve failed";
    case KIN_STEP_LT_STPTOL: return "the steps became too small before the residuals did";
    default: return "the solver stopped";
    }
}

// The first unknown outside its type's bounds: "T = -300.0, below its lower bound -253.15".
std::string Outside(const EquationSystem& system, const std::vector<double>& x) {
    for (size_t k = 0; k < x.size(); ++k) {
        const QX_REALVARIABLE& v = system.Unknown(k);
        const double slack = 1e-12 * std::max(1.0, std::fabs(x[k]));
        const bool below = v.Lower() > -kUnbounded && x[k] < v.Lower() - slack;
        if (below || (v.Upper() < kUnbounded && x[k] > v.Upper() + slack))
            return ztv::PathOf(&v) + " = " + ztv::RealText(x[k]) + (below ? ", below its lower bound " : ", above its upper bound ") +
                   ztv::RealText(below ? v.Lower() : v.Upper());
    }
    return "";
}

double Largest(const std::vector<double>& f) {
    double m = 0.0;
    for (double v : f) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace

bool CanSolve() { return true; }

SolveResult Solve(EquationSystem& system, const SolveSettings& settings) {
    const size_t n = system.Columns();
    if (system.Rows() != n) throw SolveFailure("the system is not square");
    Problem p{system, std::vector<Shift>(n), std::vector<double>(n), std::vector<double>(system.RowIndices().size()), {}};
    std::vector<double> start(n), f(n);
    system.Values(start.data());
    SolveResult result;
    if (n == 0) {
        if (!system.Residuals(f.data())) throw SolveFailure(system.Problem());
        return result;
    }

    Context context;
    Vector u(n, context.context), constraints(n, context.context), uScale(n, context.context), fScale(n, context.context);
    for (size_t k = 0; k < n; ++k) {
        const QX_REALVARIABLE& v = system.Unknown(k);
        Shift& s = p.shifts[k];
        const double lower = v.Lower(), upper = v.Upper();
        const double x = std::clamp(start[k], lower > -kUnbounded ? lower : start[k], upper < kUnbounded ? upper : start[k]);
        if (lower > -kUnbounded) s = {lower, 1.0, true};
        else if (upper < kUnbounded) s = {upper, -1.0, true};
        u.data()[k] = (x - s.origin) * s.sign;
        constraints.data()[k] = s.bounded ? 1.0 : 0.0;
        const double scale = v.Scale();
        uScale.data()[k] = std::isfinite(scale) && scale > 0.0 ? 1.0 / scale : 1.0;
        fScale.data()[k] = 1.0;
    }

    // One pass of Newton's method from u: trial points put back onto the bounds, or steps shortened
    // to stay inside them, or free.
    enum class Bounds { Projected, Shortened, Free };
    auto pass = [&](Bounds bounds) {
        p.project = bounds == Bounds::Projected;
        Solver solver(context.context);
        Matrix j(n, system.RowIndices().size(), context.context);
        Linear linear(u.v, j.m, context.context);
        void* k = solver.memory;
        auto check = [&](int flag) {
            if (flag < 0)
                throw SolveFailure("the solver could not be set up" + (p.kinsolMessage.empty() ? "" : ": " + p.kinsolMessage));
        };
        check(KINSetErrHandlerFn(k, KeepMessage, &p));
        check(KINInit(k, Residuals, u.v));
        check(KINSetUserData(k, &p));
        if (bounds == Bounds::Shortened) check(KINSetConstraints(k, constraints.v));
        check(KINSetFuncNormTol(k, settings.tolerance));
        check(KINSetScaledStepTol(k, 1e-15));
        check(KINSetNumMaxIters(k, settings.maxIterations));
        check(KINSetMaxSetupCalls(k, 1));   // Newton's method: a new Jacobian every iteration
        check(KINSetLinearSolver(k, linear.s, j.m));
        check(KINSetJacFn(k, Jacobian));
        const int flag = KINSol(k, u.v, KIN_LINESEARCH, uScale.v, fScale.v);
        long iterations = 0;
        KINGetNumNonlinSolvIters(k, &iterations);
        result.iterations += iterations;
        return flag;
    };
    // Judged on the residuals at the point a pass ended on, whatever it says.
    bool evaluated = false;
    auto converged = [&](int flag) {
        p.ToX(u.data());
        evaluated = system.Residuals(f.data());
        result.residualNorm = evaluated ? Largest(f) : NAN;
        return evaluated && flag >= 0 && result.residualNorm <= settings.tolerance;
    };
    auto inside = [&] { return Outside(system, p.x).empty(); };
    auto unevaluated = [](int flag) {
        return flag == KIN_SYSFUNC_FAIL || flag == KIN_FIRST_SYSFUNC_ERR || flag == KIN_REPTD_SYSFUNC_ERR;
    };

    // Where a pass ends short of a solution (a singular Jacobian on a bound, a line search that finds
    // nothing), the next goes on from there: steps shortened to stay inside the bounds, then, where
    // those stall against a bound, free steps whose solution counts only inside the bounds.
    int flag = 0;
    std::string outside;   // where a solution outside the bounds lies
    std::vector<double> last(n);
    for (Bounds bounds : {Bounds::Projected, Bounds::Shortened, Bounds::Free}) {
        std::copy(u.data(), u.data() + n, last.begin());
        const double lastNorm = result.residualNorm;
        const int status = pass(bounds);
        if (converged(status)) {
            if (inside()) return result;
            outside = Outside(system, p.x);
        }
        if (bounds == Bounds::Free && (unevaluated(status) || !evaluated)) {
            // What the free pass met is not the answer: the bounded passes' end is.
            std::copy(last.begin(), last.end(), u.data());
            result.residualNorm = lastNorm;
            evaluated = true;
            break;
        }
        flag = status;
        if (unevaluated(status) || !evaluated) break;
    }

    system.SetValues(start.data());
    if (unevaluated(flag) || !evaluated)
        throw SolveFailure(system.Problem().empty() ? "the equations could not be evaluated" : system.Problem());
    if (!outside.empty()) throw SolveFailure("the solution lies outside the bounds: " + outside);
    if (flag == KIN_LSETUP_FAIL && !system.Problem().empty()) throw SolveFailure(system.Problem());
    char norm[32];
    std::snprintf(norm, sizeof norm, "%.3g", result.residualNorm);
    throw SolveFailure(std::string("no convergence: ") + (flag >= 0 ? Why(KIN_STEP_LT_STPTOL) : Why(flag)) + " after " +
                       std::to_string(result.iterations) + (result.iterations == 1 ? " iteration" : " iterations") +
                       ", largest residual " + norm);
}

}  // namespace host
