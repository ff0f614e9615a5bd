// How a type reads what the host hands it: an option's text, the object a reference, global or
// replaceable member stands for, and an array's element by its keys. One form each, so that a
// lookup reads alike in every folder; scripts/check-vocabulary fails on the bare forms elsewhere.
//
//   if (Is(e.val(CLIPPING), "Yes")) ...                 option text, without regard to case
//   if (auto* values = Linked(KEQ)) ...                 null while the host has not linked it
//   if (auto* z = Find<QX_MOLEFRACTION>(ZN, c)) ...     null where the array holds no such element
#pragma once
#include "ztvexp.h"

// The member templates live in members/, which builds on this folder; their links are read here
// once they are complete at the caller.
template <class T>
class QX_Global;
template <class T>
class QX_Virtual;

namespace tessel::frame {

// Whether an option's text is the literal, without regard to case; no text is none.
inline bool Is(const char* value, const char* literal) { return KWValue::CompareCI(value, literal) == 0; }
// Whether a type identity is `own`; no identity is none of them.
inline bool IsIdentity(const char* id, const char* own) { return id && Is(id, own); }

// The object a member stands for, as its own class; null while the host has not linked it (or, for a
// replaceable member, made its instance), where operator* reports the missing link instead.
template <class T>
T* Linked(QX_External<T>& reference) {
    return static_cast<T*>(reference.ExternalLink());
}
template <class T>
T* Linked(QX_Global<T>& global) {
    return static_cast<T*>(global.GlobalLink());
}
template <class T>
T* Linked(QX_Virtual<T>& member) {
    return static_cast<T*>(member.VirtualLink());
}
// A reference known only by its base, as the class the caller names (by default, whether it is
// linked at all).
template <class T = QX_Containable>
T* Linked(QX_ExternalBase& reference) {
    return static_cast<T*>(reference.ExternalLink());
}

// An array's element by its keys as its element class; null where the array has none.
template <class Element, class Array, class... Keys>
Element* Find(Array& array, Keys... keys) {
    return static_cast<Element*>(array.Find(keys...));
}

}  // namespace tessel::frame
