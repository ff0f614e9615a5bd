/*
 * Gives the reaction configuration models and the base reaction model their starting values,
 * limits and specifications, and writes the configuration model's equations. Much of it is driven
 * by the configuration behind IRXNCFG, whose sets say which reactions, phases and activity classes
 * to loop over. Array elements are looked up with Find, and a null result skips just the statement
 * that needs the element. Later assignments overwrite earlier ones, so the defaults come first and
 * the configured values after them. The configuration model also passes its reference, options and
 * component data on to the heat-of-reaction submodel CALCDHRXN, and its equations then tie the two
 * together.
 */
#include "tessel/reactions/framework.h"

#include <type_traits>

#include "tessel/ports/values.h"
#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_ZELRXNBASECFGMODEL, "Model", "ZELRXNBASECFGMODEL", QX_ZELRXNBASECFGMODEL_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNBASECFGMODEL, ZELRXNBASECFGMODEL)
QX_CONTAINER_DEFINE(QX_ZELRXNCFGMODEL, "Model", "ZELRXNCFGMODEL", QX_ZELRXNCFGMODEL_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNCFGMODEL, ZELRXNCFGMODEL)
QX_CONTAINER_DEFINE(QX_ZELRXNBASEMODEL, "Model", "ZELRXNBASEMODEL", QX_ZELRXNBASEMODEL_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNBASEMODEL, ZELRXNBASEMODEL)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::ConfigurationSet;
using tessel::reactions::Find;
using tessel::reactions::Is;

namespace tessel::reactions {

// The member pointer picks which set to return, so one lookup serves them all. A reference that
// yields null or another type falls back to an empty set, and loops over it do nothing. That
// fallback is shared by callers on the same thread, so treat the result as read-only.
QX_STRINGSET& ConfigurationSet(QX_GlobalStructureRefBase& reference, QX_STRINGSET QX_ZELRXNBASECFG::*set) {
    thread_local QX_STRINGSET none(true);   // never given a member
    auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(reference.Dereference());
    return cfg ? cfg->*set : none;
}

// Copies the structure that one reference holds into another, under the given statement number.
// Unlike the lookups that skip quietly, this reports kUnresolvedReference when either side is not
// a structure type or when the assignment returns a negative result.
void HandDown(Assigner& a, int32_t ordinal, QX_GlobalStructureRefBase& from, QX_GlobalStructureRefBase& to) {
    auto* source = dynamic_cast<QX_StructureType*>(from.Dereference());
    auto* target = dynamic_cast<QX_StructureType*>(to.Dereference());
    if (!source || !target) return a.fail(tessel::ports::kUnresolvedReference);
    if (a.set(ordinal, *target, source->v()) < 0) a.fail(tessel::ports::kUnresolvedReference);
}

}  // namespace tessel::reactions

namespace {

// Null when the reference yields nothing or another type, so callers test the result before using
// it.
QX_ZELRXNBASECFG* BaseConfiguration(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNBASECFG>& reference) {
    return dynamic_cast<QX_ZELRXNBASECFG*>(reference.Dereference());
}

const QX_SetValue& ComponentsOf(QX_GENERICMODEL& m) { return static_cast<QX_STRINGSET&>(m.m_ComponentList).v(); }

// The heat-of-reaction submodel's keys: {1} when the option asks for it, else none.
QX_IntSetValue Selected(const char* option) { return QX_IntSetValue(1, Is(option, "Yes") ? 1 : 0); }

}  // namespace

// ---- base configuration model ------------------------------------------------------------------

void QX_ZELRXNBASECFGMODEL::Assignments(Assigner& a) {
    const QX_SetValue& reactions = QX_REACTIONS_CFG_SET(RXNSET).v();
    for (QX_StringSetIter r(reactions); r.Next();)
        if (auto* h = Find<QX_ENTH_MOL>(DHRXNREF, r.v())) a.set(1, h->UPPER(), 10000.0);
    for (QX_StringSetIter r(reactions); r.Next();)
        if (auto* h = Find<QX_ENTH_MOL>(DHRXNCORR, r.v())) a.set(2, *h, 0.0);
    // The phase correction is keyed by phase and reaction, so 2 phases and 3 reactions give up to
    // 6 assignments.
    for (QX_StringSetIter p(QX_REACTIONS_CFG_SET(ACTIVEPHASE).v()); p.Next();)
        for (QX_StringSetIter r(reactions); r.Next();)
            if (auto* h = Find<QX_ENTH_MOL>(DHRXNCORRPHASE, p.v(), r.v())) a.set(3, *h, 0.0);
    // The default has to precede statement 5, which replaces it when a configuration is found; in
    // the other order "Rigorous" would win.
    a.set(4, PROPOPTION, "Rigorous");
    if (QX_ZELRXNBASECFG* cfg = BaseConfiguration(IRXNCFG)) a.set(5, PROPOPTION, cfg->PROPOPTION.v());
}

// ---- configuration model -----------------------------------------------------------------------

void QX_ZELRXNCFGMODEL::IndexSets(Assigner& a) { a.indexSet(1, QX_CALCDHRXN_SET1, Selected(CALCHEATOFREACTION.v())); }

