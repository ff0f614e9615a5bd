// What the two-liquid splits write alike: the balances over the two liquids and the relations that
// let either liquid vanish, on the model's own state or an enclosing model's.
#pragma once
#include <optional>

#include "tessel/procedures/utility.h"

#include "flashing.h"

namespace tessel::properties {

// The two liquids' state; a variant on an enclosing model holds that model's members.
struct Liquids {
    QX_TEMPERATURE& T;
    QX_PRESSURE& P;
    Fractions& X1;
    Fractions& X2;
    QX_FRACTION& LF1;
    QX_FRACTION& LF2;
    QX_ENTH_MOL_LIQ& HL1;
    QX_ENTH_MOL_LIQ& HL2;
};

// The enclosing model's state a variant's references stand for; none while one is unlinked.
template <class Model>
std::optional<Liquids> LinkedLiquids(Model& m) {
    QX_TEMPERATURE* t = Linked(m.T);
    QX_PRESSURE* p = Linked(m.P);
    Fractions *x1 = Linked(m.X1), *x2 = Linked(m.X2);
    QX_FRACTION *lf1 = Linked(m.LF1), *lf2 = Linked(m.LF2);
    QX_ENTH_MOL_LIQ *hl1 = Linked(m.HL1), *hl2 = Linked(m.HL2);
    if (!t || !p || !x1 || !x2 || !lf1 || !lf2 || !hl1 || !hl2) return std::nullopt;
    return Liquids{*t, *p, *x1, *x2, *lf1, *lf2, *hl1, *hl2};
}

template <class Model>
class TwoLiquids {
    using R = typename Model::Statements;

public:
    TwoLiquids(Model& model, EquationWriter& writer, const Liquids& state)
        : m(model), e(writer), s(state), components(Components(model, writer)), x1{state.X1, components},
          x2{state.X2, components} {}

    // Whether the liquids' compositions and Z hold every component; what is read by name is then there.
    bool complete() const { return Complete(components, s.X1, s.X2, m.Z); }
    bool is(QX_STRINGPARAMETER& option, const char* literal) const {
        return Is(e.val(option), literal);
    }
    template <class Each>
    void forEachComponent(Each&& each) {
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) { each(e.val(i)); });
    }

    // Z(i) = LF1 X1(i) + LF2 X2(i), H = LF1 HL1 + LF2 HL2, 1 = LF1 + LF2: the rows Composition,
    // Enthalpy and PhaseFractions of the model's table.
    void balances() {
        using namespace tessel::expr;
        forEachComponent([&](const char* c) { e.eq(R::Composition, m.Z(c) - (s.LF1 * s.X1(c) + s.LF2 * s.X2(c))); });
        e.eq(R::Enthalpy, m.H - (s.LF1 * s.HL1 + s.LF2 * s.HL2));
        e.eq(R::PhaseFractions, 1.0 - (s.LF1 + s.LF2));
    }

    // L1FACTOR + sum X1 = L2FACTOR + sum X2 (FactorBalance); then the factors smoothed (Smoothed1,
    // Smoothed2), or each with its fraction through the phase-factor routine (the calls Factor1 and
    // Factor2) and the routine's result fixed at 1 (FactorsFixed).
    void existence() {
        using namespace tessel::expr;
        e.eq(R::FactorBalance,
             m.L1FACTOR + SumTerm(e, s.X1, components) - (m.L2FACTOR + SumTerm(e, s.X2, components)));
        if (is(m.FLASHBASIS, "SmoothEquation")) {
            Smoothed(e, R::Smoothed1, m.L1FACTOR, s.LF1, m.FLASHSMOOTHTOL);
            Smoothed(e, R::Smoothed2, m.L2FACTOR, s.LF2, m.FLASHSMOOTHTOL);
            return;
        }
        e.call<QXProc_PPHASEFAC>(R::Factor1, &m.m_ComponentList, s.LF1, m.L1FACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(R::Factor2, &m.m_ComponentList, s.LF2, m.L2FACTOR, m.ZFACTOR);
        e.eq(R::FactorsFixed, -1.0 + m.ZFACTOR);
    }

    Model& m;
    EquationWriter& e;
    const Liquids& s;
    const QX_SetValue& components;
    const Over<Fractions> x1, x2;
};

}  // namespace tessel::properties
