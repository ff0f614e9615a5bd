#include "tessel/ports/assay.h"

#include "tessel/ports/values.h"

QX_CONTAINER_DEFINE(QX_ASSAY, "Model", "ASSAY", QX_COMPOSITIONBLOCK_MEMBERS)
QX_EXPORT_TYPE(QX_ASSAY, ASSAY)
QX_CONTAINER_DEFINE(QX_BLEND, "Model", "BLEND", QX_COMPOSITIONBLOCK_MEMBERS)
QX_EXPORT_TYPE(QX_BLEND, BLEND)

namespace {

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;

template <class B>
const QX_SetValue& ComponentsOf(B& block) {
    return static_cast<QX_STRINGSET&>(block.m_ComponentList).v();
}

template <class B>
void AssignComposition(B& block, Assigner& a) {
    // Every mole fraction is an input, starting at 0.
    for (QX_StringSetIter c(ComponentsOf(block)); c.Next();) {
        if (QX_Type* z = block.ZN.Find(c.v())) a.set(1, *z, 0.0);
    }
    for (QX_StringSetIter c(ComponentsOf(block)); c.Next();) {
        if (auto* z = static_cast<QX_MOLEFRACTION*>(block.ZN.Find(c.v()))) a.set(2, z->SPEC(), QX_SpecType(4));
    }
}

// Whether every reference the equations read is linked and holds an element for every component.
template <class B>
bool ReferencesResolved(B& block) {
    if (!block.COMPBASIS.ExternalLink() || !block.FLOWBASIS.ExternalLink() || !block.MWC.ExternalLink() ||
        !block.VLSTDC.ExternalLink())
        return false;
    for (QX_StringSetIter c(ComponentsOf(block)); c.Next();)
        if (!(*block.MWC).Find(c.v()) || !(*block.VLSTDC).Find(c.v())) return false;
    return true;
}

// The standard-volume fractions take part when the holder's flow or composition is on that basis.
template <class B>
bool StandardVolumeBasis(B& block) {
    if (KWValue::CompareCI((*block.FLOWBASIS).v(), "StdVol") == 0) return true;
    const QX_StrSetValue bases("StdVol-Flow\"StdVol-Frac\"");
    return TextInSet((*block.COMPBASIS).v(), bases) != 0;
}

// fraction(i) * SUM_j [first(j) * second(j)] = (SUM_j ZN(j)) * ZN(i) * property(i), per component i,
// the sum's factors in the order given.
template <class B, class Fraction, class First, class Second, class Property>
void FractionEquations(B& block, EquationWriter& e, int n, Fraction&& fraction, First&& first, Second&& second,
                       Property&& property) {
    const QX_SetValue& components = ComponentsOf(block);
    e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) {
        e.eq(n, n, Subtract, Multiply, fraction(i.v()),
             [&] { e.list<QX_StringSetIter>(SumList, components, [&](QX_StringSetIter& j) {
                       e.put(Multiply, first(j.v()), second(j.v()));
                   }); },
             Multiply, Multiply,
             [&] { e.list<QX_StringSetIter>(SumList, components, [&](QX_StringSetIter& j) { e.put(block.ZN(j.v())); }); },
             block.ZN(i.v()), property(i.v()));
    });
}

template <class B>
void CompositionEquations(B& block, EquationWriter& e) {
    if (!ReferencesResolved(block)) return e.fail(tessel::ports::kUnresolvedReference);
    auto& mw = *block.MWC;
    auto& vl = *block.VLSTDC;
    auto zn = [&](const char* c) -> QX_MOLEFRACTION& { return block.ZN(c); };
    auto mwc = [&](const char* c) -> QX_MOLWEIGHT& { return mw(c); };
    auto vlstdc = [&](const char* c) -> QX_VOL_MOL_LIQ& { return vl(c); };
    FractionEquations(block, e, 1, [&](const char* c) -> QX_MASSFRACTION& { return block.ZMN(c); }, mwc, zn, mwc);
    if (StandardVolumeBasis(block))
        FractionEquations(block, e, 2, [&](const char* c) -> QX_FRACTION& { return block.ZVLSTDN(c); }, zn, vlstdc,
                          vlstdc);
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
