// What the reaction models' procedure calls share: how each argument is handed to the call. A
// component array goes over the components given, in their order; an element it lacks fails the
// pass with the unresolved-reference status.
#pragma once
#include "tessel/frame/container.h"
#include "tessel/ports/values.h"

namespace tessel::reactions {

template <class Array>
struct Over {
    Array& array;
    const QX_SetValue& components;
};

inline void Pass(QX_DynamicProcExtensions& a, frame::EquationWriter&, QX_VarParam& v) { a.Argument(v); }

template <class Array>
void Pass(QX_DynamicProcExtensions& a, frame::EquationWriter& e, const Over<Array>& over) {
    a.Argument();
    a.SetDimensionSize(SetSizeOf(over.components));
    for (QX_StringSetIter c(over.components); c.Next();) {
        if (QX_Type* element = over.array.Find(e.val(c))) a.Element(static_cast<QX_VarParam&>(*element));
        else e.fail(ports::kUnresolvedReference);
    }
}

}  // namespace tessel::reactions
