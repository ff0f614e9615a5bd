/*
 * Holds the reaction model and the holder it keeps for each reaction. The model's assignments pass
 * the configuration reference down and give each holder its reaction name; the holder then looks
 * up its class and three on/off places, and its index sets select at most one of five kinetic
 * submodels. A holder whose reaction is switched off pins the rate to zero. The model's equations
 * combine the reaction rates into mixture weights, component rates and heat corrections per phase.
 * The functions at the end evaluate the inner sums of those equations as plain numbers.
 */
#include "tessel/reactions/reaction_model.h"

#include <type_traits>

#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_ZELRXNDISTUNION, "Model", "ZELRXNDISTUNION", QX_ZELRXNDISTUNION_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNDISTUNION, ZELRXNDISTUNION)
QX_CONTAINER_DEFINE(QX_ZELRXNMODEL, "Model", "ZELRXNMODEL", QX_ZELRXNMODEL_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNMODEL, ZELRXNMODEL)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::HandDown;
using tessel::reactions::Is;
using tessel::reactions::Linked;

namespace tessel::reactions {

QX_INTEGERSET& ConfigurationIntegerSet(QX_GlobalStructureRefBase& reference, QX_INTEGERSET QX_ZELRXNBASECFG::*set) {
    thread_local QX_INTEGERSET none;   // never given a member
    // The cast gives null both for an unresolved reference and for a structure of another type,
    // and either case falls back to the empty set, which callers must leave unmodified.
    auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(reference.Dereference());
    return cfg ? cfg->*set : none;
}

}  // namespace tessel::reactions

namespace {

using Models = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>;
using Statuses = QX_ARRAY_S<QX_ZELRXNSTATUS, QX_ZELRXNSTATUS>;
using Rates = QX_ARRAY_S<QX_REACTION, QX_REACTION>;

const QX_SetValue& ComponentsOf(QX_GENERICMODEL& m) { return static_cast<QX_STRINGSET&>(m.m_ComponentList).v(); }

// The configuration model keyed `icfg` in the array a reference stands for; null while either is
// missing.
QX_ZELRXNCFGMODEL* ConfigurationModelOf(QX_External<Models>& models, int icfg) {
    Models* array = Linked<Models>(models);
    return array ? Find<QX_ZELRXNCFGMODEL>(*array, icfg) : nullptr;
}

// The kinetic classes in the order of the holder's arrays.
constexpr const char* kClasses[] = {"PowerLaw", "LHHW", "GLHHW", "Equil", "Custom"};

}  // namespace

// ---- per-reaction holder -------------------------------------------------------------------------

namespace {

// The three places that switch a holder's reaction on or off; each null while its element is
// missing (no reaction named, a reaction the configuration, the configuration model or the
// reaction model lacks).
struct Statuses3 {
    // Supplies the STATUS option of the reaction as configured, and also its class and component
    // list.
    QX_ZELRXNPARAMUNION* record = nullptr;
    QX_ZELRXNSTATUS* configurationModel = nullptr;
    // The one place of the three that the holder writes itself, in Assignments.
    QX_ZELRXNSTATUS* own = nullptr;
};

Statuses3 StatusesOf(QX_ZELRXNDISTUNION& h) {
    Statuses3 s;
    // The keys read alike by the assignments, both equation passes and the value functions.
    const char* r = tessel::frame::PassValue(h.IRXN);
    // Without a reaction name there is no key for any of the lookups, so all three pointers stay
    // null.
    if (!r || !*r) return s;
    // RXNPARAM is reached through QX_ZELRXNCFG, whereas the reaction model below asks only for
    // QX_ZELRXNBASECFG. A configuration of another type leaves the record null but still allows
    // the other two lookups.
    if (auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(h.IRXNCFG.Dereference()))
        s.record = Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, r);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(h.ICFG);
    // Needs both the linked ICFG and a model under that key; a gap in either leaves just this
    // pointer null.
    if (QX_ZELRXNCFGMODEL* cm = icfg ? ConfigurationModelOf(h.IRXNCFGMODEL, tessel::frame::PassValue(*icfg)) : nullptr)
        s.configurationModel = Find<QX_ZELRXNSTATUS>(cm->RXNSTATUS, r);
    if (Statuses* own = Linked<Statuses>(h.RXNSTATUS)) s.own = Find<QX_ZELRXNSTATUS>(*own, r);
    return s;
}

