// What the streams' assignment and equation code share: option tests, port states, loop domains over
// intersections of sets and the submodel element an optional array holds.
#pragma once
#include "tessel/frame/arrays.h"
#include "tessel/frame/container.h"
#include "tessel/ports/values.h"

namespace tessel::streams {

using frame::Assigner;
using frame::EquationWriter;

using frame::Find;
using frame::Is;
// Whether a text is a member of a set literal ("a\"b\"").
inline bool In(const char* value, const char* literal) { return TextInSet(value, QX_StrSetValue(literal)) != 0; }
inline bool Empty(const KWValue& set) { return set == QX_SetValue(short(8)); }

// A port is open while nothing is connected to it.
template <class Port>
bool Open(Port& port) {
    return LogicalNot(port.m_IsConnected.v()) != 0;
}
// The same, read as the pass reads values.
template <class Port>
bool Open(Port& port, const EquationWriter& e) {
    return LogicalNot(e.val(port.m_IsConnected)) != 0;
}

// Whether the host matched a port variable with the variable connected to it.
inline bool Matched(QX_REALVARIABLE& v) { return v.ISMATCHED().v(); }

// A loop domain A * B (* C): a copy of the first set intersected in place with the others, in order;
// text and integer sets alike.
inline QX_StrSetValue Common(const QX_SetValue& a, const QX_SetValue& b) {
    QX_StrSetValue out(a);
    out *= b;
    return out;
}
inline QX_StrSetValue Common(const QX_SetValue& a, const QX_SetValue& b, const QX_SetValue& c) {
    QX_StrSetValue out(a);
    out *= b;
    out *= c;
    return out;
}

// The submodel element 1 of an array when the array holds it.
template <class Sub>
Sub* ElementOne(QX_ARRAY_I<Sub, Sub>& array) {
    return frame::Find<Sub>(array, 1);
}

}  // namespace tessel::streams
