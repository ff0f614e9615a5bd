/*
 * Supplies starting values and residual equations for a reaction rate: a forward minus a reverse
 * driving force, each times its rate constant, over an adsorption expression raised to a power.
 * Assignments computes values in dependency order: index sets, concentrations, adsorption
 * constants and factors, the expression, rate constants, driving forces, then the rate. It takes
 * its sums and products from the Sigma and Prod methods, which look up the reaction record afresh.
 * Equations writes the same relations as residuals, after first refusing if something the rate
 * needs is absent. Two scales, DRVSCALE and ADSSCALE, divide the driving forces and the
 * expression, and the final rate undoes both.
 */
#include "tessel/reactions/lhhw.h"

#include <algorithm>
#include <cmath>

#include "kinetics.h"
#include "tessel/ports/values.h"

QX_CONTAINER_DEFINE(QX_LHHWRXNRATE, "Model", "LHHWRXNRATE", QX_LHHWRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_LHHWRXNRATE, LHHWRXNRATE)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::At;
using tessel::reactions::DrivingConstantsOf;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::Power;
using tessel::reactions::FactorsProduct;
using tessel::reactions::TermProduct;
using tessel::reactions::TermsSum;

namespace tessel::reactions {

// Falls back to an empty set when the reference does not lead to a QX_ZELRXNCFG, so callers can
// loop without a test. The fallback is shared by later calls on the same thread and is returned by
// non-const reference: adding a member to it would show up in those calls.
QX_STRINGSET& ConfigurationComponents(QX_GlobalStructureRefBase& reference) {
    thread_local QX_STRINGSET none(true);   // never given a member
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(reference.Dereference());
    return cfg ? static_cast<QX_STRINGSET&>(cfg->m_ComponentList) : none;
}

}  // namespace tessel::reactions

// The result can be null, and Lhhw and the two passes test for that before reading it.
QX_ZELRXNPARAMUNION* QX_LHHWRXNRATE::Record() { return tessel::reactions::ReactionRecord(IRXNCFG, IRXN); }

// The LHHW data sits in element 1 of the record's array. Null means that either the record or that
// element is absent.
QX_LHHWRXNPARAM* QX_LHHWRXNRATE::Lhhw() {
    QX_ZELRXNPARAMUNION* p = Record();
    return p ? Find<QX_LHHWRXNPARAM>(p->LHHW, 1) : nullptr;
}

QX_ADSPARAM* QX_LHHWRXNRATE::Term(int i) {
    QX_LHHWRXNPARAM* l = Lhhw();
    return l ? Find<QX_ADSPARAM>(l->ADSPARAM, i) : nullptr;
}

void QX_LHHWRXNRATE::Globals(Assigner& a) { tessel::reactions::UnitGlobals(a, *this); }

// The same Automatic set later drives the loop in Assignments that hands the configuration
// reference down to the EQUILCALC members.
void QX_LHHWRXNRATE::IndexSets(Assigner& a) { a.indexSet(5, QX_EQUILCALC_SET1, tessel::reactions::Automatic(Record())); }

double QX_LHHWRXNRATE::Prod0000000009AB4070(QX_IntegerSetIter& i, int n) {
    return ::tessel::GuardedValue("Prod0000000009AB4070", [&] {
        QX_ADSPARAM* term = Term(i.Integer());
        auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2);
        // Each component contributes the unit factor raised to its exponent: with a parameter
        // value of 100 and an exponent of 0.5 the factor is 10. A missing exponent or parameter
        // gives 1.0, which leaves a product unchanged.
        return TermProduct(term, n, [&](const char* c) {
            auto* ex = Find<QX_REALVARIABLE>(term->EXPONENT, c);
            return ex && bar ? std::pow(bar->v(), ex->v()) : 1.0;
        });
    });
}

