/*
 * Computes one reaction's rate from a rate constant and a product of concentration powers, with an
 * optional reverse side that is subtracted. The work is done twice in the same sequence:
 * Assignments evaluates starting numbers, and Equations writes the residual rows for the solver.
 * Both go from rate constant to user-unit concentrations, power terms, driving forces, reverse
 * side and net rate. In Assignments that order matters, because later steps read the values that
 * earlier ones have just stored. The options that choose the branches come from the reaction
 * record found through IRXNCFG and IRXN, and the product functions at the end supply factors for
 * the starting values.
 */
#include "tessel/reactions/power_law.h"

#include <algorithm>
#include <cmath>

#include "kinetics.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/utility.h"

QX_CONTAINER_DEFINE(QX_POWERLAWRXNRATE, "Model", "POWERLAWRXNRATE", QX_POWERLAWRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_POWERLAWRXNRATE, POWERLAWRXNRATE)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::reactions::At;
using tessel::reactions::DrivingConstantsOf;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::Power;
using tessel::reactions::TermsProduct;

namespace {
using Large = QX_ARRAY_S<QX_POS_LARGE, QX_POS_LARGE>;
using Fractions = QX_ARRAY_S<QX_FRACTION, QX_FRACTION>;
}  // namespace

namespace tessel::reactions {

// Hands back a reference in both cases, so a caller can iterate without testing for a record. The
// fallback is shared by later failing lookups on the same thread, so a member added to it would
// show up in all of them.
QX_STRINGSET& ReactionSet(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction,
                          QX_STRINGSET QX_ZELRXNPARAMUNION::*set) {
    thread_local QX_STRINGSET none(true);   // never given a member
    QX_ZELRXNPARAMUNION* record = ReactionRecord(reference, reaction);
    return record ? record->*set : none;
}

}  // namespace tessel::reactions

QX_ZELRXNPARAMUNION* QX_POWERLAWRXNRATE::Record() { return tessel::reactions::ReactionRecord(IRXNCFG, IRXN); }

void QX_POWERLAWRXNRATE::Globals(Assigner& a) { tessel::reactions::UnitGlobals(a, *this); }

void QX_POWERLAWRXNRATE::IndexSets(Assigner& a) { a.indexSet(5, QX_EQUILCALC_SET1, tessel::reactions::Automatic(Record())); }

