/*
 * Fills in and writes the equations of an adsorption model for one GLHHW subclass, and sizes and
 * feeds a holder with one such model per subclass. The model finds its parameter record through
 * the linked configuration, by ICLS and ISUBCLS; the holder passes its configuration link and the
 * subclass number down for that. Assignments turn the record into sets, a concentration type,
 * bounds and scales. Equations read these back, check what they need, and then relate
 * concentrations, adsorption constants, factors and the final expression. The order of the
 * assignments matters, as later ones loop over sets and read scales that earlier ones wrote.
 */
#include "tessel/reactions/classes.h"

#include <cmath>

#include "tessel/ports/values.h"
#include "kinetics.h"

QX_CONTAINER_DEFINE(QX_GLHHWCLSDIST, "Model", "GLHHWCLSDIST", QX_GLHHWCLSDIST_MEMBERS)
QX_EXPORT_TYPE(QX_GLHHWCLSDIST, GLHHWCLSDIST)
QX_CONTAINER_DEFINE(QX_ZELCLSDISTUNION, "Model", "ZELCLSDISTUNION", QX_ZELCLSDISTUNION_MEMBERS)
QX_EXPORT_TYPE(QX_ZELCLSDISTUNION, ZELCLSDISTUNION)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::TermProduct;
using tessel::reactions::TermsSum;

namespace {

// The cast gives null both for an empty link and for a target of another type, so callers need a
// single null test before they read the configuration.
QX_ZELRXNCFG* ConfigurationOf(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>& reference) {
    return dynamic_cast<QX_ZELRXNCFG*>(reference.Dereference());
}

}  // namespace

// ---- GLHHW class adsorption model --------------------------------------------------------------

QX_GLHHWCLSPARAM* QX_GLHHWCLSDIST::Record() {
    // The path is CLSPARAM(ICLS).GLHHW(ISUBCLS): ICLS 2 and ISUBCLS 1 lead to
    // CLSPARAM(2).GLHHW(1). A link or element absent at any step ends in null, which callers must
    // test.
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    QX_INTEGERPARAMETER* icls = Linked(ICLS);
    // The keys read alike by the assignments, both equation passes and the value functions.
    auto* cls = cfg && icls ? Find<QX_ZELCLSPARAMUNION>(cfg->CLSPARAM, tessel::frame::PassValue(*icls)) : nullptr;
    return cls ? Find<QX_GLHHWCLSPARAM>(cls->GLHHW, tessel::frame::PassValue(ISUBCLS)) : nullptr;
}

// Joins the ACTIVECOMPS of the terms in ADSTERMSET. The result lives in one set per thread, shared
// by all instances of the model, so the reference holds good only until the next call on that
// thread: copy it before calling again. Without a record the set comes back empty.
QX_SetValue& QX_GLHHWCLSDIST::UnionFn0000000009A2F230() {
    thread_local QX_SetValue value;
    value = QX_SetValue();
    ::tessel::GuardedVoid("UnionFn0000000009A2F230", [&] {
        QX_GLHHWCLSPARAM* gc = Record();
        if (!gc) return;
        for (QX_IntegerSetIter i(ADSTERMSET.v()); i.Next();)
            if (auto* term = Find<QX_ADSPARAM>(gc->ADSPARAM, i.Integer())) value += term->ACTIVECOMPS.v();
    });
    return value;
}

double QX_GLHHWCLSDIST::Prod0000000009A29030(QX_IntegerSetIter& i, int n) {
    return ::tessel::GuardedValue("Prod0000000009A29030", [&] {
        QX_GLHHWCLSPARAM* gc = Record();
        QX_ADSPARAM* term = gc ? Find<QX_ADSPARAM>(gc->ADSPARAM, i.Integer()) : nullptr;
        return TermProduct(term, n, [&](const char* c) {
            // A component's factor is the bar-to-N/m2 value raised to its exponent: with 100000
            // and exponent 2, 1e10. A component without an exponent gives 1.0, which leaves a
            // product unchanged.
            auto* e = Find<QX_REALVARIABLE>(term->EXPONENT, c);
            return e ? std::pow((*BAR_TO_N_M2).v(), e->v()) : 1.0;
        });
    });
}

// Sums over the terms of ADSTERMSET using KADTERMSCALE and the unit factors above. Statement 18
// uses the result, so KADTERMSCALE must hold its final values before this is called.
double QX_GLHHWCLSDIST::Sigma0000000009A28770() {
    return ::tessel::GuardedValue("Sigma0000000009A28770", [&] {
        return TermsSum(ADSTERMSET.v(), KADTERMSCALE, [&](QX_IntegerSetIter& i) { return Prod0000000009A29030(i, -1); });
    });
}

