// The equations the rate entry models share, over whichever configuration and reaction models they
// reach: the molecular-weight and density calls, the ties of the submodels to the entry's state, and
// the rates and heat terms returned. The one-point entries differ only in their call sites and in
// the order of the last two statements; the distributed ones in their call sites and in whether the
// catalyst is tied (without it, the later statements and groups come earlier). Every statement is a
// row of the entry type's table, named as below; the rows' numbers give the one-point heat
// statements' order, and a table without CatalystDensity ties no catalyst.
//
// The equations are written once the host has sized everything: an element the sets say exists but
// the array lacks (its allocation refused), or a submodel not there, fails the pass with the
// unresolved-reference status. A statement whose keys the submodel's sets lack (a phase its
// configuration does not list) is left out on its own.
#pragma once
#include <optional>

#include "tessel/frame/refusal.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/density.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/framework.h"

namespace tessel::reactions::entry {

// What the sets say exists: null fails the pass.
template <class T>
T* Must(frame::EquationWriter& e, T* element) {
    if (!element) e.fail(ports::kUnresolvedReference);
    return element;
}

inline const QX_SetValue& ListOf(frame::EquationWriter& e, QX_GENERICMODEL& m) {
    return e.val(static_cast<QX_STRINGSET&>(m.m_ComponentList));
}

inline bool IsLiquid(const char* phase) {
    static const QX_StrSetValue liquids("Liquid\"Liquid1\"Liquid2\"");
    return phase && TextInSet(phase, liquids);
}

// Whether the configuration a reference names asks for the heats of reaction.
inline bool HeatAsked(frame::EquationWriter& e, QX_GlobalStructureRefBase& reference) {
    auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(reference.Dereference());
    return cfg && Is(e.val(cfg->CALCHEATOFREACTION), "Yes");
}

// The molecular weights from their procedure, and the configuration model's tied to them over the
// components both lists hold.
template <class Entry>
void Weights(Entry& m, frame::EquationWriter& e, QX_ZELRXNBASECFGMODEL* cfgModel) {
    using namespace tessel::expr;
    const QX_SetValue& components = ListOf(e, m);
    e.call<QXProc_PMOLWEIGHTS>(Entry::Statements::Weights, &m.m_ComponentList,
                               Over<decltype(m.MWS)>{m.MWS, components});
    if (!Must(e, cfgModel)) return;
    QX_StrSetValue common(ListOf(e, *cfgModel));
    common *= components;
    for (QX_StringSetIter c(common); c.Next();) {
        auto* theirs = Must(e, Find<QX_MOLWEIGHT>(cfgModel->MWS, e.val(c)));
        auto* ours = Must(e, Find<QX_MOLWEIGHT>(m.MWS, e.val(c)));
        if (theirs && ours) e.eq(Entry::Statements::WeightTies, *theirs - *ours);
    }
}

// The reference heats of the reactions both configurations hold.
template <class Entry>
void ReferenceHeats(Entry& m, frame::EquationWriter& e, QX_ZELRXNBASECFGMODEL* cfgModel) {
    using namespace tessel::expr;
    if (!cfgModel || !HeatAsked(e, m.IRXNCFG)) return;
    QX_StrSetValue common(e.val(ConfigurationSet(m.IRXNCFG, &QX_ZELRXNBASECFG::RXNSET)));
    common *= e.val(ConfigurationSet(cfgModel->IRXNCFG, &QX_ZELRXNBASECFG::RXNSET));
    for (QX_StringSetIter r(common); r.Next();) {
        auto* ours = Must(e, Find<QX_ENTH_MOL>(m.DHRXNREF, e.val(r)));
        auto* theirs = Must(e, Find<QX_ENTH_MOL>(cfgModel->DHRXNREF, e.val(r)));
        if (ours && theirs) e.eq(Entry::Statements::ReferenceHeats, *ours - *theirs);
    }
}

// The density call (the liquid one when the phase is a liquid, the vapour one when it is "Vapor",
// none otherwise) from T, P and Z (z(c) the element of component c) into RHO.
template <class Entry, class Fraction>
void Density(Entry& m, frame::EquationWriter& e, QX_VarParam& t, QX_VarParam& p, Fraction&& z, QX_VarParam& rho) {
    using R = typename Entry::Statements;
    const char* phase = e.val(m.PHASE);
    const frame::Elements fractions{ListOf(e, m), z};
    if (IsLiquid(phase))
        e.call<QXProc_PDENS_MOL_LIQ>(R::LiquidDensity, &m.m_ComponentList, t, p, fractions, rho);
    else if (Is(phase, "Vapor"))
        e.call<QXProc_PDENS_MOL_VAP>(R::VapourDensity, &m.m_ComponentList, t, p, fractions, rho);
}

// A reaction model's rows of the reacting phase: what the entry reads of them, where it has them.
// The phase and the components are found in its sets whatever their case, and read under the
// sets' spelling, the keys of its arrays.
struct Rows {
    QX_ZELRXNBASEMODEL& model;
    const QX_SetValue& active;   // the phases its configuration lists
    const char* phase;           // the reacting phase as listed there; null when it is not
    bool present;

