// A type driven as `solve` drives it: made, linked, sized and assigned, its own equations and those of
// every model it holds written, and the equation system over them all.
#pragma once
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "product.h"
#include "protocol.h"
#include "resolve.h"
#include "solve.h"
#include "system.h"
#include "ztvexp/program.h"

namespace host {

// The model's type name, from its identity text "Model NAME\tVn".
std::string TypeName(QX_ModelType& model);
// The real variable at path below the model, through a replaceable member; null when there is none.
QX_REALVARIABLE* RealAt(QX_ModelType& model, const std::string& path);

class SteadyState {
public:
    // Failure when the type cannot be made or driven. Each flash model of the tree on an equation
    // basis starts from its own routine's answer at its current specification, as a host starts it.
    SteadyState(const Product& product, const std::string& type, const Options& options);
    ~SteadyState();
    SteadyState(const SteadyState&) = delete;
    SteadyState& operator=(const SteadyState&) = delete;

    // Failure when a model refused an operation (Refusals).
    EquationSystem& System();
    // Solves from the start the flashes' own routines gave (see the constructor); where Newton fails
    // from there, once more from the type's own start values, so nothing the defaults solved is lost.
    // The local models' data sets the first attempt made stay (the type's own handle names none), and
    // a failure of both names each attempt.
    // (Inline: the solver is linked into the programs that solve, not into this library.)
    SolveResult Solve(const SolveSettings& settings = {});
    QX_ModelType& Model() { return *m_subject.model; }
    // The negative statuses of the run (protocol.h): with any, the system is not the type's.
    const std::vector<Refusal>& Refusals() const { return m_refusals; }
    // Why a flash did not start on its routine's answer (its routine not found), one line each.
    const std::vector<std::string>& StartNotes() const { return m_startNotes; }

private:
    // A solve's failure as said: where a routine failed and the run lacks what the property routines
    // need (no components; no water for a free-water flash), that first.
    std::string Named(const std::string& failure) const;
    // A converged point that leaves unknowns undetermined, in the state's terms where a flash's vapour
    // fraction given at 0 or 1 on a basis whose routine clips it leaves its T or P free.
    std::string Undetermined(const UndeterminedFailure& failure) const;
    // The first flash whose VFR is given at 0 or 1 on a basis that clips its VF (Procedure,
    // ProcedurePH) while free(T) or free(P): which of them that leaves undetermined, and the basis that
    // determines it; "" for none.
    std::string Clipped(const std::function<bool(const QX_REALVARIABLE*)>& free) const;

    Resolver m_resolver;   // outlives the subject
    Subject m_subject;
    std::vector<ztv::Programs> m_programs;
    ztv::CallLog m_conditionTokens;   // the conditions' tokens, copied out of the models' records
    std::unique_ptr<EquationSystem> m_system;
    std::vector<Refusal> m_refusals;
    std::string m_type;
    std::vector<std::pair<QX_REALVARIABLE*, double>> m_typeStart;   // what the routines' answers replaced
    std::string m_missing;   // what the property routines need that the run does not give
    std::vector<std::string> m_startNotes;   // why a flash did not start on its routine's answer
    std::vector<std::string> m_outOfReach;   // why a flash's basis cannot reach the state its start found
};

inline SolveResult SteadyState::Solve(const SolveSettings& settings) {
    // Newton on a basis that cannot reach the state would search until it gave up.
    if (!m_outOfReach.empty()) {
        std::string why = m_outOfReach.front();
        for (size_t k = 1; k < m_outOfReach.size(); ++k) why += "; " + m_outOfReach[k];
        throw SolveFailure(why);
    }
    std::string first, undetermined;
    const auto began = std::chrono::steady_clock::now();
    try {
        return host::Solve(System(), settings);
    } catch (const UndeterminedFailure& e) {
        undetermined = Undetermined(e);
        if (m_typeStart.empty()) throw SolveFailure(Named(undetermined));
    } catch (const SolveFailure& e) {
        if (m_typeStart.empty()) throw SolveFailure(Named(e.what()));
        first = e.what();
    }
    // The torn calls' outputs (the fits' data-set handles) keep what the routines gave: each round
    // gives them again from their routines, which find their data sets by them.
    std::vector<const QX_REALVARIABLE*> kept;
    for (const EquationSystem::Torn& t : m_system->TornRows()) kept.push_back(&m_system->Unknown(size_t(t.column)));
    // Latest first: a variable two flashes share ends at the value it had before either.
    for (auto at = m_typeStart.rbegin(); at != m_typeStart.rend(); ++at)
        if (std::find(kept.begin(), kept.end(), at->first) == kept.end()) at->first->SetCurrentValue(at->second);
    m_typeStart.clear();
    // The second start's backstop is what the first left of it: one solve, twice started. A point that
    // leaves an unknown free is said first, in the state's terms, whatever the other start met.
    SolveSettings rest = settings;
    rest.backstop = std::max(0.0, settings.backstop - std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    try {
        return host::Solve(*m_system, rest);
    } catch (const UndeterminedFailure& e) {
        const std::string again = Undetermined(e);
        if (!undetermined.empty() || first.empty()) throw SolveFailure(Named(undetermined.empty() ? again : undetermined));
        throw SolveFailure(Named(again + "; from the flashes' routines' start: " + first));
    } catch (const SolveFailure& e) {
        if (!undetermined.empty()) throw SolveFailure(Named(undetermined + "; from the type's own start values: " + e.what()));
        if (first == e.what()) throw SolveFailure(Named("from either start: " + first));
        throw SolveFailure(Named("from the flashes' routines' start: " + first + "; from the type's own start values: " + e.what()));
    }
}

}  // namespace host
