#include "tessel/reactions/custom_rate.h"

#include <cmath>

#include "kinetics.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/pure.h"

QX_CONTAINER_DEFINE(QX_CUSTOMRXNRATE, "Model", "CUSTOMRXNRATE", QX_CUSTOMRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_CUSTOMRXNRATE, CUSTOMRXNRATE)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::At;
using tessel::frame::Over;
using tessel::reactions::Reals;

namespace {

// The element of a referenced integer-keyed array at `value`; null while the array or its key
// parameter is missing.
template <class T>
T* At(QX_External<QX_ARRAY_I<T, T>>& reference, QX_INTEGERPARAMETER* key, int value) {
    auto* array = Linked<QX_ARRAY_I<T, T>>(reference);
    return array && key ? Find<T>(*array, value) : nullptr;
}

// A text parameter's value as an assignment hands it on: an unset one as the empty text.
const char* Text(const QX_STRINGPARAMETER& p) { return p.v() ? p.v() : ""; }

}  // namespace

QX_ZELRXNPARAMUNION* QX_CUSTOMRXNRATE::Record() {
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    // The key read alike by the assignments, both equation passes and the value functions.
    const char* key = irxn ? tessel::frame::PassValue(*irxn) : nullptr;
    return cfg && key ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, key) : nullptr;
}

QX_CUSTOMRXNPARAM* QX_CUSTOMRXNRATE::CustomRecord() {
    QX_ZELRXNPARAMUNION* p = Record();
    return p ? Find<QX_CUSTOMRXNPARAM>(p->CUSTOM, 1) : nullptr;
}

void QX_CUSTOMRXNRATE::Globals(Assigner& a) { tessel::reactions::UnitGlobals(a, *this); }

