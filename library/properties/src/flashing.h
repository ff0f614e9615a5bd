// What the flash models share in their assignments and equations, whatever their phases.
#pragma once
#include <cmath>

#include "tessel/properties/common.h"

namespace tessel::properties {

using Fractions = QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>;

// Whether every array the equations index holds an element for every component.
template <class... Arrays>
bool Complete(const QX_SetValue& components, Arrays&... arrays) {
    for (const KWValue::Member& c : components.members())
        if ((!arrays.Find(c.text.c_str()) || ...)) return false;
    return true;
}

// Assignments 1 to 3, the flash globals' defaults; a global the host has not linked fails the pass.
template <class Model>
void AssignFlashGlobals(Model& m, Assigner& a) {
    QX_FLASHMODE* basis = Linked(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(m.GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* damping = Linked(m.GLOBALPROPDAMPING);
    if (!basis || !tolerance || !damping) a.fail(ports::kUnresolvedReference);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (damping) a.set(3, *damping, "Off");
}

// The three option copies from the globals the property models do not have.
template <class Model>
void CopyFlashOptions(Model& m, Assigner& a, int32_t basis, int32_t damping, int32_t tolerance) {
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(basis, m.FLASHBASIS, g->v());
    if (QX_ONOFF* g = Linked(m.GLOBALPROPDAMPING)) a.set(damping, m.PROPDAMPING, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(tolerance, m.FLASHSMOOTHTOL, g->v());
}

// Numbers n and n + 1: the bounds of the required vapour fraction, as integers.
template <class Model>
void AssignVfrBounds(Model& m, Assigner& a, int32_t n) {
    a.set(n, m.VFR.LOWER(), int32_t(-1));
    a.set(n + 1, m.VFR.UPPER(), int32_t(2));
}

// A value fixed for every component (number n + 1) with specification 4 (number n): all the
// specifications first, then all the values.
// Specification 4 for every component's element, number n.
template <class Element, class Array>
void AssignSpec(Assigner& a, int32_t n, Array& array, const QX_SetValue& components) {
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* element = Find<Element>(array, c.v())) a.set(n, element->SPEC(), QX_SpecType(4));
}

template <class Element, class Array>
void AssignFixed(Assigner& a, int32_t n, Array& array, const QX_SetValue& components, double value) {
    AssignSpec<Element>(a, n, array, components);
    for (QX_StringSetIter c(components); c.Next();)
        if (QX_Type* element = array.Find(c.v())) a.set(n + 1, *element, value);
}

// The key components' texts as the routines take them: the elements of KEYCOMPSA over the key set,
// as many as the array holds. The array is sized over the key set of the last assignment round, so
// a key named since then waits for the host's next round rather than being read before it exists.
struct KeyTexts {
    QX_ARRAY_S<QX_STRINGPARAMETER, QX_STRINGPARAMETER>& array;
    const QX_SetValue& set;
};
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter& e, const KeyTexts& keys) {
    a.Argument();
    int held = 0;
    for (QX_StringSetIter k(keys.set); k.Next();) held += keys.array.Find(e.val(k)) != nullptr;
    a.SetDimensionSize(held);
    for (QX_StringSetIter k(keys.set); k.Next();)
        if (QX_Type* text = keys.array.Find(e.val(k))) a.Element(static_cast<QX_VarParam&>(*text));
}

// The key-component set: the set value of "0" with the key components added. The host reads "0",
// which no quote closes, as no member, so the set is the key components themselves.
inline QX_StrSetValue KeySet(const QX_SetValue& keys) {
    QX_StrSetValue set("0");
    set += keys;
    return set;
}

// Numbers n and n + 1: the key set emptied, and each key's element of the key array given its name.
// A key the array does not hold yet gets its text in the host's next round.
inline void AssignKeys(Assigner& a, int32_t n, QX_STRINGSET& keys,
                       QX_ARRAY_S<QX_STRINGPARAMETER, QX_STRINGPARAMETER>& texts) {
    a.set(n, keys, QX_SetValue(short(8)));
    for (QX_StringSetIter k(keys.v()); k.Next();)
        if (QX_Type* text = texts.Find(k.v())) a.set(n + 1, *text, k.v());
}

// The sum of an array's elements over a set, as a list term of a program.
template <class Array>
auto SumTerm(EquationWriter& e, Array& a, const QX_SetValue& set) {
    return expr::sum<QX_StringSetIter>(set, [&e, &a](QX_StringSetIter& i) -> auto& { return a(e.val(i)); });
}

// FACTOR = 0.5 ((FACTOR - F) + sqrt((FACTOR - F)^2 + tolerance)): the factor stays at zero while its
// phase is present.
inline void Smoothed(EquationWriter& e, const tessel::frame::Statement& row, QX_VarParam& factor,
                     QX_VarParam& fraction, QX_VarParam& tolerance) {
    using namespace tessel::expr;
    e.eq(row, factor - 0.5 * (factor - fraction + sqrt(sqr(factor - fraction) + tolerance)));
}

// 0.05 RHOML / MW = 0.05 RHOL
inline void MolarDensity(EquationWriter& e, const tessel::frame::Statement& row, QX_VarParam& rhoml,
                         QX_VarParam& weight, QX_VarParam& rhol) {
    using namespace tessel::expr;
    e.eq(row, 0.05 * rhoml / weight - 0.05 * rhol);
}

// The sums of x(i) and x(i) w(i) over the components; NaN where an array lacks a component's element,
// as an enclosing model's array may.
template <class Array>
double SumOf(Array& x, const QX_SetValue& components) {
    double sum = 0.0;
    for (QX_StringSetIter c(components); c.Next();) {
        auto* element = Find<QX_MOLEFRACTION>(x, c.v());
        sum += element ? element->v() : std::nan("");
    }
    return sum;
}
template <class Array, class Weights>
double WeightedSumOf(Array& x, Weights& w, const QX_SetValue& components) {
    double sum = 0.0;
    for (QX_StringSetIter c(components); c.Next();) {
        auto* element = Find<QX_MOLEFRACTION>(x, c.v());
        auto* weight = Find<QX_REALVARIABLE>(w, c.v());
        sum += element && weight ? element->v() * weight->v() : std::nan("");
    }
    return sum;
}
// Over a linked array; 0 while unlinked.
template <class Array>
double SumOf(QX_External<Array>& x, const QX_SetValue& components) {
    Array* array = Linked(x);
    return array ? SumOf(*array, components) : 0.0;
}
template <class Array, class Weights>
double WeightedSumOf(QX_External<Array>& x, Weights& w, const QX_SetValue& components) {
    Array* array = Linked(x);
    return array ? WeightedSumOf(*array, w, components) : 0.0;
}

}  // namespace tessel::properties
