/*
 * Sets the sizes, defaults and derived values of a nested reaction configuration: a base part with
 * the lists, one record per reaction class and one per reaction. Index sets size the arrays from
 * counts and from text choices such as the reaction class, and the assignments then visit the
 * elements by lookup, skipping those that do not exist. The configuration at the end ties the
 * records together: it copies class types and subclass numbers into them, then gathers each
 * reaction's components and works out the exponents of automatic reverse rates. Those later steps
 * read what the earlier ones wrote, so their order must be kept.
 */
#include "tessel/reactions/configuration.h"

#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_ZELRXNATTRDEF, "Structure", "ZELRXNATTRDEF", QX_ZELRXNATTRDEF_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNATTRDEF, ZELRXNATTRDEF)
QX_CONTAINER_DEFINE(QX_RXNCLSDEFSTRUCT, "Structure", "RXNCLSDEFSTRUCT", QX_RXNCLSDEFSTRUCT_MEMBERS)
QX_EXPORT_TYPE(QX_RXNCLSDEFSTRUCT, RXNCLSDEFSTRUCT)
QX_CONTAINER_DEFINE(QX_GLHHWCLSPARAM, "Structure", "GLHHWCLSPARAM", QX_GLHHWCLSPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_GLHHWCLSPARAM, GLHHWCLSPARAM)
QX_CONTAINER_DEFINE(QX_ZELCLSPARAMUNION, "Structure", "ZELCLSPARAMUNION", QX_ZELCLSPARAMUNION_MEMBERS)
QX_EXPORT_TYPE(QX_ZELCLSPARAMUNION, ZELCLSPARAMUNION)
QX_CONTAINER_DEFINE(QX_ZELRXNPARAMUNION, "Structure", "ZELRXNPARAMUNION", QX_ZELRXNPARAMUNION_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNPARAMUNION, ZELRXNPARAMUNION)
QX_CONTAINER_DEFINE(QX_ZELRXNBASECFG, "Structure", "ZELRXNBASECFG", QX_ZELRXNBASECFG_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNBASECFG, ZELRXNBASECFG)
QX_CONTAINER_DEFINE(QX_ZELRXNCFG, "Structure", "ZELRXNCFG", QX_ZELRXNCFG_MEMBERS)
QX_EXPORT_TYPE(QX_ZELRXNCFG, ZELRXNCFG)

using tessel::frame::Assigner;
using tessel::reactions::Coefficient;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::PressureUnit;

namespace {

// The integers 1 to n when the condition holds, else none.
QX_IntSetValue OneIf(bool condition) { return QX_IntSetValue(1, condition ? 1 : 0); }

}  // namespace

// ---- GLHHW class parameters --------------------------------------------------------------------

void QX_GLHHWCLSPARAM::IndexSets(Assigner& a) { a.indexSet(1, QX_KADSCOEF_SET2, QX_IntSetValue("1\":4\"")); }

// Gives the defaults of one adsorption record. The statement numbers go on from the index set's 1,
// and the pressure conversion continues from 12.
void QX_GLHHWCLSPARAM::Assignments(Assigner& a) {
    a.set(2, NADSTERM, int32_t(1));
    // Reads NADSTERM, so it must come after statement 2. The loops below run over this set: with
    // NADSTERM 2 they visit the coefficients of terms 1 and 2.
    a.set(3, ADSTERMSET, QX_IntSetValue(1, tessel::RangeEnd(a, "NADSTERM", NADSTERM.v(), tessel::kMaxRecords)));
    // The same literal sizes the second dimension of KADSCOEF in IndexSets. The two must be
    // changed together, since the lookup silently skips an index the array lacks.
    const QX_IntSetValue coefficients("1\":4\"");
    auto each = [&](auto&& assign) {
        for (QX_IntegerSetIter i(ADSTERMSET.v()); i.Next();)
            for (QX_IntegerSetIter j(coefficients); j.Next();)
                if (auto* k = Find<QX_REALVARIABLE>(KADSCOEF, i.Integer(), j.Integer())) assign(*k);
    };
    each([&](QX_REALVARIABLE& k) { a.set(4, k, int32_t(0)); });
    each([&](QX_REALVARIABLE& k) { a.set(5, k.SPEC(), QX_SpecType(4)); });
    // Any positive sum raised to the power 0 is 1, so the default leaves the adsorption sum
    // without effect on a scale built from it. The bounds below allow powers from 0 to 5.
    a.set(6, ADS_POWER, int32_t(0));
    a.set(7, ADS_POWER.SPEC(), QX_SpecType(4));
    a.set(8, ADS_POWER.LOWER(), int32_t(0));
    a.set(9, ADS_POWER.UPPER(), int32_t(5));
    // A factor of 1 and an offset of 0 leave a concentration unchanged. They are written first so
    // that bases other than partial pressure keep them, while a pressure unit can replace them in
    // the next step.
    a.set(10, CONCUNITCONV1, 1.0);
    a.set(11, CONCUNITCONV2, 0.0);
    if (Is(CBASIS.v(), "Partial pressure")) PressureUnit(a, 12, PRESUNIT.v(), CONCUNITCONV1, CONCUNITCONV2);
}

