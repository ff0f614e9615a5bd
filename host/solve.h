// The steady-state solve of an equation system: Newton's method with a line search (SUNDIALS KINSOL,
// a sparse direct factorisation of the exact Jacobian each iteration), first block by block in the
// order the equations' structure gives, then on the whole; unknowns scaled by their types' scales
// and kept within their types' bounds.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "system.h"

namespace host {

// The solve did not end at a solution: one line saying why. The driver exits with status 3.
struct SolveFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A converged point that does not determine every unknown (a vapour fraction clipped at 0 below the
// bubble point leaves T free): columns, the unknowns that move together, most first; the text names
// the first `named` of them (those that move at least a thousandth as far as the first).
struct UndeterminedFailure : SolveFailure {
    UndeterminedFailure(const EquationSystem& system, std::vector<size_t> columns, size_t named);
    std::vector<size_t> columns;
};

// What a failure says where Newton met a singular Jacobian.
inline constexpr const char* kSingular = "the Jacobian could not be factorised: it is singular at this point";

// The backstop is seconds of a normal build; a sanitized one runs ten times slower or more, and a
// backstop that ended its solves early would make its answers differ from the build it checks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kBuildSlowness = 10.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr double kBuildSlowness = 10.0;
#else
inline constexpr double kBuildSlowness = 1.0;
#endif
#else
inline constexpr double kBuildSlowness = 1.0;
#endif

// Under valgrind (callgrind counting a solve's instructions, memcheck) the same build runs some fifty
// times slower again: its backstop is a hundred times longer, so that the run counted is the run made.
inline double RunSlowness() {
#ifdef RUNNING_ON_VALGRIND
    return RUNNING_ON_VALGRIND ? 100.0 : 1.0;
#else
    return 1.0;
#endif
}

struct SolveSettings {
    double tolerance = 1e-10;   // on the largest residual
    long maxIterations = 200;
    // A pass whose largest residual has stopped falling ends once its steps times its unknowns pass
    // patience; once the solve has run for backstop seconds its next evaluation is refused.
    double patience = 5000.0;
    double backstop = 8.0 * kBuildSlowness * RunSlowness();
};

// An unknown a converged solution put just outside a bound of its type, by less than the smoothing
// tolerance's reach (1e-6 of its scale): the solution holds it on the bound.
struct MovedOntoBound {
    size_t column = 0;
    double solved = 0.0;   // where the solution had it
    double bound = 0.0;    // where it is now
};

struct SolveResult {
    long iterations = 0;         // Newton's on the whole system
    long blocks = 0;             // blocks solved first, one after another
    long blockIterations = 0;    // Newton's on them, in all
    double residualNorm = 0.0;   // the largest residual at the solution
    std::vector<MovedOntoBound> movedOntoBounds;   // by column
    std::vector<size_t> undetermined;   // columns the solution does not determine (UndeterminedFailure)
};

// Whether this build can solve (SUNDIALS is not built for every platform).
bool CanSolve();

// Solves the square, structurally nonsingular system from the unknowns' current values and leaves
// them at the solution; throws SolveFailure, leaving the starting values, when that fails.
SolveResult Solve(EquationSystem& system, const SolveSettings& settings = {});

}  // namespace host
