/*
 * Sets up a flash of a vapour and two liquids joined to a separate polymer phase, with most
 * variables linked from an enclosing model. Globals and Assignments supply the defaults and the
 * polymer and segment sets, which Equations uses to decide which rows each component gets.
 * Equations first checks every link and every element it will index, then writes the phase
 * balance, a fitted local property model and the calls that depend on its handle DSID. The polymer
 * phase comes last, tied to the second liquid by partition coefficients and to the vapour by
 * monomer activity.
 */
#include "tessel/properties/flash4.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "tessel/frame/refusal.h"
#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH4, "Model", "PROPS_FLASH4", QX_PROPS_FLASH4_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH4, PROPS_FLASH4)

using namespace tessel::properties;
using S = QX_PROPS_FLASH4::Statements;
using tessel::frame::FirstMissing;
using tessel::frame::MembersNamed;
using tessel::frame::NoElement;
using tessel::frame::Refuse;


// ---- assignments --------------------------------------------------------------------------------

// Assignments 1 to 10, the globals' defaults; a global the host has not linked fails the pass.
void QX_PROPS_FLASH4::Globals(Assigner& a) {
    QX_FLASHMODE* basis = Linked(GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* stability = Linked(GLOBALLLSTABILITYCHECK);
    QX_ONOFF* damping = Linked(GLOBALPROPDAMPING);
    QX_PROPERTYMODE* mode = Linked(GLOBALPROPMODE);
    QX_STRINGSET* monomers = Linked(MONSET);
    // Each linked global still gets its default when another is unlinked; the failure is raised
    // once, at the end.
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (stability) a.set(3, *stability, "On");
    if (damping) a.set(4, *damping, "Off");
    if (mode) a.set(5, *mode, "Rigorous");
    if (monomers) a.set(6, *monomers, QX_StrSetValue(nullptr));
    // AssignLimits stands first in the condition so that it always runs. Behind one of the null
    // tests, short-circuiting would skip its assignments whenever that global is unlinked.
    if (!AssignLimits(*this, a, 7) || !basis || !tolerance || !stability || !damping || !mode || !monomers)
        a.fail(tessel::ports::kUnresolvedReference);
}

// Assignment 11, before the others and again after them.
void QX_PROPS_FLASH4::IndexSets(Assigner& a) { a.indexSet(11, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH4::Assignments(Assigner& a) {
    // This names a second component list, which the polymer enthalpy call uses in place of
    // m_ComponentList.
    a.set(12, POLYNRTL, "Polymer");
    CopyThreePhaseOptions(*this, a, 13);
    AssignKeys(a, 19, KEYCOMPS, KEYCOMPSA);
    // The enclosing model's bounds; an unlinked T or P fails the pass.
    AssignBounds(*this, a, Linked(T), Linked(P), 21);
    a.set(25, VFR.LOWER(), int32_t(-1));
    a.set(26, VFR.UPPER(), int32_t(1001));
    const QX_SetValue& components = Components(*this);
    AssignFixed<QX_POS_SMALL>(a, 27, EFF1, components, 1.0);
    AssignFixed<QX_POS_SMALL>(a, 29, EFF2, components, 1.0);
    AssignFixed<QX_NOTYPE>(a, 31, RESID, components, 0.0);
    // The polymer names come from the options of the component list. Equations subtracts them from
    // the components, so this set decides which components may appear in the vapour and the
    // liquids.
    a.set(33, POLYMER, m_ComponentList.Options()("POLYMER").v());
    // A component with no element in KPC is passed over. All lower bounds are written under 34
    // before any upper bound under 35.
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* k = Find<QX_K_VALUE>(KPC, c.v())) a.set(34, k->LOWER(), int32_t(0));
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* k = Find<QX_K_VALUE>(KPC, c.v())) a.set(35, k->UPPER(), 1e300);
    a.set(36, SEGMENTS, m_ComponentList.Options()("SEGMENTS").v());
    // TMOMC is fixed at zero: specification 4 is the one AssignFixed gives to its fixed values.
    // Here the value has the lower number and the specification follows, the reverse of
    // AssignFixed.
    a.set(37, TMOMC, int32_t(0));
    a.set(38, TMOMC.SPEC(), QX_SpecType(4));
}

// ---- equations ----------------------------------------------------------------------------------

void QX_PROPS_FLASH4::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    QX_TEMPERATURE* t = Linked(T);
    QX_PRESSURE* p = Linked(P);
    QX_VAPFRACTION* vf = Linked(VF);
    QX_LIQFRACTION *lf1 = Linked(LF1), *lf2 = Linked(LF2);
    Fractions *y = Linked(Y), *x1 = Linked(X1), *x2 = Linked(X2), *xp = Linked(XP);
    QX_ENTH_MOL_VAP* hv = Linked(HV);
    QX_ENTH_MOL_LIQ *hl1 = Linked(HL1), *hl2 = Linked(HL2), *hlp = Linked(HLP);
    QX_DENS_MOL_VAP* rhov = Linked(RHOV);
    QX_DENS_MOL_LIQ *rhol1 = Linked(RHOL1), *rhol2 = Linked(RHOL2);
    QX_DENS_MASS_LIQ* rhoml1 = Linked(RHOML1);
    QX_MOLWEIGHT *mwl1 = Linked(MWL1), *mwl2 = Linked(MWL2), *mwp = Linked(MWP);
    auto* kp2 = Linked(KP2);
    auto* psat = Linked(PSAT);
    auto* chi = Linked(CHI);
    auto* sflowc = Linked(SFLOWC);
    QX_FRACTION* phip = Linked(PHIP);
    QX_ZMOM_MASS* zmomc = Linked(ZMOMC);
    QX_SMOM_MASS* smomc = Linked(SMOMC);
    QX_STRINGSET* monset = Linked(MONSET);
    // All links are tested together, ahead of the first dereference, so an unlinked one ends the
    // pass with no row written.
    if (!t || !p || !vf || !lf1 || !lf2 || !y || !x1 || !x2 || !xp || !hv || !hl1 || !hl2 || !hlp || !rhov || !rhol1 ||
        !rhol2 || !rhoml1 || !mwl1 || !mwl2 || !mwp || !kp2 || !psat || !chi || !sflowc || !phip || !zmomc || !smomc ||
        !monset)
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, "a reference or global is not linked");

    const QX_SetValue& components = Components(*this, e);
    // The sets the loops run over. Polymer components and monomers are taken only where they are
    // components, in their own sets' order and whatever their case: a name that is none has no
    // element to write.
    QX_StrSetValue nonPolymers(components);
    // With components A, B, C and D, polymer D and monomer A, nonPolymers becomes A, B, C,
    // monomers is A, and partitioned is B, C.
    nonPolymers -= e.val(POLYMER);
    const QX_StrSetValue polymers = MembersNamed(e.val(POLYMER), components);
    const QX_StrSetValue monomers = MembersNamed(e.val(*monset), components);
    QX_StrSetValue partitioned(components);
    partitioned -= e.val(POLYMER);
    partitioned -= e.val(*monset);
    partitioned *= nonPolymers;
    partitioned *= components;
    // Every element the statements index, the polymer enthalpy's segment flows among them: one the
    // enclosing model lacks refuses both passes before anything is registered.
    const QX_SetValue& segmentNames = e.val(SEGMENTS);
    // Pairs an array with the set it is indexed over; the name serves the refusal message. The
    // members are references, so the sets must outlive the table.
    struct Indexed {
        const char* name;
        const QX_SetValue& keys;
        const QX_BASE_S& array;
    };
    // KP2, PSAT and CHI are checked over the smaller sets their rows use, so the enclosing model
    // need not hold elements for other components. A new row that indexes an array needs its entry
    // here.
    const Indexed indexed[] = {{"Y", components, *y},          {"X1", components, *x1},   {"X2", components, *x2},
                               {"XP", components, *xp},        {"EFF1", components, EFF1}, {"EFF2", components, EFF2},
                               {"RESID", components, RESID},   {"K1", components, K1},    {"K2", components, K2},
                               {"KP2", partitioned, *kp2},     {"PSAT", monomers, *psat}, {"CHI", monomers, *chi},
                               {"SFLOWC", segmentNames, *sflowc}};
    // The first gap found ends the pass, so the order of the table decides which one is reported.
    for (const Indexed& a : indexed)
        if (const char* key = FirstMissing(a.keys, a.array))
            return Refuse(e, *this, tessel::ports::kUnresolvedReference, NoElement(a.name, key));

    auto is = [&](QX_STRINGPARAMETER& option, const char* literal) {
        return Is(e.val(option), literal);
    };
    // Hands each body both the iterator, which the stage routine takes as its component argument,
    // and the name, which indexes the arrays.
    auto forEach = [&](const QX_SetValue& set, auto&& each) {
        e.forEach<QX_StringSetIter>(set, [&](QX_StringSetIter& i) { each(i, e.val(i)); });
    };
    auto sum = [&](Fractions& x) { return SumTerm(e, x, components); };
    const Over<Fractions> overY{*y, components}, overX1{*x1, components}, overX2{*x2, components},
        overXp{*xp, components};
    const Over<decltype(K1)> k1{K1, components}, k2{K2, components};
    // Dereferencing a pointer gives a reference type under decltype, so it is stripped to name the
    // array type itself.
    const Over<std::remove_reference_t<decltype(*sflowc)>> segments{*sflowc, e.val(SEGMENTS)};
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const KeyTexts keys{KEYCOMPSA, keySet};

    // Only the vapour and the two liquids share this balance; the polymer phase has no fraction in
    // it.
    e.eq(S::PhaseFractions, 1.0 - (*vf + *lf1 + *lf2));
    // VFACTOR + sum Y = FACTOR + sum X
    e.eq(S::Closure1, VFACTOR + sum(*y) - (L1FACTOR + sum(*x1)));
    e.eq(S::Closure2, VFACTOR + sum(*y) - (L2FACTOR + sum(*x2)));
    e.call<QXProc_PPHASEFAC>(S::FactorL1, &m_ComponentList, *lf1, L1FACTOR, ZFACTOR);
    e.call<QXProc_PPHASEFAC>(S::FactorL2, &m_ComponentList, *lf2, L2FACTOR, ZFACTOR);
    e.call<QXProc_PPHASEFAC>(S::FactorV, &m_ComponentList, *vf, VFACTOR, ZFACTOR);
    // Holds ZFACTOR at 1 for the three phase factor calls above, which all take it as their last
    // argument.
    e.eq(S::FactorsFixed, -1.0 + ZFACTOR);

    // The local model fitted at the current state: its handle and the two liquids' locks.
    const int damping = is(PROPDAMPING, "Off") ? 0 : 1;
    // The later calls that take DSID depend on this fit, and LOCK2 also enters the partition row
    // of the polymer phase.
    e.call<QXProc_PFLASH3KC_PAR>(damping ? S::FitDamped : S::Fit, &m_ComponentList, *t, *p, overX1, overX2, overY, *lf1,
                                 *lf2, k1, k2, *hl1, *hl2, *hv, *rhoml1, RHOML2, *rhol1, *rhol2, *rhov, *mwl1, *mwl2,
                                 MWV, damping, LIQIDMETHOD, keys, DSID, LOCK1, LOCK2);
    // Polymers are left out because the rows below fix their Y, X1 and X2 at zero; equilibrium
    // rows as well would overdetermine them.
    forEach(nonPolymers, [&](QX_StringSetIter& i, const char* c) {
        e.call<QXProc_PYKXL>(S::Stage1, &m_ComponentList, (*y)(c), (*x1)(c), EFF1(c), LOCK1, *t, *p, i, DSID, 1,
                             RESID(c));
        e.call<QXProc_PYKXL>(S::Stage2, &m_ComponentList, (*y)(c), (*x2)(c), EFF2(c), LOCK2, *t, *p, i, DSID, 2,
                             RESID(c));
    });
    // No polymer in the vapour or either liquid.
    forEach(polymers, [&](QX_StringSetIter&, const char* c) { e.eq(S::NoPolymerY, identity((*y)(c))); });
    forEach(polymers, [&](QX_StringSetIter&, const char* c) { e.eq(S::NoPolymerX1, identity((*x1)(c))); });
    forEach(polymers, [&](QX_StringSetIter&, const char* c) { e.eq(S::NoPolymerX2, identity((*x2)(c))); });

    e.call<QXProc_PENTH_MOL_VAPL>(S::EnthalpyV, &m_ComponentList, *t, *p, overY, DSID, *hv);
    e.call<QXProc_PDENS_MOL_VAPL>(S::DensityV, &m_ComponentList, *t, *p, DSID, *rhov);
    e.call<QXProc_PENTH_MOL_LIQL>(S::EnthalpyL1, &m_ComponentList, *t, overX1, DSID, 1, *hl1);
    e.call<QXProc_PDENS_MASS_LIQL>(S::MassDensityL1, &m_ComponentList, *t, DSID, 1, *rhoml1);
    e.call<QXProc_PMOLWEIGHTL>(S::WeightL1, &m_ComponentList, overX1, DSID, *mwl1);
    e.call<QXProc_PENTH_MOL_LIQL>(S::EnthalpyL2, &m_ComponentList, *t, overX2, DSID, 2, *hl2);
    e.call<QXProc_PDENS_MASS_LIQL>(S::MassDensityL2, &m_ComponentList, *t, DSID, 2, RHOML2);
    e.call<QXProc_PMOLWEIGHTL>(S::WeightL2, &m_ComponentList, overX2, DSID, *mwl2);
    // RHOML2 belongs to this model while RHOL2 is linked, and this row joins them. A mass density
    // of 900 and a weight of 18 give 50, since 0.05 * 900 / 18 and 0.05 * 50 are both 2.5.
    MolarDensity(e, S::MolarDensityL2, RHOML2, *mwl2, *rhol2);
    e.call<QXProc_PMOLWEIGHTL>(S::WeightV, &m_ComponentList, overY, DSID, MWV);
    e.call<QXProc_PKVALUESL>(S::KValues1, &m_ComponentList, *t, *p, DSID, 1, k1);
    e.call<QXProc_PKVALUESL>(S::KValues2, &m_ComponentList, *t, *p, DSID, 2, k2);

    // The polymer phase: its enthalpy over the polymer component list, its weight, its closure.
    e.call<QXProc_PENTH_MOL_LIQP>(S::EnthalpyP, &POLYNRTL, *t, *p, overXp, *zmomc, segments, *smomc, *hlp);
    e.call<QXProc_PMOLWEIGHT>(S::WeightP, &m_ComponentList, overXp, *mwp);
    // The sum runs over all components, polymers and monomers included, although the partition
    // rows below cover neither.
    e.eq(S::PolymerSum, -1.0 + sum(*xp));
    // XP = (1 + LOCK2) KP2 MWP / MWL2 X2: the mass-basis partition with the second liquid.
    forEach(partitioned, [&](QX_StringSetIter&, const char* c) {
        // With LOCK2 0, KP2 2, MWP 100, MWL2 50 and X2 0.01, XP is 1 * 2 * 100 / 50 * 0.01 = 0.04.
        // MWL2 is a divisor and must not reach zero.
        e.eq(S::Partition, (*xp)(c) - (1 + LOCK2) * (*kp2)(c) * *mwp / *mwl2 * (*x2)(c));
    });
    // ln(Y P / PSAT / (1 - PHIP)) = PHIP + CHI PHIP^2: a monomer's activity in the polymer phase.
    forEach(monomers, [&](QX_StringSetIter&, const char* c) {
        // This is the Flory-Huggins form, with one PHIP shared by all monomers. For PHIP 0.2 and
        // CHI 0.5 the right side is 0.2 + 0.5 * 0.04 = 0.22, so Y P / PSAT is 0.8 * exp(0.22),
        // about 0.997. The logarithm needs a positive Y and PHIP below 1.
        e.eq(S::Activity,
             ln((*y)(c) * *p / (*psat)(c) / (1 - *phip)) - (*phip + (*chi)(c) * sqr(*phip)));
    });
}

