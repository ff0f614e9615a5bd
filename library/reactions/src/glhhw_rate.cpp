/*
 * Computes the rate of one reaction as a driving-force difference, k times the forward term minus
 * KREV times the reverse term, over an adsorption expression. Record finds the reaction's
 * parameters, and ClassModel finds the class model that supplies the adsorption expression and its
 * scale. Assignments works out starting values step by step, from concentrations through power
 * factors and driving forces to the rate, and each step reads what earlier ones set. Equations
 * states the same relations for the solver, but multiplies the rate by the adsorption expression
 * instead of dividing. Both follow the record's options for concentration basis, reversibility and
 * rate basis.
 */
#include "tessel/reactions/glhhw_rate.h"

#include "kinetics.h"
#include "tessel/ports/values.h"
#include "tessel/reactions/framework.h"

QX_CONTAINER_DEFINE(QX_GLHHWRXNRATE, "Model", "GLHHWRXNRATE", QX_GLHHWRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_GLHHWRXNRATE, GLHHWRXNRATE)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::DrivingConstantsOf;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::At;

// The parameter record is looked up again on each call from the configuration and reaction name.
// Callers must allow for null.
QX_ZELRXNPARAMUNION* QX_GLHHWRXNRATE::Record() { return tessel::reactions::ReactionRecord(IRXNCFG, IRXN); }

// Gives loops a set to run over even without a record: the fallback is empty, so they do nothing.
// It is shared within the thread and must not be filled.
QX_STRINGSET& QX_GLHHWRXNRATE::RecordSet(QX_STRINGSET QX_ZELRXNPARAMUNION::*set) {
    thread_local QX_STRINGSET none(true);   // never given a member
    QX_ZELRXNPARAMUNION* rp = Record();
    return rp ? rp->*set : none;
}

// Follows two keys: ICLS picks the element of CLSDIST and ISUBCLS the element of its GLHHW array,
// so 2 and 1 lead to CLSDIST(2).GLHHW(1). A missing link or element at either level gives null.
QX_GLHHWCLSDIST* QX_GLHHWRXNRATE::ClassModel() {
    auto* classes = Linked<QX_ARRAY_I<QX_ZELCLSDISTUNION, QX_ZELCLSDISTUNION>>(CLSDIST);
    auto* icls = Linked<QX_INTEGERPARAMETER>(ICLS);
    auto* isubcls = Linked<QX_INTEGERPARAMETER>(ISUBCLS);
    // The keys read alike by the assignments, both equation passes and the value functions.
    auto* holder = classes && icls ? Find<QX_ZELCLSDISTUNION>(*classes, tessel::frame::PassValue(*icls)) : nullptr;
    return holder && isubcls ? Find<QX_GLHHWCLSDIST>(holder->GLHHW, tessel::frame::PassValue(*isubcls)) : nullptr;
}

// Walks the same path as ClassModel but says in words where it breaks; an empty string means the
// class model was found. Keep the two in step, or Equations may accept a model that ClassModel
// cannot find.
std::string QX_GLHHWRXNRATE::MissingClassModel(EquationWriter& e) {
    auto* classes = Linked<QX_ARRAY_I<QX_ZELCLSDISTUNION, QX_ZELCLSDISTUNION>>(CLSDIST);
    auto* icls = Linked<QX_INTEGERPARAMETER>(ICLS);
    auto* isubcls = Linked<QX_INTEGERPARAMETER>(ISUBCLS);
    // Names the first missing link in the order CLSDIST, ICLS, ISUBCLS, even if several are
    // missing.
    if (!classes || !icls || !isubcls) return std::string(!classes ? "CLSDIST" : !icls ? "ICLS" : "ISUBCLS") + " is not linked";
    const int cls = int(e.val(*icls)), sub = int(e.val(*isubcls));
    auto* holder = Find<QX_ZELCLSDISTUNION>(*classes, cls);
    if (!holder) return tessel::frame::NoElement("CLSDIST", cls);
    if (!Find<QX_GLHHWCLSDIST>(holder->GLHHW, sub))
        return tessel::frame::NoElement(("CLSDIST(" + std::to_string(cls) + ").GLHHW").c_str(), sub);
    return {};
}