// Starting values computed as the equations compute them. A statement needing an element the
// configuration or the enclosing model lacks is skipped on its own.
void QX_CUSTOMRXNRATE::Assignments(Assigner& a) {
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    int32_t ordinal = 5;
    for (auto* activities : {&GAMMA, &GAMMA1, &GAMMA2, &GAMMASL}) {
        for (QX_StringSetIter c(components); c.Next();)
            if (auto* x = Find<QX_ACT_COEFF_LIQ>(*activities, c.v())) a.set(ordinal, *x, 1.0);
        ++ordinal;
    }
    a.set(9, DFC, 1.0);
    a.set(10, DFCREV, 0.0);
    QX_ZELRXNPARAMUNION* p = Record();
    if (p) {
        QX_SetValue both(p->ACTIVECOMPS.v());
        both += p->ACTIVECOMPSREV.v();
        a.set(11, ACTIVECOMPS, both);
    }
    for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
        if (auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v())) a.set(12, x->LOWER(), int32_t(0));
    a.set(13, DRVSCALE.SPEC(), QX_SpecType(4));
    a.set(14, DRVSCALE, 1.0);
    a.set(15, CUSTOMTERM.SPEC(), QX_SpecType(4));
    a.set(16, CUSTOMTERM, int32_t(1));
    if (!p) return;
    for (QX_StringSetIter c(p->ACTIVECOMPS.v()); c.Next();)
        if (auto* x = Find<QX_REALVARIABLE>(COMPDRVFORCETERM, c.v())) a.set(17, x->LOWER(), int32_t(0));
    for (QX_StringSetIter c(p->ACTIVECOMPSREV.v()); c.Next();)
        if (auto* x = Find<QX_REALVARIABLE>(COMPDRVFORCETERMREV, c.v())) a.set(18, x->LOWER(), int32_t(0));

    // The user expression's variables, as the custom record describes them.
    if (QX_CUSTOMRXNPARAM* custom = CustomRecord()) {
        a.set(19, VARNAMELIST, custom->VARNAMELIST.v());
        a.set(20, OUTPUTVARNAME, Text(custom->OUTPUTVARNAME));
        for (QX_StringSetIter v(VARNAMELIST.v()); v.Next();) {
            auto* to = Find<QX_CUSTOMVARSTRUCT>(CUSTOMVARS, v.v());
            auto* from = Find<QX_CUSTOMVARSTRUCT>(custom->CUSTOMVARS, v.v());
            if (!to || !from) continue;
            a.set(21, to->VARTYPE, Text(from->VARTYPE));
            a.set(22, to->VARCOMP, Text(from->VARCOMP));
            a.set(23, to->VARPHASE, Text(from->VARPHASE));
            a.set(24, to->VARUNITS, Text(from->VARUNITS));
        }
    }

    const double conv1 = p->CONCUNITCONV1.v(), conv2 = p->CONCUNITCONV2.v();
    if (Is(p->CBASIS.v(), "Partial pressure") && conv2 > 0.001)
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v())) a.set(25, x->LOWER(), -1 * conv2 / conv1);
    auto* itype = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);
    if (auto* conc = At<QX_MF2CONC>(DRVFORCE, itype, itype ? int(itype->v()) : 0))
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();) {
            auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v());
            auto* cc = Find<QX_POS_LARGE>(conc->CONC, c.v());
            if (x && cc) a.set(26, *x, (cc->v() - conv2) / conv1);
        }
    if (!Is(p->RXNCLASS.v(), "Custom")) return;

    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    const char* reaction = irxn ? irxn->v() : nullptr;
    tessel::reactions::StartRateConstant(a, 27,
                                         {*p, At<QX_POS_LARGE>(K, reaction), Linked<QX_TEMPERATURE>(T),
                                          Linked<QX_REALPARAMETER>(C_TO_K), Linked<QX_REALPARAMETER>(R)});
    tessel::reactions::StartPowers(a, 30, p->ACTIVECOMPS.v(), COMPDRVFORCETERM, CONCUSER, p->EXPONENT);
    if (Is(p->CBASIS.v(), "Partial pressure") && Is(p->PRESUNIT.v(), "N/sqm"))
        a.set(31, DRVSCALE, Prod0000000009BC7C10(-1));
    else a.set(32, DRVSCALE, 1.0);
    if (auto* dft = At<QX_POS_LARGE>(DRVFORCETERM, reaction))
        a.set(33, *dft, 1 / DRVSCALE.v() * DFC.v() * Prod0000000009BC9050(-1));
    a.set(34, DFC, 1.0);
    if (auto* dftrev = At<QX_POS_LARGE>(DRVFORCETERMREV, reaction)) a.set(35, *dftrev, 0.0);
    if (auto* krev = At<QX_POS_LARGE>(KREV, reaction)) a.set(36, *krev, 0.0);
}