// ---- per-class union ---------------------------------------------------------------------------

void QX_ZELCLSPARAMUNION::IndexSets(Assigner& a) {
    // For another class the range is 1 to 0, so no GLHHW record exists. NSUBCLS is then not read
    // at all, because the conditional evaluates just the chosen branch.
    a.indexSet(1, QX_GLHHW_SET1, QX_IntSetValue(1, Is(RXNCLASS.v(), "GLHHW") ? tessel::RangeEnd(a, "NSUBCLS", NSUBCLS.v(), tessel::kMaxRecords) : 0));
    a.indexSet(2, QX_EQUIL_SET1, OneIf(Is(RXNCLASS.v(), "Equil")));
}

void QX_ZELCLSPARAMUNION::Assignments(Assigner& a) {
    // With both bounds at 1 as well, a GLHHW class has the one record GLHHW(1), which fits the
    // default ISUBCLS of 1 in the reaction records.
    a.set(3, NSUBCLS, int32_t(1));
    a.set(4, NSUBCLS.LOWER(), int32_t(1));
    a.set(5, NSUBCLS.UPPER(), int32_t(1));
}

// ---- per-reaction union ------------------------------------------------------------------------

bool QX_ZELRXNPARAMUNION::Equilibrium() const {
    // True for an Equil reaction whatever REVERSIBLE says, and for a reversible one whose reverse
    // parameters are calculated. Reversible with any other REVPARAMCALC gives false, unless the
    // class is Equil.
    return (Is(REVERSIBLE.v(), "Yes") && Is(REVPARAMCALC.v(), "Automatic")) || Is(RXNCLASS.v(), "Equil");
}

bool QX_ZELRXNPARAMUNION::Correlation() {
    // Needs an equilibrium reaction first. Then either the reaction's own KEQMETHOD or the shared
    // PROPOPTION of Simple asks for coefficients; PROPOPTION is read only when KEQMETHOD has not
    // already settled it.
    return Equilibrium() && (Is(KEQMETHOD.v(), "Correlation") || Is((*PROPOPTION).v(), "Simple"));
}

void QX_ZELRXNPARAMUNION::IndexSets(Assigner& a) {
    // The tests that size KEQCOEF and DTEQ are used again in Assignments to choose which elements
    // to visit, so both places must keep the same conditions.
    a.indexSet(1, QX_KEQCOEF_SET1, OneIf(Correlation()));
    a.indexSet(2, QX_KEQCOEF_SET2, QX_IntSetValue("1\":4\""));
    a.indexSet(3, QX_DTEQ_SET1, OneIf(Equilibrium()));
    // From here the class name decides which kinetic record exists: a PowerLaw reaction gets one
    // POWERLAW element and the sets of the other classes are empty. Code that looks up LHHW(1),
    // for example, finds null for other classes.
    a.indexSet(4, QX_POWERLAW_SET1, OneIf(Is(RXNCLASS.v(), "PowerLaw")));
    a.indexSet(5, QX_LHHW_SET1, OneIf(Is(RXNCLASS.v(), "LHHW")));
    a.indexSet(6, QX_GLHHW_SET1, OneIf(Is(RXNCLASS.v(), "GLHHW")));
    a.indexSet(7, QX_EQUIL_SET1, OneIf(Is(RXNCLASS.v(), "Equil")));
    a.indexSet(8, QX_CUSTOM_SET1, OneIf(Is(RXNCLASS.v(), "Custom")));
}

