// What the rate models of the power-law family share: the rate constant's law, the power terms of a
// side's user-unit concentrations and the driving force over them, as starting values and as
// equations.
#pragma once
#include <algorithm>
#include <cmath>

#include "tessel/procedures/utility.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/framework.h"

namespace tessel::reactions {

using Reals = QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE>;

// What the rate constant of a reaction is computed from; a null pointer stands for a reference the
// host has not linked, and then nothing is written.
struct Arrhenius {
    QX_ZELRXNPARAMUNION& record;
    QX_POS_LARGE* k;
    QX_TEMPERATURE* t;
    QX_REALPARAMETER* cToK;
    QX_REALPARAMETER* r;
    bool complete() const { return k && t && cToK && r; }
};

// The unit globals every rate model links: bar to N/m2, C to K, hours to seconds and R (kJ/kmol/K),
// assignments 1 to 4; an unlinked one is left alone.
template <class Model>
void UnitGlobals(tessel::frame::Assigner& a, Model& m) {
    if (auto* bar = Linked<QX_REALPARAMETER>(m.BAR_TO_N_M2)) a.set(1, *bar, 100000.0);
    if (auto* cToK = Linked<QX_REALPARAMETER>(m.C_TO_K)) a.set(2, *cToK, 273.15);
    if (auto* hrToS = Linked<QX_REALPARAMETER>(m.HR_TO_S)) a.set(3, *hrToS, 3600.0);
    if (auto* r = Linked<QX_REALPARAMETER>(m.R)) a.set(4, *r, 8.31433);
}

// The starting value of a power term: a negative concentration (a gauge unit's) starts like 0.
inline double Power(double conc, double exponent) { return std::pow(std::max(conc, 0.0) + 1e-35, exponent); }

// K's starting value by the record's KMETHOD: ordinal `first` for "Standard", first + 1 for
// "Reference", first + 2 (K = 0) for any other text.
inline void StartRateConstant(frame::Assigner& a, int32_t first, const Arrhenius& in) {
    if (!in.k) return;
    const QX_ZELRXNPARAMUNION& p = in.record;
    if (Is(p.KMETHOD.v(), "Standard")) {
        if (!in.complete()) return;
        const double tk = in.t->v() + in.cToK->v();
        a.set(
            first, *in.k,
            p.PRE_EXP.v() * std::pow(tk, p.TEMP_EXP.v()) * std::exp(-1000000.0 * p.ACT_ENERGY.v() / (in.r->v() * tk)));
    } else if (Is(p.KMETHOD.v(), "Reference")) {
        if (!in.complete()) return;
        const double tk = in.t->v() + in.cToK->v(), tref = p.TREF.v() + in.cToK->v();
        a.set(first + 1, *in.k,
              p.PRE_EXP.v() * std::pow(tk / tref, p.TEMP_EXP.v()) *
                  std::exp(-(1000000.0 * p.ACT_ENERGY.v() / in.r->v() * (1 / tk - 1 / tref))));
    } else {
        a.set(first + 2, *in.k, int32_t(0));
    }
}

// Power terms x(c) = u(c)^e(c) over `set` from starting concentrations u = CONCUSER, as ordinal
// `ordinal`; a component lacking an element is skipped.
inline void StartPowers(frame::Assigner& a, int32_t ordinal, const QX_SetValue& set, Reals& terms, Reals& concuser,
                        Reals& exponents) {
    for (QX_StringSetIter c(set); c.Next();) {
        auto* x = Find<QX_REALVARIABLE>(terms, c.v());
        auto* u = Find<QX_REALVARIABLE>(concuser, c.v());
        auto* e = Find<QX_REALVARIABLE>(exponents, c.v());
        if (x && u && e) a.set(ordinal, *x, Power(u->v(), e->v()));
    }
}

// K's equation, rows of the model's table: `scaledForm` ("RateConstantP", K over PRE_EXP) on a
// partial-pressure basis in N/sqm, `plain` ("RateConstant") otherwise; K = 0 under any KMETHOD but
// "Standard" and "Reference".
inline void RateConstant(frame::EquationWriter& e, const frame::Statement& plain, const frame::Statement& scaledForm,
                         const Arrhenius& in) {
    using namespace tessel::expr;
    QX_ZELRXNPARAMUNION& p = in.record;
    const bool scaled = Is(e.val(p.CBASIS), "Partial pressure") && Is(e.val(p.PRESUNIT), "N/sqm");
    const char* kmethod = e.val(p.KMETHOD);
    if (!Is(kmethod, "Standard") && !Is(kmethod, "Reference")) {
        if (in.k) e.eq(plain, identity(*in.k));
        return;
    }
    if (!in.complete()) return;
    QX_POS_LARGE& k = *in.k;
    const auto tk = *in.t + *in.cToK;
    if (Is(kmethod, "Standard")) {
        const auto arrhenius = pow(tk, p.TEMP_EXP) * exp(-1000000.0 * p.ACT_ENERGY / (*in.r * tk));
        if (scaled) e.eq(scaledForm, k / (1.0e-35 + p.PRE_EXP) - arrhenius);
        else
            e.eq(plain, k - p.PRE_EXP * pow(tk, p.TEMP_EXP) * exp(-1000000.0 * p.ACT_ENERGY / (*in.r * tk)));
        return;
    }
    const auto tref = p.TREF + *in.cToK;
    const auto ratio = pow(tk / tref, p.TEMP_EXP);
    const auto exponential = exp(-(1000000.0 * p.ACT_ENERGY / *in.r * (1 / tk - 1 / tref)));
    if (scaled) e.eq(scaledForm, k / (1.0e-35 + p.PRE_EXP) - ratio * exponential);
    else e.eq(plain, k - p.PRE_EXP * ratio * exponential);
}

// One side's power terms x(c) of u(c) = CONCUSER(c) over `set`: explicit(x, u, exponent) under the
// configuration model's POWMETHOD "Standard", else a call of the power routine per component, the
// row `call` of the model's table. A component lacking an element is skipped.
template <class Explicit>
void PowerTerms(frame::EquationWriter& e, const QX_SetValue& set, Reals& terms, Reals& concuser, Reals& exponents,
                QX_ZELRXNCFGMODEL* cfgm, const frame::Statement& call, Explicit&& explicitForm) {
    if (!cfgm) return;
    const bool standard = Is(e.val(cfgm->POWMETHOD), "Standard");
    for (QX_StringSetIter i(set); i.Next();) {
        auto* x = Find<QX_REALVARIABLE>(terms, e.val(i));
        auto* u = Find<QX_REALVARIABLE>(concuser, e.val(i));
        auto* ex = Find<QX_REALVARIABLE>(exponents, e.val(i));
        if (!x || !u || !ex) continue;
        if (standard) explicitForm(*x, *u, *ex);
        else e.call<QXProc_PPOW>(call, *u, *ex, cfgm->EPSPOW, *x);
    }
}

// A driving force `target` = DFC / DRVSCALE times the product of the terms over `set`, the statement
// `row`, written only when every term exists.
inline void DrivingForce(frame::EquationWriter& e, const frame::Statement& row, QX_POS_LARGE& target,
                         QX_REALVARIABLE& scale, QX_REALVARIABLE& constant, Reals& terms, const QX_SetValue& set) {
    using namespace tessel::expr;
    for (QX_StringSetIter i(set); i.Next();)
        if (!Find<QX_REALVARIABLE>(terms, e.val(i))) return;
    const auto term = [&](QX_StringSetIter& i) -> auto& { return *Find<QX_REALVARIABLE>(terms, e.val(i)); };
    e.eq(row, target - 1.0 / scale * constant * product<QX_StringSetIter>(set, term));
}

}  // namespace tessel::reactions