    Rows(frame::EquationWriter& e, QX_ZELRXNBASEMODEL& m, const char* reacting)
        : model(m), active(e.val(ConfigurationSet(m.IRXNCFG, &QX_ZELRXNBASECFG::ACTIVEPHASE))),
          phase(frame::MemberNamed(active, reacting)), present(phase != nullptr) {}
    // Its element of component c; null (the pass failed) where its sets say there is one but it is
    // missing, null (nothing failed) where they say there is none.
    template <class T, class Array>
    T* Of(frame::EquationWriter& e, Array& array, const char* c) {
        const char* listed = present ? frame::MemberNamed(ListOf(e, model), c) : nullptr;
        return listed ? Must(e, Find<T>(array, phase, listed)) : nullptr;
    }
    template <class T, class Array>
    T* Of(frame::EquationWriter& e, Array& array) {
        return present ? Must(e, Find<T>(array, phase)) : nullptr;
    }
};

// A configuration that lists reacting phases but not the entry's PHASE leaves the ties of Z, RHO,
// the rates and the heat correction without their rows: both passes refuse before registering
// anything. A configuration listing no phase at all has no reaction set up yet, and ties nothing.
template <class Entry>
bool PhaseMissing(Entry& m, frame::EquationWriter& e, QX_ZELRXNBASEMODEL& rxn) {
    const char* phase = e.val(m.PHASE);
    const Rows rows(e, rxn, phase);
    if (rows.present || SetSizeOf(rows.active) == 0) return false;
    frame::Refuse(e, m, ports::kUnresolvedReference,
                  std::string("PHASE \"") + (phase ? phase : "") + "\" is not an active phase of the reaction configuration");
    return true;
}

// Every active phase's holdup of a reaction model is 1.
inline void Holdups(frame::EquationWriter& e, QX_ZELRXNBASEMODEL& r, const frame::Statement& row) {
    using namespace tessel::expr;
    for (QX_StringSetIter ph(e.val(ConfigurationSet(r.IRXNCFG, &QX_ZELRXNBASECFG::ACTIVEPHASE))); ph.Next();)
        if (auto* h = Must(e, Find<QX_FRACTION>(r.HOLDUP, e.val(ph)))) e.eq(row, -1.0 + *h);
}

// The one-point entries.
template <class Entry>
void Point(Entry& m, frame::EquationWriter& e, QX_ZELRXNBASECFGMODEL* cfgModel, QX_ZELRXNBASEMODEL* rxn) {
    using namespace tessel::expr;
    using R = typename Entry::Statements;
    const QX_SetValue& components = ListOf(e, m);
    if (rxn && PhaseMissing(m, e, *rxn)) return;
    Weights(m, e, cfgModel);
    if (cfgModel && Is(e.val(m.SOLIDCATALYSTPRESENT), "Yes")) {
        e.eq(R::CatalystDensity, cfgModel->CATDENSITY - m.CATDENSITY);
        e.eq(R::BedVoidage, cfgModel->BEDVOIDAGE - m.BEDVOIDAGE);
    }
    if (Must(e, rxn)) {
        e.eq(R::Temperature, rxn->T - m.T);
        e.eq(R::Pressure, rxn->P - m.P);
        Holdups(e, *rxn, R::Holdups);
    }
    Density(m, e, m.T, m.P, [&](const char* c) { return Find<QX_MOLEFRACTION>(m.Z, c); }, m.RHO);
    std::optional<Rows> rows;
    if (rxn) rows.emplace(e, *rxn, e.val(m.PHASE));
    if (rows) {
        for (QX_StringSetIter c(components); c.Next();) {
            auto* ours = Must(e, Find<QX_MOLEFRACTION>(m.Z, e.val(c)));
            if (auto* theirs = rows->Of<QX_MOLEFRACTION>(e, rxn->Z, e.val(c)); theirs && ours)
                e.eq(R::Fractions, *theirs - *ours);
        }
        if (auto* rho = rows->Of<QX_DENS_MOL>(e, rxn->RHO)) e.eq(R::Density, *rho - m.RHO);
        for (QX_StringSetIter c(components); c.Next();) {
            auto* ours = Must(e, Find<QX_REACTION>(m.RATE, e.val(c)));
            if (auto* theirs = rows->Of<QX_REACTION>(e, rxn->COMPRATE, e.val(c)); theirs && ours)
                e.eq(R::Rates, *ours - *theirs);
        }
    }
    auto correction = [&] {
        if (!rows) return;
        if (auto* q = rows->Of<QX_HEAT_REACT>(e, rxn->QRXNCORRPHASE)) e.eq(R::Correction, m.QRXNCORR - *q);
    };
    if constexpr (R::ReferenceHeats.n < R::Correction.n) {
        ReferenceHeats(m, e, cfgModel);
        correction();
    } else {
        correction();
        ReferenceHeats(m, e, cfgModel);
    }
}

// The distributed entries: rxn(i) is point i's reaction model, null when there is none.
template <class Entry, class Reaction>
void Points(Entry& m, frame::EquationWriter& e, QX_ZELRXNBASECFGMODEL* cfgModel, Reaction&& rxn) {
    using namespace tessel::expr;
    using R = typename Entry::Statements;
    const QX_SetValue& components = ListOf(e, m);
    const char* phase = e.val(m.PHASE);
    const int64_t count = e.val(m.NPOINTS);
    const QX_IntSetValue points(1, count <= tessel::kMaxRecords ? tessel::BoundedCount(count) : 0);
    for (QX_IntegerSetIter it(points); it.Next();)
        if (QX_ZELRXNBASEMODEL* r = rxn(it.Integer()); r && PhaseMissing(m, e, *r)) return;
    Weights(m, e, cfgModel);
    if constexpr (requires { R::CatalystDensity; }) {
        if (cfgModel && Is(e.val(m.SOLIDCATALYSTPRESENT), "Yes")) {
            e.eq(R::CatalystDensity, cfgModel->CATDENSITY - m.CATDENSITY);
            e.eq(R::BedVoidage, cfgModel->BEDVOIDAGE - m.BEDVOIDAGE);
        }
    }
    for (QX_IntegerSetIter it(points); it.Next();) {
        const int i = it.Integer();
        auto* t = Must(e, Find<QX_TEMPERATURE>(m.T, i));
        auto* p = Must(e, Find<QX_PRESSURE>(m.P, i));
        auto* rho = Must(e, Find<QX_DENS_MOL>(m.RHO, i));
        auto z = [&](const char* c) { return Find<QX_MOLEFRACTION>(m.Z, c, i); };
        if (t && p && rho) Density(m, e, *t, *p, z, *rho);
        QX_ZELRXNBASEMODEL* r = Must(e, rxn(i));
        if (!r) continue;
        Rows rows(e, *r, phase);
        if (t) e.eq(R::Temperature, r->T - *t);
        if (p) e.eq(R::Pressure, r->P - *p);
        for (QX_StringSetIter c(components); c.Next();) {
            auto* ours = Must(e, z(e.val(c)));
            if (auto* theirs = rows.Of<QX_MOLEFRACTION>(e, r->Z, e.val(c)); theirs && ours)
                e.eq(R::Fractions, *theirs - *ours);
        }
        if (auto* theirs = rows.Of<QX_DENS_MOL>(e, r->RHO); theirs && rho) e.eq(R::Density, *theirs - *rho);
        Holdups(e, *r, R::Holdups);
    }
    for (QX_IntegerSetIter it(points); it.Next();) {
        QX_ZELRXNBASEMODEL* r = rxn(it.Integer());
        if (!r) continue;
        Rows rows(e, *r, phase);
        for (QX_StringSetIter c(components); c.Next();) {
            auto* ours = Must(e, Find<QX_REACTION>(m.RATE, e.val(c), it.Integer()));
            if (auto* theirs = rows.Of<QX_REACTION>(e, r->COMPRATE, e.val(c)); theirs && ours)
                e.eq(R::Rates, *ours - *theirs);
        }
    }
    ReferenceHeats(m, e, cfgModel);
    for (QX_IntegerSetIter it(points); it.Next();) {
        QX_ZELRXNBASEMODEL* r = rxn(it.Integer());
        auto* ours = Must(e, Find<QX_HEAT_REACT>(m.QRXNCORR, it.Integer()));
        if (!r) continue;
        Rows rows(e, *r, phase);
        if (auto* theirs = rows.Of<QX_HEAT_REACT>(e, r->QRXNCORRPHASE); theirs && ours)
            e.eq(R::Correction, *ours - *theirs);
    }
}

}  // namespace tessel::reactions::entry
