/*
 * Builds the heat-of-reaction model for the reactions of one configuration. Stoichiometric
 * coefficients are summed per side and turned into mole fractions, the fractions give a mixture
 * enthalpy per side, and the two enthalpies combine into a property heat that is set against the
 * reference heat. Assignments gives bounds, starting values and the inert sets; Equations first
 * checks that the configuration is complete and then writes the rows, mixtures before heats. The
 * Sigma functions evaluate the same sums as plain numbers. All of them reach the reaction records
 * through the configuration reference, and without a configuration they yield no rows or a sum of
 * zero.
 */
#include "tessel/reactions/heat.h"

#include "tessel/ports/values.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/frame/refusal.h"
#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_CALCDHRXN, "Model", "CALCDHRXN", QX_CALCDHRXN_MEMBERS)
QX_EXPORT_TYPE(QX_CALCDHRXN, CALCDHRXN)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;

namespace tessel::reactions {

QX_STRINGSET& Reactions(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>& configuration) {
    // The function returns a reference, so the fallback set has to outlive the call; thread_local
    // gives each thread its own.
    thread_local QX_STRINGSET none(true);   // never given a member
    // The cast yields null both for an unresolved reference and for a structure of another type,
    // so one test covers the two cases.
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(configuration.Dereference());
    return cfg ? cfg->RXNSET : none;
}

}  // namespace tessel::reactions

namespace {

using Enthalpies = QX_ARRAY_S<QX_ENTH_MOL, QX_ENTH_MOL>;
using Fractions = QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>;

const QX_SetValue& ComponentsOf(QX_CALCDHRXN& m) { return static_cast<QX_STRINGSET&>(m.m_ComponentList).v(); }

// The element of a referenced array; null while the reference or the element is missing.
template <class Array, class... Keys>
QX_ENTH_MOL* Referenced(QX_External<Array>& reference, Keys... keys) {
    auto* array = Linked(reference);
    return array ? Find<QX_ENTH_MOL>(*array, keys...) : nullptr;
}

// The stoichiometric coefficient of component c in reaction i, in the reaction's phase.
QX_REALVARIABLE* Coefficient(QX_ZELRXNCFG& cfg, QX_ZELRXNPARAMUNION& p, const char* c, const char* i) {
    // The phase read alike by both equation passes and the value functions.
    auto* record = Find<QX_CSTOICHPARAM>(cfg.CSTOICH, tessel::frame::PassValue(p.PHASE), c);
    // CSTOICH is keyed by phase and then component, and the record found there holds one
    // coefficient per reaction. Either step can fail, and both failures come back as null.
    return record ? Find<QX_REALVARIABLE>(record->COEF, i) : nullptr;
}

// The first reaction of `reactions` without a record, or reactant or product without a coefficient
// in the reaction's phase, as a refusal names it; empty when every one is there.
std::string Missing(const EquationWriter& e, QX_ZELRXNCFG& cfg, const QX_SetValue& reactions) {
    for (QX_StringSetIter at(reactions); at.Next();) {
        const char* i = e.val(at);
        auto* p = Find<QX_ZELRXNPARAMUNION>(cfg.RXNPARAM, i);
        // The record is checked first because the two sides and the phase are read from it.
        if (!p) return tessel::frame::NoElement("IRXNCFG.RXNPARAM", i);
        for (const QX_STRINGSET* side : {&p->REACTANTS, &p->PRODUCTS})
            for (QX_StringSetIter c(e.val(*side)); c.Next();) {
                if (Coefficient(cfg, *p, e.val(c), i)) continue;
                const char* phase = e.val(p->PHASE);
                // A null phase is replaced by empty text, since building a std::string from a null
                // pointer is undefined. Phase Liquid and component A give
                // IRXNCFG.CSTOICH("Liquid","A").
                const std::string record = "IRXNCFG.CSTOICH(\"" + std::string(phase ? phase : "") + "\",\"" + e.val(c) + "\")";
                // Tells two failures apart: when the phase and component record exists, the
                // refusal names its COEF and the reaction; otherwise it says that the record
                // itself does not exist.
                return Find<QX_CSTOICHPARAM>(cfg.CSTOICH, phase, e.val(c)) ? tessel::frame::NoElement((record + ".COEF").c_str(), i)
                                                                        : record + " does not exist";
            }
    }
    return {};
}

}  // namespace