// Decides both whether EQUILCALC gets its element 1 and whether that element is handed the
// configuration.
bool QX_GLHHWRXNRATE::Automatic() { return tessel::reactions::AutomaticReverse(Record()); }

double QX_GLHHWRXNRATE::Prod0000000009AECED0(int n) {
    return ::tessel::GuardedValue("Prod0000000009AECED0", [&] {
        return tessel::reactions::ScaleProduct(Record(), Linked<QX_REALPARAMETER>(BAR_TO_N_M2), n);
    });
}

// Forward and reverse products share one routine and differ only in the component set and factor
// array passed, so a change to one usually belongs in the other.
double QX_GLHHWRXNRATE::Prod0000000009AEDB50(int n) {
    return ::tessel::GuardedValue("Prod0000000009AEDB50", [&] {
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPS, COMPDRVFORCETERM, n);
    });
}

double QX_GLHHWRXNRATE::Prod0000000009AF3E50(int n) {
    return ::tessel::GuardedValue("Prod0000000009AF3E50", [&] {
        return tessel::reactions::TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPSREV, COMPDRVFORCETERMREV, n);
    });
}

double QX_GLHHWRXNRATE::Prod000000000AB4D5F0(int n) { return Prod0000000009AEDB50(n); }
double QX_GLHHWRXNRATE::Prod000000000AB4EB70(int n) { return Prod0000000009AF3E50(n); }

void QX_GLHHWRXNRATE::Globals(Assigner& a) { tessel::reactions::UnitGlobals(a, *this); }

// The range runs from 1 to 1 when Automatic holds and from 1 to 0, which is empty, when it does
// not.
void QX_GLHHWRXNRATE::IndexSets(Assigner& a) { a.indexSet(5, QX_EQUILCALC_SET1, QX_IntSetValue(1, Automatic() ? 1 : 0)); }