// The concentrations in the user's unit, then the phase properties the user's variables call for
// (the custom record's flags), then, for a reaction of class "Custom", the rate constant, the
// driving force and the rate in which CUSTOMTERM stands for the user's expression. Without a
// reaction record there is nothing to write; an element or link those items read that is absent
// refuses the pass by name.
void QX_CUSTOMRXNRATE::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    QX_ZELRXNPARAMUNION* p = Record();
    if (!p) return;
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    auto* t = Linked<QX_TEMPERATURE>(T);
    auto* pressure = Linked<QX_PRESSURE>(P);
    const bool custom = Is(e.val(p->RXNCLASS), "Custom");
    std::string missing = custom ? tessel::reactions::MissingForRate<false>(e, *this, *p, e.val(*Linked<QX_STRINGPARAMETER>(IRXN)))
                                 : tessel::reactions::MissingConcentrations(e, *this);
    if (QX_CUSTOMRXNPARAM* r = CustomRecord(); r && missing.empty()) {
        // The properties asked for: saturation pressures read T, partial pressures P, and a phase's
        // fugacities, activities or pH both.
        const auto on = [&](QX_LOGICALPARAMETER& flag) { return bool(e.val(flag)); };
        const bool liquid = on(r->LIQUIDPHASE) || on(r->L1PHASE) || on(r->L2PHASE);
        const bool perPhase = (on(r->CALCULATEPHI) && (liquid || on(r->SLPHASE) || on(r->VAPORPHASE))) ||
                              (on(r->CALCULATEGAMMA) && (liquid || on(r->SLPHASE))) || (on(r->CALCULATEPH) && liquid);
        if (!t && (on(r->CALCULATEPSAT) || perPhase)) missing = "T is not linked";
        else if (!pressure && (on(r->CALCULATEPP) || perPhase)) missing = "P is not linked";
    }
    if (!missing.empty()) return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);

    // Group 1, the concentrations in the user's unit, from the reaction's concentration type.
    if (auto* itype = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE)) {
        QX_IntSetValue types(1, 0);   // {IRXNCONCTYPE}
        types += int32_t(e.val(*itype));
        for (QX_StringSetIter c(e.val(ACTIVECOMPS)); c.Next();)
            for (QX_IntegerSetIter i(types); i.Next();) {
                auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(c));
                auto* model = At<QX_MF2CONC>(DRVFORCE, itype, int(e.val(i)));
                auto* conc = model ? Find<QX_POS_LARGE>(model->CONC, e.val(c)) : nullptr;
                if (user && conc)
                    e.eq(Statements::Concentrations, *user - (*conc - p->CONCUNITCONV2) / p->CONCUNITCONV1);
            }
    }

    if (QX_CUSTOMRXNPARAM* record = CustomRecord()) PhaseProperties(e, *record, components, t, pressure);
    if (custom) Rate(e, *p);
}

namespace {

QX_VarParam* Element(QX_BASE_S& array, const char* key) { return Find<QX_VarParam>(array, key); }

}  // namespace