QX_ZELRXNCFG* QX_CALCDHRXN::Configuration() { return dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference()); }

void QX_CALCDHRXN::Globals(Assigner& a) {
    // Written only when C_TO_K has a global behind it. Ordinals 1 to 6 are shared out between this
    // method and Assignments without overlap.
    if (auto* cToK = static_cast<QX_REALPARAMETER*>(C_TO_K.GlobalLink())) a.set(1, *cToK, 273.15);
}

void QX_CALCDHRXN::Assignments(Assigner& a) {
    const QX_SetValue& reactions = tessel::reactions::Reactions(IRXNCFG).v();
    const QX_SetValue& components = ComponentsOf(*this);
    // This sets the upper bound of DHPROP, not its value.
    for (QX_StringSetIter i(reactions); i.Next();)
        if (auto* h = Find<QX_ENTH_MOL>(DHPROP, i.v())) a.set(2, h->UPPER(), 10000.0);
    // Every fraction starts at zero, for each pair of reaction and component. ZREAC and ZPROD keep
    // separate ordinals, 3 and 4.
    for (Fractions* z : {&ZREAC, &ZPROD}) {
        const int32_t n = z == &ZREAC ? 3 : 4;
        for (QX_StringSetIter i(reactions); i.Next();)
            for (QX_StringSetIter c(components); c.Next();)
                if (auto* x = Find<QX_MOLEFRACTION>(*z, i.v(), c.v())) a.set(n, *x, 0.0);
    }
    a.set(5, PROPOPTION, "Rigorous");
    QX_ZELRXNCFG* cfg = Configuration();
    for (QX_StringSetIter i(reactions); i.Next();) {
        auto* p = cfg ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, i.v()) : nullptr;
        auto* inerts = Find<QX_STRINGSET>(INERTS, i.v());
        if (!p || !inerts) continue;
        // Works on a copy, so the model's component list is left unchanged. Inerts are the
        // components on neither side: from {A, B, C, N} with reactants {A, B} and products {C},
        // the set left is {N}.
        QX_SetValue set(components);
        set -= p->PRODUCTS.v();
        set -= p->REACTANTS.v();
        a.set(6, *inerts, set);
    }
}