double QX_LHHWRXNRATE::Prod0000000009AB5470(QX_IntegerSetIter& i, int n) {
    // The term number is used twice, to find the term's own record and to pick its row of
    // ADSCOMPDRVFORCETERM.
    return ::tessel::GuardedValue("Prod0000000009AB5470",
                                  [&] { return FactorsProduct(Term(i.Integer()), ADSCOMPDRVFORCETERM, i.Integer(), n); });
}
// Same calculation as Prod0000000009AB5470; just the name passed to GuardedValue differs.
double QX_LHHWRXNRATE::Prod000000000AB46D30(QX_IntegerSetIter& i, int n) {
    return ::tessel::GuardedValue("Prod000000000AB46D30",
                                  [&] { return FactorsProduct(Term(i.Integer()), ADSCOMPDRVFORCETERM, i.Integer(), n); });
}

double QX_LHHWRXNRATE::Prod0000000009AF62D0(int n) {
    return ::tessel::GuardedValue("Prod0000000009AF62D0", [&] {
        return tessel::reactions::ScaleProduct(Record(), Linked<QX_REALPARAMETER>(BAR_TO_N_M2), n);
    });
}
double QX_LHHWRXNRATE::Prod0000000009AF78D0(int n) {
    return ::tessel::GuardedValue("Prod0000000009AF78D0", [&] {
        // The member pointer picks which component set of the record is used. It must match the
        // factor array beside it: ACTIVECOMPS with COMPDRVFORCETERM here, ACTIVECOMPSREV with
        // COMPDRVFORCETERMREV for the reverse side.
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPS, COMPDRVFORCETERM, n);
    });
}
double QX_LHHWRXNRATE::Prod000000000AB499B0(int n) {
    return ::tessel::GuardedValue("Prod000000000AB499B0", [&] {
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPS, COMPDRVFORCETERM, n);
    });
}
double QX_LHHWRXNRATE::Prod0000000009AFD710(int n) {
    return ::tessel::GuardedValue("Prod0000000009AFD710", [&] {
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPSREV, COMPDRVFORCETERMREV, n);
    });
}
double QX_LHHWRXNRATE::Prod000000000AB4A670(int n) {
    return ::tessel::GuardedValue("Prod000000000AB4A670", [&] {
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPSREV, COMPDRVFORCETERMREV, n);
    });
}

double QX_LHHWRXNRATE::Sigma0000000009AB31B0() {
    return ::tessel::GuardedValue("Sigma0000000009AB31B0", [&] {
        // Uses KADTERMSCALE where the other two sums use KADS. Assignments raises the result to
        // ADS_POWER to get ADSSCALE, so KADTERMSCALE has to be set before this is called.
        return TermsSum(ADSTERMSET.v(), KADTERMSCALE, [&](QX_IntegerSetIter& i) { return Prod0000000009AB4070(i, -1); });
    });
}
double QX_LHHWRXNRATE::Sigma0000000009AB54B0() {
    return ::tessel::GuardedValue("Sigma0000000009AB54B0", [&] {
        return TermsSum(ADSTERMSET.v(), KADS, [&](QX_IntegerSetIter& i) { return Prod0000000009AB5470(i, -1); });
    });
}
double QX_LHHWRXNRATE::Sigma000000000AB46130() {
    return ::tessel::GuardedValue("Sigma000000000AB46130", [&] {
        return TermsSum(ADSTERMSET.v(), KADS, [&](QX_IntegerSetIter& i) { return Prod000000000AB46D30(i, -1); });
    });
}

QX_SetValue& QX_LHHWRXNRATE::UnionFn0000000009AA8DB0() {
    thread_local QX_SetValue result;
    // The returned reference is to per-thread storage that is cleared at each call, so a caller
    // that needs the set beyond the next call on that thread must copy it.
    result = QX_SetValue();
    ::tessel::GuardedVoid("UnionFn0000000009AA8DB0", [&] {
        for (QX_IntegerSetIter i(ADSTERMSET.v()); i.Next();)
            if (QX_ADSPARAM* term = Term(i.Integer())) result += term->ACTIVECOMPS.v();
    });
    return result;
}

namespace {
using Large = QX_ARRAY_S<QX_POS_LARGE, QX_POS_LARGE>;
using Fractions = QX_ARRAY_S<QX_FRACTION, QX_FRACTION>;
}  // namespace