void QX_ZELRXNCFGMODEL::Assignments(Assigner& a) {
    QX_ZELRXNBASECFG* cfg = BaseConfiguration(IRXNCFG);
    const QX_SetValue& classes = QX_REACTIONS_CFG_SET(RXNACTDEF).v();
    for (QX_StringSetIter k(classes); k.Next();)
        if (auto* act = Find<QX_REALVARIABLE>(RXNACT, k.v())) a.set(2, act->SPEC(), QX_SpecType(4));
    // Statements 3 and 4 run the same loop. A class gets the configured activity only if both this
    // model and the configuration have an element for it.
    for (int32_t n : {3, 4}) {
        QX_StrSetValue both(classes);
        both *= classes;
        for (QX_StringSetIter k(both); k.Next();) {
            auto* act = Find<QX_REALVARIABLE>(RXNACT, k.v());
            auto* given = cfg ? Find<QX_REALVARIABLE>(cfg->RXNACT, k.v()) : nullptr;
            if (act && given) a.set(n, *act, given->v());
        }
    }
    a.set(5, HOMFRACREAC, int32_t(1));
    a.set(6, HOMFRACREAC.SPEC(), QX_SpecType(4));
    // Must come before the submodel statements below, because they read this option to decide
    // whether the submodel takes part.
    if (cfg) a.set(7, CALCHEATOFREACTION, cfg->CALCHEATOFREACTION.v());
    // Evaluates the option afresh on each call, so it sees the value statement 7 has just set.
    // With "Yes" it visits element 1 if that exists; otherwise the statement does not run.
    auto each = [&](auto&& statement) {
        for (QX_IntegerSetIter i(Selected(CALCHEATOFREACTION.v())); i.Next();)
            if (auto* m = Find<QX_CALCDHRXN>(CALCDHRXN, i.Integer())) statement(*m);
    };
    each([&](QX_CALCDHRXN& m) { tessel::reactions::HandDown(a, 8, IRXNCFG, m.IRXNCFG); });
    if (cfg) each([&](QX_CALCDHRXN& m) { a.set(9, m.PROPOPTION, cfg->PROPOPTION.v()); });
    // Only the "Simple" option needs this model's primary phases and CPMC values in the submodel.
    // Each is copied per component, and only where both models hold the element.
    if (cfg && Is(cfg->PROPOPTION.v(), "Simple")) {
        for (QX_StringSetIter c(ComponentsOf(*this)); c.Next();) {
            each([&](QX_CALCDHRXN& m) {
                auto* to = Find<QX_PRIMARYPHASETYPE>(m.COMPPRIMARYPHASE, c.v());
                auto* from = Find<QX_PRIMARYPHASETYPE>(COMPPRIMARYPHASE, c.v());
                if (to && from) a.set(10, *to, from->v());
            });
            each([&](QX_CALCDHRXN& m) {
                auto* to = Find<QX_CPMASSPARAM>(m.CPMC, c.v());
                auto* from = Find<QX_CPMASSPARAM>(CPMC, c.v());
                if (to && from) a.set(11, *to, from->v());
            });
        }
    }
    if (cfg) a.set(12, POWMETHOD, cfg->POWMETHOD.v());
    // Stays in force only if there is no configuration; otherwise statement 14 replaces it.
    a.set(13, EPSPOW, 0.0001);
    if (cfg) a.set(14, EPSPOW, cfg->EPSPOW.v());
}

// A statement needing an element the configuration or the submodel lacks is skipped on its own.
void QX_ZELRXNCFGMODEL::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    QX_ZELRXNBASECFG* cfg = BaseConfiguration(IRXNCFG);
    if (!cfg) return;
    for (QX_StringSetIter r(e.val(cfg->RXNSET)); r.Next();) {
        auto* total = Find<QX_REALVARIABLE>(TOTALACT, e.val(r));
        auto* active = Find<QX_STRINGSET>(cfg->ACTIVEACT, e.val(r));
        if (!total || !active) continue;
        const QX_SetValue& classes = e.val(*active);
        // The product below dereferences each activity without a null test, so one absent class
        // must drop the whole equation for this reaction.
        bool complete = true;
        for (QX_StringSetIter k(classes); k.Next();) complete = complete && Find<QX_REALVARIABLE>(RXNACT, e.val(k));
        if (!complete) continue;
        const auto activity = [&](QX_StringSetIter& k) -> auto& { return *Find<QX_REALVARIABLE>(RXNACT, e.val(k)); };
        // Sets the total activity to the product of its classes' activities: 0.9 and 0.8 give
        // 0.72.
        e.eq(Statements::Activity, *total - product<QX_StringSetIter>(classes, activity));
    }
    // The remaining equations link the submodel to this model under the "Simple" option only; for
    // other options the method ends here.
    if (!Is(e.val(cfg->PROPOPTION), "Simple")) return;
    const QX_IntSetValue selected = Selected(e.val(CALCHEATOFREACTION));
    for (QX_StringSetIter c(e.val(static_cast<QX_STRINGSET&>(m_ComponentList))); c.Next();)
        for (QX_IntegerSetIter i(selected); i.Next();) {
            auto* m = Find<QX_CALCDHRXN>(CALCDHRXN, i.Integer());
            auto* mwc = m ? Find<QX_MOLWEIGHT>(m->MWC, e.val(c)) : nullptr;
            auto* mws = Find<QX_MOLWEIGHT>(MWS, e.val(c));
            if (mwc && mws) e.eq(Statements::Weights, *mwc - *mws);
        }
    // The submodel works at this model's temperature, whatever components were found above.
    for (QX_IntegerSetIter i(selected); i.Next();)
        if (auto* m = Find<QX_CALCDHRXN>(CALCDHRXN, i.Integer())) e.eq(Statements::Temperature, m->T - T);
}