double QX_GLHHWCLSDIST::Prod000000000AB5F5F0(QX_IntegerSetIter& i, int n) {
    return ::tessel::GuardedValue("Prod000000000AB5F5F0", [&] {
        QX_GLHHWCLSPARAM* gc = Record();
        QX_ADSPARAM* term = gc ? Find<QX_ADSPARAM>(gc->ADSPARAM, i.Integer()) : nullptr;
        return tessel::reactions::FactorsProduct(term, ADSCOMPDRVFORCETERM, i.Integer(), n);
    });
}

// The counterpart of the scale sum, with KADS for KADTERMSCALE and the ADSCOMPDRVFORCETERM factors
// for the powers of the pressure unit.
double QX_GLHHWCLSDIST::Sigma000000000AB5EFF0() {
    return ::tessel::GuardedValue("Sigma000000000AB5EFF0", [&] {
        return TermsSum(ADSTERMSET.v(), KADS, [&](QX_IntegerSetIter& i) { return Prod000000000AB5F5F0(i, -1); });
    });
}

void QX_GLHHWCLSDIST::Globals(Assigner& a) {
    // The two globals are tested separately, so one that is not linked does not keep the other
    // from its value. With them, 2 bar is 200000 N/m2 and 25 C is 298.15 K.
    if (QX_REALPARAMETER* bar = Linked(BAR_TO_N_M2)) a.set(1, *bar, 100000.0);
    if (QX_REALPARAMETER* cToK = Linked(C_TO_K)) a.set(2, *cToK, 273.15);
}

// A statement needing a record or element the configuration lacks is skipped on its own.
void QX_GLHHWCLSDIST::Assignments(Assigner& a) {
    QX_GLHHWCLSPARAM* gc = Record();
    if (gc) {
        // The term set has to be written before ACTIVECOMPS, because the union function walks
        // ADSTERMSET. With NADSTERM 3 the set is 1 to 3.
        a.set(3, ADSTERMSET, QX_IntSetValue(1, tessel::RangeEnd(a, "NADSTERM", gc->NADSTERM.v(), tessel::kMaxRecords)));
        a.set(4, ACTIVECOMPS, UnionFn0000000009A2F230());
    }
    const QX_SetValue& terms = ADSTERMSET.v();
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    auto eachComponent = [&](auto&& statement) {
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v())) statement(*x);
    };
    auto eachTerm = [&](QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>& array, auto&& statement) {
        for (QX_IntegerSetIter i(terms); i.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(array, i.Integer())) statement(*x, i.Integer());
    };
    // Goes over the whole component list, not just ACTIVECOMPS, so factors of components that take
    // no part in a term also get a value and a spec.
    auto eachFactor = [&](auto&& statement) {
        for (QX_IntegerSetIter i(terms); i.Next();)
            for (QX_StringSetIter c(components); c.Next();)
                if (auto* f = Find<QX_REALVARIABLE>(ADSCOMPDRVFORCETERM, i.Integer(), c.v())) statement(*f);
    };
    eachComponent([&](QX_REALVARIABLE& x) { a.set(5, x.LOWER(), int32_t(0)); });
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    // Looks for the concentration type whose phase (second index 1) and basis (second index 2)
    // both match the class. If type 1 is Liquid/Molarity and type 2 is Vapor/Partial pressure, a
    // Vapor/Partial pressure class gets 2. With several matches the last one assigned is the
    // highest visited; with none, statement 6 does not run and Equations has to detect that.
    if (gc && cfg)
        for (QX_IntegerSetIter k(cfg->CONCTYPESET.v()); k.Next();) {
            auto* phase = Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, k.Integer(), 1);
            if (!phase || !Is(phase->v(), gc->PHASE.v())) continue;
            auto* basis = Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, k.Integer(), 2);
            if (basis && Is(basis->v(), gc->CBASIS.v())) a.set(6, ICLSCONCTYPE, int32_t(k.Integer()));
        }
    a.set(7, ADSSCALE.SPEC(), QX_SpecType(4));
    a.set(8, ADSSCALE, 1.0);
    eachTerm(KADTERMSCALE, [&](QX_REALVARIABLE& s, int) { a.set(9, s.SPEC(), QX_SpecType(4)); });
    eachTerm(KADTERMSCALE, [&](QX_REALVARIABLE& s, int) { a.set(10, s, 1.0); });
    eachFactor([&](QX_REALVARIABLE& f) { a.set(11, f.SPEC(), QX_SpecType(4)); });
    eachFactor([&](QX_REALVARIABLE& f) { a.set(12, f, 1.0); });
    eachFactor([&](QX_REALVARIABLE& f) { a.set(13, f.LOWER(), int32_t(0)); });
    // Without a record there is no basis, unit or term to read, so the scale is set to the neutral
    // 1.0 and the rest is left out.
    if (!gc) {
        a.set(19, ADSSCALE, 1.0);
        return;
    }
    const bool pressure = Is(gc->CBASIS.v(), "Partial pressure");
    const bool pascal = pressure && Is(gc->PRESUNIT.v(), "N/sqm");
    QX_REALPARAMETER* cToK = Linked(C_TO_K);
    // For partial pressures in N/sqm the scale is exp(ln K) with ln K taken at 25 + 273.15 =
    // 298.15 K; in other cases it is 1. When ln K cannot be had, the 1.0 of statement 10 stays.
    eachTerm(KADTERMSCALE, [&](QX_REALVARIABLE& s, int i) {
        if (!pascal) {
            a.set(15, s, int32_t(1));
            return;
        }
        double lnk = 0.0;
        if (cToK && tessel::reactions::AdsorptionLog(tessel::reactions::AdsorptionOf(gc), i, 25.0 + cToK->v(), lnk))
            a.set(14, s, std::exp(lnk));
    });
    if (pressure && gc->CONCUNITCONV2.v() > 0.001) {
        // This is the user concentration at which the model's own concentration is zero, as
        // CONCUSER = (CONC - CONCUNITCONV2) / CONCUNITCONV1. An offset of 101325 and a factor of
        // 100000 give -1.01325, so a gauge pressure may go below zero. Units with no offset keep
        // the bound of 0 from statement 5.
        const double lower = (-1.0 * gc->CONCUNITCONV2.v()) / gc->CONCUNITCONV1.v();
        eachComponent([&](QX_REALVARIABLE& x) { a.set(16, x.LOWER(), lower); });
    }
    // Replaces spec 4 from statement 11 by spec 1 for the factors of components that a term names.
    // The other factors keep spec 4 and the value 1.0. Running this before statement 11 would undo
    // it.
    for (QX_IntegerSetIter i(terms); i.Next();)
        if (auto* term = Find<QX_ADSPARAM>(gc->ADSPARAM, i.Integer()))
            for (QX_StringSetIter c(term->ACTIVECOMPS.v()); c.Next();)
                if (auto* f = Find<QX_REALVARIABLE>(ADSCOMPDRVFORCETERM, i.Integer(), c.v()))
                    a.set(17, f->SPEC(), QX_SpecType(1));
    // Must follow statements 14 and 15, since the sum reads KADTERMSCALE. A sum of 4 with
    // ADS_POWER 2 gives 16.
    if (pascal && gc->NADSTERM.v() >= 1) a.set(18, ADSSCALE, std::pow(Sigma0000000009A28770(), gc->ADS_POWER.v()));
    else a.set(19, ADSSCALE, 1.0);
}