// Starting values computed as the equations compute them. A statement needing an element the
// configuration or the enclosing model lacks is skipped on its own.
void QX_LHHWRXNRATE::Assignments(Assigner& a) {
    // Either pointer may be null without ending the pass at once, since the defaults below do not
    // all need the record.
    QX_ZELRXNPARAMUNION* p = Record();
    QX_LHHWRXNPARAM* lhhw = Lhhw();
    const tessel::reactions::Adsorption ads = tessel::reactions::AdsorptionOf(lhhw);
    const tessel::reactions::RateLinks in = tessel::reactions::RateLinksOf(*this);
    auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2);
    const QX_SetValue& forward = QX_REACTIONS_RECORD_SET(ACTIVECOMPS).v();
    const QX_SetValue& reverse = QX_REACTIONS_RECORD_SET(ACTIVECOMPSREV).v();
    const QX_SetValue& components = tessel::reactions::ConfigurationComponents(IRXNCFG).v();
    // Statements over the members of `set` whose element of `array` exists.
    auto each = [](auto& array, const QX_SetValue& set, auto&& statement) {
        for (QX_StringSetIter c(set); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(array, c.v())) statement(*x, c.v());
    };
    // ADSTERMSET is read when the helper runs, not when it is defined, so calls placed after site
    // 8 see the term set assigned there.
    auto eachTerm = [&](auto&& statement) {
        for (QX_IntegerSetIter i(ADSTERMSET.v()); i.Next();) statement(int(i.Integer()));
    };
    // Visits the full grid of terms and configuration components, not just the components active
    // in a term. With 2 terms and 3 components it tries 6 factors and skips those that do not
    // exist.
    auto eachFactor = [&](auto&& statement) {
        eachTerm([&](int i) {
            for (QX_StringSetIter c(components); c.Next();)
                if (auto* f = Find<QX_REALVARIABLE>(ADSCOMPDRVFORCETERM, i, c.v())) statement(*f);
        });
    };

    // These starting values match the residuals Equations writes for an irreversible reaction:
    // forward coefficient 1, reverse coefficient 0.
    a.set(6, DFC, 1.0);
    a.set(7, DFCREV, 0.0);
    if (lhhw) {
        const int32_t n = tessel::RangeEnd(a, "NADSTERM", lhhw->NADSTERM.v(), tessel::kMaxRecords);
        // A count above the limit ends the pass here, so the term set and everything after it are
        // left untouched. Otherwise a count of 3 gives the terms 1 to 3.
        if (lhhw->NADSTERM.v() > tessel::kMaxRecords) return;
        a.set(8, ADSTERMSET, QX_IntSetValue(1, n));
    }
    if (p) {
        // Works on a copy because forward refers to the record's own set. Forward {A, B}, reverse
        // {C} and term components {A, D} give {A, B, C, D}, with A held once.
        QX_SetValue all(forward);
        all += reverse;
        all += UnionFn0000000009AA8DB0();
        a.set(9, ACTIVECOMPS, all);
    }
    const QX_SetValue& active = ACTIVECOMPS.v();
    a.set(10, DRVSCALE.SPEC(), QX_SpecType(4));
    a.set(11, DRVSCALE, 1.0);
    a.set(12, ADSSCALE.SPEC(), QX_SpecType(4));
    a.set(13, ADSSCALE, 1.0);
    eachTerm([&](int i) {
        if (auto* s = Find<QX_REALVARIABLE>(KADTERMSCALE, i)) a.set(14, s->SPEC(), QX_SpecType(4));
    });
    eachTerm([&](int i) {
        if (auto* s = Find<QX_REALVARIABLE>(KADTERMSCALE, i)) a.set(15, *s, 1.0);
    });
    each(COMPDRVFORCETERM, forward, [&](QX_REALVARIABLE& x, const char*) { a.set(16, x.LOWER(), int32_t(0)); });
    each(COMPDRVFORCETERMREV, reverse, [&](QX_REALVARIABLE& x, const char*) { a.set(17, x.LOWER(), int32_t(0)); });
    each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char*) { a.set(18, x.LOWER(), int32_t(0)); });
    // These defaults cover the whole grid first. Sites 28 and 29 later replace the spec and value
    // for components active in a term, so the remaining factors stay at 1.0. The order matters:
    // run later, this default would overwrite the computed factors.
    eachFactor([&](QX_REALVARIABLE& f) { a.set(19, f.SPEC(), QX_SpecType(4)); });
    eachFactor([&](QX_REALVARIABLE& f) { a.set(20, f, 1.0); });
    eachFactor([&](QX_REALVARIABLE& f) { a.set(21, f.LOWER(), int32_t(0)); });
    for (QX_IntegerSetIter i(tessel::reactions::Automatic(p)); i.Next();)
        if (auto* m = Find<QX_CALCKEQ>(EQUILCALC, int(i.v()))) tessel::reactions::HandDown(a, 22, IRXNCFG, m->IRXNCFG);
    // Everything below reads units, bases or exponents from the record.
    if (!p) return;

    const double conv1 = p->CONCUNITCONV1.v(), conv2 = p->CONCUNITCONV2.v();
    // User values are (conc - conv2) / conv1, so a zero concentration maps to -conv2 / conv1,
    // which is below zero when conv2 and conv1 are positive. With conv1 = 2 and conv2 = 10 the
    // bound is -5. This must follow site 18, which sets the bound to 0.
    if (Is(p->CBASIS.v(), "Partial pressure") && conv2 > 0.001)
        each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char*) { a.set(23, x.LOWER(), -1 * conv2 / conv1); });
    if (in.conc)
        each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char* c) {
            // With conc = 30, conv2 = 10 and conv1 = 2 the user value is 10. Equations writes the
            // same conversion as its first group.
            if (auto* cc = Find<QX_POS_LARGE>(in.conc->CONC, c)) a.set(24, x, (cc->v() - conv2) / conv1);
        });
    // Scaling applies to this one combination of basis and unit; in other cases both scales are
    // set to 1.
    const bool pascal = Is(p->CBASIS.v(), "Partial pressure") && Is(p->PRESUNIT.v(), "N/sqm");
    eachTerm([&](int i) {
        double lnk = 0.0;
        // The scale is the adsorption constant at a fixed 25 plus the C_TO_K offset, not at the
        // current temperature, so it does not move with the operating point. The value in lnk is
        // read after AdsorptionLog has reported success.
        if (pascal && in.cToK && tessel::reactions::AdsorptionLog(ads, i, 25.0 + in.cToK->v(), lnk))
            if (auto* s = Find<QX_REALVARIABLE>(KADTERMSCALE, i)) a.set(25, *s, std::exp(lnk));
        auto* lnkads = Find<QX_REALVARIABLE>(LNKADS, i);
        if (lnkads && in.temperature && tessel::reactions::AdsorptionLog(ads, i, in.tk, lnk)) a.set(26, *lnkads, lnk);
        auto* kads = Find<QX_REALVARIABLE>(KADS, i);
        // Reads LNKADS back instead of using lnk, so if the logarithm could not be computed, KADS
        // still agrees with the value LNKADS already holds.
        if (kads && lnkads) a.set(27, *kads, std::exp(lnkads->v()));
    });
    eachTerm([&](int i) {
        QX_ADSPARAM* term = ads.term(i);
        if (!term) return;
        for (QX_StringSetIter c(term->ACTIVECOMPS.v()); c.Next();) {
            auto* f = Find<QX_REALVARIABLE>(ADSCOMPDRVFORCETERM, i, c.v());
            if (!f) continue;
            a.set(28, f->SPEC(), QX_SpecType(1));
            auto* u = Find<QX_REALVARIABLE>(CONCUSER, c.v());
            auto* ex = Find<QX_REALVARIABLE>(term->EXPONENT, c.v());
            if (u && ex) a.set(29, *f, Power(u->v(), ex->v()));
        }
    });
    // Without terms (a count below 1 counts as none) the expression is 1, its scale 1.
    const bool terms = lhhw && lhhw->NADSTERM.v() >= 1;
    if (pascal && terms) {
        // If the unit parameter is absent, ADSSCALE keeps the 1.0 from site 13.
        if (bar) a.set(30, ADSSCALE, std::pow(Sigma0000000009AB31B0(), lhhw->ADS_POWER.v()));
    } else {
        a.set(31, ADSSCALE, 1.0);
    }
    // Needs KADS, the factors and ADSSCALE to be set already. With a sum of 8, a power of 2 and a
    // scale of 16 the result is 64 / 16 = 4.
    if (terms) a.set(32, ADSEXPRESS, 1 / ADSSCALE.v() * std::pow(Sigma0000000009AB54B0(), lhhw->ADS_POWER.v()));
    else if (lhhw) a.set(32, ADSEXPRESS, 1.0);
    tessel::reactions::StartRateConstant(a, 33, {*p, in.k, in.t, in.cToK, in.r});
    tessel::reactions::StartPowers(a, 36, forward, COMPDRVFORCETERM, CONCUSER, p->EXPONENT);
    if (pascal) {
        if (bar) a.set(37, DRVSCALE, Prod0000000009AF62D0(-1));
    } else {
        a.set(38, DRVSCALE, 1.0);
    }
    // Divides by DRVSCALE, so the scale must be settled first, and the product needs the powers
    // started just above.
    if (in.dft) a.set(39, *in.dft, 1 / DRVSCALE.v() * DFC.v() * Prod0000000009AF78D0(-1));
    if (Is(p->REVERSIBLE.v(), "Yes")) {
        // Runs after the forward side because it is handed DFC and the forward rate constant.
        tessel::reactions::StartReverseConstants(a, 40, *p, {DFC, DFCREV, in.k, in.krev, in.keq, DrivingConstantsOf(lhhw)},
                                                 in.temperature ? &in.tk : nullptr);
        tessel::reactions::StartPowers(a, 46, reverse, COMPDRVFORCETERMREV, CONCUSER, p->EXPONENTREV);
        if (in.dftrev) a.set(47, *in.dftrev, 1 / DRVSCALE.v() * DFCREV.v() * Prod0000000009AFD710(-1));
    }
    // Without the LHHW record there is no adsorption expression to divide by.
    if (!in.rate || !in.hrToS || !in.k || !in.krev || !in.dft || !in.dftrev || !lhhw) return;
    const double net = in.k->v() * in.dft->v() - in.krev->v() * in.dftrev->v();
    // The driving forces were divided by DRVSCALE and the adsorption expression by ADSSCALE, so
    // this ratio restores the true quotient. With DRVSCALE = 100 and ADSSCALE = 4 the scaled
    // quotient is multiplied by 25.
    const double scale = DRVSCALE.v() / ADSSCALE.v(), conv = in.hrToS->v() * p->RATEUNITCONV.v();
    if (Is(p->RBASIS.v(), "Reac-Vol")) {
        a.set(48, *in.rate, 1 / ADSEXPRESS.v() * scale * conv * net);
    } else if (Is(p->RBASIS.v(), "Cat-Wt")) {
        const char* ph = p->PHASE.v();
        auto* holdup = ph ? At<QX_FRACTION, Fractions>(HOLDUP, ph) : nullptr;
        auto* cateff = ph ? At<QX_FRACTION, Fractions>(CATEFF, ph) : nullptr;
        // The 1e-5 keeps the division finite when the holdup is zero. The bracketed product is
        // catalyst mass per bed volume: a voidage of 0.4 and a density of 2000 give 1200.
        if (holdup && cateff && in.cfgm)
            a.set(49, *in.rate, 1 / (1e-5 + ADSEXPRESS.v() * holdup->v()) * scale * conv *
                                 ((1 - in.cfgm->BEDVOIDAGE.v()) * in.cfgm->CATDENSITY.v()) * cateff->v() * net);
    }
}