void QX_ZELRXNPARAMUNION::Assignments(Assigner& a) {
    a.set(9, REVERSIBLE, "No");
    a.set(10, ISUBCLS, int32_t(1));
    a.set(11, PRE_EXP.SPEC(), QX_SpecType(4));
    a.set(12, PRE_EXP, int32_t(0));
    a.set(13, PRE_EXP.LOWER(), int32_t(0));
    a.set(14, ACT_ENERGY.SPEC(), QX_SpecType(4));
    a.set(15, ACT_ENERGY, int32_t(0));
    a.set(16, TEMP_EXP.SPEC(), QX_SpecType(4));
    a.set(17, TEMP_EXP, int32_t(0));
    a.set(18, TEMP_EXP.LOWER(), int32_t(-10));
    a.set(19, TEMP_EXP.UPPER(), int32_t(10));
    a.set(20, TREF.SPEC(), QX_SpecType(4));
    a.set(21, TREF, int32_t(25));
    // Writes four statements in a row, numbered from the first: 22 to 25 for the forward exponents
    // and 27 to 30 for the reverse ones, with 26 between them. Each statement covers the whole
    // component set before the next starts. The bounds are -5 and 5.
    auto exponents = [&](QX_STRINGSET& over, QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE>& array, int32_t first,
                         int32_t value) {
        auto each = [&](auto&& assign) {
            for (QX_StringSetIter c(over.v()); c.Next();)
                if (auto* e = Find<QX_REALVARIABLE>(array, c.v())) assign(*e);
        };
        each([&](QX_REALVARIABLE& e) { a.set(first, e.SPEC(), QX_SpecType(4)); });
        each([&](QX_REALVARIABLE& e) { a.set(first + 1, e, value); });
        each([&](QX_REALVARIABLE& e) { a.set(first + 2, e.LOWER(), int32_t(-5)); });
        each([&](QX_REALVARIABLE& e) { a.set(first + 3, e.UPPER(), int32_t(5)); });
    };
    exponents(ACTIVECOMPS, EXPONENT, 22, 1);
    // The reverse rate may depend on anything on either side and on the forward rate's components:
    // reactant A, product B and active C give A, B and C. This must come before the reverse
    // exponents below, which loop over the set. An Equil reaction does not get the set here.
    if (Is(REVERSIBLE.v(), "Yes") && !Is(RXNCLASS.v(), "Equil")) {
        QX_SetValue reverse(REACTANTS.v());
        reverse += PRODUCTS.v();
        reverse += ACTIVECOMPS.v();
        a.set(26, ACTIVECOMPSREV, reverse);
    }
    // Reverse exponents start at 0, against 1 for the forward ones, so a component has no effect
    // on the reverse rate until a value is given or derived.
    exponents(ACTIVECOMPSREV, EXPONENTREV, 27, 0);
    // One when a correlation is in use, else empty, just as KEQCOEF is sized; in the empty case
    // statements 31 to 34 do nothing.
    const QX_IntSetValue one = OneIf(Correlation()), four("1\":4\"");
    auto coefficients = [&](auto&& assign) {
        for (QX_IntegerSetIter i(one); i.Next();)
            for (QX_IntegerSetIter j(four); j.Next();)
                if (auto* k = Find<QX_REALVARIABLE>(KEQCOEF, i.Integer(), j.Integer())) assign(*k);
    };
    coefficients([&](QX_REALVARIABLE& k) { a.set(31, k, int32_t(0)); });
    coefficients([&](QX_REALVARIABLE& k) { a.set(32, k.SPEC(), QX_SpecType(4)); });
    coefficients([&](QX_REALVARIABLE& k) { a.set(33, k.LOWER(), -1e15); });
    coefficients([&](QX_REALVARIABLE& k) { a.set(34, k.UPPER(), 1e15); });
    // DTEQ has one element for an equilibrium reaction and none otherwise. Its default of 0.0
    // means no temperature difference.
    const QX_IntSetValue approach = OneIf(Equilibrium());
    for (QX_IntegerSetIter i(approach); i.Next();)
        if (auto* d = Find<QX_TEMP_DIFF>(DTEQ, i.Integer())) a.set(35, *d, 0.0);
    for (QX_IntegerSetIter i(approach); i.Next();)
        if (auto* d = Find<QX_TEMP_DIFF>(DTEQ, i.Integer())) a.set(36, d->SPEC(), QX_SpecType(4));
    a.set(37, TREF_DH.SPEC(), QX_SpecType(4));
    a.set(38, TREF_DH, 25.0);
    a.set(39, PREF_DH.SPEC(), QX_SpecType(4));
    a.set(40, PREF_DH, 1.01325);
    a.set(41, PHASE_DH, "Vapor");
    // Folds the three liquid phase names into one: Liquid2 becomes Liquid. Any other PHASE ends as
    // Vapor.
    if (TextInSet(PHASE.v(), QX_StrSetValue("Liquid\"Liquid1\"Liquid2\""))) a.set(42, PHASE_DH, "Liquid");
    else a.set(43, PHASE_DH, "Vapor");
    a.set(44, DHOPT, "Calculated");
    a.set(45, DHRXNREF.SPEC(), QX_SpecType(4));
    a.set(46, HASIONS, "No");
    UnitFactors(a);
}

