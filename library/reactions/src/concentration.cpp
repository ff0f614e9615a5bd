#include "tessel/reactions/concentration.h"

#include "tessel/frame/refusal.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_MF2CONC, "Model", "MF2CONC", QX_MF2CONC_MEMBERS)
QX_EXPORT_TYPE(QX_MF2CONC, MF2CONC)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::Linked;
using tessel::frame::Over;
using tessel::reactions::Is;

void QX_MF2CONC::Globals(Assigner& a) {
    if (auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2)) a.set(1, *bar, 100000.0);
    if (auto* kmole = Linked<QX_REALPARAMETER>(KMOLE_TO_MOLE)) a.set(2, *kmole, 1000.0);
    if (auto* water = Linked<QX_STRINGPARAMETER>(WATERID)) a.set(3, *water, "Water");
}

void QX_MF2CONC::Assignments(Assigner& a) {
    a.set(4, P_REF, 1.01325);
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* phi = Find<QX_FUGA_VAP>(FUGA_COEFF_VAP, c.v())) a.set(5, phi->UPPER(), 1000000.0);
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* phi = Find<QX_FUGA_LIQ>(FUGA_COEFF_LIQ, c.v())) a.set(6, phi->UPPER(), 1000000.0);
}

// The first basis CBASIS names (ignoring case) picks the equations. A reference or global the basis
// reads that the host has not linked, or a basis by mass, or by the water's mass, whose molar
// weights the configuration model lacks (or no configuration model at ICFG) would leave CONC without
// equations: both passes refuse, naming what is missing.
void QX_MF2CONC::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const char* basis = e.val(CBASIS);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    auto* waterId = Linked<QX_STRINGPARAMETER>(WATERID);
    // The water component as the list spells it, whatever the case WATERID gives it in.
    const char* w = waterId ? tessel::frame::MemberNamed(components, e.val(*waterId)) : nullptr;
    const bool water = w != nullptr;
    auto* kmole = Linked<QX_REALPARAMETER>(KMOLE_TO_MOLE);
    auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2);
    auto* p = Linked<QX_PRESSURE>(P);
    auto* t = Linked<QX_TEMPERATURE>(T);
    // IRXNCFGMODEL(ICFG).MWS(c): the configuration model's molar weight of c.
    auto mws = [&](const char* c) -> QX_MOLWEIGHT* {
        auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
        auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
        auto* model = models && icfg ? Find<QX_ZELRXNCFGMODEL>(*models, e.val(*icfg)) : nullptr;
        return model && c ? Find<QX_MOLWEIGHT>(model->MWS, c) : nullptr;
    };
    const bool byMass = Is(basis, "Mass fraction") || Is(basis, "Mass concentration");
    const bool byWater = water && (Is(basis, "Molality") || Is(basis, "Molal gamma"));
    if (byMass || byWater) {
        using tessel::frame::NoElement;
        auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
        auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
        const int k = icfg ? int(e.val(*icfg)) : 0;
        auto refuse = [&](const std::string& what) {
            tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, what);
        };
        if (!models || !icfg) return refuse("ICFG or IRXNCFGMODEL is not linked");
        if (!Find<QX_ZELRXNCFGMODEL>(*models, k)) return refuse(NoElement("IRXNCFGMODEL", k));
        const std::string weights = "IRXNCFGMODEL(" + std::to_string(k) + ").MWS";
        if (byWater && !mws(w)) return refuse(NoElement(weights.c_str(), w));
        for (QX_StringSetIter c(components); byMass && c.Next();)
            if (!mws(e.val(c))) return refuse(NoElement(weights.c_str(), e.val(c)));
    }
    // The references and globals the basis reads: one the host has not linked would leave CONC (or
    // the call's outputs) without equations.
    {
        const bool molal = Is(basis, "Molality") || Is(basis, "Molal gamma");
        // Without the water in the list the molal activity basis writes nothing and calls nothing.
        const bool called = Is(basis, "Mole gamma") || (byWater && Is(basis, "Molal gamma")) || Is(basis, "Fugacity") ||
                            Is(basis, "Activity");
        const char* unlinked = molal && !waterId                                   ? "WATERID"
                               : byWater && !kmole                                 ? "KMOLE_TO_MOLE"
                               : (called || Is(basis, "Partial pressure")) && !p ? "P"
                               : called && !t                                      ? "T"
                               : (Is(basis, "Partial pressure") || Is(basis, "Fugacity")) && !bar ? "BAR_TO_N_M2"
                                                                                                  : nullptr;
        if (unlinked)
            return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference,
                                         std::string(unlinked) + " is not linked");
    }
    using Rows = Statements;
    auto z = [&](const char* c) { return Find<QX_MOLEFRACTION>(Z, c); };
    // One equation per component, each written by f(c, CONC(c), Z(c)) when both exist.
    auto each = [&](auto&& f) {
        for (QX_StringSetIter c(components); c.Next();)
            if (auto* conc = Find<QX_POS_LARGE>(CONC, e.val(c)); conc && z(e.val(c))) f(e.val(c), *conc, *z(e.val(c)));
    };
    // The property call of row `row` filling `out` over the components from T, P and Z.
    auto call = [&](auto proc, const tessel::frame::Statement& row, auto& out) {
        using Proc = typename decltype(proc)::type;
        if (!t || !p) return;
        e.call<Proc>(row, &m_ComponentList, *t, *p, Over<decltype(Z)>{Z, components},
                     Over<std::remove_reference_t<decltype(out)>>{out, components});
    };
    // The pair of if-statement k per component: molality (with GAMMA: its activity) while Z(w) > 0,
    // else molarity (with GAMMA: the mole-fraction activity).
    auto molality = [&](tessel::frame::IfStatement k, bool gamma) {
        QX_MOLEFRACTION* zw = z(w);
        QX_MOLWEIGHT* mw = mws(w);
        each([&](const char* c, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            auto* g = Find<QX_ACT_COEFF_LIQ>(GAMMA, c);
            if (!zw || !mw || !kmole || (gamma && !g)) return;
            e.cond(
                k, *zw > 0,
                [&] {
                    if (gamma) e.eq(Rows::MolalActivity, conc - *g * (zc * *kmole) / (*zw * *mw));
                    else e.eq(Rows::Molality, conc - zc * *kmole / (*zw * *mw));
                },
                [&] {
                    if (gamma) e.eq(Rows::NoWaterActivity, conc - zc * *g);
                    else e.eq(Rows::NoWaterMolarity, conc - zc * RHO);
                });
        });
    };
    using Activity = std::type_identity<QXProc_PACT_COEFF_LIQ>;

    if (Is(basis, "Mole fraction")) {
        each([&](const char*, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) { e.eq(Rows::MoleFraction, conc - zc); });
    } else if (Is(basis, "Mass fraction")) {
        each([&](const char* c, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            if (QX_MOLWEIGHT* mw = mws(c)) e.eq(Rows::MassFraction, conc - zc * *mw / MW);
        });
    } else if (Is(basis, "Molarity")) {
        each([&](const char*, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) { e.eq(Rows::Molarity, conc - zc * RHO); });
    } else if (Is(basis, "Molality") && water) {
        molality(Rows::WaterPresent, false);
    } else if (Is(basis, "Partial pressure")) {
        each([&](const char*, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            if (p && bar) e.eq(Rows::PartialPressure, conc - zc * *p * *bar);
        });
    } else if (Is(basis, "Mass concentration")) {
        each([&](const char* c, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            if (QX_MOLWEIGHT* mw = mws(c)) e.eq(Rows::MassConcentration, conc - zc * RHO * *mw);
        });
    } else if (Is(basis, "Mole gamma")) {
        call(Activity{}, Rows::MoleGamma, GAMMA);
        each([&](const char* c, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            if (auto* g = Find<QX_ACT_COEFF_LIQ>(GAMMA, c)) e.eq(Rows::MoleActivity, conc - zc * *g);
        });
    } else if (Is(basis, "Molal gamma") && water) {
        call(Activity{}, Rows::MolalGamma, GAMMA);
        // Written inside a loop over the one-element set {ICFG}: the same configuration model.
        molality(Rows::WaterPresentGamma, true);
    } else if (Is(basis, "Fugacity") || Is(basis, "Activity")) {
        const bool fugacity = Is(basis, "Fugacity"), vapour = Is(e.val(PHASE), "Vapor");
        if (vapour)
            call(std::type_identity<QXProc_PFUGA_VAP>{}, fugacity ? Rows::VapourFugacity : Rows::VapourActivity,
                 FUGA_COEFF_VAP);
        else
            call(std::type_identity<QXProc_PFUGA_LIQ>{}, fugacity ? Rows::LiquidFugacity : Rows::LiquidActivity,
                 FUGA_COEFF_LIQ);
        each([&](const char* c, QX_POS_LARGE& conc, QX_MOLEFRACTION& zc) {
            QX_VarParam* phi = vapour ? static_cast<QX_VarParam*>(Find<QX_FUGA_VAP>(FUGA_COEFF_VAP, c))
                                      : static_cast<QX_VarParam*>(Find<QX_FUGA_LIQ>(FUGA_COEFF_LIQ, c));
            if (!phi || !p) return;
            if (fugacity && vapour && bar) e.eq(Rows::VapourFugacities, conc - *phi * *p * (zc * *bar));
            else if (fugacity && bar) e.eq(Rows::LiquidFugacities, conc - *phi * zc * (*p * *bar));
            else if (!fugacity && vapour) e.eq(Rows::VapourActivities, conc - *phi * *p * zc / P_REF);
            else if (!fugacity) e.eq(Rows::LiquidActivities, conc - *phi * zc * *p / P_REF);
        });
    }
}

