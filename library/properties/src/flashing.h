// What the flash models share in their assignments and equations, whatever their phases.
#pragma once
#include "tessel/properties/common.h"

namespace tessel::properties {

// Whether every array the equations index holds an element for every component.
template <class... Arrays>
bool Complete(const QX_SetValue& components, Arrays&... arrays) {
    for (QX_StringSetIter c(components); c.Next();)
        if ((!arrays.Find(c.v()) || ...)) return false;
    return true;
}

// Assignments 1 to 3, the flash globals' defaults; a global the host has not linked fails the pass.
template <class Model>
void AssignFlashGlobals(Model& m, Assigner& a) {
    QX_FLASHMODE* basis = Target(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Target(m.GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* damping = Target(m.GLOBALPROPDAMPING);
    if (!basis || !tolerance || !damping) a.fail(ports::kUnresolvedReference);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (damping) a.set(3, *damping, "Off");
}

// A value fixed for every component (number n + 1) with specification 4 (number n): all the
// specifications first, then all the values.
template <class Element, class Array>
void AssignFixed(Assigner& a, int32_t n, Array& array, const QX_SetValue& components, double value) {
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* element = static_cast<Element*>(array.Find(c.v()))) a.set(n, element->SPEC(), QX_SpecType(4));
    for (QX_StringSetIter c(components); c.Next();)
        if (QX_Type* element = array.Find(c.v())) a.set(n + 1, *element, value);
}

// The sum of an array's elements over a set, as a list term of a program.
template <class Array>
auto SumTerm(EquationWriter& e, Array& a, const QX_SetValue& set) {
    return [&e, &a, &set] {
        e.list<QX_StringSetIter>(SumList, set, [&](QX_StringSetIter& i) { e.put(a(e.val(i))); });
    };
}

// FACTOR = 0.5 ((FACTOR - F) + sqrt((FACTOR - F)^2 + tolerance)): the factor stays at zero while its
// phase is present.
inline void Smoothed(EquationWriter& e, const char* name, int g, QX_VarParam& factor, QX_VarParam& fraction,
                     QX_VarParam& tolerance) {
    e.eq(name, g, Subtract, factor, Multiply, 0.5, Add, Subtract, factor, fraction, Sqrt, Add, Sqr, Subtract, factor,
         fraction, tolerance);
}

// 0.05 RHOML / MW = 0.05 RHOL
inline void MolarDensity(EquationWriter& e, const char* name, int g, QX_VarParam& rhoml, QX_VarParam& weight,
                         QX_VarParam& rhol) {
    e.eq(name, g, Subtract, Divide, Multiply, 0.05, rhoml, weight, Multiply, 0.05, rhol);
}

template <class Array>
double SumOf(Array& z, const QX_SetValue& components) {
    double sum = 0.0;
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* element = static_cast<QX_MOLEFRACTION*>(z.Find(c.v()))) sum += element->v();
    return sum;
}
template <class Array>
double SumOf(QX_External<Array>& z, const QX_SetValue& components) {
    Array* array = Target(z);
    return array ? SumOf(*array, components) : 0.0;
}

}  // namespace tessel::properties
