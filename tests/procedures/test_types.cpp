/*
 * Builds the equations of the two test containers through an EquationWriter, mixing ordinary
 * equations with procedure calls in the model and using a single call in the structure. Each call
 * gets its arguments from a function that lists the inputs first and the outputs after them. For
 * the copy, that function is made by CopyOf and walks the component set, so the number of
 * equations follows the number of components.
 */
#include "test_types.h"

#include "tessel/frame/arrays.h"

using tessel::frame::EquationWriter;
using procedure_tests::FractionArray;

// Null when the host allocator has no block, as the library's arrays answer.
QX_Type* FractionArray::NewElement() { return tessel::frame::Construct<QX_MOLEFRACTION>(true); }

namespace {
// The argument list of a copy of one fraction array into another over the components.
auto CopyOf(EquationWriter& e, const QX_SetValue& components, FractionArray& from, FractionArray& to) {
    // The function holds references only, so the writer, the set and both arrays must outlive its
    // last use.
    return [&e, &components, &from, &to](QX_DynamicProcExtensions& a) {
        for (FractionArray* z : {&from, &to}) {
            a.Argument();
            a.SetDimensionSize(SetSizeOf(components));
            e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) { a.Element((*z)(e.val(c))); });
        }
    };
}
}  // namespace

QX_CONTAINER_DEFINE(QX_TESTPROCS, "Model", "TESTPROCS", PROCS_MEMBERS)

void QX_TESTPROCS::Equations(EquationWriter& e) {
    e.eq(1, 1, Subtract, W, INTERVALS);
    e.call<QXProc_PINT>(2, 2, {.statement = 185872848}, [&](QX_DynamicProcExtensions& a) {
        a.Argument(INTERVALS);
        a.Argument(INTERVALSINT);
    });
    const QX_SetValue& components = e.val(m_ComponentList.Components());
    e.call<QXProc_PCOPYZ>("Copy_z", 3, {.statement = 77, .flag = 1}, CopyOf(e, components, Z, ZOUT));
    e.eq(4, 3, Identity, W);
}

QX_CONTAINER_DEFINE(QX_TESTPROCSTRUCT, "Structure", "TESTPROCSTRUCT", PROCSTRUCT_MEMBERS)

void QX_TESTPROCSTRUCT::Equations(EquationWriter& e) {
    e.call<QXProc_PINT>(1, 1, {.statement = 5}, [&](QX_DynamicProcExtensions& a) {
        a.Argument(INTERVALS);
        a.Argument(INTERVALSINT);
    });
}