// 1 when the reaction's class is `cls` and all three places have it on; a place whose element is
// missing does not have it on.
int Selected(QX_ZELRXNDISTUNION& h, const char* cls) {
    // The result is an int because callers use it as the upper end of a range starting at 1, so it
    // must stay 0 or 1.
    if (!Is(h.RXNCLASS.v(), cls)) return 0;
    const Statuses3 s = StatusesOf(h);
    return s.record && Is(s.record->STATUS.v(), "On") && s.configurationModel && Is(s.configurationModel->v(), "On") &&
                   s.own && Is(s.own->v(), "On")
               ? 1
               : 0;
}

}  // namespace

void QX_ZELRXNDISTUNION::IndexSets(Assigner& a) {
    // Must list the sets in the order of kClasses, since one index k picks the set, the class name
    // and the ordinal k + 1.
    QX_INTEGERSET* sets[] = {&QX_POWERLAW_SET1, &QX_LHHW_SET1, &QX_GLHHW_SET1, &QX_EQUIL_SET1, &QX_CUSTOM_SET1};
    // The range 1 to Selected is {1} for the chosen class and empty for the others. For an "LHHW"
    // reaction that is on everywhere, only QX_LHHW_SET1 gets a member.
    for (int k = 0; k < 5; ++k) a.indexSet(k + 1, *sets[k], QX_IntSetValue(1, Selected(*this, kClasses[k])));
}

// A statement needing an element that is missing (no reaction named, a reaction the configuration
// or the reaction model lacks, a rate model not made yet) is skipped on its own.
void QX_ZELRXNDISTUNION::Assignments(Assigner& a) {
    const char* r = IRXN.v();
    const bool named = r && *r;
    const Statuses3 s = StatusesOf(*this);
    // The class has to be stored before the hand-downs at the end, because Selected compares
    // RXNCLASS with each class name.
    if (named && s.record) a.set(6, RXNCLASS, s.record->RXNCLASS.v());
    if (!named) a.set(7, RXNCLASS, "");
    if (s.record && s.own) {
        // Switches the reaction on only if the model carries every component it needs. With
        // RXNCOMPS {A, B, C} and a model holding {A, B} the intersection is {A, B}, which differs,
        // so the status becomes "Off". An empty RXNCOMPS equals its own intersection and gives
        // "On".
        QX_StrSetValue present(s.record->RXNCOMPS.v());
        present *= ComponentsOf(*this);
        if (present == s.record->RXNCOMPS.v()) a.set(8, *s.own, "On");
        else a.set(9, *s.own, "Off");
    }
    // Shared by the five submodel arrays, whose element types differ, so the type is taken from
    // what indexing the array yields. The loop body runs once or not at all, and a submodel not
    // found under key 1 is passed over.
    auto handDown = [&](int32_t ordinal, auto& array, const char* cls) {
        using Element = std::remove_reference_t<decltype(array(1))>;
        for (QX_IntegerSetIter j(QX_IntSetValue(1, Selected(*this, cls))); j.Next();)
            if (auto* m = Find<Element>(array, j.Integer())) HandDown(a, ordinal, IRXNCFG, m->IRXNCFG);
    };
    // At most one of these five calls acts, as RXNCLASS can match only one name. They come after
    // the status assignments because Selected reads the own status as well.
    handDown(10, POWERLAW, "PowerLaw");
    handDown(11, LHHW, "LHHW");
    handDown(12, GLHHW, "GLHHW");
    handDown(13, EQUIL, "Equil");
    handDown(14, CUSTOM, "Custom");
}

