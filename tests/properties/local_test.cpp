// A local model fitted at a state reproduces the rigorous routines there: with every output at its
// rigorous value, each equation of the local branch vanishes once its fitting calls have run, and a
// Jacobian request of a fitting call moves no variable.
#include <cmath>
#include <functional>

#include "fixture.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::IsEmpty;

extern "C" {
QX_Containable* PROPS_VAPORFactory();
QX_Containable* PROPS_LIQUIDFactory();
QX_Containable* PROPS_VAP_ENTRFactory();
QX_Containable* PROPS_LIQ_ENTRFactory();
QX_Containable* PROPS_ENTRFactory();
QX_Containable* PROPS_DEW2Factory();
QX_Containable* PROPS_BUB2Factory();
}

namespace {

class LocalBranch : public PropertyTest {};

void SetText(QX_Containable& m, const std::string& name, const char* text) {
    for (QX_Containable* child : m.HostChildren())
        if (child->HostName() == name) return void(dynamic_cast<QX_VarParam&>(*child).SetFromText(QX_AttributeKind::Value, text));
    FAIL() << name;
}

struct Case {
    const char* name;
    QX_Containable* (*factory)();
    std::vector<std::pair<const char*, const char*>> texts;   // beside the mode
    // Outputs of explicit equations at the rigorous state, from the procedures' outputs.
    std::function<void(QX_GENERICMODEL&)> complete;
};

template <class M>
std::function<void(QX_GENERICMODEL&)> Completing(std::function<void(M&)> f) {
    return [f](QX_GENERICMODEL& m) { f(dynamic_cast<M&>(m)); };
}

TEST_F(LocalBranch, FittedAtAStateReproducesTheRigorousBranchThere) {
    const Case cases[] = {
        {"vapour", PROPS_VAPORFactory, {}, {}},
        {"vapour with entropy", PROPS_VAP_ENTRFactory, {}, {}},
        {"liquid", PROPS_LIQUIDFactory, {}, Completing<QX_PROPS_LIQUID>([](auto& m) { m.RHOM.SetCurrentValue(m.RHO.v() * m.MW.v()); })},
        {"liquid with entropy", PROPS_LIQ_ENTRFactory, {},
         Completing<QX_PROPS_LIQ_ENTR>([](auto& m) { m.RHOM.SetCurrentValue(m.RHO.v() * m.MW.v()); })},
        {"entropy of vapour and liquid", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid"}},
         Completing<QX_PROPS_ENTR>([](auto& m) { m.S.SetCurrentValue(m.VF.v() * m.SV.v() + m.LF.v() * m.SL.v()); })},
        {"entropy with free water", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
         Completing<QX_PROPS_ENTR>([](auto& m) {
             m.S.SetCurrentValue(m.VF.v() * m.SV.v() + m.LF1.v() * m.SL1.v() + m.LF2.v() * m.SL2.v());
         })},
        {"entropy with two liquids", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
         Completing<QX_PROPS_ENTR>([](auto& m) {
             m.S.SetCurrentValue(m.VF.v() * m.SV.v() + m.LF1.v() * m.SL1.v() + m.LF2.v() * m.SL2.v());
         })},
        {"dew point", PROPS_DEW2Factory, {},
         Completing<QX_PROPS_DEW2>([](auto& m) { m.RHOML.SetCurrentValue(m.RHOL.v() * m.MWL.v()); })},
        {"bubble point", PROPS_BUB2Factory, {},
         Completing<QX_PROPS_BUB2>([](auto& m) { m.RHOML.SetCurrentValue(m.RHOL.v() * m.MWL.v()); })},
    };
    const double fractions[] = {0.2, 0.3, 0.5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        Made<QX_GENERICMODEL> m(c.factory());
        ASSERT_EQ(Prepare(*m, {"WATER", "METHANE", "ETHANE"}), 0);
        for (const auto& [member, text] : c.texts) SetText(*m, member, text);
        // A state away from the reference one; every composition sums to 1, as a solved state's does.
        for (QX_Containable* child : m->HostChildren()) {
            const std::string& name = child->HostName();
            if (name == "T") dynamic_cast<QX_REALVARIABLE&>(*child).SetCurrentValue(80.0);
            if (name == "P") dynamic_cast<QX_REALVARIABLE&>(*child).SetCurrentValue(3.0);
            if (auto* array = dynamic_cast<QX_KeyedBase*>(child); array && name != "SFLOWC")
                for (int i = 0; i < array->Count(); ++i)
                    if (auto* x = dynamic_cast<QX_MOLEFRACTION*>(array->ElementAt(i))) x->SetCurrentValue(fractions[i]);
        }

        // The rigorous branch: every procedure output at the routine's value.
        ASSERT_THAT(RunEquations(*m).problems, IsEmpty());
        for (const ztv::Equation& e : ztv::ReadPrograms(m->HostEquations()).equations)
            if (e.procedure) Output(e).SetCurrentValue(Output(e).v() - ztv::Residual(e));
        if (c.complete) c.complete(*m);

        // The local branch: fit, then every equation but the phase equilibrium holds.
        SetText(*m, "PROPMODE", "Local");
        ASSERT_THAT(RunEquations(*m).problems, IsEmpty());
        const ztv::Programs local = ztv::ReadPrograms(m->HostEquations());
        EXPECT_GT(FitAcrossItsJacobian(*m, local), 0);
        for (const ztv::Equation& e : local.equations) {
            if (e.name.starts_with("Equilibrium")) continue;
            const double r = ztv::Residual(e);
            EXPECT_NEAR(r, 0.0, 1e-9 * std::max(1.0, std::abs(e.procedure ? Output(e).v() : 1.0))) << e.name << " " << e.label;
        }
        // And the fit is no identity: moving T away from it moves the local values.
        SetText(*m, "PROPMODE", "Local");
        for (QX_Containable* child : m->HostChildren())
            if (child->HostName() == "T") dynamic_cast<QX_REALVARIABLE&>(*child).SetCurrentValue(95.0);
        int moved = 0;
        for (const ztv::Equation& e : local.equations)
            if (e.procedure && !e.torn && std::abs(ztv::Residual(e)) > 1e-9) ++moved;
        EXPECT_GT(moved, 0);
    }
}

}  // namespace
