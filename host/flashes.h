// The flash models of a driven tree: what each is, read from what it offers rather than its type's
// name, where each starts before Newton runs, and what their routines need that the run lacks.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "protocol.h"
#include "system.h"

namespace host {

// What a model of a driven tree is as a flash, from what it offers rather than its type's name.
enum class FlashKind {
    None,              // no flash basis of its own
    HandedDown,        // its basis goes to a flash it holds (a stream's): its own equations are no flash
    OnTrueComposition, // a true composition ZT: it starts from the liquid at its feed
    SplitByItsFit,     // no vapour: its local models' fit is the one routine that splits its feed
    RoutineFlash,      // the routines' own flash on a Procedure basis
};
// tree: the tree the model is one of (TreeModels), to find the flash it hands its basis to.
FlashKind FlashKindOf(const TreeModel& model, const std::vector<TreeModel>& tree);

// The variable of the name that the user fixed: the model's own, or that of the nearest model above
// it that has one (a stream's VFR or H, which its flash's equal by an equation of the stream); null
// when it is not given.
const QX_REALVARIABLE* GivenAt(QX_ModelType& model, const char* name);

// Each flash of the tree on an equation basis takes its own routine's answer at its current
// specification; before: the unknowns' values it replaced. True when the type itself is such a flash
// (its equations are to be written again).
bool StartFlashesFromTheirRoutines(const std::vector<TreeModel>& tree,
                                   std::vector<std::pair<QX_REALVARIABLE*, double>>& before);

// Whether every flash of the tree starts on the equation system the run builds for the whole
// (StartFlashesOnTheSystem): none is written on another basis for its start. Else they start
// before the tree's equations are written (StartFlashesFromTheirRoutines).
bool StartsOnTheSystem(const std::vector<TreeModel>& tree);

// Each flash's own split (its RIGOR text, "FULL" or "DECANT") made a setting of its component list,
// the option "RIGOR", as a property method's settings are its data set's: the polymer forms of the
// three-phase routines, which both the three-phase and the free-water flashes call with the same
// arguments and no text, read it there.
void TellTheRoutinesEachFlashsSplit(const std::vector<TreeModel>& tree);
// As StartFlashesFromTheirRoutines, on the rows of each model in the system built over the tree
// (one part per model, in the tree's order): a flash whose start is its routine's flash gets that
// routine's answer, called by the host itself; notes: why a flash was not (its routine not found), or
// not at its given S (a routine refused the search for the VF whose phases give it);
// cannot: why a flash's basis cannot reach the state its start found, which Newton need not try.
void StartFlashesOnTheSystem(const std::vector<TreeModel>& tree, EquationSystem& system,
                             std::vector<std::pair<QX_REALVARIABLE*, double>>& before, std::vector<std::string>& notes,
                             std::vector<std::string>& cannot);

// Why a flash on ProcedurePV (ProcedureTV) given T and P meets neither: "no vapour fraction gives T =
// 20 C at P = 5 bar: the point is one phase, and ProcedurePV needs two (Procedure takes it)"; with
// twoLiquids, a point of two liquids and no vapour.
std::string NoVapourFractionGives(QX_ModelType& model, const char* basis, bool twoLiquids = false);

// The same where P and the enthalpy or entropy are given, T free: "no vapour fraction gives H =
// -0.1 GJ/kmol at P = 5 bar: the point (T 20 C) is one phase, ...", or, where the basis's routine
// refused on the way and the point's phases are not known, "no vapour fraction found gives ...:
// the point may be one phase, ...".
std::string NoVapourFractionGivesAt(QX_ModelType& model, const char* basis, const QX_REALVARIABLE& given, bool known,
                                    bool twoLiquids = false);

// The entry of the routines' flash that the model's own Procedure basis calls (KW55IF_jqi3pvkc on a
// three-phase flash's ProcedurePV), or "" where it calls none the host knows.
std::string BasisRoutine(QX_ModelType& model);

// What the property routines of the tree need that the run does not give, in words ("" for nothing).
std::string Missing(const std::vector<TreeModel>& models, const Options& options);

}  // namespace host