// The reaction off in any of the three places holds its rate at zero; a place whose element is
// missing does not switch it off.
void QX_ZELRXNDISTUNION::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const char* r = e.val(IRXN);
    if (!r || !*r) return;
    const Statuses3 s = StatusesOf(*this);
    // One "Off" is enough here, while Selected needs "On" in all three places. A missing place
    // therefore blocks selection without causing a zero-rate row.
    const bool off = (s.record && Is(e.val(s.record->STATUS), "Off")) ||
                     (s.configurationModel && Is(e.val(*s.configurationModel), "Off")) ||
                     (s.own && Is(e.val(*s.own), "Off"));
    // An active reaction gets no row from the holder, since a second equation for the same rate
    // would conflict with that of its kinetic model.
    if (!off) return;
    Rates* rates = Linked<Rates>(RATE);
    // The rate is found by reaction name in the linked array, and the identity row holds it at
    // zero.
    if (auto* rate = rates ? Find<QX_REACTION>(*rates, r) : nullptr) e.eq(Statements::Idle, identity(*rate));
}

// ---- reaction model ----------------------------------------------------------------------------

// Read alike by the assignments, both equation passes and the value functions.
QX_ZELRXNCFGMODEL* QX_ZELRXNMODEL::ConfigurationModel() {
    // Null when the array is not linked or has no model under ICFG; the callers test for it.
    return ConfigurationModelOf(IRXNCFGMODEL, tessel::frame::PassValue(ICFG));
}

// A statement needing an element that is missing (a reaction of the list the configuration lacks,
// a submodel not made yet) is skipped on its own; a hand-down the submodel refuses is the pass's
// negative status.
void QX_ZELRXNMODEL::Assignments(Assigner& a) {
    auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(IRXNCFG.Dereference());
    if (!cfg) return;
    for (QX_IntegerSetIter i(cfg->CONCTYPESET.v()); i.Next();) {
        auto* m = Find<QX_MF2CONC>(DRVFORCE, i.Integer());
        if (!m) continue;
        // The second index of ACTIVECONCTYPE picks the property: 2 is the basis and 1 is the
        // phase.
        if (auto* basis = Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, i.Integer(), 2)) a.set(1, m->CBASIS, basis->v());
        if (auto* phase = Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, i.Integer(), 1)) a.set(2, m->PHASE, phase->v());
    }
    HandDown(a, 3, IRXNCFG, IDRVFORCE.IRXNCFG);
    for (QX_IntegerSetIter k(cfg->CLSSET.v()); k.Next();)
        if (auto* m = Find<QX_ZELCLSDISTUNION>(CLSDIST, k.Integer())) HandDown(a, 4, IRXNCFG, m->IRXNCFG);
    // The holders receive the configuration reference here and their reaction name further down;
    // StatusesOf needs both to find the reaction record.
    for (QX_StringSetIter r(cfg->RXNSET.v()); r.Next();)
        if (auto* m = Find<QX_ZELRXNDISTUNION>(RXNDIST, r.v())) HandDown(a, 5, IRXNCFG, m->IRXNCFG);
    for (QX_IntegerSetIter k(cfg->CLSSET.v()); k.Next();) {
        auto* m = Find<QX_ZELCLSDISTUNION>(CLSDIST, k.Integer());
        if (!m) continue;
        a.set(6, m->ICLS, int32_t(k.Integer()));
        if (auto* type = Find<QX_INTEGERPARAMETER>(cfg->CLSCONCTYPE, k.Integer())) a.set(7, m->ICLSCONCTYPE, type->v());
    }
    // Goes from list position to name to holder: if RXNLIST(3) is "R1", the holder is
    // RXNDIST("R1"). A position without a name, or a name without a holder, is passed over.
    for (QX_IntegerSetIter j(cfg->RXNLISTSET.v()); j.Next();) {
        auto* name = Find<QX_STRINGPARAMETER>(cfg->RXNLIST, j.Integer());
        auto* m = name ? Find<QX_ZELRXNDISTUNION>(RXNDIST, name->v()) : nullptr;
        if (!m) continue;
        const char* r = name->v();
        // This name is the key the holder uses for its record, statuses and rate, so the holder
        // stays without statuses or equations until it is set.
        a.set(8, m->IRXN, r);
        // The second index of RXNCLS separates class (1) from subclass (2), both stored under the
        // reaction name.
        if (auto* cls = Find<QX_INTEGERPARAMETER>(cfg->RXNCLS, r, 1)) a.set(9, m->ICLS, cls->v());
        if (auto* sub = Find<QX_INTEGERPARAMETER>(cfg->RXNCLS, r, 2)) a.set(10, m->ISUBCLS, sub->v());
        if (auto* type = Find<QX_INTEGERPARAMETER>(cfg->RXNCONCTYPE, r)) a.set(11, m->IRXNCONCTYPE, type->v());
    }
}

