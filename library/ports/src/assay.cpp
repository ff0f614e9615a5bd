#include "tessel/ports/assay.h"

#include <vector>

#include "tessel/ports/values.h"

QX_CONTAINER_DEFINE(QX_ASSAY, "Model", "ASSAY", QX_COMPOSITIONBLOCK_MEMBERS)
QX_EXPORT_TYPE(QX_ASSAY, ASSAY)
QX_CONTAINER_DEFINE(QX_BLEND, "Model", "BLEND", QX_COMPOSITIONBLOCK_MEMBERS)
QX_EXPORT_TYPE(QX_BLEND, BLEND)

namespace {

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::frame::Find;
using tessel::frame::Is;
using tessel::frame::Linked;

template <class B>
const QX_SetValue& ComponentsOf(B& block) {
    return static_cast<QX_STRINGSET&>(block.m_ComponentList).v();
}
// The same, read as the equation pass reads it.
template <class B>
const QX_SetValue& ComponentsOf(B& block, const EquationWriter& e) {
    return e.val(static_cast<QX_STRINGSET&>(block.m_ComponentList));
}

template <class B>
void AssignComposition(B& block, Assigner& a) {
    // Every mole fraction is an input, starting at 0.
    for (QX_StringSetIter c(ComponentsOf(block)); c.Next();) {
        if (QX_Type* z = block.ZN.Find(c.v())) a.set(1, *z, 0.0);
    }
    for (QX_StringSetIter c(ComponentsOf(block)); c.Next();) {
        if (auto* z = Find<QX_MOLEFRACTION>(block.ZN, c.v())) a.set(2, z->SPEC(), QX_SpecType(4));
    }
}

// One component's elements, in the order of the block's components.
struct Elements {
    QX_VarParam* zn;
    QX_VarParam* zmn;
    QX_VarParam* zvlstdn;   // only when the standard-volume fractions take part
    QX_VarParam* mwc;
    QX_VarParam* vlstdc;
};
using Field = QX_VarParam* Elements::*;

// Each component's elements, looked up once per pass: every equation's sums name all of them. False
// when a reference the equations read is unlinked or lacks an element for a component.
template <class B>
bool Resolve(B& block, const EquationWriter& e, bool standardVolume, std::vector<Elements>& rows) {
    rows.clear();
    if (!Linked(block.COMPBASIS) || !Linked(block.FLOWBASIS) || !Linked(block.MWC) || !Linked(block.VLSTDC))
        return false;
    for (QX_StringSetIter i(ComponentsOf(block, e)); i.Next();) {
        const char* c = e.val(i);
        auto* mwc = Find<QX_MOLWEIGHT>(*block.MWC, c);
        auto* vlstdc = Find<QX_VOL_MOL_LIQ>(*block.VLSTDC, c);
        if (!mwc || !vlstdc) return false;
        rows.push_back({&block.ZN(c), &block.ZMN(c), standardVolume ? &block.ZVLSTDN(c) : nullptr, mwc, vlstdc});
    }
    return true;
}

// The standard-volume fractions take part when the holder's flow or composition is on that basis.
template <class B>
bool StandardVolumeBasis(B& block, const EquationWriter& e) {
    if (Is(e.val(*block.FLOWBASIS), "StdVol")) return true;
    const QX_StrSetValue bases("StdVol-Flow\"StdVol-Frac\"");
    return TextInSet(e.val(*block.COMPBASIS), bases) != 0;
}

// fraction(i) * SUM_j [first(j) * second(j)] = (SUM_j ZN(j)) * ZN(i) * property(i), per component i,
// the sum's factors in the order given.
void FractionEquations(EquationWriter& e, tessel::frame::Statement n, const std::vector<Elements>& rows,
                       Field fraction, Field first, Field second, Field property) {
    using namespace tessel::expr;
    for (const Elements& i : rows) {
        e.eq(n, *(i.*fraction) * sum(rows, [&](const Elements& j) { return *(j.*first) * *(j.*second); }) -
                    sum(rows, [](const Elements& j) -> auto& { return *j.zn; }) * *i.zn * *(i.*property));
    }
}

template <class B>
void CompositionEquations(B& block, EquationWriter& e) {
    // Kept from pass to pass: once it has room for the components, a pass allocates nothing.
    thread_local std::vector<Elements> rows;
    const bool standardVolume = Linked(block.FLOWBASIS) && Linked(block.COMPBASIS) &&
                                StandardVolumeBasis(block, e);
    if (!Resolve(block, e, standardVolume, rows)) return e.fail(tessel::ports::kUnresolvedReference);
    using S = typename B::Statements;
    FractionEquations(e, S::MassFractions, rows, &Elements::zmn, &Elements::mwc, &Elements::zn, &Elements::mwc);
    if (standardVolume)
        FractionEquations(e, S::StandardVolumeFractions, rows, &Elements::zvlstdn, &Elements::zn, &Elements::vlstdc,
                          &Elements::vlstdc);
}

// SUM_j of the product of the given factors' current values over the block's components.
template <class B, class... Factors>
double SumOver(B& block, Factors&&... factors) {
    double sum = 0.0;
    for (QX_StringSetIter j(ComponentsOf(block)); j.Next();) sum += (1.0 * ... * factors(j.v()).v());
    return sum;
}

}  // namespace

void QX_ASSAY::Assignments(Assigner& a) { AssignComposition(*this, a); }
void QX_ASSAY::Equations(EquationWriter& e) { CompositionEquations(*this, e); }
void QX_BLEND::Assignments(Assigner& a) { AssignComposition(*this, a); }
void QX_BLEND::Equations(EquationWriter& e) { CompositionEquations(*this, e); }

#define QX_COMPOSITIONBLOCK_SUMS(T, ZN_SUM, ZN_SUM2, MW_SUM, VL_SUM)                                            \
    double T::ZN_SUM(QX_StringSetIter&) { return SumOver(*this, ZN); }                                          \
    double T::ZN_SUM2(QX_StringSetIter&) { return SumOver(*this, ZN); }                                         \
    double T::MW_SUM(QX_StringSetIter&) { return SumOver(*this, *MWC, ZN); }                                    \
    double T::VL_SUM(QX_StringSetIter&) { return SumOver(*this, ZN, *VLSTDC); }
QX_COMPOSITIONBLOCK_SUMS(QX_ASSAY, Sigma000000000B278590, Sigma000000000B278890, Sigma000000000B278B50,
                         Sigma000000000B278C90)
QX_COMPOSITIONBLOCK_SUMS(QX_BLEND, Sigma000000000B279090, Sigma000000000B279150, Sigma000000000B279750,
                         Sigma000000000B279E10)