// A statement needing a record or element the configuration (or the enclosing model) lacks is
// skipped on its own; the others are written.
void QX_CALCDHRXN::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    QX_ZELRXNCFG* cfg = Configuration();
    if (!cfg) return;
    const QX_SetValue& reactions = e.val(cfg->RXNSET);
    // The completeness check comes before the first row, so a configuration with a gap gets a
    // refusal and none of the rows below.
    if (const std::string missing = Missing(e, *cfg, reactions); !missing.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    auto record = [&](const char* i) { return Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, i); };
    // Every coefficient of a side, or false when one is missing.
    auto allCoefficients = [&](QX_ZELRXNPARAMUNION& p, const QX_SetValue& side, const char* i) {
        // An empty side passes, and its total is then an empty sum.
        for (QX_StringSetIter c(side); c.Next();)
            if (!Coefficient(*cfg, p, e.val(c), i)) return false;
        return true;
    };
    using Rows = Statements;
    auto zero = [&](const tessel::frame::Statement& row, QX_VarParam* v) {
        if (v) e.eq(row, identity(*v));
    };

    for (QX_StringSetIter at(reactions); at.Next();) {
        const char* i = e.val(at);
        QX_ZELRXNPARAMUNION* p = record(i);
        if (!p) continue;
        const QX_SetValue &reactants = e.val(p->REACTANTS), &products = e.val(p->PRODUCTS);
        auto* sumReac = Find<QX_REALVARIABLE>(SUMREAC, i);
        auto* sumProd = Find<QX_REALVARIABLE>(SUMPROD, i);
        auto coefficients = [&](const tessel::frame::Statement& row, QX_REALVARIABLE* total, const QX_SetValue& side) {
            // The check must precede the sum: the lambda below dereferences each coefficient
            // without testing it.
            if (!total || !allCoefficients(*p, side, i)) return;
            // Returns a reference, so the row refers to the coefficient variable itself and not to
            // a copy of it.
            const auto nu = [&](QX_StringSetIter& c) -> auto& { return *Coefficient(*cfg, *p, e.val(c), i); };
            e.eq(row, *total - sum<QX_StringSetIter>(side, nu));
        };
        coefficients(Rows::ReactantsTotal, sumReac, reactants);
        coefficients(Rows::ProductsTotal, sumProd, products);
        auto fractions = [&](const tessel::frame::Statement& row, Fractions& z, QX_REALVARIABLE* total,
                             const QX_SetValue& side) {
            for (QX_StringSetIter c(side); c.Next();) {
                auto* x = Find<QX_MOLEFRACTION>(z, i, e.val(c));
                QX_REALVARIABLE* nu = Coefficient(*cfg, *p, e.val(c), i);
                // Dividing by the side's own total cancels the sign. Coefficients -1 and -3 total
                // -4 and give fractions 0.25 and 0.75.
                if (x && nu && total) e.eq(row, *x - *nu / *total);
            }
        };
        auto absent = [&](const tessel::frame::Statement& row, Fractions& z, const QX_SetValue& from,
                          const QX_SetValue& less) {
            // A component on both sides already has its fraction row, so it is taken out here; a
            // second row holding it at zero would contradict the first. With reactants {A, B} and
            // products {B, C}, only C is zeroed in ZREAC.
            QX_StrSetValue only(from);
            only -= less;
            for (QX_StringSetIter c(only); c.Next();) zero(row, Find<QX_MOLEFRACTION>(z, i, e.val(c)));
        };
        fractions(Rows::ReactantFractions, ZREAC, sumReac, reactants);
        absent(Rows::NoProductsInReactants, ZREAC, products, reactants);
        fractions(Rows::ProductFractions, ZPROD, sumProd, products);
        absent(Rows::NoReactantsInProducts, ZPROD, reactants, products);
        // With INERTS as Assignments sets it, the fraction, absent and inert rows together cover
        // each component of the model once in ZREAC and once in ZPROD.
        if (auto* inerts = Find<QX_STRINGSET>(INERTS, i)) {
            for (QX_StringSetIter c(e.val(*inerts)); c.Next();) {
                zero(Rows::InertReactant, Find<QX_MOLEFRACTION>(ZREAC, i, e.val(c)));
                zero(Rows::InertProduct, Find<QX_MOLEFRACTION>(ZPROD, i, e.val(c)));
            }
        }
    }

    const bool rigorous = Is(e.val(PROPOPTION), "Rigorous"), simple = Is(e.val(PROPOPTION), "Simple");
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    for (QX_StringSetIter at(reactions); at.Next();) {
        const char* i = e.val(at);
        QX_ZELRXNPARAMUNION* p = record(i);
        if (!p) continue;
        auto* hReac = Find<QX_ENTH_MOL>(HREAC, i);
        auto* hProd = Find<QX_ENTH_MOL>(HPROD, i);
        auto* dhProp = Find<QX_ENTH_MOL>(DHPROP, i);
        if (rigorous) {
            // Reaction i's mixtures as array arguments: their fractions over the model's components.
            const tessel::frame::Elements reac{components, [&](const char* c) { return ZREAC.Find(i, c); }};
            const tessel::frame::Elements prod{components, [&](const char* c) { return ZPROD.Find(i, c); }};
            // PHASE_DH picks the procedure, while PHASE picks the coefficients; the two are
            // separate settings. Any text other than Vapor takes the liquid call. Both mixtures
            // are evaluated at TREF_DH and PREF_DH, so the model's T does not enter these rows.
            if (hReac && hProd && Is(e.val(p->PHASE_DH), "Vapor")) {
                e.call<QXProc_PENTH_MOL_VAP>(Rows::ReactantsVapour, list, p->TREF_DH, p->PREF_DH, reac, *hReac);
                e.call<QXProc_PENTH_MOL_VAP>(Rows::ProductsVapour, list, p->TREF_DH, p->PREF_DH, prod, *hProd);
            } else if (hReac && hProd) {
                e.call<QXProc_PENTH_MOL_LIQ>(Rows::ReactantsLiquid, list, p->TREF_DH, p->PREF_DH, reac, *hReac);
                e.call<QXProc_PENTH_MOL_LIQ>(Rows::ProductsLiquid, list, p->TREF_DH, p->PREF_DH, prod, *hProd);
            }
        } else {
            auto enthalpy = [&](const tessel::frame::Statement& row, QX_ENTH_MOL* h, Fractions& z) {
                // The sum runs over the model's whole component list, so one component without a
                // fraction, CPMC or MWC drops the row. The sum below relies on this, as it
                // dereferences all three.
                for (QX_StringSetIter c(components); c.Next();)
                    if (!Find<QX_MOLEFRACTION>(z, i, e.val(c)) || !Find<QX_CPMASSPARAM>(CPMC, e.val(c)) ||
                        !Find<QX_MOLWEIGHT>(MWC, e.val(c)))
                        return;
                if (!h) return;
                // The factor scales the sum down to the enthalpy variable. A single component with
                // fraction 1, CPMC 4, MWC 18 and T 100 above TREF_DH sums to 7200, so the enthalpy
                // is 0.0072. At T equal to TREF_DH it is zero.
                e.eq(row, 1000000.0 * *h - sum<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
                               return *Find<QX_MOLEFRACTION>(z, i, e.val(c)) * *Find<QX_CPMASSPARAM>(CPMC, e.val(c)) *
                                      (*Find<QX_MOLWEIGHT>(MWC, e.val(c)) * (T - p->TREF_DH));
                           }));
            };
            enthalpy(Rows::ReactantsSimple, hReac, ZREAC);
            enthalpy(Rows::ProductsSimple, hProd, ZPROD);
        }
        auto* sumReac = Find<QX_REALVARIABLE>(SUMREAC, i);
        auto* sumProd = Find<QX_REALVARIABLE>(SUMPROD, i);
        // The two sides are added, and the signs of the totals make the difference. With totals -4
        // and 2 and enthalpies 0.01 and 0.03, the heat is -0.04 + 0.06 = 0.02.
        if (dhProp && hReac && hProd && sumReac && sumProd)
            e.eq(Rows::PropertyHeat, *dhProp - (*hReac * *sumReac + *hProd * *sumProd));
        QX_ENTH_MOL* dhRef = Referenced(DHRXNREF, i);
        QX_ENTH_MOL* dhCorr = Referenced(DHRXNCORR, i);
        // Only this branch writes a row for HREACTION: the record's reference heat plus the
        // property heat. A reference of -0.05 and a property heat of 0.002 give -0.048. The
        // correction is held at zero.
        if (simple) {
            if (dhRef) e.eq(Rows::SimpleReference, *dhRef - p->DHRXNREF);
            if (QX_ENTH_MOL* h = Referenced(HREACTION, i); h && dhRef && dhProp)
                e.eq(Rows::SimpleHeat, *h - (*dhRef + *dhProp));
            if (dhCorr) e.eq(Rows::SimpleCorrection, identity(*dhCorr));
        } else if (Is(e.val(p->DHOPT), "User-Specified")) {
            if (dhRef) e.eq(Rows::UserReference, *dhRef - p->DHRXNREF);
            // Solved for the correction, this is the property heat less the reference: -0.048 and
            // -0.05 give 0.002.
            if (dhCorr && dhRef && dhProp) e.eq(Rows::UserCorrection, *dhCorr + (*dhRef - *dhProp));
        } else {
            // Here the reference is the property heat itself, which leaves nothing to correct, so
            // the next row holds the correction at zero.
            if (dhRef && dhProp) e.eq(Rows::PropertyReference, *dhRef - *dhProp);
            if (dhCorr) e.eq(Rows::PropertyCorrection, identity(*dhCorr));
        }
        const char* phase = e.val(p->PHASE);
        // Among the active phases, the reaction's own phase takes the correction and the others
        // are held at zero. A phase outside ACTIVEPHASE gets no row.
        for (QX_StringSetIter ph(e.val(cfg->ACTIVEPHASE)); ph.Next();) {
            if (Is(e.val(ph), phase)) {
                QX_ENTH_MOL* own = Referenced(DHRXNCORRPHASE, phase, i);
                if (own && dhCorr) e.eq(Rows::PhaseCorrection, *own - *dhCorr);
            } else if (QX_ENTH_MOL* other = Referenced(DHRXNCORRPHASE, e.val(ph), i)) {
                e.eq(Rows::OtherPhaseCorrection, identity(*other));
            }
        }
    }
}

