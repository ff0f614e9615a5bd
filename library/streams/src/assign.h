// What the streams' assignment passes share: targets over the elements of keyed arrays. An element
// the array does not hold yet (its set was filled in this pass) is skipped, and the host's next round
// reaches it.
#pragma once
#include <cstdint>

#include "tessel/frame/arrays.h"
#include "tessel/frame/container.h"

namespace tessel::streams {

inline QX_Attribute& Spec(QX_Type& v) { return static_cast<QX_Variable&>(v).SPEC(); }
inline QX_Attribute& Lower(QX_Type& v) { return static_cast<QX_REALVARIABLE&>(v).LOWER(); }

// Every element of an array keyed by the members of a set, as a target, with its key; Iter is the
// set's iterator (texts by default).
template <class Iter = QX_StringSetIter, class Array, class Visit>
void Elements(Array& array, const QX_SetValue& set, Visit&& visit) {
    for (Iter i(set); i.Next();)
        if (QX_Type* element = array.Find(i.v())) visit(*element, i.v());
}
template <class Iter = QX_StringSetIter, class Array, class V>
void AssignEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, const V& value) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, element, value); });
}
template <class Iter = QX_StringSetIter, class Array>
void SpecEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, int32_t code) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, Spec(element), QX_SpecType(code)); });
}
template <class Iter = QX_StringSetIter, class Array>
void LowerEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, Lower(element), int32_t(0)); });
}

// The 1/n composition over a set: n is the size of the stream's component list, which the set need
// not be; with no components there is no share to give.
template <class Array>
void Share(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, int n) {
    if (n > 0) AssignEach(a, k, array, set, 1.0 / n);
}

}  // namespace tessel::streams
