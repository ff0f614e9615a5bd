/*
 * Prepares property models for tests, reads their equations and variables back as text or values,
 * and checks the fits of torn procedure equations. Prepare comes first; the helpers that list
 * equations read them afresh from the model, while FitAcrossItsJacobian works on programs the
 * caller has already read and on the variables found under the given top.
 */
#include "fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "support.h"
#include "tessel/procedures/core.h"
#include "ztvexp/recorder.h"

namespace properties_test {

// Returns what Settle returns, which Evaluation::Start requires to be 0. A model that is not a
// QX_GENERICMODEL throws std::bad_cast.
int32_t PropertyTest::Prepare(QX_ModelType& model, const std::vector<const char*>& components) {
    LinkGlobals(model);
    auto& generic = dynamic_cast<QX_GENERICMODEL&>(model);
    ports_test::SetComponents(generic.m_ComponentList, components);
    return Settle(model);
}

// Matches direct children by name. References already linked keep their link, and one without a
// namesake in the enclosing model stays unlinked.
void LinkReferences(QX_Containable& model, QX_Containable& enclosing) {
    for (QX_Containable* child : model.HostChildren())
        if (auto* reference = dynamic_cast<QX_ExternalBase*>(child); reference && !reference->ExternalLink())
            for (QX_Containable* member : enclosing.HostChildren())
                if (member->HostName() == reference->HostName()) reference->HostLink(member);
}

void Fix(QX_VarParam& v, const char* text) {
    v.SetFromText(QX_AttributeKind::Value, text);
    v.FixAttribute(QX_AttributeKind::Value);
}

void Set(QX_VarParam& v, double value) { v.SetCurrentValue(value); }

std::vector<std::string> Equations(const QX_ModelType& m, bool labels) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        std::string line = e.name + " " + std::to_string(e.group);
        if (e.procedure) line += " " + std::to_string(e.site) + " " + std::to_string(e.torn) + (labels ? " " + e.label : "");
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> EquationsWithRoutines(const QX_ModelType& m) {
    std::vector<std::string> out = Equations(m);
    // Equations gives one line per equation in this same order, so k must advance for equations
    // without a procedure too.
    size_t k = 0;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        if (e.procedure)
            out[k] += " " + std::to_string(e.call->HostRecord().mode) + " " + e.call->ProcedureName();
        ++k;
    }
    return out;
}

QX_Containable& Child(QX_Containable& m, const std::string& name) {
    for (QX_Containable* child : m.HostChildren())
        if (child->HostName() == name) return *child;
    throw std::invalid_argument(name);
}

QX_VarParam& Member(QX_Containable& m, const std::string& name) { return dynamic_cast<QX_VarParam&>(Child(m, name)); }

// The output is the variable of the program's first token. An empty program or a token of another
// type throws. The cast drops const because tests write the output, as a solver would.
QX_REALVARIABLE& Output(const ztv::Equation& e) {
    return const_cast<QX_REALVARIABLE&>(dynamic_cast<const QX_REALVARIABLE&>(*e.program.tokens.at(0)->var()));
}

std::map<std::string, double> Values(QX_Containable& top) {
    std::map<std::string, double> out;
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& o) {
        if (auto* v = dynamic_cast<QX_REALVARIABLE*>(&o)) out[ztv::PathOf(v)] = v->v();
        for (QX_Containable* child : o.HostChildren()) walk(*child);
    };
    walk(top);
    return out;
}

namespace {

// The order of the tree walk fixes the indices that FitAcrossItsJacobian uses to compare snapshots
// of the state.
std::vector<QX_REALVARIABLE*> RealVariables(QX_Containable& top) {
    std::vector<QX_REALVARIABLE*> out;
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& o) {
        if (auto* v = dynamic_cast<QX_REALVARIABLE*>(&o)) out.push_back(v);
        for (QX_Containable* child : o.HostChildren()) walk(*child);
    };
    walk(top);
    return out;
}

// How far a value may move under one difference step of the fit's inputs: ten steps' worth.
bool WithinReach(double now, double was) {
    // The limit is relative above magnitude 1 and absolute below it: a value of 200 may move 2000
    // step factors, one of 0.01 only 10.
    return std::fabs(now - was) <= 10 * tessel::procedures::kStepFactor * std::max(1.0, std::fabs(was));
}

}  // namespace

// Requests each torn procedure equation's call with its inputs perturbed and checks that the state
// stays close to the fit. Returns the number of fits, so a caller can tell that some were found.
int FitAcrossItsJacobian(QX_Containable& top, const ztv::Programs& programs) {
    int fits = 0;
    const std::vector<QX_REALVARIABLE*> state = RealVariables(top);
    for (const ztv::Equation& e : programs.equations)
        if (e.procedure && e.torn) {
            SCOPED_TRACE(e.label);
            ++fits;
            // The output takes the routine's own result before the snapshot, so later differences
            // come from the perturbed calls and not from an unsolved output.
            Set(Output(e), Output(e).v() - ztv::Residual(e));
            auto& call = const_cast<QX_ProcedureType&>(*e.call);
            testing_support::PerturbedCalls heard(state);
            const std::vector<double> fitted = heard.Values();
            EXPECT_EQ(heard.Request(call), 0);
            EXPECT_EQ(heard.perturbed, call.HostSolverInputs());
            const std::vector<double> left = heard.Values();
            for (size_t k = 0; k < state.size(); ++k) {
                // The comparison is exact: even the smallest change must have been reported in
                // heard.changed, and must also stay within reach.
                if (left[k] == fitted[k]) continue;
                EXPECT_TRUE(heard.changed.contains(state[k])) << ztv::PathOf(state[k]) << " moved unheard";
                EXPECT_TRUE(WithinReach(left[k], fitted[k])) << ztv::PathOf(state[k]) << ": " << fitted[k] << " -> " << left[k];
            }
            heard.ExpectTheLastCallAgainLeavesTheState(call);
            const double r = ztv::Residual(e);
            // Output minus residual is what the routine gives now, so this bounds the drift of the
            // result after the perturbed calls.
            EXPECT_TRUE(WithinReach(Output(e).v() - r, Output(e).v())) << r;
            const std::vector<double> again = heard.Values();
            for (size_t k = 0; k < state.size(); ++k)
                EXPECT_TRUE(WithinReach(again[k], left[k])) << ztv::PathOf(state[k]) << ": " << left[k] << " -> " << again[k];
            // Puts back the values from before the perturbed calls, with the fitted output kept,
            // so the next fit does not start from this one's drift.
            for (size_t k = 0; k < state.size(); ++k) state[k]->SetCurrentValue(fitted[k]);
        }
    return fits;
}

}  // namespace properties_test