// Starting values computed as the equations compute them. A statement needing an element the
// configuration or the enclosing model lacks is skipped on its own.
void QX_POWERLAWRXNRATE::Assignments(Assigner& a) {
    QX_ZELRXNPARAMUNION* p = Record();
    const tessel::reactions::RateLinks in = tessel::reactions::RateLinksOf(*this);

    // Neutral constants come first because the return for a missing record lies further down; the
    // reversible and irreversible branches revisit them once the record is known.
    a.set(6, DFC, 1.0);
    a.set(7, DFCREV, 0.0);
    for (QX_IntegerSetIter i(tessel::reactions::Automatic(p)); i.Next();)
        if (auto* m = Find<QX_CALCKEQ>(EQUILCALC, int(i.v()))) tessel::reactions::HandDown(a, 8, IRXNCFG, m->IRXNCFG);
    if (p) {
        // Terms are powers of concentrations floored at a tiny positive number, so zero is a valid
        // lower bound on both sides.
        for (QX_StringSetIter c(p->ACTIVECOMPS.v()); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(COMPDRVFORCETERM, c.v())) a.set(9, x->LOWER(), int32_t(0));
        for (QX_StringSetIter c(p->ACTIVECOMPSREV.v()); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(COMPDRVFORCETERMREV, c.v())) a.set(10, x->LOWER(), int32_t(0));
        // The model's own ACTIVECOMPS becomes the union of both sides, so a component that is
        // active forward and in reverse is held once. The record's two sets stay separate and are
        // the ones used for the power terms.
        QX_SetValue both(p->ACTIVECOMPS.v());
        both += p->ACTIVECOMPSREV.v();
        a.set(11, ACTIVECOMPS, both);
    }
    // Runs after the union is stored, so that concentrations used only by the reverse side get
    // their bound too.
    for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
        if (auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v())) a.set(12, x->LOWER(), int32_t(0));
    a.set(13, DRVSCALE.SPEC(), QX_SpecType(4));
    // The scale needs a non-zero value early, since the driving forces divide by it. It also
    // stands when the N/sqm branch below finds BAR_TO_N_M2 unlinked and assigns nothing.
    a.set(14, DRVSCALE, 1.0);
    if (!p) return;

    // Takes ordinals 15 to 17, one for each KMETHOD case, which is why the next statement is
    // number 18.
    tessel::reactions::StartRateConstant(a, 15, {*p, in.k, in.t, in.cToK, in.r});
    const double conv1 = p->CONCUNITCONV1.v(), conv2 = p->CONCUNITCONV2.v();
    // With an offset, a true concentration of zero is a negative user value, so the bound of 0 set
    // above would be too tight. With conv1 = 1 and conv2 = 1.01325 the bound becomes -1.01325, the
    // same number the conversion below gives for a concentration of 0.
    if (Is(p->CBASIS.v(), "Partial pressure") && conv2 > 0.001)
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
            if (auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v())) a.set(18, x->LOWER(), -1 * conv2 / conv1);
    // Undoes conc = user * conv1 + conv2. For conv1 = 2, conv2 = 1 and a concentration of 5 the
    // user value is (5 - 1) / 2 = 2. The power terms read these values next.
    if (in.conc)
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();) {
            auto* x = Find<QX_REALVARIABLE>(CONCUSER, c.v());
            auto* cc = Find<QX_POS_LARGE>(in.conc->CONC, c.v());
            if (x && cc) a.set(19, *x, (cc->v() - conv2) / conv1);
        }
    tessel::reactions::StartPowers(a, 20, p->ACTIVECOMPS.v(), COMPDRVFORCETERM, CONCUSER, p->EXPONENT);
    if (Is(p->CBASIS.v(), "Partial pressure") && Is(p->PRESUNIT.v(), "N/sqm")) {
        if (Linked<QX_REALPARAMETER>(BAR_TO_N_M2)) a.set(21, DRVSCALE, Prod0000000009ABC930(-1));
    } else {
        a.set(22, DRVSCALE, 1.0);
    }
    // Must follow both the forward power terms and the choice of DRVSCALE, since it reads them as
    // numbers.
    if (in.dft) a.set(23, *in.dft, 1 / DRVSCALE.v() * DFC.v() * Prod0000000009ABD1F0(-1));
    const bool reversible = Is(p->REVERSIBLE.v(), "Yes");
    if (reversible) {
        tessel::reactions::StartReverseConstants(
            a, 24, *p, {DFC, DFCREV, in.k, in.krev, in.keq, DrivingConstantsOf(Find<QX_POWERLAWRXNPARAM>(p->POWERLAW, 1))},
            in.temperature ? &in.tk : nullptr);
        tessel::reactions::StartPowers(a, 30, p->ACTIVECOMPSREV.v(), COMPDRVFORCETERMREV, CONCUSER, p->EXPONENTREV);
        if (in.dftrev) a.set(31, *in.dftrev, 1 / DRVSCALE.v() * DFCREV.v() * Prod0000000009AA2F30(-1));
    } else {
        // With DFC at 1 and the reverse force and constant at 0, the net rate below reduces to k
        // times the forward force.
        a.set(32, DFC, 1.0);
        if (in.dftrev) a.set(33, *in.dftrev, 0.0);
        if (in.krev) a.set(34, *in.krev, 0.0);
    }
    // The rate needs every one of these elements; if one is absent, the starting values already
    // assigned stay and only the rate is left out.
    if (!in.rate || !in.hrToS || !in.k || !in.krev || !in.dft || !in.dftrev) return;
    const double net = in.k->v() * in.dft->v() - in.krev->v() * in.dftrev->v();
    const double conv = p->RATEUNITCONV.v();
    if (Is(p->RBASIS.v(), "Reac-Vol")) {
        // DRVSCALE cancels the 1 / DRVSCALE inside the driving forces. With k = 0.1, a scale of 2,
        // a force of 6, no reverse part, conv = 1 and 3600 s/h, the result is 3600 * 1 * (2 * 0.6)
        // = 4320.
        a.set(35, *in.rate, in.hrToS->v() * conv * (DRVSCALE.v() * net));
    } else if (Is(p->RBASIS.v(), "Cat-Wt")) {
        const char* ph = p->PHASE.v();
        auto* holdup = ph ? At<QX_FRACTION, Fractions>(HOLDUP, ph) : nullptr;
        auto* cateff = ph ? At<QX_FRACTION, Fractions>(CATEFF, ph) : nullptr;
        // The 1e-5 keeps the division finite at zero holdup. The voidage and density factor turns
        // a rate per catalyst weight into one per volume: a voidage of 0.4 and a density of 2000
        // give 0.6 * 2000 = 1200. An RBASIS other than the two tested assigns no rate.
        if (holdup && cateff && in.cfgm)
            a.set(36, *in.rate, 1 / (1e-5 + holdup->v()) * in.hrToS->v() * (conv * DRVSCALE.v()) *
                                 ((1 - in.cfgm->BEDVOIDAGE.v()) * in.cfgm->CATDENSITY.v()) * cateff->v() * net);
    }
}