// Over the enclosing model's arrays: an unlinked one is an error, kept, and NaN.
double QX_PROPS_FLASH4::Sigma000000000AFED2E0() {
    // A component without an element in the linked array turns the whole sum into NaN, so a gap is
    // not mistaken for a zero fraction.
    return ::tessel::GuardedValue("Sigma000000000AFED2E0", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
double QX_PROPS_FLASH4::Sigma000000000AFED8E0() {
    return ::tessel::GuardedValue("Sigma000000000AFED8E0", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
double QX_PROPS_FLASH4::Sigma000000000AFEDEA0() {
    return ::tessel::GuardedValue("Sigma000000000AFEDEA0", [&]() -> double { return SumOf(*X1, Components(*this)); });
}
double QX_PROPS_FLASH4::Sigma000000000AFEE720() {
    return ::tessel::GuardedValue("Sigma000000000AFEE720", [&]() -> double { return SumOf(*X2, Components(*this)); });
}
double QX_PROPS_FLASH4::Sigma000000000AFF02E0() {
    // Reads the polymer phase fractions, the sum that the PolymerSum row drives to 1; at a
    // solution it shows how closely that row is met.
    return ::tessel::GuardedValue("Sigma000000000AFF02E0", [&]() -> double { return SumOf(*XP, Components(*this)); });
}