// A statement needing an element the configuration, the enclosing model or this model lacks is
// skipped on its own. Concentrations come only from a concentration type of the class's phase and
// basis: without one, both passes refuse, naming the type, rather than read another type's.
void QX_GLHHWCLSDIST::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    QX_GLHHWCLSPARAM* gc = Record();
    QX_TEMPERATURE* t = Linked(T);
    QX_REALPARAMETER* cToK = Linked(C_TO_K);
    const QX_SetValue& terms = e.val(ADSTERMSET);
    const tessel::reactions::Adsorption ads = tessel::reactions::AdsorptionOf(gc);

    const QX_SetValue& active = e.val(ACTIVECOMPS);
    // Stays null when there is no record or no active component; the concentration loop below then
    // writes nothing.
    QX_MF2CONC* source = nullptr;
    if (gc && SetSizeOf(active) > 0) {
        const int k = e.val(ICLSCONCTYPE);
        QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
        auto* phase = cfg ? Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, k, 1) : nullptr;
        auto* basis = cfg ? Find<QX_STRINGPARAMETER>(cfg->ACTIVECONCTYPE, k, 2) : nullptr;
        auto* types = Linked(DRVFORCE);
        // The stored index is checked again here because statement 6 leaves ICLSCONCTYPE as it was
        // when no type matches, and that old number could point to a type of another phase or
        // basis.
        if (!phase || !basis || !Is(e.val(*phase), e.val(gc->PHASE)) || !Is(e.val(*basis), e.val(gc->CBASIS))) {
            const auto text = [](const char* v) { return std::string(v ? v : ""); };
            return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference,
                                         "ICLSCONCTYPE " + std::to_string(k) +
                                             " names no concentration type of the class's phase \"" +
                                             text(e.val(gc->PHASE)) + "\" and basis \"" + text(e.val(gc->CBASIS)) + "\"");
        }
        // The concentrations are always written from the type's model: without it, or without a
        // component's CONC, the pass refuses by name rather than leave CONCUSER undetermined.
        if (const std::string missing = tessel::reactions::MissingConcentrationsAt(active, DRVFORCE, CONCUSER, k);
            !missing.empty())
            return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
        // Dereferencing the link relies on the check just above having refused when DRVFORCE is
        // not linked.
        source = Find<QX_MF2CONC>(*types, k);
    }
    QX_INTEGERPARAMETER* icfg = Linked(ICFG);
    auto* models = Linked(IRXNCFGMODEL);
    QX_ZELRXNCFGMODEL* cm = icfg && models ? Find<QX_ZELRXNCFGMODEL>(*models, e.val(*icfg)) : nullptr;
    // What the adsorption terms read: absent, it would leave ADSEXPRESS without its equation.
    const std::string record = "IRXNCFG.CLSPARAM(" + std::to_string(gc ? e.val(*Linked(ICLS)) : 0) + ").GLHHW(" +
                               std::to_string(e.val(ISUBCLS)) + ")";
    // The order of these tests matters: the last branch reads ICFG's value, so ICFG must first be
    // known to be linked.
    const std::string noModel = cm       ? std::string()
                                : !icfg  ? std::string("ICFG is not linked")
                                : !models ? std::string("IRXNCFGMODEL is not linked")
                                          : tessel::frame::NoElement("IRXNCFGMODEL", int(e.val(*icfg)));
    if (const std::string missing =
            tessel::reactions::MissingAdsorption(e, ads, record, terms, LNKADS, KADS, ADSCOMPDRVFORCETERM, CONCUSER, t,
                                                 cToK, cm ? nullptr : noModel.c_str());
        !missing.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    // The refusals above all return before the first equation of this method, so a refused pass
    // does not leave this model half written.
    tessel::reactions::AdsorptionConstants(e, S::LnAdsorption, S::Adsorption, ads, terms, LNKADS, KADS, t, cToK);
    for (QX_StringSetIter s(active); s.Next();) {
        auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(s));
        auto* conc = source ? Find<QX_POS_LARGE>(source->CONC, e.val(s)) : nullptr;
        // Turns the model's concentration into the class's unit: 301325 with offset 101325 and
        // factor 100000 gives 2. The record is not null here, because source is set only in the
        // branch that tested it.
        if (user && conc)
            e.eq(S::Concentrations, *user - (*conc - gc->CONCUNITCONV2) / gc->CONCUNITCONV1);
    }

    tessel::reactions::AdsorptionFactors(e, S::AdsorptionFactor, S::AdsorptionPower, ads, terms, ADSCOMPDRVFORCETERM,
                                         CONCUSER, cm);
    tessel::reactions::AdsorptionExpression(e, S::NoAdsorption, S::AdsorptionExpression, ads, terms, KADS,
                                            ADSCOMPDRVFORCETERM, ADSEXPRESS, ADSSCALE);
}