// Groups 2 to 6: saturation and partial pressures, then per phase the fugacities, the activities and
// the pH, each procedure call ahead of the equations over its output.
void QX_CUSTOMRXNRATE::PhaseProperties(EquationWriter& e, QX_CUSTOMRXNPARAM& custom, const QX_SetValue& components,
                                       QX_TEMPERATURE* t, QX_PRESSURE* p) {
    using namespace tessel::expr;
    const auto on = [&](QX_LOGICALPARAMETER& flag) { return bool(e.val(flag)); };
    // Each call takes T, then P and a phase's mole fractions where it reads them, then its output;
    // an array argument goes over the components.
    using Rows = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    const auto over = [&](QX_BASE_S& array) { return Over<QX_BASE_S>{array, components}; };
    // write(elements) for each component with an element in every array.
    const auto each = [&](auto&& write, auto&... arrays) {
        for (QX_StringSetIter c(components); c.Next();) {
            QX_VarParam* x[] = {Element(arrays, e.val(c))...};
            bool all = true;
            for (QX_VarParam* v : x) all = all && v;
            if (all) write(x);
        }
    };
    if (t && on(custom.CALCULATEPSAT))
        e.call<QXProc_PVAP_PRESSURES>(Rows::SaturationPressures, list, *t, over(PSAT));
    if (p && on(custom.CALCULATEPP))
        each([&](QX_VarParam** x) { e.eq(Rows::PartialPressures, *x[0] - *x[1] * *p); }, PARTIALPRESSURE, Y);
    if (!t || !p) return;

    // The phases in their fixed order: flag, mole fractions, fugacity coefficients and fugacities
    // with their call's row and the row of the equations over its output, then the same for
    // activities and pH where the phase has them.
    struct Phase {
        QX_LOGICALPARAMETER& flag;
        QX_BASE_S& x;
        QX_BASE_S& phi;
        QX_BASE_S& fug;
        const tessel::frame::Statement& fugacity;
        const tessel::frame::Statement& fugacities;
        QX_BASE_S* act;
        QX_BASE_S* gamma;
        const tessel::frame::Statement* activity;
        const tessel::frame::Statement* activities;
        QX_PH* ph;
        const tessel::frame::Statement* pH;
    };
    const Phase phases[] = {
        {custom.LIQUIDPHASE, X, PHIL, FUGL, Rows::LiquidFugacity, Rows::LiquidFugacities, &ACT_COEFF, &GAMMA,
         &Rows::LiquidActivity, &Rows::LiquidActivities, &PH_L, &Rows::LiquidPh},
        {custom.L1PHASE, X1, PHIL1, FUGL1, Rows::Liquid1Fugacity, Rows::Liquid1Fugacities, &ACT_COEFFL1, &GAMMA1,
         &Rows::Liquid1Activity, &Rows::Liquid1Activities, &PH_L1, &Rows::Liquid1Ph},
        {custom.L2PHASE, X2, PHIL2, FUGL2, Rows::Liquid2Fugacity, Rows::Liquid2Fugacities, &ACT_COEFFL2, &GAMMA2,
         &Rows::Liquid2Activity, &Rows::Liquid2Activities, &PH_L2, &Rows::Liquid2Ph},
        {custom.SLPHASE, XSL, PHISL, FUGSL, Rows::SolidLiquidFugacity, Rows::SolidLiquidFugacities, &ACT_COEFFSL,
         &GAMMASL, &Rows::SolidLiquidActivity, &Rows::SolidLiquidActivities, nullptr, nullptr},
        {custom.VAPORPHASE, Y, PHIV, FUGV, Rows::VapourFugacity, Rows::VapourFugacities, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr},
    };
    if (on(custom.CALCULATEPHI))
        for (const Phase& ph : phases) {
            if (!on(ph.flag)) continue;
            if (&ph.x == &Y)
                e.call<QXProc_PFUGA_VAP>(ph.fugacity, list, *t, *p, over(ph.x), over(ph.phi));
            else e.call<QXProc_PFUGA_LIQ>(ph.fugacity, list, *t, *p, over(ph.x), over(ph.phi));
            each([&](QX_VarParam** v) { e.eq(ph.fugacities, *v[0] - *v[1] * *p * *v[2]); }, ph.fug, ph.phi, ph.x);
        }
    if (on(custom.CALCULATEGAMMA))
        for (const Phase& ph : phases) {
            if (!ph.act || !on(ph.flag)) continue;
            e.call<QXProc_PACT_COEFF_LIQ>(*ph.activity, list, *t, *p, over(ph.x), over(*ph.act));
            each([&](QX_VarParam** v) { e.eq(*ph.activities, *v[0] - *v[1] * *v[2]); }, *ph.gamma, ph.x, *ph.act);
        }
    if (on(custom.CALCULATEPH))
        for (const Phase& ph : phases)
            if (ph.ph && on(ph.flag))
                e.call<QXProc_PPH>(*ph.pH, list, *t, *p, over(ph.x), *ph.ph);
}