namespace {

// Σ over a side of reaction i of its coefficients; 0 when a record is missing.
double SideSum(QX_ZELRXNCFG* cfg, const char* i, QX_STRINGSET QX_ZELRXNPARAMUNION::*side) {
    // The member pointer selects the side, so one function serves reactants and products. A
    // missing coefficient is passed over here, whereas Equations writes no total row for that
    // side.
    auto* p = cfg ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, i) : nullptr;
    double sum = 0.0;
    if (!p) return sum;
    for (QX_StringSetIter c((p->*side).v()); c.Next();)
        if (QX_REALVARIABLE* nu = Coefficient(*cfg, *p, c.v(), i)) sum += nu->v();
    return sum;
}

// The right-hand sum of the heat-capacity rows before their division by 1000000. A component
// lacking its fraction, CPMC or MWC adds nothing, while the equation is dropped as a whole in that
// case.
double SensibleSum(QX_CALCDHRXN& m, QX_ZELRXNCFG* cfg, const char* i, Fractions& z) {
    auto* p = cfg ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, i) : nullptr;
    double sum = 0.0;
    if (!p) return sum;
    for (QX_StringSetIter c(ComponentsOf(m)); c.Next();) {
        auto* x = Find<QX_MOLEFRACTION>(z, i, c.v());
        auto* cp = Find<QX_CPMASSPARAM>(m.CPMC, c.v());
        auto* mw = Find<QX_MOLWEIGHT>(m.MWC, c.v());
        if (x && cp && mw) sum += x->v() * cp->v() * (mw->v() * (m.T.v() - p->TREF_DH.v()));
    }
    return sum;
}

}  // namespace