// A statement needing a record, element or link that is missing is skipped on its own.
void QX_GLHHWRXNRATE::Assignments(Assigner& a) {
    // Set before the record is looked up, so both have a value even if the method returns early.
    a.set(6, DFC, 1.0);
    a.set(7, DFCREV, 0.0);
    QX_ZELRXNPARAMUNION* rp = Record();
    const QX_SetValue& forward = RecordSet(&QX_ZELRXNPARAMUNION::ACTIVECOMPS).v();
    const QX_SetValue& reverse = RecordSet(&QX_ZELRXNPARAMUNION::ACTIVECOMPSREV).v();
    auto each = [](QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE>& array, const QX_SetValue& set, auto&& statement) {
        for (QX_StringSetIter c(set); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(array, c.v())) statement(*x, c.v());
    };
    each(COMPDRVFORCETERM, forward, [&](QX_REALVARIABLE& x, const char*) { a.set(8, x.LOWER(), int32_t(0)); });
    each(COMPDRVFORCETERMREV, reverse, [&](QX_REALVARIABLE& x, const char*) { a.set(9, x.LOWER(), int32_t(0)); });
    // A component on both sides is listed once: forward {A, B} and reverse {B, C} give {A, B, C}.
    // Without a record the set is left as it was.
    if (rp) {
        QX_SetValue both(forward);
        both += reverse;
        a.set(10, ACTIVECOMPS, both);
    }
    // Read only after statement 10, so that the concentration loops below cover the reverse
    // components too.
    const QX_SetValue& active = ACTIVECOMPS.v();
    each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char*) { a.set(11, x.LOWER(), int32_t(0)); });
    a.set(12, DRVSCALE.SPEC(), QX_SpecType(4));
    // A neutral scale that statement 21 replaces for partial pressure in N/sqm.
    a.set(13, DRVSCALE, 1.0);
    for (QX_IntegerSetIter i(QX_IntSetValue(1, Automatic() ? 1 : 0)); i.Next();)
        if (auto* m = Find<QX_CALCKEQ>(EQUILCALC, i.Integer())) tessel::reactions::HandDown(a, 14, IRXNCFG, m->IRXNCFG);
    // Everything below reads the record's options and parameters.
    if (!rp) return;

    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    const char* reaction = irxn->v();
    auto* t = Linked<QX_TEMPERATURE>(T);
    auto* cToK = Linked<QX_REALPARAMETER>(C_TO_K);
    auto* r = Linked<QX_REALPARAMETER>(R);
    QX_POS_LARGE* k = At(K, reaction);
    QX_POS_LARGE* krev = At(KREV, reaction);
    QX_NOTYPE* keq = At(KEQ, reaction);
    QX_POS_LARGE* term = At(DRVFORCETERM, reaction);
    QX_POS_LARGE* termrev = At(DRVFORCETERMREV, reaction);
    // An absolute temperature exists only if both links do. Otherwise tk is just a placeholder,
    // and the reverse constants get a null pointer in its place.
    const bool temperature = t && cToK;
    const double tk = temperature ? t->v() + cToK->v() : 0.0;
    tessel::reactions::StartRateConstant(a, 15, {*rp, k, t, cToK, r});
    const double conv1 = rp->CONCUNITCONV1.v(), conv2 = rp->CONCUNITCONV2.v();
    // Replaces the zero limit of statement 11. The user value is (conc - conv2) / conv1, so a
    // concentration of zero maps to -conv2 / conv1; with conv1 = 2 and conv2 = 1 that is -0.5,
    // which a limit of 0 would shut out.
    if (Is(rp->CBASIS.v(), "Partial pressure") && conv2 > 0.001)
        each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char*) { a.set(18, x.LOWER(), (-1.0 * conv2) / conv1); });
    auto* types = Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE);
    auto* type = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);
    QX_MF2CONC* source = types && type ? Find<QX_MF2CONC>(*types, type->v()) : nullptr;
    if (source)
        each(CONCUSER, active, [&](QX_REALVARIABLE& x, const char* c) {
            // With conv1 = 2 and conv2 = 1, a concentration of 5 becomes 2 in user units.
            if (auto* conc = Find<QX_POS_LARGE>(source->CONC, c)) a.set(19, x, (conc->v() - conv2) / conv1);
        });
    // Needs the concentrations of statement 19, and must itself precede the forward term, which
    // multiplies these factors.
    tessel::reactions::StartPowers(a, 20, forward, COMPDRVFORCETERM, CONCUSER, rp->EXPONENT);
    if (Is(rp->CBASIS.v(), "Partial pressure") && Is(rp->PRESUNIT.v(), "N/sqm"))
        a.set(21, DRVSCALE, Prod0000000009AECED0(-1));
    // Comes after statement 21 so that it divides by the final scale: a product of 2 with DRVSCALE
    // 4 and DFC 1 gives 0.5.
    if (term) a.set(22, *term, (1.0 / DRVSCALE.v()) * DFC.v() * Prod0000000009AEDB50(-1));

    if (Is(rp->REVERSIBLE.v(), "Yes")) {
        tessel::reactions::StartReverseConstants(
            a, 23, *rp, {DFC, DFCREV, k, krev, keq, DrivingConstantsOf(Find<QX_GLHHWRXNPARAM>(rp->GLHHW, 1))},
            temperature ? &tk : nullptr);
        tessel::reactions::StartPowers(a, 29, reverse, COMPDRVFORCETERMREV, CONCUSER, rp->EXPONENTREV);
        if (termrev) a.set(30, *termrev, (1.0 / DRVSCALE.v()) * DFCREV.v() * Prod0000000009AF3E50(-1));
    } else {
        // With the reverse term and constant at zero, the difference used for the rate reduces to
        // k times the forward term.
        a.set(31, DFC, 1.0);
        if (termrev) a.set(32, *termrev, 0.0);
        if (krev) a.set(33, *krev, 0.0);
    }

    QX_GLHHWCLSDIST* cd = ClassModel();
    QX_REACTION* rate = At(RATE, reaction);
    auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S);
    // The reverse pair is required even for an irreversible reaction, because the difference below
    // reads both.
    if (!cd || !rate || !hrToS || !k || !krev || !term || !termrev) return;
    const double d = k->v() * term->v() - krev->v() * termrev->v();
    const double scale = DRVSCALE.v() / cd->ADSSCALE.v();
    if (Is(rp->RBASIS.v(), "Reac-Vol")) {
        // The 1e-5 keeps the divisor off zero while the adsorption expression is still zero; at
        // ordinary sizes it hardly matters, as 2 becomes 2.00001. The equation needs no such term
        // because it multiplies instead.
        a.set(34, *rate, ((1.0 / (1e-5 + cd->ADSEXPRESS.v())) * scale) * ((hrToS->v() * rp->RATEUNITCONV.v()) * d));
    } else if (Is(rp->RBASIS.v(), "Cat-Wt")) {
        // This basis also needs the configuration model's bed data and the phase's holdup and
        // effectiveness. A voidage of 0.4 and a density of 1000 give a factor of 600 on the
        // driving-force difference.
        auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
        auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
        QX_ZELRXNCFGMODEL* cm = models && icfg ? Find<QX_ZELRXNCFGMODEL>(*models, icfg->v()) : nullptr;
        QX_FRACTION* holdup = At(HOLDUP, rp->PHASE.v());
        QX_FRACTION* cateff = At(CATEFF, rp->PHASE.v());
        if (cm && holdup && cateff)
            a.set(35, *rate,
                  ((1.0 / (1e-5 + cd->ADSEXPRESS.v() * holdup->v())) * scale) *
                      ((hrToS->v() * rp->RATEUNITCONV.v()) *
                       (((1.0 - cm->BEDVOIDAGE.v()) * cm->CATDENSITY.v()) * (cateff->v() * d))));
    }
}