// Group 7, for a reaction of class "Custom": the rate constant, the power terms of the forward
// concentrations, the driving force, the reverse side held at zero and the rate, of which CUSTOMTERM
// is a factor.
void QX_CUSTOMRXNRATE::Rate(EquationWriter& e, QX_ZELRXNPARAMUNION& p) {
    using namespace tessel::expr;
    using S = Statements;
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    const char* reaction = irxn ? e.val(*irxn) : nullptr;
    QX_POS_LARGE* k = At<QX_POS_LARGE>(K, reaction);
    QX_POS_LARGE* krev = At<QX_POS_LARGE>(KREV, reaction);
    QX_POS_LARGE* dft = At<QX_POS_LARGE>(DRVFORCETERM, reaction);
    QX_POS_LARGE* dftrev = At<QX_POS_LARGE>(DRVFORCETERMREV, reaction);
    QX_REACTION* rate = At<QX_REACTION>(RATE, reaction);
    auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    auto* cfgm = At<QX_ZELRXNCFGMODEL>(IRXNCFGMODEL, icfg, icfg ? int(e.val(*icfg)) : 0);

    tessel::reactions::RateConstant(
        e, S::RateConstant, S::RateConstantP,
        {p, k, Linked<QX_TEMPERATURE>(T), Linked<QX_REALPARAMETER>(C_TO_K), Linked<QX_REALPARAMETER>(R)});
    const char* cbasis = e.val(p.CBASIS);
    const bool pressure = Is(cbasis, "Partial pressure") || Is(cbasis, "Fugacity");
    const QX_SetValue& forward = e.val(p.ACTIVECOMPS);
    tessel::reactions::PowerTerms(e, forward, COMPDRVFORCETERM, CONCUSER, p.EXPONENT, cfgm, Statements::Power,
                                  [&](QX_REALVARIABLE& x, QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
                                      if (pressure)
                                          e.eq(S::PressurePower, -(0.001 * (p.CONCUNITCONV1 * (x - pow(max(u, 1.0e-35), ex)))));
                                      else
                                          e.eq(S::ConcentrationPower, -(100 * (x - pow(max(u, 1.0e-35), ex))));
                                  });
    if (dft) tessel::reactions::DrivingForce(e, S::DrivingForce, *dft, DRVSCALE, DFC, COMPDRVFORCETERM, forward);
    e.eq(S::Irreversible, -1.0 + DFC);
    if (dftrev) e.eq(S::NoReverseForce, identity(*dftrev));
    if (krev) e.eq(S::NoReverseConstant, identity(*krev));

    if (!rate || !hrToS || !k || !dft) return;
    const char* rbasis = e.val(p.RBASIS);
    if (Is(rbasis, "Reac-Vol")) {
        e.eq(S::ReactionRate, *rate - *hrToS * p.RATEUNITCONV * (DRVSCALE * (*k * *dft) * CUSTOMTERM));
    } else if (Is(rbasis, "Cat-Wt")) {
        const char* phase = e.val(p.PHASE);
        auto* holdup = At<QX_FRACTION>(HOLDUP, phase);
        auto* cateff = At<QX_FRACTION>(CATEFF, phase);
        if (holdup && cateff && cfgm)
            e.eq(S::ReactionRate,
                 *rate * *holdup - *hrToS * p.RATEUNITCONV *
                                       (DRVSCALE * (1.0 - cfgm->BEDVOIDAGE) *
                                        (cfgm->CATDENSITY * *cateff * (*k * *dft * CUSTOMTERM))));
    }
}

namespace {

// The product of factor(record, c) over the reaction's forward components, leaving out the member
// at 0-based position n.
template <class Factor>
double Forward(QX_ZELRXNPARAMUNION* p, int n, Factor&& factor) {
    if (!p) return 1.0;
    double product = 1.0;
    int skip = n;
    for (QX_StringSetIter c(p->ACTIVECOMPS.v()); c.Next(); --skip)
        if (skip != 0) product *= factor(*p, c.v());
    return product;
}

}  // namespace

double QX_CUSTOMRXNRATE::Prod0000000009BC7C10(int n) {
    return ::tessel::GuardedValue("Prod0000000009BC7C10", [&] {
        auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2);
        return Forward(Record(), n, [&](QX_ZELRXNPARAMUNION& p, const char* c) {
            auto* e = Find<QX_REALVARIABLE>(p.EXPONENT, c);
            return bar && e ? std::pow(bar->v(), e->v()) : 1.0;
        });
    });
}
double QX_CUSTOMRXNRATE::Terms(int n) {
    return Forward(Record(), n, [&](QX_ZELRXNPARAMUNION&, const char* c) {
        auto* x = Find<QX_REALVARIABLE>(COMPDRVFORCETERM, c);
        return x ? x->v() : 1.0;
    });
}
double QX_CUSTOMRXNRATE::Prod0000000009BC9050(int n) {
    return ::tessel::GuardedValue("Prod0000000009BC9050", [&] { return Terms(n); });
}
double QX_CUSTOMRXNRATE::Prod000000000AD0AD80(int n) {
    return ::tessel::GuardedValue("Prod000000000AD0AD80", [&] { return Terms(n); });
}