// Assignments 47 to 78: the rate unit's factor to kmol/(m3 s) or kmol/(kg s), and the pressure
// unit's factor and gauge offset for a partial-pressure basis.
void QX_ZELRXNPARAMUNION::UnitFactors(Assigner& a) {
    // The factor starts at 1.0, and a unit that matches none of the names below keeps it.
    a.set(47, RATEUNITCONV.SPEC(), QX_SpecType(4));
    a.set(48, RATEUNITCONV, 1.0);
    // 1/3600 to eight digits, as the hourly units' kinetic data were fitted against it.
    constexpr double kPerHour = 0.00027777778;
    // Volume units are tried only for the Reac-Vol basis; any other basis uses the catalyst weight
    // unit.
    if (Is(RBASIS.v(), "Reac-Vol")) {
        const char* unit = RATEUNITVOL.v();
        // The lbmol/cuft-hr factor is 0.45359237 kmol over 0.0283168 m3, divided by 3600 s:
        // 0.004449573. For mol/cc-s it is 0.001 kmol over 0.000001 m3, which is 1000.
        if (Is(unit, "kmol/cum-s")) a.set(49, RATEUNITCONV, int32_t(1));
        else if (Is(unit, "lbmol/cuft-hr")) a.set(50, RATEUNITCONV, 0.004449573);
        else if (Is(unit, "kmol/cum-hr")) a.set(51, RATEUNITCONV, kPerHour);
        else if (Is(unit, "mol/cc-s")) a.set(52, RATEUNITCONV, 1000.0);
    } else {
        const char* unit = RATEUNITCATWT.v();
        // The pound cancels in lbmol/lb-hr, so it shares the factor of kmol/kg-hr. In mol/gm-s the
        // thousands cancel, which leaves 1.
        if (Is(unit, "kmol/kg-s")) a.set(53, RATEUNITCONV, int32_t(1));
        else if (Is(unit, "lbmol/lb-hr")) a.set(54, RATEUNITCONV, kPerHour);
        else if (Is(unit, "kmol/kg-hr")) a.set(55, RATEUNITCONV, kPerHour);
        else if (Is(unit, "mol/gm-s")) a.set(56, RATEUNITCONV, 1.0);
    }
    // Resets to the neutral pair, so that a basis other than partial pressure is not converted.
    // The pressure unit's statements are numbered from 59 here and from 12 in the class record,
    // through the same helper.
    a.set(57, CONCUNITCONV1, 1.0);
    a.set(58, CONCUNITCONV2, 0.0);
    if (Is(CBASIS.v(), "Partial pressure")) PressureUnit(a, 59, PRESUNIT.v(), CONCUNITCONV1, CONCUNITCONV2);
}