// An equation needing an element that is missing (the configuration model, a stoichiometry record,
// an element of an array not sized yet) is skipped on its own.
void QX_ZELRXNMODEL::Equations(EquationWriter& e) {
    using S = Statements;
    using namespace tessel::expr;
    auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(IRXNCFG.Dereference());
    // May be null past the configuration check; the blocks that need it test it themselves.
    QX_ZELRXNCFGMODEL* cm = ConfigurationModel();
    if (!cfg) return;
    const QX_SetValue& phases = e.val(cfg->ACTIVEPHASE);
    const QX_SetValue& reactions = e.val(cfg->RXNSET);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));

    if (cm) {
        // Starts as the configuration model's components and is cut down to those this model also
        // has, so each member has a mole fraction to look up in Z.
        QX_StrSetValue common(e.val(static_cast<QX_STRINGSET&>(cm->m_ComponentList)));
        common *= components;
        for (QX_StringSetIter p(phases); p.Next();) {
            auto* mw = Find<QX_MOLWEIGHT>(MW, e.val(p));
            // The lambdas below dereference their lookups without a test, so every element is
            // confirmed first. One gap drops the row for this phase only.
            bool complete = mw != nullptr;
            for (QX_StringSetIter c(components); complete && c.Next();) complete = Find<QX_MOLEFRACTION>(Z, e.val(p), e.val(c));
            for (QX_StringSetIter c(common); complete && c.Next();) complete = Find<QX_MOLWEIGHT>(cm->MWS, e.val(c));
            if (!complete) continue;
            const auto z = [&](QX_StringSetIter& c) -> auto& { return *Find<QX_MOLEFRACTION>(Z, e.val(p), e.val(c)); };
            const auto weighted = [&](QX_StringSetIter& c) { return *Find<QX_MOLWEIGHT>(cm->MWS, e.val(c)) * z(c); };
            // Multiplying by the sum of z makes the row hold for fractions that do not add up to
            // 1. With z = 0.4 and 0.4 and weights 18 and 32 it reads mw * 0.8 = 20, so mw = 25.
            e.eq(S::Weights, *mw * sum<QX_StringSetIter>(components, z) - sum<QX_StringSetIter>(common, weighted));
        }

        for (QX_StringSetIter c(components); c.Next();)
            for (QX_StringSetIter p(phases); p.Next();) {
                auto* rate = Find<QX_REACTION>(COMPRATE, e.val(p), e.val(c));
                auto* holdup = Find<QX_FRACTION>(HOLDUP, e.val(p));
                auto* stoich = Find<QX_CSTOICHPARAM>(cfg->CSTOICH, e.val(p), e.val(c));
                if (!rate || !holdup || !stoich) continue;
                // Only the reactions listed as active for this phase and component enter the sum,
                // so COEF needs entries for those alone.
                const QX_SetValue& active = e.val(stoich->ACTIVERXN);
                bool complete = true;
                for (QX_StringSetIter r(active); complete && r.Next();)
                    complete = Find<QX_REALVARIABLE>(cm->TOTALACT, e.val(r)) && Find<QX_REACTION>(RATE, e.val(r)) &&
                               Find<QX_REALVARIABLE>(stoich->COEF, e.val(r));
                if (!complete) continue;
                // The signed coefficients make consumption negative. With HOMFRACREAC = 1, a
                // holdup of 0.5, activities of 1, rates 4 and 1 and coefficients -2 and 1, the
                // component rate is 0.5 * (-8 + 1) = -3.5.
                e.eq(S::Rates, *rate - cm->HOMFRACREAC * *holdup * sum<QX_StringSetIter>(active, [&](QX_StringSetIter& r) {
                               return *Find<QX_REALVARIABLE>(cm->TOTALACT, e.val(r)) *
                                      *Find<QX_REACTION>(RATE, e.val(r)) * *Find<QX_REALVARIABLE>(stoich->COEF, e.val(r));
                           }));
            }
    }

    // The branch needs the configuration model's option.
    if (!cm) return;
    // Both branches cover the same unknowns, one correction per phase and the total, so the option
    // does not alter the row count when all elements exist: two phases give three rows either way.
    if (Is(e.val(cm->CALCHEATOFREACTION), "Yes")) {
        for (QX_StringSetIter p(phases); p.Next();) {
            auto* q = Find<QX_HEAT_REACT>(QRXNCORRPHASE, e.val(p));
            auto* holdup = Find<QX_FRACTION>(HOLDUP, e.val(p));
            bool complete = q && holdup;
            // Unlike the component rates, this runs over the whole reaction set, so a single
            // reaction without a correction or a rate leaves the phase without its row.
            for (QX_StringSetIter r(reactions); complete && r.Next();)
                complete = Find<QX_ENTH_MOL>(cm->DHRXNCORRPHASE, e.val(p), e.val(r)) && Find<QX_REACTION>(RATE, e.val(r));
            if (!complete) continue;
            e.eq(S::PhaseCorrections, *q - sum<QX_StringSetIter>(reactions, [&](QX_StringSetIter& r) {
                           return *Find<QX_ENTH_MOL>(cm->DHRXNCORRPHASE, e.val(p), e.val(r)) *
                                  *Find<QX_REACTION>(RATE, e.val(r)) * *holdup;
                       }));
        }
        // The total is written only if every active phase has its element, because the sum
        // dereferences each one.
        bool complete = true;
        for (QX_StringSetIter p(phases); complete && p.Next();) complete = Find<QX_HEAT_REACT>(QRXNCORRPHASE, e.val(p));
        if (complete)
            e.eq(S::Correction, QRXNCORR - sum<QX_StringSetIter>(phases, [&](QX_StringSetIter& p) -> auto& {
                           return *Find<QX_HEAT_REACT>(QRXNCORRPHASE, e.val(p));
                       }));
    } else {
        for (QX_StringSetIter p(phases); p.Next();)
            if (auto* q = Find<QX_HEAT_REACT>(QRXNCORRPHASE, e.val(p))) e.eq(S::NoPhaseCorrection, identity(*q));
        e.eq(S::NoCorrection, identity(QRXNCORR));
    }
}

