// Builds without SUNDIALS: the driver says it cannot solve.
#include "solve.h"

namespace host {

bool CanSolve() { return false; }

SolveResult Solve(EquationSystem&, const SolveSettings&) { throw SolveFailure("this build cannot solve"); }

}  // namespace host