// Multiplies the activities of reaction r's classes, leaving out the one at zero-based position n.
// The counter starts at n and drops by one per class, so n = 2 omits the third. A negative n never
// reaches zero and gives the full product. With no configuration or class set the result is 1.
double QX_ZELRXNCFGMODEL::Prod000000000AB5C770(QX_StringSetIter& r, int n) {
    return ::tessel::GuardedValue("Prod000000000AB5C770", [&] {
        double product = 1.0;
        QX_ZELRXNBASECFG* cfg = BaseConfiguration(IRXNCFG);
        auto* active = cfg ? Find<QX_STRINGSET>(cfg->ACTIVEACT, r.v()) : nullptr;
        if (!active) return product;
        int skip = n;
        for (QX_StringSetIter k(active->v()); k.Next(); --skip)
            if (skip != 0)
                if (auto* act = Find<QX_REALVARIABLE>(RXNACT, k.v())) product *= act->v();
        return product;
    });
}

// ---- base reaction model -----------------------------------------------------------------------

void QX_ZELRXNBASEMODEL::Assignments(Assigner& a) {
    const QX_SetValue& phases = QX_REACTIONS_CFG_SET(ACTIVEPHASE).v();
    const QX_SetValue& reactions = QX_REACTIONS_CFG_SET(RXNSET).v();
    const QX_SetValue& components = ComponentsOf(*this);
    // The three helpers below take the element type from a call inside decltype, which is not
    // evaluated, so no element is touched. Elements that are absent are passed over.
    auto perPhase = [&](auto& array, auto&& statement) {
        using Element = std::remove_reference_t<decltype(array(""))>;
        for (QX_StringSetIter p(phases); p.Next();)
            if (auto* x = Find<Element>(array, p.v())) statement(*x);
    };
    auto perReaction = [&](auto& array, auto&& statement) {
        using Element = std::remove_reference_t<decltype(array(""))>;
        for (QX_StringSetIter r(reactions); r.Next();)
            if (auto* x = Find<Element>(array, r.v())) statement(*x);
    };
    auto perPhaseComponent = [&](auto& array, auto&& statement) {
        using Element = std::remove_reference_t<decltype(array("", ""))>;
        for (QX_StringSetIter p(phases); p.Next();)
            for (QX_StringSetIter c(components); c.Next();)
                if (auto* x = Find<Element>(array, p.v(), c.v())) statement(*x);
    };
    // An even split: 4 components start at 0.25 each. The division is reached only inside the
    // component loop, so the set is not empty there.
    perPhaseComponent(Z, [&](QX_MOLEFRACTION& z) { a.set(1, z, 1.0 / SetSizeOf(components)); });
    perPhase(HOLDUP, [&](QX_FRACTION& h) { a.set(2, h, 0.0); });
    perPhase(HOLDUP, [&](QX_FRACTION& h) { a.set(3, h.UPPER(), 1.01); });
    perPhase(CATEFF, [&](QX_FRACTION& c) { a.set(4, c.SPEC(), QX_SpecType(4)); });
    perPhase(CATEFF, [&](QX_FRACTION& c) { a.set(5, c, 1.0); });
    perReaction(KREV, [&](QX_POS_LARGE& k) { a.set(6, k, 0.0); });
    perReaction(KEQ, [&](QX_NOTYPE& k) { a.set(7, k.LOWER(), int32_t(0)); });
    perReaction(KEQ, [&](QX_NOTYPE& k) { a.set(8, k.UPPER(), 1e15); });
    // Close to the limit on KEQ itself, since ln(1e15) is about 34.5.
    perReaction(LNKEQ, [&](QX_NOTYPE& k) { a.set(9, k.LOWER(), -35.0); });
    perReaction(LNKEQ, [&](QX_NOTYPE& k) { a.set(10, k.UPPER(), 35.0); });
    perReaction(DRVFORCETERMREV, [&](QX_POS_LARGE& d) { a.set(11, d, 0.0); });
    perReaction(RATE, [&](QX_REACTION& r) { a.set(12, r, 0.0); });
    perPhaseComponent(COMPRATE, [&](QX_REACTION& r) { a.set(13, r, 0.0); });
    a.set(14, QRXNCORR, 0.0);
    perPhase(QRXNCORRPHASE, [&](QX_HEAT_REACT& q) { a.set(15, q, 0.0); });
    a.set(16, QREACTION, 1.5);
    a.set(17, QREACTION.SPEC(), QX_SpecType(4));
}