namespace {
template <class F>
double Sum(const char* name, F&& f) {
    // The callback adds into a total that starts at 0.0, so a callback that returns early for want
    // of a model or record yields zero.
    return ::tessel::GuardedValue(name, [&] {
        double sum = 0.0;
        f(sum);
        return sum;
    });
}
}  // namespace

// Gives the weighted sum of the mixture weight row for phase p. A component lacking a weight or
// fraction is left out here, whereas the equation is then not written at all.
double QX_ZELRXNMODEL::Sigma000000000AD0CF00(QX_StringSetIter& p) {
    return Sum("Sigma000000000AD0CF00", [&](double& sum) {
        QX_ZELRXNCFGMODEL* cm = ConfigurationModel();
        if (!cm) return;
        QX_StrSetValue common(static_cast<QX_STRINGSET&>(cm->m_ComponentList).v());
        common *= ComponentsOf(*this);
        for (QX_StringSetIter c(common); c.Next();) {
            auto* mws = Find<QX_MOLWEIGHT>(cm->MWS, c.v());
            auto* z = Find<QX_MOLEFRACTION>(Z, p.v(), c.v());
            if (mws && z) sum += mws->v() * z->v();
        }
    });
}

// The factor that multiplies the mixture weight in the same row; it covers all the model's
// components, not just the common ones.
double QX_ZELRXNMODEL::Sigma000000000AD0CF80(QX_StringSetIter& p) {
    return Sum("Sigma000000000AD0CF80", [&](double& sum) {
        for (QX_StringSetIter c(ComponentsOf(*this)); c.Next();)
            if (auto* z = Find<QX_MOLEFRACTION>(Z, p.v(), c.v())) sum += z->v();
    });
}

