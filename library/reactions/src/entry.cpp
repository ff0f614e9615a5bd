/*
 * Sets up the reaction-rate entry models: a container that only sizes its array of configuration
 * models, and four rate models that cover one point or a run of points, with submodels of fixed
 * type or replaceable ones. In each rate model IndexSets fixes the array keys, Assignments gives
 * starting values and hands the model's own IRXNCFG down to its submodels, and Equations looks the
 * submodels up and leaves the writing to entry::Point or entry::Points. The statement ordinals run
 * on from IndexSets into Assignments, so adding a statement to the first shifts the numbers in the
 * second.
 */
#include "tessel/reactions/entry.h"

#include "entry_equations.h"
#include "tessel/procedures/density.h"
#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_ZELRXNCONTAINER, "Model", "ZELRXNCONTAINER", QX_ZELRXNCONTAINER_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNCONTAINER, ZELRXNCONTAINER)
QX_CONTAINER_DEFINE(QX_ZELRXNRATE, "Model", "ZELRXNRATE", QX_ZELRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNRATE, ZELRXNRATE)
QX_CONTAINER_DEFINE(QX_ZELPLUGRXNRATE, "Model", "ZELPLUGRXNRATE", QX_ZELPLUGRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_ZELPLUGRXNRATE, ZELPLUGRXNRATE)
QX_CONTAINER_DEFINE(QX_ZELRXNRATECUSTOM, "Model", "ZELRXNRATECUSTOM", QX_ZELRXNRATECUSTOM_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNRATECUSTOM, ZELRXNRATECUSTOM)
QX_CONTAINER_DEFINE(QX_ZELPLUGRXNRATECUSTOM, "Model", "ZELPLUGRXNRATECUSTOM", QX_ZELPLUGRXNRATECUSTOM_MEMBERS)
QX_EXPORT_TYPE(QX_ZELPLUGRXNRATECUSTOM, ZELPLUGRXNRATECUSTOM)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::HandDown;
namespace entry = tessel::reactions::entry;

namespace {

// The model a replaceable member holds, or the element `key` of the array it holds, as a Model;
// null while it holds none.
template <class Model>
Model* Held(QX_VirtualBase& member) {
    // The cast also gives null when the held model is of another type, so a caller can't tell that
    // case from an empty member.
    return dynamic_cast<Model*>(member.VirtualLink());
}
template <class Model>
Model* Held(QX_VirtualBase& member, int key) {
    // Here the member has to hold an integer-keyed array; a single model held directly fails this
    // cast and yields null.
    auto* array = dynamic_cast<QX_BASE_I*>(member.VirtualLink());
    return array ? dynamic_cast<Model*>(array->Find(key)) : nullptr;
}

}  // namespace

// ---- container -------------------------------------------------------------------------------

void QX_ZELRXNCONTAINER::IndexSets(Assigner& a) {
    // The keys run from 1 to the end that RangeEnd returns for IMAXCFGS, so an end of 3 gives 1, 2
    // and 3.
    a.indexSet(1, QX_IRXNCFGMODEL_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "IMAXCFGS", IMAXCFGS.v(), tessel::MostSubmodels(*this))));
}

// ---- one point ----------------------------------------------------------------------------------

void QX_ZELRXNRATE::IndexSets(Assigner& a) { a.indexSet(1, QX_IRXNCFGMODEL_SET1, QX_IntSetValue("1\"")); }

void QX_ZELRXNRATE::Assignments(Assigner& a) {
    a.set(2, SOLIDCATALYSTPRESENT, "No");
    for (QX_IntegerSetIter i(QX_IntSetValue("1\"")); i.Next();)
        if (auto* m = Find<QX_ZELRXNCFGMODEL>(IRXNCFGMODEL, i.Integer())) HandDown(a, 3, IRXNCFG, m->IRXNCFG);
    // IRXNMODEL is a plain member here, not a looked-up element, so it needs no null test.
    HandDown(a, 4, IRXNCFG, IRXNMODEL.IRXNCFG);
}

void QX_ZELRXNRATE::Equations(EquationWriter& e) {
    entry::Point(*this, e, Find<QX_ZELRXNCFGMODEL>(IRXNCFGMODEL, 1), &IRXNMODEL);
}

// ---- points -------------------------------------------------------------------------------------

void QX_ZELPLUGRXNRATE::IndexSets(Assigner& a) {
    int32_t n = 1;
    // The six sets take ordinals 1 to 6, which is why the next statement is numbered 7.
    for (QX_INTEGERSET* set : {&QX_T_SET1, &QX_P_SET1, &QX_Z_SET2, &QX_RHO_SET1, &QX_RATE_SET2, &QX_QRXNCORR_SET1})
        a.indexSet(n++, *set, QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this))));
    a.indexSet(7, QX_IRXNCFGMODEL_SET1, QX_IntSetValue("1\""));
    // Same range as the per-point arrays above, so that point i has both its properties and its
    // submodel under key i.
    a.indexSet(8, QX_IRXNMODEL_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this))));
}