// ---- base configuration ------------------------------------------------------------------------

void QX_ZELRXNBASECFG::IndexSets(Assigner& a) {
    a.indexSet(1, QX_RXNLIST_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "NRXN", NRXN.v())));
    a.indexSet(2, QX_ACTIVECLS_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "NCLS", NCLS.v(), tessel::kMaxRecords)));
    // The second index of RXNCLS picks the class number (1) or the subclass number (2) of a
    // reaction. For ACTIVECONCTYPE, below, it picks the phase (1) or the basis (2).
    a.indexSet(3, QX_RXNCLS_SET2, QX_IntSetValue("1\":2\""));
    a.indexSet(4, QX_ACTIVECONCTYPE_SET1, QX_IntSetValue(1, tessel::RangeEnd(a, "NCONCTYPE", NCONCTYPE.v())));
    a.indexSet(5, QX_ACTIVECONCTYPE_SET2, QX_IntSetValue("1\":2\""));
}

void QX_ZELRXNBASECFG::Assignments(Assigner& a) {
    a.set(6, ZELVERSION, "20.0");
    a.set(7, CLSSET, QX_IntSetValue(1, tessel::RangeEnd(a, "NCLS", NCLS.v(), tessel::kMaxRecords)));
    a.set(8, CONCTYPESET, QX_IntSetValue(1, tessel::RangeEnd(a, "NCONCTYPE", NCONCTYPE.v())));
    // NRXN is counted from the reaction names, and must be set before statement 10 reads it: three
    // names in RXNSET give NRXN 3 and the list numbers 1 to 3.
    a.set(9, NRXN, int32_t(SetSizeOf(RXNSET.v())));
    a.set(10, RXNLISTSET, QX_IntSetValue(1, tessel::RangeEnd(a, "NRXN", NRXN.v())));
    for (QX_StringSetIter c(RXNACTDEF.v()); c.Next();)
        if (auto* act = Find<QX_REALVARIABLE>(RXNACT, c.v())) a.set(11, *act, int32_t(1));
    for (QX_StringSetIter c(RXNACTDEF.v()); c.Next();)
        if (auto* act = Find<QX_REALVARIABLE>(RXNACT, c.v())) a.set(12, act->SPEC(), QX_SpecType(4));
    a.set(13, PROPOPTION, "Rigorous");
    a.set(14, CALCHEATOFREACTION, "Yes");
    a.set(15, EPSPOW, 1e-4);
    a.set(16, REACTIONSVALID, true);
}

// ---- configuration -----------------------------------------------------------------------------

namespace {

// The set a union function hands out: the calling thread's own, cleared on every call.
QX_SetValue& Result(QX_SetValue& value) {
    value = QX_SetValue();
    return value;
}

}  // namespace

// The record of reaction number i, null when the numbering names no record; its name into `name`.
QX_ZELRXNPARAMUNION* QX_ZELRXNCFG::Reaction(int i, const char** name) {
    // Goes from number to name through RXNLIST, then from name to record through RXNPARAM. The
    // name is written before the record is looked up, so it can be set although null is returned;
    // callers test the record first. When the number has no name, the name is left untouched.
    const auto* listed = Find<QX_STRINGPARAMETER>(RXNLIST, i);
    if (!listed || !listed->v()) return nullptr;
    if (name) *name = listed->v();
    return Find<QX_ZELRXNPARAMUNION>(RXNPARAM, listed->v());
}

QX_SetValue& QX_ZELRXNCFG::UnionFn000000000996CCA0(QX_IntegerSetIter& i) {
    // One set per thread for this function, shared by all configurations. The returned reference
    // is overwritten by the next call on the same thread, so callers add or copy it at once.
    thread_local QX_SetValue value;
    QX_SetValue& out = Result(value);
    ::tessel::GuardedVoid("UnionFn000000000996CCA0", [&] {
        QX_ZELRXNPARAMUNION* r = Reaction(i.Integer());
        auto* lhhw = r ? Find<QX_LHHWRXNPARAM>(r->LHHW, 1) : nullptr;
        if (!lhhw) return;
        for (QX_IntegerSetIter e(lhhw->ADSTERMSET.v()); e.Next();)
            if (auto* term = Find<QX_ADSPARAM>(lhhw->ADSPARAM, e.Integer())) out += term->ACTIVECOMPS.v();
    });
    return out;
}