// Covers only the sum over reactions; the HOMFRACREAC and holdup factors stay outside, as they do
// in the component rate equation.
double QX_ZELRXNMODEL::Sigma000000000AD0D940(QX_StringSetIter& c, QX_StringSetIter& p) {
    return Sum("Sigma000000000AD0D940", [&](double& sum) {
        auto* cfg = dynamic_cast<QX_ZELRXNBASECFG*>(IRXNCFG.Dereference());
        QX_ZELRXNCFGMODEL* cm = ConfigurationModel();
        auto* stoich = cfg ? Find<QX_CSTOICHPARAM>(cfg->CSTOICH, p.v(), c.v()) : nullptr;
        if (!cm || !stoich) return;
        for (QX_StringSetIter r(stoich->ACTIVERXN.v()); r.Next();) {
            auto* total = Find<QX_REALVARIABLE>(cm->TOTALACT, r.v());
            auto* rate = Find<QX_REACTION>(RATE, r.v());
            auto* coef = Find<QX_REALVARIABLE>(stoich->COEF, r.v());
            if (total && rate && coef) sum += total->v() * rate->v() * coef->v();
        }
    });
}

double QX_ZELRXNMODEL::Sigma000000000AD0DE00(QX_StringSetIter& p) {
    return Sum("Sigma000000000AD0DE00", [&](double& sum) {
        QX_ZELRXNCFGMODEL* cm = ConfigurationModel();
        auto* holdup = Find<QX_FRACTION>(HOLDUP, p.v());
        if (!cm || !holdup) return;
        for (QX_StringSetIter r(QX_REACTIONS_CFG_SET(RXNSET).v()); r.Next();) {
            auto* dh = Find<QX_ENTH_MOL>(cm->DHRXNCORRPHASE, p.v(), r.v());
            auto* rate = Find<QX_REACTION>(RATE, r.v());
            // Here the holdup is applied inside the sum, term by term, as in the phase correction
            // row.
            if (dh && rate) sum += dh->v() * rate->v() * holdup->v();
        }
    });
}

// Adds up the phase corrections as they currently stand, so it reflects the last values stored in
// QRXNCORRPHASE rather than recomputing them.
double QX_ZELRXNMODEL::Sigma000000000AD0E500() {
    return Sum("Sigma000000000AD0E500", [&](double& sum) {
        for (QX_StringSetIter p(QX_REACTIONS_CFG_SET(ACTIVEPHASE).v()); p.Next();)
            if (auto* q = Find<QX_HEAT_REACT>(QRXNCORRPHASE, p.v())) sum += q->v();
    });
}