void QX_ZELPLUGRXNRATE::Assignments(Assigner& a) {
    // Must come before the loop over the points, whose range reads NPOINTS.
    a.set(9, NPOINTS, int32_t(1));
    a.set(10, SOLIDCATALYSTPRESENT, "No");
    for (QX_IntegerSetIter k(QX_IntSetValue("1\"")); k.Next();)
        if (auto* m = Find<QX_ZELRXNCFGMODEL>(IRXNCFGMODEL, k.Integer())) HandDown(a, 11, IRXNCFG, m->IRXNCFG);
    for (QX_IntegerSetIter i(QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this)))); i.Next();)
        if (auto* m = Find<QX_ZELRXNMODEL>(IRXNMODEL, i.Integer())) HandDown(a, 12, IRXNCFG, m->IRXNCFG);
}

void QX_ZELPLUGRXNRATE::Equations(EquationWriter& e) {
    // One configuration model, key 1, serves all the points, while the submodel is looked up per
    // point. The lambda names the base class as its return type because Find yields the derived
    // QX_ZELRXNMODEL.
    entry::Points(
        *this, e, Find<QX_ZELRXNCFGMODEL>(IRXNCFGMODEL, 1),
        [&](int i) -> QX_ZELRXNBASEMODEL* { return Find<QX_ZELRXNMODEL>(IRXNMODEL, i); });
}

// ---- one point, replaceable submodels ---------------------------------------------------------

void QX_ZELRXNRATECUSTOM::IndexSets(Assigner& a) { a.indexSet(1, QX_IRXNCFGMODEL_SET1, QX_IntSetValue("1\"")); }

void QX_ZELRXNRATECUSTOM::Assignments(Assigner& a) {
    a.set(2, SOLIDCATALYSTPRESENT, "No");
    a.set(3, QRXNCORR, 0.0);
    for (QX_IntegerSetIter i(QX_IntSetValue("1\"")); i.Next();)
        if (auto* m = Held<QX_ZELRXNBASECFGMODEL>(IRXNCFGMODEL, i.Integer())) HandDown(a, 4, IRXNCFG, m->IRXNCFG);
    // A replaceable submodel may be absent or of an unrelated type; the hand-down is then skipped.
    if (auto* m = Held<QX_ZELRXNBASEMODEL>(IRXNMODEL)) HandDown(a, 5, IRXNCFG, m->IRXNCFG);
}

void QX_ZELRXNRATECUSTOM::Equations(EquationWriter& e) {
    entry::Point(*this, e, Held<QX_ZELRXNBASECFGMODEL>(IRXNCFGMODEL, 1), Held<QX_ZELRXNBASEMODEL>(IRXNMODEL));
}

// ---- points, replaceable submodels ------------------------------------------------------------

void QX_ZELPLUGRXNRATECUSTOM::IndexSets(Assigner& a) {
    a.indexSet(1, QX_IRXNCFGMODEL_SET1, QX_IntSetValue("1\""));
    int32_t n = 2;
    // Seven sets from n = 2 take ordinals 2 to 8, so Assignments starts at 9.
    for (QX_INTEGERSET* set : {&QX_IRXNMODEL_SET1, &QX_T_SET1, &QX_P_SET1, &QX_Z_SET2, &QX_RHO_SET1, &QX_RATE_SET2,
                               &QX_QRXNCORR_SET1})
        a.indexSet(n++, *set, QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this))));
}

void QX_ZELPLUGRXNRATECUSTOM::Assignments(Assigner& a) {
    a.set(9, NPOINTS, int32_t(1));
    a.set(10, SOLIDCATALYSTPRESENT, "No");
    // Each element found gets its zero under the one ordinal 11: the number identifies the
    // statement, not the element.
    for (QX_IntegerSetIter i(QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this)))); i.Next();)
        if (auto* q = Find<QX_HEAT_REACT>(QRXNCORR, i.Integer())) a.set(11, *q, 0.0);
    for (QX_IntegerSetIter k(QX_IntSetValue("1\"")); k.Next();)
        if (auto* m = Held<QX_ZELRXNBASECFGMODEL>(IRXNCFGMODEL, k.Integer())) HandDown(a, 12, IRXNCFG, m->IRXNCFG);
    for (QX_IntegerSetIter i(QX_IntSetValue(1, tessel::RangeEnd(a, "NPOINTS", NPOINTS.v(), tessel::MostSubmodels(*this)))); i.Next();)
        if (auto* m = Held<QX_ZELRXNBASEMODEL>(IRXNMODEL, i.Integer())) HandDown(a, 13, IRXNCFG, m->IRXNCFG);
}

void QX_ZELPLUGRXNRATECUSTOM::Equations(EquationWriter& e) {
    // Held returns null for a point without a fitting submodel, and that null is passed on to
    // Points.
    entry::Points(
        *this, e, Held<QX_ZELRXNBASECFGMODEL>(IRXNCFGMODEL, 1),
        [&](int i) { return Held<QX_ZELRXNBASEMODEL>(IRXNMODEL, i); });
}