QX_SetValue& QX_ZELRXNCFG::UnionFn000000000996DC60(QX_IntegerSetIter& i, QX_IntegerSetIter& k) {
    thread_local QX_SetValue value;
    QX_SetValue& out = Result(value);
    ::tessel::GuardedVoid("UnionFn000000000996DC60", [&] {
        QX_ZELRXNPARAMUNION* r = Reaction(i.Integer());
        auto* cls = Find<QX_ZELCLSPARAMUNION>(CLSPARAM, k.Integer());
        // The class number comes from the caller and the subclass number from the reaction, so two
        // reactions of one class can read different records.
        auto* glhhw = r && cls ? Find<QX_GLHHWCLSPARAM>(cls->GLHHW, r->ISUBCLS.v()) : nullptr;
        if (!glhhw) return;
        for (QX_IntegerSetIter e(glhhw->ADSTERMSET.v()); e.Next();)
            if (auto* term = Find<QX_ADSPARAM>(glhhw->ADSPARAM, e.Integer())) out += term->ACTIVECOMPS.v();
    });
    return out;
}

QX_SetValue& QX_ZELRXNCFG::UnionFn000000000996EDA0() {
    thread_local QX_SetValue value;
    QX_SetValue& out = Result(value);
    ::tessel::GuardedVoid("UnionFn000000000996EDA0", [&] {
        // Phases come from the records named in RXNSET; a name without a record adds nothing.
        for (QX_StringSetIter e(RXNSET.v()); e.Next();)
            if (auto* r = Find<QX_ZELRXNPARAMUNION>(RXNPARAM, e.v())) out += r->PHASE.v();
    });
    return out;
}