// The branches follow the reaction's options and the configuration model's POWMETHOD. Without a
// reaction record there is nothing to write; an element of the enclosing model that is absent
// refuses the pass by name.
void QX_POWERLAWRXNRATE::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    QX_ZELRXNPARAMUNION* p = Record();
    if (!p) return;
    const char* reaction = e.val(*Linked<QX_STRINGPARAMETER>(IRXN));
    // Runs before the first row is written, so a refusal leaves no partial set of equations from
    // this model. The last argument reports the POWERLAW element keyed 1, which the reverse
    // constants need further down.
    if (const std::string missing = tessel::reactions::MissingForRate(
            e, *this, *p, reaction, Find<QX_POWERLAWRXNPARAM>(p->POWERLAW, 1) ? nullptr : "POWERLAW");
        !missing.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    QX_POS_LARGE* k = At<QX_POS_LARGE, Large>(K, reaction);
    QX_POS_LARGE* krev = At<QX_POS_LARGE, Large>(KREV, reaction);
    QX_POS_LARGE* dft = At<QX_POS_LARGE, Large>(DRVFORCETERM, reaction);
    QX_POS_LARGE* dftrev = At<QX_POS_LARGE, Large>(DRVFORCETERMREV, reaction);
    auto* keq = At<QX_NOTYPE, QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>>(KEQ, reaction);
    auto* rate = At<QX_REACTION, QX_ARRAY_S<QX_REACTION, QX_REACTION>>(RATE, reaction);
    auto* t = Linked<QX_TEMPERATURE>(T);
    auto* cToK = Linked<QX_REALPARAMETER>(C_TO_K);
    auto* r = Linked<QX_REALPARAMETER>(R);
    auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    auto* cfgm = icfg ? At<QX_ZELRXNCFGMODEL, QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL, int(e.val(*icfg)))
                      : nullptr;
    auto* itype = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);

    // Group 1, the rate constant.
    tessel::reactions::RateConstant(e, S::RateConstant, S::RateConstantP, {*p, k, t, cToK, r});

    // Group 2, the concentrations in the rate expression's units.
    const QX_SetValue& active = e.val(ACTIVECOMPS);
    if (itype) {
        // The range 1 to 0 is empty, so after the next line the set holds just the one
        // concentration type and the inner loop runs once per component.
        QX_IntSetValue types(1, 0);   // {IRXNCONCTYPE}
        types += int32_t(e.val(*itype));
        for (QX_StringSetIter i(active); i.Next();)
            for (QX_IntegerSetIter j(types); j.Next();) {
                auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(i));
                auto* m = At<QX_MF2CONC, QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE, int(e.val(j)));
                auto* conc = m ? Find<QX_POS_LARGE>(m->CONC, e.val(i)) : nullptr;
                // The same conversion as the starting value, kept as a residual that is zero when
                // user equals (conc - conv2) / conv1; CONCUNITCONV1 therefore must not be zero.
                if (user && conc)
                    e.eq(S::Concentrations, *user - (*conc - p->CONCUNITCONV2) / p->CONCUNITCONV1);
            }
    }

    // Group 3, the forward power terms, explicit or the power procedure's; group 4, the forward
    // driving force.
    const bool pressure = Is(e.val(p->CBASIS), "Partial pressure") || Is(e.val(p->CBASIS), "Fugacity");
    const QX_SetValue& forward = e.val(p->ACTIVECOMPS);
    // The lambda is used under POWMETHOD "Standard"; otherwise the power routine is called with
    // the Power row. No term is written when the configuration model is null.
    tessel::reactions::PowerTerms(e, forward, COMPDRVFORCETERM, CONCUSER, p->EXPONENT, cfgm, Statements::Power,
                                  [&](QX_REALVARIABLE& x, QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
                                      // The factors 0.001 * conv1 and 100 change the size of the
                                      // residual, not its root. The floor on u keeps the base
                                      // positive: u = -0.2 with exponent 0.5 gives about 3.2e-18
                                      // instead of an undefined root.
                                      if (pressure)
                                          e.eq(S::PressurePower, -(0.001 * (p->CONCUNITCONV1 * (x - pow(max(u, 1.0e-35), ex)))));
                                      else e.eq(S::ConcentrationPower, -(100 * (x - pow(max(u, 1.0e-35), ex))));
                                  });
    // For terms 3 and 4, DFC = 1 and DRVSCALE = 2 the row holds the force at 1 / 2 * 1 * 12 = 6. A
    // single missing term drops the whole row, as a partial product would be a wrong force.
    if (dft) tessel::reactions::DrivingForce(e, S::DrivingForce, *dft, DRVSCALE, DFC, COMPDRVFORCETERM, forward);

    // Group 5, the reverse side.
    if (Is(e.val(p->REVERSIBLE), "Yes")) {
        tessel::reactions::ReverseConstants(
            e, tessel::reactions::ReverseRowsOf<S>(), *p,
            {DFC, DFCREV, k, krev, keq, DrivingConstantsOf(Find<QX_POWERLAWRXNPARAM>(p->POWERLAW, 1))}, t, cToK);
        const QX_SetValue& reverse = e.val(p->ACTIVECOMPSREV);
        tessel::reactions::PowerTerms(e, reverse, COMPDRVFORCETERMREV, CONCUSER, p->EXPONENTREV, cfgm,
                                      Statements::ReversePower,
                                      tessel::reactions::ExplicitPower(e, S::ReverseExplicitPower));
        if (dftrev) tessel::reactions::DrivingForce(e, S::DrivingForceRev, *dftrev, DRVSCALE, DFCREV, COMPDRVFORCETERMREV, reverse);
    } else {
        // Pins DFC to 1, while the next two rows hold the reverse force and constant at zero, so
        // the net expression below needs no separate irreversible form.
        e.eq(S::Irreversible, -1.0 + DFC);
        if (dftrev) e.eq(S::NoReverseForce, identity(*dftrev));
        if (krev) e.eq(S::NoReverseConstant, identity(*krev));
    }

    // Group 6, the rate.
    if (!rate || !hrToS || !k || !krev || !dft || !dftrev) return;
    // This is an expression over the variables, not a number, so both rate rows carry the
    // dependence on the constants and the forces.
    const auto net = *k * *dft - *krev * *dftrev;
    const char* rbasis = e.val(p->RBASIS);
    if (Is(rbasis, "Reac-Vol")) {
        e.eq(S::ReactionRate, *rate - *hrToS * p->RATEUNITCONV * (DRVSCALE * net));
    } else if (Is(rbasis, "Cat-Wt")) {
        const char* ph = e.val(p->PHASE);
        auto* holdup = ph ? At<QX_FRACTION, Fractions>(HOLDUP, ph) : nullptr;
        auto* cateff = ph ? At<QX_FRACTION, Fractions>(CATEFF, ph) : nullptr;
        // The starting value's formula multiplied through by holdup, so nothing is divided by it
        // and the 1e-5 guard is not needed here.
        if (holdup && cateff && cfgm)
            e.eq(S::ReactionRate,
                 *rate * *holdup - *hrToS * p->RATEUNITCONV *
                                       (DRVSCALE * (1.0 - cfgm->BEDVOIDAGE) * (cfgm->CATDENSITY * *cateff * net)));
    }
}

