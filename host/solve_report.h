// What `solve` shows: the degrees of freedom before solving, then the solution, for people and as
// JSON.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "solve.h"
#include "stability.h"
#include "system.h"

namespace host {

// A flash whose solved vapour fraction lies further from its specification VFR than its basis's own
// tolerance allows (the smoothed basis keeps a little of an absent phase).
struct OffSpecification {
    std::string model;     // the flash's path ("" for the type)
    double specified = 0.0, solved = 0.0, tolerance = 0.0;
};
// Those of the driven type's tree, at the solution.
std::vector<OffSpecification> OffSpecifications(QX_ModelType& type);

// The degrees-of-freedom report, readable.
void WriteDofText(std::ostream& out, const DegreesOfFreedom& dof);
// Each flash of its own in the driven type's tree (FlashKindOf) at the solution, readable,
// as a user reads it first: its T and P, its phases side by side (each one's fraction, then its
// composition over the run's components) and the stability test's verdict on it.
void WriteFlashStates(std::ostream& out, QX_ModelType& type, const std::vector<std::string>& components,
                      const Stability& stability);
// The solution, readable: iterations, the largest residual, the phases that are not stable and the
// flashes not tested, and each unknown's value.
void WriteSolutionText(std::ostream& out, const EquationSystem& system, const SolveResult& result,
                       const Stability& stability = {}, const std::vector<OffSpecification>& off = {});
// Both as one JSON object: type, dof, unknowns (paths in the solver's order), iterations (on the
// whole system), blocks and blockIterations (solved first), residualNorm, movedOntoBounds (the
// unknowns held on a bound: {unknown, bound, solved}), unstable (the phases that are not stable:
// {phase, model, forms, amount}), stabilityUntested ({model, why}), startNotes (only when a flash
// did not start on its routine's answer: why, one text each), offSpecification (only when a solved VF
// misses its VFR by more than the basis's tolerance: {model, specified, solved, distance, tolerance}),
// values (by path).
void WriteSolveJson(std::ostream& out, const std::string& type, const DegreesOfFreedom& dof,
                    const EquationSystem& system, const SolveResult& result, const Stability& stability = {},
                    const std::vector<std::string>& startNotes = {}, const std::vector<OffSpecification>& off = {});
// Why a system cannot be solved as it stands, in one line; "" when it can.
std::string Unsolvable(const DegreesOfFreedom& dof);

}  // namespace host