// The items follow the record's options. Without a reaction record there is nothing to write; an
// element of the enclosing model that is absent refuses the pass by name.
void QX_GLHHWRXNRATE::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    QX_ZELRXNPARAMUNION* rp = Record();
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    if (!rp || !irxn) return;
    const char* reaction = e.val(*irxn);
    std::string missing = tessel::reactions::MissingForRate(
        e, *this, *rp, reaction, Find<QX_GLHHWRXNPARAM>(rp->GLHHW, 1) ? nullptr : "GLHHW");
    // Other rate bases get no rate equation from this method, so a missing class model matters
    // only for these two.
    const bool rated = Is(e.val(rp->RBASIS), "Reac-Vol") || Is(e.val(rp->RBASIS), "Cat-Wt");
    if (missing.empty() && rated) missing = MissingClassModel(e);   // the adsorption expression the rate is over
    // Refusing here, ahead of the equations below, avoids leaving a partly written set behind.
    if (!missing.empty()) return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    auto* t = Linked<QX_TEMPERATURE>(T);
    auto* cToK = Linked<QX_REALPARAMETER>(C_TO_K);
    auto* r = Linked<QX_REALPARAMETER>(R);
    auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S);
    QX_POS_LARGE* k = At(K, reaction);
    QX_POS_LARGE* krev = At(KREV, reaction);
    QX_NOTYPE* keq = At(KEQ, reaction);
    QX_POS_LARGE* term = At(DRVFORCETERM, reaction);
    QX_POS_LARGE* termrev = At(DRVFORCETERMREV, reaction);
    auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    // Passed to the power terms for either rate basis, and used directly only by the "Cat-Wt"
    // rate.
    QX_ZELRXNCFGMODEL* cm = models && icfg ? Find<QX_ZELRXNCFGMODEL>(*models, e.val(*icfg)) : nullptr;

    // Rate constant, absolute or referred, divided by PRE_EXP for a pressure basis in N/sqm.
    tessel::reactions::RateConstant(e, S::RateConstant, S::RateConstantP, {*rp, k, t, cToK, r});

    // Concentrations in the user's units, from the reaction's concentration type.
    auto* types = Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE);
    auto* type = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);
    QX_MF2CONC* source = types && type ? Find<QX_MF2CONC>(*types, e.val(*type)) : nullptr;
    // Runs over the union of forward and reverse components, so one that appears on both sides
    // gets a single concentration equation.
    for (QX_StringSetIter i(e.val(ACTIVECOMPS)); i.Next();) {
        auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(i));
        auto* conc = source ? Find<QX_POS_LARGE>(source->CONC, e.val(i)) : nullptr;
        if (user && conc)
            e.eq(S::Concentrations, *user - (*conc - rp->CONCUNITCONV2) / rp->CONCUNITCONV1);
    }

    const QX_SetValue& forward = e.val(rp->ACTIVECOMPS);
    // Driving-force factors: c^e explicitly or through the power routine; the site keeps its number.
    tessel::reactions::PowerTerms(e, forward, COMPDRVFORCETERM, CONCUSER, rp->EXPONENT, cm, Statements::Power,
                                  tessel::reactions::ExplicitPower(e, S::ExplicitPower));
    // Uses the same component set as the power terms above, so the force is built from the factors
    // just defined.
    if (term) tessel::reactions::DrivingForce(e, S::DrivingForce, *term, DRVSCALE, DFC, COMPDRVFORCETERM, forward);

    // Reverse part.
    if (Is(e.val(rp->REVERSIBLE), "Yes")) {
        tessel::reactions::ReverseConstants(
            e, tessel::reactions::ReverseRowsOf<S>(), *rp,
            {DFC, DFCREV, k, krev, keq, DrivingConstantsOf(Find<QX_GLHHWRXNPARAM>(rp->GLHHW, 1))}, t, cToK);
        // The reverse side has its own components and exponents but shares CONCUSER and DRVSCALE
        // with the forward side.
        const QX_SetValue& reverse = e.val(rp->ACTIVECOMPSREV);
        tessel::reactions::PowerTerms(e, reverse, COMPDRVFORCETERMREV, CONCUSER, rp->EXPONENTREV, cm,
                                      Statements::ReversePower,
                                      tessel::reactions::ExplicitPower(e, S::ReverseExplicitPower));
        if (termrev)
            tessel::reactions::DrivingForce(e, S::DrivingForceRev, *termrev, DRVSCALE, DFCREV, COMPDRVFORCETERMREV, reverse);
    } else {
        // Pins DFC at 1 and holds the reverse force and constant at 0, so the rate equation below
        // keeps one form for both kinds of reaction.
        e.eq(S::Irreversible, -1.0 + DFC);
        if (termrev) e.eq(S::NoReverseForce, identity(*termrev));
        if (krev) e.eq(S::NoReverseConstant, identity(*krev));
    }

    // Rate times the class's adsorption expression.
    QX_GLHHWCLSDIST* cd = ClassModel();
    QX_REACTION* rate = At(RATE, reaction);
    if (!cd || !rate || !hrToS || !k || !krev || !term || !termrev) return;
    // Shared by both rate bases, which differ only in the factors around it.
    const auto difference = *k * *term - *krev * *termrev;
    const char* rbasis = e.val(rp->RBASIS);
    if (Is(rbasis, "Reac-Vol")) {
        // With an adsorption expression of 2 and a right-hand side of 4, the rate solves to 2.
        // Multiplying through avoids a division by an expression that may pass near zero during
        // the solve.
        e.eq(S::ReactionRate,
             *rate * cd->ADSEXPRESS - DRVSCALE / cd->ADSSCALE * *hrToS * (rp->RATEUNITCONV * difference));
    } else if (Is(rbasis, "Cat-Wt")) {
        const char* phase = e.val(rp->PHASE);
        QX_FRACTION* holdup = At(HOLDUP, phase);
        QX_FRACTION* cateff = At(CATEFF, phase);
        if (!cm || !holdup || !cateff) return;
        // Same form as the volume basis, with holdup beside the adsorption expression on the left
        // and the solid fraction, catalyst density and effectiveness on the right.
        e.eq(S::ReactionRate,
             *rate * cd->ADSEXPRESS * *holdup -
                 DRVSCALE / cd->ADSSCALE * *hrToS *
                     (rp->RATEUNITCONV * (1.0 - cm->BEDVOIDAGE) * (cm->CATDENSITY * *cateff * difference)));
    }
}