double QX_POWERLAWRXNRATE::Prod0000000009ABC930(int n) {
    return ::tessel::GuardedValue("Prod0000000009ABC930", [&] {
        return tessel::reactions::ScaleProduct(Record(), Linked<QX_REALPARAMETER>(BAR_TO_N_M2), n);
    });
}

double QX_POWERLAWRXNRATE::Prod0000000009ABD1F0(int n) {
    return ::tessel::GuardedValue("Prod0000000009ABD1F0", [&] {
        // Takes the record's forward set, not this model's ACTIVECOMPS, which also holds the
        // reverse components.
        return TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPS, COMPDRVFORCETERM, n);
    });
}
double QX_POWERLAWRXNRATE::Prod0000000009AA2F30(int n) {
    return ::tessel::GuardedValue("Prod0000000009AA2F30", [&] {
        return TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPSREV, COMPDRVFORCETERMREV, n);
    });
}
// Evaluates the same forward product as Prod0000000009ABD1F0 under another name, so a change to
// the component set or the terms belongs in both.
double QX_POWERLAWRXNRATE::Prod000000000AB43E30(int n) {
    return ::tessel::GuardedValue("Prod000000000AB43E30", [&] {
        return TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPS, COMPDRVFORCETERM, n);
    });
}
// Likewise the counterpart of Prod0000000009AA2F30, over the reverse set and the reverse terms.
double QX_POWERLAWRXNRATE::Prod000000000AB44F70(int n) {
    return ::tessel::GuardedValue("Prod000000000AB44F70", [&] {
        return TermsProduct(Record(), &QX_ZELRXNPARAMUNION::ACTIVECOMPSREV, COMPDRVFORCETERMREV, n);
    });
}