// ---- per-class holder --------------------------------------------------------------------------

int QX_ZELCLSDISTUNION::Subclasses() {
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    // Read alike by the sizing, the assignments and both equation passes.
    auto* cls = cfg ? Find<QX_ZELCLSPARAMUNION>(cfg->CLSPARAM, tessel::frame::PassValue(ICLS)) : nullptr;
    // -1 says that no class record was found, and IndexSets then leaves the set alone. 0 says that
    // the class was found but is not GLHHW, which sizes the array to nothing.
    if (!cls) return -1;
    return Is(tessel::frame::PassValue(cls->RXNCLASS), "GLHHW") ? tessel::frame::PassValue(cls->NSUBCLS) : 0;
}

void QX_ZELCLSDISTUNION::IndexSets(Assigner& a) {
    const int n = Subclasses();
    if (n >= 0) a.indexSet(1, QX_GLHHW_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "NSUBCLS", n, tessel::kMaxRecords)));
}

void QX_ZELCLSDISTUNION::Assignments(Assigner& a) {
    const int n = Subclasses();
    // Stops before a set of that many numbers is built and walked.
    if (n > tessel::ports::kMaxCount) return;
    const QX_IntSetValue subclasses(1, n);
    // The configuration link goes to all submodels before the subclass numbers do; a submodel
    // needs both to find its record. GLHHW(2) gets ISUBCLS 2, and a number without a submodel is
    // skipped.
    for (QX_IntegerSetIter j(subclasses); j.Next();)
        if (auto* m = Find<QX_GLHHWCLSDIST>(GLHHW, j.Integer())) tessel::reactions::HandDown(a, 2, IRXNCFG, m->IRXNCFG);
    for (QX_IntegerSetIter j(subclasses); j.Next();)
        if (auto* m = Find<QX_GLHHWCLSDIST>(GLHHW, j.Integer())) a.set(3, m->ISUBCLS, int32_t(j.Integer()));
}