// The sites keep their numbers whatever the options. Without a reaction record there is nothing to
// write; an element of the enclosing model, or the LHHW record the rate's adsorption expression
// needs, that is absent refuses the pass by name.
void QX_LHHWRXNRATE::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    QX_ZELRXNPARAMUNION* p = Record();
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    if (!p || !irxn) return;
    const tessel::reactions::Adsorption ads = tessel::reactions::AdsorptionOf(Lhhw());
    const char* reaction = e.val(*irxn);
    // Passing "LHHW" adds that record to the check just when the adsorption data lacks its term
    // count. The checks that follow run while nothing has been found missing, so the first problem
    // is the one reported.
    std::string missing = tessel::reactions::MissingForRate(e, *this, *p, reaction, ads.NADSTERM ? nullptr : "LHHW");
    // For a reaction named R1 this reads IRXNCFG.RXNPARAM("R1").LHHW, the path used in the refusal
    // message.
    const std::string record = "IRXNCFG.RXNPARAM(\"" + std::string(reaction) + "\").LHHW";
    if (missing.empty() && !ads.NADSTERM)   // the adsorption expression the rate is over
        missing = tessel::frame::NoElement(record.c_str(), 1);
    if (missing.empty())   // the configuration model is there: MissingForRate asks for it
        missing = tessel::reactions::MissingAdsorption(e, ads, record + "(1)", e.val(ADSTERMSET), LNKADS, KADS,
                                                       ADSCOMPDRVFORCETERM, CONCUSER, Linked<QX_TEMPERATURE>(T),
                                                       Linked<QX_REALPARAMETER>(C_TO_K), nullptr);
    // Returns before this method writes its first residual, so a refused rate does not leave some
    // of its groups behind.
    if (!missing.empty()) return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    QX_POS_LARGE* k = At<QX_POS_LARGE, Large>(K, reaction);
    QX_POS_LARGE* krev = At<QX_POS_LARGE, Large>(KREV, reaction);
    QX_POS_LARGE* dft = At<QX_POS_LARGE, Large>(DRVFORCETERM, reaction);
    QX_POS_LARGE* dftrev = At<QX_POS_LARGE, Large>(DRVFORCETERMREV, reaction);
    auto* keq = At<QX_NOTYPE, QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>>(KEQ, reaction);
    auto* rate = At<QX_REACTION, QX_ARRAY_S<QX_REACTION, QX_REACTION>>(RATE, reaction);
    struct {
        QX_TEMPERATURE* t;
        QX_REALPARAMETER *cToK, *r;
    } const th{Linked<QX_TEMPERATURE>(T), Linked<QX_REALPARAMETER>(C_TO_K), Linked<QX_REALPARAMETER>(R)};
    auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    auto* cfgm = icfg ? At<QX_ZELRXNCFGMODEL, QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL, int(e.val(*icfg)))
                      : nullptr;
    auto* itype = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);

    // Group 1, the concentrations in the user's units.
    if (itype) {
        // The range 1 to 0 is empty. Adding the concentration type leaves a one-member set, so the
        // inner loop below runs once for each component.
        QX_IntSetValue types(1, 0);   // {IRXNCONCTYPE}
        types += int32_t(e.val(*itype));
        for (QX_StringSetIter i(e.val(ACTIVECOMPS)); i.Next();)
            for (QX_IntegerSetIter j(types); j.Next();) {
                auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(i));
                auto* m = At<QX_MF2CONC, QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE, int(e.val(j)));
                auto* conc = m ? Find<QX_POS_LARGE>(m->CONC, e.val(i)) : nullptr;
                // Written as left side minus right side, so it is zero where site 24 of
                // Assignments puts the user value.
                if (user && conc) e.eq(S::Concentrations, *user - (*conc - p->CONCUNITCONV2) / p->CONCUNITCONV1);
            }
    }

    // Groups 2 to 4, the adsorption constants, factors and expression.
    const QX_SetValue& terms = e.val(ADSTERMSET);
    tessel::reactions::AdsorptionConstants(e, S::LnAdsorption, S::Adsorption, ads, terms, LNKADS, KADS, th.t, th.cToK);
    tessel::reactions::AdsorptionFactors(e, S::AdsorptionFactor, S::AdsorptionPower, ads, terms, ADSCOMPDRVFORCETERM,
                                         CONCUSER, cfgm);
    tessel::reactions::AdsorptionExpression(e, S::NoAdsorption, S::AdsorptionExpression, ads, terms, KADS,
                                            ADSCOMPDRVFORCETERM, ADSEXPRESS, ADSSCALE);

    // Group 5, the rate constant.
    tessel::reactions::RateConstant(e, S::RateConstant, S::RateConstantP, {*p, k, th.t, th.cToK, th.r});

    // Groups 6 and 7, the forward factors and driving force.
    const QX_SetValue& forward = e.val(p->ACTIVECOMPS);
    tessel::reactions::PowerTerms(e, forward, COMPDRVFORCETERM, CONCUSER, p->EXPONENT, cfgm, Statements::Power,
                                  tessel::reactions::ExplicitPower(e, S::ExplicitPower));
    // Takes the same DRVSCALE as the reverse driving force below. The rate equation multiplies
    // their difference by that one scale, so the two must stay on it together.
    if (dft) tessel::reactions::DrivingForce(e, S::DrivingForce, *dft, DRVSCALE, DFC, COMPDRVFORCETERM, forward);

    // Group 8, the reverse side.
    if (Is(e.val(p->REVERSIBLE), "Yes")) {
        tessel::reactions::ReverseConstants(e, tessel::reactions::ReverseRowsOf<S>(), *p,
                                            {DFC, DFCREV, k, krev, keq, DrivingConstantsOf(Lhhw())}, th.t, th.cToK);
        const QX_SetValue& reverse = e.val(p->ACTIVECOMPSREV);
        tessel::reactions::PowerTerms(e, reverse, COMPDRVFORCETERMREV, CONCUSER, p->EXPONENTREV, cfgm,
                                      Statements::ReversePower,
                                      tessel::reactions::ExplicitPower(e, S::ReverseExplicitPower));
        if (dftrev) tessel::reactions::DrivingForce(e, S::DrivingForceRev, *dftrev, DRVSCALE, DFCREV, COMPDRVFORCETERMREV, reverse);
    } else {
        // With no reverse side, these rows fix DFC at 1 and drive DFCREV, the reverse force and
        // the reverse constant to 0. The reverse product in the rate then vanishes, and the rate
        // equation needs no separate irreversible form.
        e.eq(S::Irreversible, -1.0 + DFC);
        e.eq(S::NoReverseDFC, identity(DFCREV));
        if (dftrev) e.eq(S::NoReverseForce, identity(*dftrev));
        if (krev) e.eq(S::NoReverseConstant, identity(*krev));
    }

    // Group 9, the rate times the adsorption expression, which needs the LHHW record.
    if (!rate || !hrToS || !k || !krev || !dft || !dftrev || !ads.NADSTERM) return;
    const auto net = *k * *dft - *krev * *dftrev;
    // HR_TO_S is folded in here, whereas Assignments keeps it with the rate unit factor; the
    // overall product is the same.
    const auto scale = DRVSCALE / ADSSCALE * *hrToS;
    const char* rbasis = e.val(p->RBASIS);
    if (Is(rbasis, "Reac-Vol")) {
        // Multiplied through by ADSEXPRESS, so the residual contains no division by the adsorption
        // expression.
        e.eq(S::ReactionRate, *rate * ADSEXPRESS - scale * (p->RATEUNITCONV * net));
    } else if (Is(rbasis, "Cat-Wt")) {
        const char* ph = e.val(p->PHASE);
        auto* holdup = ph ? At<QX_FRACTION, Fractions>(HOLDUP, ph) : nullptr;
        auto* cateff = ph ? At<QX_FRACTION, Fractions>(CATEFF, ph) : nullptr;
        // Multiplying by the holdup avoids the small 1e-5 term that Assignments uses in its
        // denominator. With ADSEXPRESS = 2 and a holdup of 0.5 the starting rate divides by
        // 1.00001 instead of 1, so it begins about 0.001 percent away from the solution of this
        // equation.
        if (holdup && cateff && cfgm)
            e.eq(S::ReactionRate,
                 *rate * ADSEXPRESS * *holdup -
                     scale * (p->RATEUNITCONV * (1.0 - cfgm->BEDVOIDAGE) * (cfgm->CATDENSITY * *cateff * net)));
    }
}