// Value of the sum in the ReactantsTotal row, the one that SUMREAC equals.
double QX_CALCDHRXN::Sigma000000000AB597B0(QX_StringSetIter& i) {
    return ::tessel::GuardedValue("Sigma000000000AB597B0", [&] { return SideSum(Configuration(), i.v(), &QX_ZELRXNPARAMUNION::REACTANTS); });
}
double QX_CALCDHRXN::Sigma000000000AB5A030(QX_StringSetIter& i) {
    return ::tessel::GuardedValue("Sigma000000000AB5A030", [&] { return SideSum(Configuration(), i.v(), &QX_ZELRXNPARAMUNION::PRODUCTS); });
}
// Value of the sum in the ReactantsSimple row, which equals 1000000 times HREAC; the function
// after it does the same for ZPROD and HPROD.
double QX_CALCDHRXN::Sigma000000000AB5ABB0(QX_StringSetIter& i) {
    return ::tessel::GuardedValue("Sigma000000000AB5ABB0", [&] { return SensibleSum(*this, Configuration(), i.v(), ZREAC); });
}
double QX_CALCDHRXN::Sigma000000000AB5BCF0(QX_StringSetIter& i) {
    return ::tessel::GuardedValue("Sigma000000000AB5BCF0", [&] { return SensibleSum(*this, Configuration(), i.v(), ZPROD); });
}