// A statement that needs a record or element the configuration lacks (a reaction number naming no
// reaction, a class number naming no class, a kinetic record not yet dimensioned, a component
// without stoichiometry) is skipped on its own; the others still run.
void QX_ZELRXNCFG::Assignments(Assigner& a) {
    a.set(1, ID, "ZEL");
    // The class types go into the class records first, because the GLHHW branch further down tests
    // them.
    for (QX_IntegerSetIter k(CLSSET.v()); k.Next();) {
        auto* cls = Find<QX_ZELCLSPARAMUNION>(CLSPARAM, k.Integer());
        const auto* type = Find<QX_STRINGPARAMETER>(ACTIVECLS, k.Integer());
        if (cls && type) a.set(2, cls->RXNCLASS, type->v());
    }
    for (QX_IntegerSetIter i(RXNLISTSET.v()); i.Next();) {
        const char* name = nullptr;
        QX_ZELRXNPARAMUNION* r = Reaction(i.Integer(), &name);
        if (!r) continue;
        // RXNCLS(name, 1) is the class number and ACTIVECLS gives its type. If RXNCLS("R1", 1) is
        // 2 and ACTIVECLS(2) is GLHHW, then the record of R1 gets GLHHW.
        const auto* cls = Find<QX_INTEGERPARAMETER>(RXNCLS, name, 1);
        const auto* type = cls ? Find<QX_STRINGPARAMETER>(ACTIVECLS, cls->v()) : nullptr;
        if (type) a.set(3, r->RXNCLASS, type->v());
        if (const auto* sub = Find<QX_INTEGERPARAMETER>(RXNCLS, name, 2)) a.set(4, r->ISUBCLS, int32_t(sub->v()));
    }
    // A second loop, run after the class and subclass of all listed reactions are set, since it
    // branches on RXNCLASS and reads ISUBCLS.
    for (QX_IntegerSetIter i(RXNLISTSET.v()); i.Next();) {
        const char* name = nullptr;
        QX_ZELRXNPARAMUNION* r = Reaction(i.Integer(), &name);
        if (!r) continue;
        // Starts as a copy of the reactants, so the additions below do not change the reaction's
        // own REACTANTS.
        QX_SetValue b(r->REACTANTS.v());
        b += r->PRODUCTS.v();
        b += r->ACTIVECOMPS.v();
        b += r->ACTIVECOMPSREV.v();
        if (Is(r->RXNCLASS.v(), "LHHW")) {
            // Without the kinetic record the adsorption components are unknown, so RXNCOMPS is
            // left as it was rather than filled with part of its components.
            if (!Find<QX_LHHWRXNPARAM>(r->LHHW, 1)) continue;
            b += UnionFn000000000996CCA0(i);
            a.set(5, r->RXNCOMPS, b);
        } else if (Is(r->RXNCLASS.v(), "GLHHW")) {
            // The adsorption terms of the reaction's own class, not of whichever GLHHW class is last.
            const auto* number = Find<QX_INTEGERPARAMETER>(RXNCLS, name, 1);
            auto* cls = number ? Find<QX_ZELCLSPARAMUNION>(CLSPARAM, number->v()) : nullptr;
            if (!cls || !Is(cls->RXNCLASS.v(), "GLHHW") || !Find<QX_GLHHWCLSPARAM>(cls->GLHHW, r->ISUBCLS.v())) continue;
            // The union function takes an iterator, so one is made over the single class number,
            // and Next moves it onto that number before it is read.
            QX_IntegerSetIter k(QX_SetValue(int32_t(number->v())));
            k.Next();
            b += UnionFn000000000996DC60(i, k);
            a.set(6, r->RXNCOMPS, b);
        } else {
            a.set(7, r->RXNCOMPS, b);
        }
    }
    // Passes a copy, as the function's own set is reused on its next call.
    a.set(8, ACTIVEPHASE, QX_SetValue(UnionFn000000000996EDA0()));
    for (QX_StringSetIter at(RXNSET.v()); at.Next();) {
        auto* r = Find<QX_ZELRXNPARAMUNION>(RXNPARAM, at.v());
        // Only a reversible, non-Equil reaction with automatic parameters gets derived reverse
        // exponents; others keep what they have.
        if (!r || !Is(r->REVERSIBLE.v(), "Yes") || !Is(r->REVPARAMCALC.v(), "Automatic") || Is(r->RXNCLASS.v(), "Equil"))
            continue;
        QX_SetValue sides(r->REACTANTS.v());
        sides += r->PRODUCTS.v();
        for (QX_StringSetIter c(r->ACTIVECOMPSREV.v()); c.Next();) {
            auto* reverse = Find<QX_REALVARIABLE>(r->EXPONENTREV, c.v());
            if (!reverse) continue;
            // Dividing the forward rate by the equilibrium constant adds each stoichiometric
            // coefficient to the forward exponent. An active reactant with exponent 1 and
            // coefficient -1 gets 0, an inactive product with coefficient 2 gets 2, an active
            // component on neither side with exponent 0.5 keeps 0.5, and one that is neither gets
            // 0.
            const bool side = TextInSet(c.v(), sides), active = TextInSet(c.v(), r->ACTIVECOMPS.v());
            const QX_REALVARIABLE* exponent = active ? Find<QX_REALVARIABLE>(r->EXPONENT, c.v()) : nullptr;
            const QX_REALVARIABLE* nu = nullptr;
            if (side) {
                // The coefficient is found by phase and component, then by reaction name. If it is
                // absent the component is skipped, since a sum without it would be a wrong
                // exponent.
                auto* stoichiometry = Find<QX_CSTOICHPARAM>(CSTOICH, r->PHASE.v(), c.v());
                nu = stoichiometry ? Find<QX_REALVARIABLE>(stoichiometry->COEF, at.v()) : nullptr;
                if (!nu) continue;
            }
            // A component listed as active but without a forward exponent is skipped too, rather
            // than counted as 0; it also keeps the null pointer from being read below.
            if (active && !exponent) continue;
            if (side && active) a.set(9, *reverse, exponent->v() + nu->v());
            else if (side) a.set(10, *reverse, nu->v());
            else if (active) a.set(11, *reverse, exponent->v());
            else a.set(12, *reverse, 0.0);
        }
    }
}
