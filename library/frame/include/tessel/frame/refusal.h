// What a type does when the data it is given lack what an equation needs: it finds names as the
// membership test does, and where something is still missing it refuses the pass with a status and
// a text naming what is missing, rather than leave the host an undetermined variable and no word.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tessel/frame/container.h"
#include "tessel/base/errors.h"

namespace tessel::frame {

// The member of a set that a text names without regard to case, as TextInSet matches it, in the
// set's own spelling: the key its arrays hold. Null when the set has no such member; valid while the
// set value is unchanged.
inline const char* MemberNamed(const KWValue& set, const char* text) {
    if (!text) return nullptr;
    for (const KWValue::Member& m : set.members())
        if (!m.isInteger && Is(m.text.c_str(), text)) return m.text.c_str();
    return nullptr;
}

// Ends the pass of `model` with a negative status and keeps "SetUpEquations of NAME: what" (or
// "JacPattern of NAME: ...") for the host's TesselLastError. Both passes call it at the same point,
// before they register anything, so that a refusing pass leaves the host nothing half written.
template <class Model>
void Refuse(EquationWriter& e, Model& model, int32_t status, const std::string& what) {
    if (e.count() < 0) return;   // the first refusal is the one the host is told
    e.fail(status);
    const char* id = model.QX_DefaultDESCRIPTION();   // "Model NAME\tV12"
    const char* name = id ? std::strchr(id, ' ') : nullptr;
    const std::string type = name ? std::string(name + 1, std::strcspn(name + 1, "\t")) : std::string();
    RecordError(((e.writing() ? "JacPattern of " : "SetUpEquations of ") + type).c_str(), what.c_str());
}

// The refusals' texts are joined out of line: GCC 12 at -O2, inlining std::string's operator+ into
// its callers, takes the small-string buffer's copies for out-of-bounds writes (-Warray-bounds).
// The pieces joined into one text.
std::string Joined(std::initializer_list<std::string_view> pieces);
// `what` with an element's key: `ARRAY has no element "KEY"`.
std::string NoElement(const char* array, const char* key);
std::string NoElement(const char* array, int key);
// "NAME is not linked".
std::string NotLinked(const char* name);

}  // namespace tessel::frame

namespace tessel::frame {

// The members of `names` that `set` holds, ignoring case, in the order of `names` and the spelling of
// `set`: where a loop over names indexes arrays keyed by the set.
inline QX_StrSetValue MembersNamed(const KWValue& names, const KWValue& set) {
    QX_StrSetValue out(nullptr);
    for (const KWValue::Member& m : names.members())
        if (const char* own = m.isInteger ? nullptr : MemberNamed(set, m.text.c_str())) out += own;
    return out;
}

// The first member of `keys` that `array` has no element for; null when it has them all.
template <class Array>
const char* FirstMissing(const KWValue& keys, const Array& array) {
    for (const KWValue::Member& m : keys.members())
        if (!m.isInteger && !array.Find(m.text.c_str())) return m.text.c_str();
    return nullptr;
}

}  // namespace tessel::frame