QX_CONTAINER_DEFINE(QX_CALCCONC, "Model", "CALCCONC", QX_CALCCONC_MEMBERS)
QX_EXPORT_TYPE(QX_CALCCONC, CALCCONC)

// For each concentration type i, with ph its phase: DRVFORCE(i)'s RHO, Z(c) and MW equal the reaction
// model's for ph. Without a configuration there is nothing to tie. A type whose phase is not an
// active one of the reaction model (no key of RHO, Z or MW), or an index DRVFORCE lacks, would leave
// that submodel's phase data undetermined: both passes refuse, naming the element.
void QX_CALCCONC::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using tessel::frame::NoElement;
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    if (!cfg) return;
    const QX_SetValue& types = e.val(cfg->CONCTYPESET);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    auto* drvforce = Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE);
    auto* rho = Linked<QX_ARRAY_S<QX_DENS_MOL, QX_DENS_MOL>>(RHO);
    auto* mw = Linked<QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT>>(MW);
    auto* z = Linked<QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>>(Z);
    auto phase = [&](int i) -> const char* {
        auto* type = Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, i, 1);
        return type ? (e.val(*type) ? e.val(*type) : "") : nullptr;   // an unset phase names none
    };
    // The first element a tie reads and finds absent; empty when all are there.
    auto missing = [&]() -> std::string {
        if (SetSizeOf(types) == 0) return {};
        for (auto [linked, name] : {std::pair<bool, const char*>{drvforce, "DRVFORCE"}, {rho, "RHO"}, {z, "Z"}, {mw, "MW"}})
            if (!linked) return std::string(name) + " is not linked";
        for (QX_IntegerSetIter i(types); i.Next();) {
            const int n = int(e.val(i));
            const char* ph = phase(n);
            if (!ph) return "ACTIVECONCTYPE has no element (" + std::to_string(n) + ", 1)";
            QX_MF2CONC* conc = Find<QX_MF2CONC>(*drvforce, n);
            if (!conc) return NoElement("DRVFORCE", n);
            if (!rho->Find(ph)) return NoElement("RHO", ph);
            for (QX_StringSetIter c(components); c.Next();) {
                if (!conc->Z.Find(e.val(c))) return NoElement(("DRVFORCE(" + std::to_string(n) + ").Z").c_str(), e.val(c));
                if (!z->Find(ph, e.val(c))) return "Z has no element (\"" + std::string(ph) + "\", \"" + e.val(c) + "\")";
            }
            if (!mw->Find(ph)) return NoElement("MW", ph);
        }
        return {};
    };
    if (const std::string what = missing(); !what.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, what);
    for (QX_IntegerSetIter i(types); i.Next();) {
        const char* ph = phase(int(e.val(i)));
        QX_MF2CONC& conc = *Find<QX_MF2CONC>(*drvforce, int(e.val(i)));
        e.eq(Statements::Density, conc.RHO - *Find<QX_DENS_MOL>(*rho, ph));
        for (QX_StringSetIter c(components); c.Next();)
            e.eq(Statements::Fractions,
                 *Find<QX_MOLEFRACTION>(conc.Z, e.val(c)) - *Find<QX_MOLEFRACTION>(*z, ph, e.val(c)));
        e.eq(Statements::Weight, conc.MW - *Find<QX_MOLWEIGHT>(*mw, ph));
    }
}
