/*
 * Gives two electrolyte flash models their starting values, their equations and the sums and
 * products they export, for a vapour, a liquid and one solid phase per salt reaction. One model
 * owns all its quantities, while the other borrows twelve from an enclosing model, so the shared
 * templates reach those through a bundle of references. The assignment pass runs in groups:
 * options, fractions, bounds and guesses first, then the groups that need the chemistry, which
 * also settle the model's own reaction sets. The equation pass takes its salt phases from that
 * settled salt set, so it relies on the assignments having run. Both passes report an unresolved
 * reference through their writer.
 */
#include "tessel/properties/electrolyte.h"

#include <cmath>
#include <optional>

#include "tessel/procedures/density.h"
#include "tessel/procedures/electrolyte.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "flashing.h"

QX_CONTAINER_DEFINE(QX_PROPS_EFLASH, "Model", "PROPS_EFLASH", QX_PROPS_EFLASH_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_EFLASH, PROPS_EFLASH)
QX_CONTAINER_DEFINE(QX_PROPS_EFLASH_EXT, "Model", "PROPS_EFLASH_EXT", QX_PROPS_EFLASH_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_EFLASH_EXT, PROPS_EFLASH_EXT)

using tessel::frame::Assigner;
using tessel::frame::Is;
using namespace tessel::properties;

namespace tessel::properties {

// Null both when the reference yields nothing and when what it yields is some other type, so
// callers need a single null test for the two cases.
QX_CHEMISTRY* ChemistryOf(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference) {
    return dynamic_cast<QX_CHEMISTRY*>(reference.Dereference());
}

// The member pointer picks which of the chemistry's sets is wanted. Without a chemistry the caller
// gets the shared empty set, so loops over it simply do not run and need no null test.
QX_INTEGERSET& ChemistrySet(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference, QX_INTEGERSET QX_CHEMISTRY::*set) {
    static QX_INTEGERSET none;   // never given a member
    QX_CHEMISTRY* chemistry = ChemistryOf(reference);
    return chemistry ? chemistry->*set : none;
}

}  // namespace tessel::properties

namespace {

// Whether every member of a reaction's species set is a component.
bool AllComponents(const QX_STRINGSET* species, const QX_SetValue& components) {
    // A missing set counts as incomplete, while a set that exists but is empty passes below, as
    // its size 0 equals 0.
    if (!species) return false;
    QX_StrSetValue present(species->v());
    // Keeps the species that are also components, so a shrunken set means one was missing. Species
    // A and B against components A and C leave only A, and 1 differs from 2.
    present *= components;
    return present.SetSize() == species->v().SetSize();
}

// The quantities the variant takes from its enclosing model; the twin's own.
struct Referenced {
    // All members are references, so the quantities must outlive this object. It is filled by
    // position, and several neighbours share a type, so a swapped pair in an initialiser would
    // compile without complaint.
    QX_STRINGPARAMETER& EFFTYPE;
    QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>& GEN;
    QX_REALVARIABLE &HLS, &HV, &LSF, &MWV, &P, &RHOV, &T, &VF;
    QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> &XS, &Y;
};

// The product of X(c), or of X(c) squared, over the species c of the chemistry's P1(s), or P2(s),
// leaving out the one at zero-based position n; NaN for a species X lacks.
template <class Model>
double ProductOfUnguarded(Model& m, int s, int n, bool squared) {
    QX_CHEMISTRY* chemistry = ChemistryOf(m.CHEM);
    const QX_STRINGSET* species = chemistry ? Find<QX_STRINGSET>(squared ? chemistry->P2 : chemistry->P1, s) : nullptr;
    double product = 1.0;
    // No chemistry or no species set gives the neutral 1.0, so the missing half leaves the other
    // unchanged when Products multiplies the two.
    if (!species) return product;
    // Counts down to the position to leave out. With n at 1 and species A, B, C the counter reads
    // 1, 0, -1, so B is skipped; the continue still runs the decrement. A negative n never meets 0
    // and leaves nothing out.
    int counter = n;
    for (QX_StringSetIter c(species->v()); c.Next(); --counter) {
        if (counter == 0) continue;
        const auto* fraction = Find<QX_MOLEFRACTION>(m.X, c.v());
        const double v = fraction ? fraction->v() : std::nan("");
        product *= squared ? v * v : v;
    }
    return product;
}
// Every exported product goes through here: NaN, the error kept, when an error stops it.
template <class Model>
double ProductOf(Model& m, int s, int n, bool squared) {
    return tessel::GuardedValue("a product of the electrolyte flash",
                                [&] { return ProductOfUnguarded(m, s, n, squared); });
}
// The full product for salt reaction s, with -1 so that no species is left out. For P1 holding A
// at 0.1 and P2 holding B at 0.2 it is 0.1 times 0.04, or 0.004.
template <class Model>
double Products(Model& m, int s) {
    return ProductOf(m, s, -1, false) * ProductOf(m, s, -1, true);
}

// Assignments 1 to 6; a global the host has not linked fails the pass.
template <class Model>
void ElectrolyteGlobals(Model& m, Assigner& a) {
    QX_FLASHMODE* basis = Linked(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(m.GLOBALFLASHSMOOTHTOL);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    // AssignLimits stands first in the condition so that short-circuiting cannot skip the
    // assignments it makes, even when one of the other two globals is unlinked. The failure is
    // raised after whatever is linked has been set.
    if (!AssignLimits(m, a, 3) || !basis || !tolerance) a.fail(tessel::ports::kUnresolvedReference);
}

// What every group of the assignments reads once, and one member function per group.
template <class Model>
struct Assigning {
    Model& m;
    Assigner& a;
    const Referenced& ref;
    const bool variant;
    QX_CHEMISTRY* const chemistry;
    const QX_SetValue& components;
    // Taken from components, so it must stay declared after it: members are initialised in order
    // of declaration, whatever the order of the initialiser list.
    const int n;
    // This and salts are the chemistry's full sets. The model's own NRXN and NSRXN are different
    // sets, which OwnReactions cuts down to what the components allow.
    QX_INTEGERSET& reactions;
    QX_INTEGERSET& salts;

    Assigning(Model& model, Assigner& assigner, const Referenced& quantities, bool isVariant)
        : m(model), a(assigner), ref(quantities), variant(isVariant), chemistry(tessel::properties::ChemistryOf(m.CHEM)),
          components(tessel::properties::Components(m)), n(components.SetSize()),
          reactions(tessel::properties::ChemistrySet(m.CHEM, &QX_CHEMISTRY::NRXN)),
          salts(tessel::properties::ChemistrySet(m.CHEM, &QX_CHEMISTRY::NSRXN)) {}

    // The variant numbers its assignments from 29 on two higher: its two of the activity coefficients
    // come before.
    int32_t at(int32_t k) const { return variant && k >= 29 ? k + 2 : k; }
    // Each of these a loop of its own over the components.
    template <class Assign>
    void each(Assign&& assign) {
        for (QX_StringSetIter i(components); i.Next();) assign(i.v());
    }
    // Gives the same value to each component's element. A component the array has no element for
    // is passed over, so a sparse array does not stop the pass.
    template <class Array, class V>
    void value(int32_t k, Array& array, V v) {
        each([&](const char* i) {
            if (QX_Type* element = array.Find(i)) a.set(k, *element, v);
        });
    }
    template <class Array>
    void spec(int32_t k, Array& array) {
        // Writes the SPEC attribute of each variable and leaves its value alone, which is why the
        // callers pair this with a value call under the next number.
        each([&](const char* i) {
            if (auto* element = Find<QX_REALVARIABLE>(array, i)) a.set(k, element->SPEC(), QX_SpecType(4));
        });
    }
    // Each of these a loop of its own over the salt reactions, or the reactions, of the chemistry.
    template <class Array, class Assign>
    static void over(QX_INTEGERSET& set, Array& array, Assign&& assign) {
        for (QX_IntegerSetIter s(set.v()); s.Next();)
            if (auto* element = Find<QX_REALVARIABLE>(array, s.Integer())) assign(*element);
    }

    void Options();
    void Fractions();
    void PhaseFactors();
    void Quantities();
    void Limits();
    void OwnReactions();
    void SaltPhases();
    void Extents();
};

template <class Model>
void Assigning<Model>::Options() {
    a.set(at(7), m.CHEMISTRYNAME, "");
    // The name is read back here, so the assignment above has to come first. A null text is
    // replaced by an empty one before it is passed on.
    if (chemistry) a.set(at(8), *chemistry, m.CHEMISTRYNAME.v() ? m.CHEMISTRYNAME.v() : "");
    // These two sets only get their starting value here. OwnReactions later adds or removes
    // reactions one by one, starting from what it finds in them.
    a.set(at(9), m.NRXN, QX_SetValue(short(8)));
    a.set(at(10), m.NSRXN, QX_SetValue(short(8)));
    // When the global is unlinked its number is passed over and the later numbers do not move,
    // because each assignment carries a fixed number of its own.
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(at(11), m.FLASHSMOOTHTOL, g->v());
    a.set(at(12), ref.EFFTYPE, "Vaporization");
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(at(13), m.FLASHBASIS, g->v());
    a.set(at(14), m.METHOD.VALID(), QX_StrSetValue("Log\"NoLog\""));
    if (chemistry) a.set(at(15), m.METHOD, chemistry->METHOD.v() ? chemistry->METHOD.v() : "");
    // The solid density call of the salt phases takes this and P_1 in place of T and P when
    // APPROXSOLIDDEN is anything but No.
    a.set(at(16), m.T_25, int32_t(25));
    a.set(at(17), m.P_1, 1.01325);
    a.set(at(18), m.APPROXSOLIDDEN, "No");
    a.set(at(19), m.ENTROPYCALCULATION, "No");
    a.set(at(20), m.MATERIALBALANCE, "No");
    a.set(at(21), m.ENERGYBALANCE, "No");
}

template <class Model>
void Assigning<Model>::Fractions() {
    a.set(at(22), m.FF, 1.0);
    a.set(at(23), ref.LSF, 1.0);
    // Equal fractions as a first guess: four components give 0.25 each, and XLOG below gets the
    // matching logarithm, about -1.386. With no components the loops have nothing to write to, so
    // the quotient is not used.
    value(at(24), ref.XS, 1.0 / n);
    a.set(at(25), m.LF, 1.0);
    value(at(26), m.X, 1.0 / n);
    // XT starts from the current value of X, so this has to follow the assignment of X. A
    // component missing from either array is skipped.
    each([&](const char* i) {
        auto* x = Find<QX_MOLEFRACTION>(m.X, i);
        if (auto* xt = m.XT.Find(i); xt && x) a.set(at(27), *xt, x->v());
    });
    value(at(28), m.XLOG, std::log(1.0 / n));
    // Compiled only for a model that has ACTC. The numbers 29 and 30 are written without at(),
    // which moves the variant's own 29 to 31, so the numbering stays distinct as long as the model
    // with ACTC is the one run as the variant.
    if constexpr (requires { m.ACTC; }) {
        value(29, m.ACTC, 1.0);
        each([&](const char* i) {
            if (auto* element = Find<QX_REALVARIABLE>(m.ACTC, i)) a.set(30, element->UPPER(), 1e30);
        });
    }
    a.set(at(29), ref.VF, 1.0);
    // VFR is not a plain fraction, as its equation makes it VF - VFACTOR + LFACTOR. With each of
    // the three between 0 and 1 the extremes are 0 - 1 + 0 = -1 and 1 - 0 + 1 = 2, which are the
    // two bounds set here.
    a.set(at(30), m.VFR.LOWER(), int32_t(-1));
    a.set(at(31), m.VFR.UPPER(), int32_t(2));
    a.set(at(32), m.TF, 1.0);
}

template <class Model>
void Assigning<Model>::PhaseFactors() {
    // One loop per number keeps the numbers ascending: each salt reaction gets its lower bound
    // before any gets its upper bound, and both bounds are in place before the value.
    over(salts, m.SF, [&](QX_REALVARIABLE& v) { a.set(at(33), v.LOWER(), 0.0); });
    over(salts, m.SF, [&](QX_REALVARIABLE& v) { a.set(at(34), v.UPPER(), 1.0); });
    over(salts, m.SF, [&](QX_REALVARIABLE& v) { a.set(at(35), v, 0.0); });
    over(salts, m.SFACTOR, [&](QX_REALVARIABLE& v) { a.set(at(36), v.LOWER(), 0.0); });
    over(salts, m.SFACTOR, [&](QX_REALVARIABLE& v) { a.set(at(37), v.UPPER(), 1.0); });
    over(salts, m.SFACTOR, [&](QX_REALVARIABLE& v) { a.set(at(38), v, 0.0); });

    // Runs on through both loops: VF1 takes 39 to 41, LF1 42 to 44, VFACTOR 45 to 47 and LFACTOR
    // 48 to 50. The literal 51 that follows depends on this, so adding a variable or a step here
    // means renumbering what comes after.
    int32_t k = 39;
    for (QX_REALVARIABLE* v : {static_cast<QX_REALVARIABLE*>(&m.VF1), static_cast<QX_REALVARIABLE*>(&m.LF1)}) {
        a.set(at(k++), v->LOWER(), 0.0);
        a.set(at(k++), v->UPPER(), 1.0);
        // Halves for both VF1 and LF1 already satisfy the equation that makes the two add up to 1.
        a.set(at(k++), *v, 0.5);
    }
    for (QX_REALVARIABLE* v : {static_cast<QX_REALVARIABLE*>(&m.VFACTOR), static_cast<QX_REALVARIABLE*>(&m.LFACTOR)}) {
        a.set(at(k++), v->LOWER(), 0.0);
        a.set(at(k++), v->UPPER(), 1.0);
        a.set(at(k++), *v, 0.0);
    }
    // The same value the equation pass fixes ZFACTOR at on the Equation basis.
    a.set(at(51), m.ZFACTOR, 1.0);
}

template <class Model>
void Assigning<Model>::Quantities() {
    // Extents divides GEN by a coefficient to guess the extents, so GEN must have its value before
    // that group runs.
    value(at(52), ref.GEN, 0.0);
    spec(at(53), m.KVLE);
    value(at(54), m.KVLE, 1.0);
    spec(at(55), m.EFF);
    value(at(56), m.EFF, 1.0);
    value(at(57), m.YIN, 1.0 / n);
    spec(at(58), m.RESID);
    value(at(59), m.RESID, 0.0);
}

template <class Model>
void Assigning<Model>::Limits() {
    a.set(at(60), m.KTOL, 1e-30);
    over(reactions, m.EQRESID, [&](QX_REALVARIABLE& v) { a.set(at(61), v.SPEC(), QX_SpecType(4)); });
    over(reactions, m.EQRESID, [&](QX_REALVARIABLE& v) { a.set(at(62), v, 0.0); });
    over(reactions, m.EXT, [&](QX_REALVARIABLE& v) { a.set(at(63), v, 0.0); });
    QX_REALPARAMETER *tMin = Linked(m.T_MIN), *tMax = Linked(m.T_MAX), *pMin = Linked(m.P_MIN), *pMax = Linked(m.P_MAX);
    // For the variant ref.T and ref.P belong to the enclosing model, so these four lines change
    // bounds outside this model. A limit that is not linked leaves its bound as it was.
    if (tMin) a.set(at(64), ref.T.LOWER(), tMin->v());
    if (tMax) a.set(at(65), ref.T.UPPER(), tMax->v());
    if (pMin) a.set(at(66), ref.P.LOWER(), pMin->v());
    if (pMax) a.set(at(67), ref.P.UPPER(), pMax->v());
    // PT starts at the current value of P and gets the same two limits, so the pair begins in
    // agreement.
    a.set(at(68), m.PT, ref.P.v());
    if (pMin) a.set(at(69), m.PT.LOWER(), pMin->v());
    if (pMax) a.set(at(70), m.PT.UPPER(), pMax->v());
}

// The reactions whose species are all components, and the salt reactions among them.
template <class Model>
void Assigning<Model>::OwnReactions() {
    // Walks the chemistry's reactions, not the model's own set, so a reaction dropped earlier is
    // considered again on each pass.
    for (QX_IntegerSetIter r(reactions.v()); r.Next();) {
        const int32_t number = r.Integer();
        auto complete = [&] {
            return AllComponents(Find<QX_STRINGSET>(chemistry->REAC, number), components) &&
                   AllComponents(Find<QX_STRINGSET>(chemistry->PROD, number), components);
        };
        QX_SetValue own(m.NRXN.v());
        const bool whole = complete();
        // Either adds the reaction or takes it out, then writes the whole set back under a number
        // that tells which. With components A and B, a reaction from A to B and C lacks C, so it
        // is removed under number 72.
        whole ? own += number : own -= QX_SetValue(number);
        a.set(at(whole ? 71 : 72), m.NRXN, own);
        const auto* type = Find<QX_RXN_TYPETYPE>(chemistry->RXN_TYPE, number);
        // Only reactions typed as salt go on to the salt set. One without a type has its place in
        // NRXN settled but does not touch NSRXN.
        if (!type || !Is(type->v(), "Salt")) continue;
        QX_SetValue ownSalts(m.NSRXN.v());
        const bool wholeSalt = complete();
        wholeSalt ? ownSalts += number : ownSalts -= QX_SetValue(number);
        a.set(at(wholeSalt ? 73 : 74), m.NSRXN, ownSalts);
    }

    // Needs the finished salt set, hence a loop of its own. It also has to precede SaltPhases,
    // which sets some of the fractions in X to 0. With X at 0.25 for two species in P1 and none in
    // P2 the product is 0.0625.
    for (QX_IntegerSetIter s(m.NSRXN.v()); s.Next();)
        if (auto* product = Find<QX_REALPARAMETER>(m.XIONPROD, s.Integer()))
            a.set(at(75), *product, Products(m, s.Integer()));
}

// The components by their type, and the salt phases each the pure salt of its reaction.
template <class Model>
void Assigning<Model>::SaltPhases() {
    // Requires a chemistry, since it is dereferenced below without a test; ElectrolyteAssignments
    // returns before this call when there is none.
    const bool vapourLiquid = Is(m.VALIDPHASES.v(), "Vapor-Liquid");
    each([&](const char* i) {
        const auto* ctype = Find<QX_CTYPETYPE>(chemistry->CTYPE, i);
        // A component the chemistry does not type counts as VLE here and so keeps its X and Y. The
        // equation pass differs: typeOf returns null for it and its split equation is left out.
        const char* type = ctype ? ctype->v() : "VLE";
        // Species of these types are taken not to exist dissolved under their own name. The
        // equations hold X at zero for those that a salt or dissociation reaction consumes, so the
        // guess starts there.
        if (Is(type, "Salt") || Is(type, "Dis"))
            if (QX_Type* x = m.X.Find(i)) a.set(at(76), *x, 0.0);
        if (vapourLiquid && !Is(type, "VLE"))
            if (QX_Type* y = ref.Y.Find(i)) a.set(at(77), *y, 0.0);
        const auto* salt = Find<QX_INTEGERPARAMETER>(chemistry->CSALT, i);
        for (QX_IntegerSetIter s(m.NSRXN.v()); s.Next();) {
            QX_Type* w = m.W.Find(s.Integer(), i);
            if (!w) continue;
            // Only the salt component's own reaction gets a 1. If CSALT gives 2 for this
            // component, W(2, i) becomes 1 and W(5, i) becomes 0.
            if (!Is(type, "Salt") || !salt || salt->v() != s.Integer()) {
                a.set(at(83), *w, 0.0);
                continue;
            }
            a.set(at(78), *w, 1.0);
            auto* fraction = Find<QX_REALPARAMETER>(m.XSALT, s.Integer());
            auto* slack = m.SFACTOR.Find(s.Integer());
            const auto* xs = Find<QX_MOLEFRACTION>(ref.XS, i);
            if (!fraction || !xs) continue;
            a.set(at(79), *fraction, xs->v());
            if (!slack) continue;
            const auto* product = Find<QX_REALPARAMETER>(m.XIONPROD, s.Integer());
            // The slack is near zero where the salt is present. A fraction of 0.25 gives 0. A
            // fraction of 0 with an ion product of 1e-12 gives 1, the guess for an absent salt.
            // Anything between, including a missing or NaN product, gets 0.1, which commits to
            // neither.
            if (fraction->v() > 1e-5) a.set(at(80), *slack, int32_t(0));
            else if (product && product->v() < 1e-10) a.set(at(81), *slack, int32_t(1));
            else a.set(at(82), *slack, 0.1);
        }
    });
}

// An initial extent for each reaction that is some component's only one; a coefficient of 0 (a
// component listed without one) gives none. The variant leaves every extent at 0.
template <class Model>
void Assigning<Model>::Extents() {
    // Guesses make sense only where the equation pass ties GEN to the extents, which it does for
    // TCRXNS at YES and not in the vapour-only block.
    if (variant || Is(m.VALIDPHASES.v(), "Vapor-Only") || !Is(m.TCRXNS.v(), "YES")) return;
    each([&](const char* i) {
        const auto* set = Find<QX_INTEGERSET>(chemistry->RXNSET, i);
        // With exactly one reaction the component's generation determines the extent by itself;
        // with two or more it would fix only a combination of them.
        if (!set || set->v().SetSize() != 1) return;
        QX_IntegerSetIter only(set->v());
        // The iterator stands before the first member until it is advanced, so this must come
        // before reading the number.
        only.Next();
        const int32_t r = only.Integer();
        const auto* gen = Find<QX_NOTYPE>(ref.GEN, i);
        const auto* coefficient = Find<QX_REALPARAMETER>(chemistry->STOIC, r, i);
        QX_Type* extent = m.EXT.Find(r);
        if (!gen || !coefficient || !extent || coefficient->v() == 0.0 || !std::isfinite(coefficient->v())) return;
        // Inverts the generation equation for a single reaction: a GEN of -0.2 with a coefficient
        // of -1 gives an extent of 0.2. If several components share this sole reaction, each
        // writes the extent in turn.
        a.set(at(84), *extent, gen->v() / coefficient->v());
    });
}

// Assignments 7 to 84 of the twin, 7 to 85 of the variant. What reads the chemistry is skipped while
// the reference designates none, and the pass then fails.
template <class Model>
void ElectrolyteAssignments(Model& m, Assigner& a, const Referenced& ref, bool variant) {
    // The order of the groups matters: X and GEN get their values first, OwnReactions then settles
    // the salt set and the ion products, and SaltPhases reads both.
    Assigning<Model> g(m, a, ref, variant);
    // Fails without returning, so the groups that do not depend on the chemistry still leave their
    // values behind.
    if (!g.chemistry) a.fail(tessel::ports::kUnresolvedReference);
    g.Options();
    g.Fractions();
    g.PhaseFactors();
    g.Quantities();
    g.Limits();
    if (!g.chemistry) return;
    g.OwnReactions();
    g.SaltPhases();
    g.Extents();
}

// The salt reactions of the own set that every salt array holds.
template <class Model>
QX_SetValue HeldSalts(Model& m, EquationWriter& e, const QX_SetValue& components) {
    QX_SetValue salts;
    for (QX_IntegerSetIter r(e.val(m.NSRXN)); r.Next();) {
        const int s = r.Integer();
        // The statements index these arrays directly for each salt they loop over, so having an
        // element in all of them, and in W for each component, is the precondition this set
        // guarantees. The inner loop stops at the first gap.
        bool held = m.SF.Find(s) && m.SFACTOR.Find(s) && m.HS.Find(s) && m.SS.Find(s) && m.RHOS.Find(s) && m.RHOMS.Find(s) &&
                    m.MWS.Find(s);
        for (QX_StringSetIter i(components); held && i.Next();) held = m.W.Find(s, e.val(i)) != nullptr;
        if (held) salts += int32_t(s);
    }
    return salts;
}

// What every group of the statements reads once, and one member function per group.
template <class Model>
struct Statements {
    Model& m;
    EquationWriter& e;
    const Referenced& ref;
    const bool variant;
    // Must not be null: the constructor already reads its component list, and ElectrolyteEquations
    // returns before building this object when there is no chemistry.
    QX_CHEMISTRY* const c;
    const QX_SetValue& components;
    const QX_SetValue& chemistryComponents;
    // Built from m, e and components, so it has to stay declared after them.
    const QX_SetValue salts;
    const Over<decltype(Model::X)> x;
    const Over<decltype(Referenced::Y)> y;
    const bool entropy;

    Statements(Model& model, EquationWriter& writer, const Referenced& quantities, bool isVariant, QX_CHEMISTRY* chemistry,
               const QX_SetValue& set)
        : m(model), e(writer), ref(quantities), variant(isVariant), c(chemistry), components(set),
          chemistryComponents(e.val(static_cast<QX_STRINGSET&>(c->m_ComponentList))), salts(HeldSalts(m, e, components)),
          x{m.X, components}, y{ref.Y, components}, entropy(is(m.ENTROPYCALCULATION, "Yes")) {}

    bool is(QX_STRINGPARAMETER& option, const char* literal) const { return Is(e.val(option), literal); }
    // The component's type, null where the chemistry does not type it.
    const char* typeOf(const char* i) const {
        const auto* type = Find<QX_CTYPETYPE>(c->CTYPE, i);
        return type ? e.val(*type) : nullptr;
    }
    static bool typed(const char* type, const char* literal) { return type && Is(type, literal); }
    using R = typename Model::Statements;
    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    template <class Body>
    void each(Body&& body) {
        e.template forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) { body(e.val(i)); });
    }
    template <class Body>
    void eachSalt(Body&& body) {
        e.template forEach<QX_IntegerSetIter>(salts, [&](QX_IntegerSetIter& r) { body(r.Integer()); });
    }
    // The sum of term(r) over the salt reactions r.
    template <class Term>
    auto overSalts(Term term) const {
        // The term is captured by value because the returned sum outlives this call and its
        // parameter. The deduced return type passes a reference through, so sf() hands over the
        // variable itself and not a copy.
        return tessel::expr::sum<QX_IntegerSetIter>(
            salts, [term](QX_IntegerSetIter& r) -> decltype(auto) { return term(r.Integer()); });
    }
    auto sf() const {
        return overSalts([this](int r) -> auto& { return m.SF(r); });
    }
    auto sfhs() const {
        using namespace tessel::expr;
        // The enthalpy the salts carry per unit of the flash: amounts 0.1 and 0.2 at -100 and -50
        // contribute -10 each, so -20 in total.
        return overSalts([this](int r) { return m.SF(r) * m.HS(r); });
    }
    auto sfss() const {
        using namespace tessel::expr;
        return overSalts([this](int r) { return m.SF(r) * m.SS(r); });
    }
    // A species that does not exist dissolved: a salt a salt reaction consumes, a component a
    // dissociation consumes.
    bool consumed(int r, const char* i, const char* type) const {
        // A negative coefficient marks a species on the consumed side. A zero, a positive or a
        // missing coefficient, or a component of another type, gives false.
        const auto* coefficient = Find<QX_REALPARAMETER>(c->STOIC, r, i);
        return coefficient && e.val(*coefficient) < 0.0 && typed(typeOf(i), type);
    }

    void Balances();
    void Split(bool vapour);
    // The vapour calls, of the vapour-only block when alone.
    void VapourCalls(bool alone);
    void Mixtures(bool vapourLiquid);
    void SaltPhases(bool equation);
    void VapourLiquid(bool equation);
    void Reactions();
};

// Each expression handed to eq is one that has to be zero at the solution. The feed and the true
// mixture differ by what the reactions generate, and the two options decide whether the balances
// between them are written at all.
template <class Model>
void Statements<Model>::Balances() {
    using namespace tessel::expr;
    if (is(m.MATERIALBALANCE, "Yes")) {
        e.eq(R::MaterialBalance, m.FF + (SumTerm(e, ref.GEN, components) - m.TF));
        each([&](const char* i) {
            e.eq(R::ComponentBalance, m.FF * m.ZF(i) + (ref.GEN(i) - m.TF * m.ZT(i)));
        });
    }
    if (is(m.ENERGYBALANCE, "Yes")) e.eq(R::EnergyBalance, m.FF * m.HF - m.TF * m.HT);
    // Fixes the true mixture at one mole as the basis of the flash. With the material balance on
    // and generations summing to 0.1, FF comes out as 1 - 0.1 = 0.9.
    e.eq(R::TrueFixed, -1.0 + m.TF);
}

// The true mixture split over the phases; a salt component's own salt phase is the pure salt.
template <class Model>
void Statements<Model>::Split(bool vapour) {
    using namespace tessel::expr;
    // Goes from the component to its salt reaction through CSALT and then to that reaction's
    // amount. Null when either step finds nothing, and the component's equation is then left out.
    auto saltPhase = [&](const char* i) -> QX_REALVARIABLE* {
        const auto* salt = Find<QX_INTEGERPARAMETER>(c->CSALT, i);
        return salt ? Find<QX_REALVARIABLE>(m.SF, int(e.val(*salt))) : nullptr;
    };
    // The two branches differ in the vapour terms alone. With vapour, amounts of 0.3, 0.6 and 0.1
    // in salts add up to the TF of 1.
    if (vapour) {
        e.eq(R::TrueMole, m.TF - (ref.VF + m.LF + sf()));
        e.eq(R::TrueEnthalpy, m.TF * m.HT - (ref.VF * ref.HV + m.LF * m.HL + sfhs()));
        if (entropy)
            e.eq(R::TrueEntropy, m.TF * m.ST - (ref.VF * m.SV + m.LF * m.SL + sfss()));
    } else {
        e.eq(R::TrueMole, m.TF - (m.LF + sf()));
        e.eq(R::TrueEnthalpy, m.TF * m.HT - (m.LF * m.HL + sfhs()));
        if (entropy) e.eq(R::TrueEntropy, m.TF * m.ST - (m.LF * m.SL + sfss()));
    }
    each([&](const char* i) {
        const char* type = typeOf(i);
        if (!type) return;
        // The salt's own phase is pure, so its whole amount counts as this component without a
        // fraction in front. The other salt phases hold none of it.
        if (typed(type, "Salt")) {
            QX_REALVARIABLE* own = saltPhase(i);
            if (!own) return;
            if (vapour)
                e.eq(R::TrueSaltComposition, m.TF * m.ZT(i) - (ref.VF * ref.Y(i) + m.LF * m.X(i) + *own));
            else e.eq(R::TrueSaltComposition, m.TF * m.ZT(i) - (m.LF * m.X(i) + *own));
        } else if (vapour) {
            e.eq(R::TrueComposition, m.TF * m.ZT(i) - (ref.VF * ref.Y(i) + m.LF * m.X(i)));
        } else {
            e.eq(R::TrueComposition, m.TF * m.ZT(i) - m.LF * m.X(i));
        }
    });
}

// The same procedures serve the vapour-only block and the vapour beside a liquid; the flag picks
// the statement each call is written under.
template <class Model>
void Statements<Model>::VapourCalls(bool alone) {
    e.call<QXProc_PENTH_MOL_VAP>(alone ? R::AloneEnthalpyV : R::EnthalpyV, list(), ref.T, ref.P, y, ref.HV);
    // The variant's vapour-only block computes no entropy.
    if (entropy && !(variant && alone))
        e.call<QXProc_PENTR_MOL_VAP>(alone ? R::AloneEntropyV : R::EntropyV, list(), ref.T, ref.P, y, m.SV);
    e.call<QXProc_PDENS_MOL_VAP>(alone ? R::AloneDensityV : R::DensityV, list(), ref.T, ref.P, y, ref.RHOV);
    e.call<QXProc_PMOLWEIGHT>(alone ? R::AloneWeightV : R::WeightV, list(), y, ref.MWV);
}

// The liquid and the salts as one mixture, then the liquid and the vapour on their own.
template <class Model>
void Statements<Model>::Mixtures(bool vapourLiquid) {
    using namespace tessel::expr;
    e.eq(R::SaltLiquidMole, ref.LSF - (m.LF + sf()));
    e.eq(R::SaltLiquidEnthalpy, ref.LSF * ref.HLS - (m.LF * m.HL + sfhs()));
    if (entropy) e.eq(R::SaltLiquidEntropy, ref.LSF * m.SLS - (m.LF * m.SL + sfss()));
    // Adds molar volumes, not densities. Liquid 0.6 at density 50 and salt 0.1 at 20 take 0.012 +
    // 0.005 = 0.017, so the 0.7 of both together has a density of about 41.2.
    e.eq(R::SaltLiquidDensity,
         ref.LSF / m.RHOLS - (m.LF / m.RHOL + overSalts([this](int r) { return m.SF(r) / m.RHOS(r); })));
    MolarDensity(e, R::SaltLiquidMassDensity, m.RHOMLS, m.MWLS, m.RHOLS);
    e.call<QXProc_PMOLWEIGHT>(R::WeightLS, list(), Over<decltype(ref.XS)>{ref.XS, components}, m.MWLS);
    each([&](const char* i) {
        // Whatever the name suggests, this is the amount of the component held in the salt phases,
        // each phase's amount times its fraction there.
        const auto dissolved = overSalts([this, i](int r) { return m.SF(r) * m.W(r, i); });
        // Scaling by a non-zero ESCALE and turning the sign leave the solution where it is; they
        // change only the size and sign of the residual.
        e.eq(R::SaltLiquidComposition, -(c->ESCALE * (ref.LSF * ref.XS(i) - m.LF * m.X(i) - dissolved)));
    });

    e.call<QXProc_PENTH_MOL_LIQ>(R::EnthalpyL, list(), ref.T, ref.P, x, m.HL);
    if (entropy) e.call<QXProc_PENTR_MOL_LIQ>(R::EntropyL, list(), ref.T, ref.P, x, m.SL);
    e.call<QXProc_PDENS_MOL_LIQ>(R::DensityL, list(), ref.T, ref.P, x, m.RHOL);
    MolarDensity(e, R::LiquidMassDensity, m.RHOML, m.MWL, m.RHOL);
    e.call<QXProc_PMOLWEIGHT>(R::WeightL, list(), x, m.MWL);
    if (vapourLiquid) VapourCalls(false);
}

// The salt phases: present or absent by their slacks, each the pure salt of its reaction.
template <class Model>
void Statements<Model>::SaltPhases(bool equation) {
    using namespace tessel::expr;
    if (equation) {
        // The vapour and liquid factors on the Equation basis use ZFACTOR too, and it is fixed
        // only here, so VapourLiquid depends on this branch having been taken with the same flag.
        e.eq(R::FactorsFixed, -1.0 + m.ZFACTOR);
        eachSalt([&](int r) { e.call<QXProc_PPHASEFAC>(R::SaltFactor, list(), m.SF(r), m.SFACTOR(r), m.ZFACTOR); });
    } else {
        eachSalt([&](int r) {
            // Setting this to zero is the same as SF times SFACTOR = STOL squared over 4, with
            // both positive. For a STOL of 0.002 and an SF of 0.1 the slack is 1e-5, so a present
            // salt forces its slack towards zero and a large slack forces the salt out.
            e.eq(R::SaltSmoothed,
                 m.SFACTOR(r) - 0.5 * (m.SFACTOR(r) - m.SF(r) + sqrt(sqr(m.SFACTOR(r) - m.SF(r)) + sqr(c->STOL))));
        });
    }
    eachSalt([&](int r) {
        each([&](const char* i) {
            const char* type = typeOf(i);
            const auto* salt = Find<QX_INTEGERPARAMETER>(c->CSALT, i);
            if (!type || !salt) return;
            if (typed(type, "Salt") && int(e.val(*salt)) == r) e.eq(R::SaltOne, -1.0 + m.W(r, i));
            else e.eq(R::SaltZero, identity(m.W(r, i)));
        });
    });
    eachSalt([&](int r) {
        const tessel::frame::Elements w{components, [&](const char* i) { return m.W.Find(r, i); }};
        e.call<QXProc_PENTH_MOL_SOL_PK>(R::EnthalpyS, list(), ref.T, ref.P, w, m.HS(r));
        if (entropy) e.call<QXProc_PENTR_MOL_SOL>(R::EntropyS, list(), ref.T, ref.P, w, m.SS(r));
        // The approximation takes the solid density at the fixed T_25 and P_1, so it no longer
        // varies with the flash temperature and pressure.
        if (is(m.APPROXSOLIDDEN, "No")) e.call<QXProc_PDENS_MOL_SOL_PK>(R::DensityS, list(), ref.T, ref.P, w, m.RHOS(r));
        else e.call<QXProc_PDENS_MOL_SOL_PK>(R::DensityS25, list(), m.T_25, m.P_1, w, m.RHOS(r));
        // Molar density times molar weight: 20 at a weight of 58 gives 1160.
        e.eq(R::SaltMassDensity, m.RHOMS(r) - m.RHOS(r) * m.MWS(r));
        e.call<QXProc_PMOLWEIGHT>(R::WeightS, list(), w, m.MWS(r));
    });
}

// The vapour-liquid split on the salt-free fractions.
template <class Model>
void Statements<Model>::VapourLiquid(bool equation) {
    using namespace tessel::expr;
    e.eq(R::RequiredVF, m.VFR - (ref.VF - m.VFACTOR + m.LFACTOR));
    // The share of vapour in the fluid alone, with the salts left out: VF 0.3 and LF 0.6 give one
    // third whatever the salt amount, and LF1 then takes two thirds. It divides by VF + LF, so
    // there must be some fluid.
    e.eq(R::VapourFraction, m.VF1 - ref.VF / (ref.VF + m.LF));
    e.eq(R::LiquidFraction, m.LF1 + (-1.0 + m.VF1));
    if (equation) {
        e.call<QXProc_PPHASEFAC>(R::LFactor, list(), m.LF1, m.LFACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(R::VFactor, list(), m.VF1, m.VFACTOR, m.ZFACTOR);
    } else {
        // Unlike the salt phases, which smooth with the chemistry's STOL, these two use the
        // model's own FLASHSMOOTHTOL.
        Smoothed(e, R::VapourSmoothed, m.VFACTOR, m.VF1, m.FLASHSMOOTHTOL);
        Smoothed(e, R::LiquidSmoothed, m.LFACTOR, m.LF1, m.FLASHSMOOTHTOL);
    }
    // With both phases present and both factors near zero the two sums must agree. When one phase
    // vanishes its fractions need not add up to 1, and its factor can take up the gap: sums of 0.9
    // for Y and 1 for X balance with a VFACTOR of 0.1.
    e.eq(R::FlashClosure, SumTerm(e, ref.Y, components) + m.VFACTOR - (SumTerm(e, m.X, components) + m.LFACTOR));
    const Over<decltype(m.EFF)> eff{m.EFF, components};
    const Over<decltype(m.RESID)> resid{m.RESID, components};
    // Any efficiency type other than Vaporization takes the Murphree call, which also needs the
    // entering vapour fractions YIN.
    if (is(ref.EFFTYPE, "Vaporization"))
        e.call<QXProc_PYKX>(R::Stage, list(), y, x, eff, 0.0, ref.T, ref.P, m.VALIDPHASES, resid);
    else
        e.call<QXProc_PYKX_MURPHREE>(R::StageMurphree, list(), y, x, eff, 0.0, Over<decltype(m.YIN)>{m.YIN, components},
                                     ref.T, ref.P, m.VALIDPHASES, resid);
}

// The consumed species, the chemistry's reactions and the generation by the extents.
template <class Model>
void Statements<Model>::Reactions() {
    using namespace tessel::expr;
    // Written before the TCRXNS test, so a consumed salt has no dissolved fraction even when the
    // reactions are switched off.
    eachSalt([&](int r) {
        each([&](const char* i) {
            if (consumed(r, i, "Salt")) e.eq(R::SaltConsumed, identity(m.X(i)));
        });
    });

    // Without true-component reactions each generation is zero and nothing else of this group is
    // written, neither equilibria nor extents.
    if (!is(m.TCRXNS, "YES")) return each([&](const char* i) { e.eq(R::NoGeneration, identity(ref.GEN(i))); });
    // A reaction is active only if both the chemistry as a whole and the reaction itself are On,
    // so switching off the chemistry disables them all.
    const bool on = Is(e.val(c->STATUS), "On");
    // The types run over the chemistry's own component list, unlike the coefficients below, which
    // run over the model's components.
    const Over<decltype(c->CTYPE)> types{c->CTYPE, chemistryComponents};
    e.template forEach<QX_IntegerSetIter>(e.val(m.NRXN), [&](QX_IntegerSetIter& it) {
        const int r = it.Integer();
        const auto* type = Find<QX_RXN_TYPETYPE>(c->RXN_TYPE, r);
        const auto* status = Find<QX_STATUSTYPE>(c->RXN_STATUS, r);
        QX_REALVARIABLE* extent = Find<QX_REALVARIABLE>(m.EXT, r);
        QX_REALVARIABLE* residual = Find<QX_REALVARIABLE>(m.EQRESID, r);
        if (!type || !status || !extent || !residual) return;
        const bool active = on && Is(e.val(*status), "On");
        const tessel::frame::Elements stoic{components, [&](const char* i) { return c->STOIC.Find(r, i); }};
        if (typed(e.val(*type), "Equil")) {
            // Exactly one statement is written either way: an active reaction is held to its
            // equilibrium, and an inactive one has its extent held at zero in its place.
            if (active) e.call<QXProc_PEQRESID>(R::Equilibrium, list(), ref.T, ref.P, x, types, stoic, *residual);
            else e.eq(R::EquilibriumOff, identity(*extent));
        } else if (typed(e.val(*type), "Dis")) {
            // A dissociation gets no equilibrium and does not look at its status; the species it
            // consumes simply has no dissolved fraction.
            each([&](const char* i) {
                if (consumed(r, i, "Dis")) e.eq(R::Dissociated, identity(m.X(i)));
            });
        } else if (typed(e.val(*type), "Salt")) {
            QX_REALVARIABLE* slack = Find<QX_REALVARIABLE>(m.SFACTOR, r);
            // The slack goes into the call together with the residual, so that the equilibrium can
            // be relaxed while the salt is absent.
            if (active && slack)
                e.call<QXProc_PSALTRESID>(R::SaltEquilibrium, list(), ref.T, ref.P, x, types, stoic, *slack, *residual);
            else if (!active) e.eq(R::EquilibriumOff, identity(*extent));
        }
    });
    each([&](const char* i) {
        const auto* reactions = Find<QX_INTEGERSET>(c->RXNSET, i);
        if (!reactions) return;
        // One missing coefficient or extent drops the component's whole equation, since the sum
        // below indexes both without a test.
        for (QX_IntegerSetIter r(e.val(*reactions)); r.Next();)
            if (!c->STOIC.Find(r.Integer(), i) || !m.EXT.Find(r.Integer())) return;
        // The generation is the sum of coefficient times extent: coefficients -1 and 2 with
        // extents 0.1 and 0.2 give -0.1 + 0.4 = 0.3.
        e.eq(R::Extent, ref.GEN(i) - sum<QX_IntegerSetIter>(e.val(*reactions), [&](QX_IntegerSetIter& r) {
                                return c->STOIC(r.Integer(), i) * m.EXT(r.Integer());
                            }));
    });
}

// The statements: 63 of the twin, 62 of the variant. Loops over salt reactions run over those of the own
// set that every salt array holds; an equation or call whose element the chemistry data names is
// missing is left out in both passes.
template <class Model>
void ElectrolyteEquations(Model& m, EquationWriter& e, const Referenced& ref, bool variant) {
    QX_CHEMISTRY* c = ChemistryOf(m.CHEM);
    const QX_SetValue& components = Components(m, e);
    // Checked before any statement is written, because the equations index these arrays for every
    // component without testing. A failure here therefore leaves no partial set of equations.
    if (!c || !Complete(components, m.ZF, ref.XS, m.X, ref.Y, m.ZT, ref.GEN, m.EFF, m.YIN, m.RESID))
        return e.fail(tessel::ports::kUnresolvedReference);
    Statements<Model> s(m, e, ref, variant, c, components);
    s.Balances();
    if (s.is(m.VALIDPHASES, "Vapor-Liquid")) s.Split(true);
    else if (s.is(m.VALIDPHASES, "Liquid-Only")) s.Split(false);
    // The vapour-only case ends here, after the balances and the vapour calls: no liquid, salt,
    // split or reaction statement follows.
    if (s.is(m.VALIDPHASES, "Vapor-Only")) return s.VapourCalls(true);
    const bool vapourLiquid = s.is(m.VALIDPHASES, "Vapor-Liquid");
    s.Mixtures(vapourLiquid);
    const bool equation = s.is(m.FLASHBASIS, "Equation");
    s.SaltPhases(equation);
    if (vapourLiquid) s.VapourLiquid(equation);
    s.Reactions();
}

// ---- sums -----------------------------------------------------------------------------------------

// The sum of term(k) over the members k of a set; NaN, the error kept, when an error stops it. Every
// exported sum goes through here.
template <class Iter, class Term>
double SumOver(const KWValue& set, Term&& term) {
    return tessel::GuardedValue("a sum of the electrolyte flash", [&] {
        double sum = 0.0;
        for (Iter k(set); k.Next();) sum += term(k);
        return sum;
    });
}
// An element's current value; NaN where the array has none.
template <class Array, class... Keys>
double ValueOf(Array& array, Keys... keys) {
    // NaN rather than 0 for a missing element, so a gap shows in the whole sum and does not pass
    // for a small contribution.
    const auto* v = Find<QX_REALVARIABLE>(array, keys...);
    return v ? v->v() : std::nan("");
}
// Over the components, of an array that may be an enclosing model's: 0 while unlinked.
template <class Array>
double ComponentSum(Array* array, const QX_SetValue& components) {
    if (!array) return 0.0;
    return SumOver<QX_StringSetIter>(components, [&](QX_StringSetIter& i) { return ValueOf(*array, i.v()); });
}
// Over the own salt reactions.
template <class Model, class Term>
double SaltSum(Model& m, Term&& term) {
    // Runs over the full own set, whereas the equations leave out salts that some array lacks.
    // Such a salt makes the sum NaN if the array is one the term reads.
    return SumOver<QX_IntegerSetIter>(m.NSRXN.v(), [&](QX_IntegerSetIter& r) { return term(r.Integer()); });
}
template <class Model>
double ExtentSum(Model& m, const char* i) {
    QX_CHEMISTRY* c = ChemistryOf(m.CHEM);
    const auto* reactions = c ? Find<QX_INTEGERSET>(c->RXNSET, i) : nullptr;
    // An unknown chemistry or a component without a reaction set gives NaN, unlike the product
    // functions, where a missing set counts as 1.
    if (!reactions) return std::nan("");
    return SumOver<QX_IntegerSetIter>(reactions->v(), [&](QX_IntegerSetIter& r) {
        const auto* coefficient = Find<QX_REALPARAMETER>(c->STOIC, r.Integer(), i);
        return (coefficient ? coefficient->v() : std::nan("")) * ValueOf(m.EXT, r.Integer());
    });
}

}  // namespace

// ---- the flash -------------------------------------------------------------------------------------

#define QX_EFLASH_FUNCTIONS(T, ID, REFERENCED, GEN_, Y_)                                                      \
    double T::Prod##ID##0010(QX_IntegerSetIter& s, int n) { return ProductOf(*this, s.Integer(), n, false); } \
    double T::Prod##ID##0020(QX_IntegerSetIter& s, int n) { return ProductOf(*this, s.Integer(), n, true); }  \
    void T::Globals(Assigner& a) { ElectrolyteGlobals(*this, a); }                                            \
    double T::Sigma##ID##0100() { return ComponentSum(GEN_, Components(*this)); }                             \
    double T::Sigma##ID##0201() { return SaltSum(*this, [&](int r) { return ValueOf(SF, r); }); }             \
    double T::Sigma##ID##0202() { return Sigma##ID##0201(); }                                                 \
    double T::Sigma##ID##0203() { return Sigma##ID##0201(); }                                                 \
    double T::Sigma##ID##0301() { return SaltSum(*this, [&](int r) { return ValueOf(SF, r) * ValueOf(HS, r); }); } \
    double T::Sigma##ID##0302() { return Sigma##ID##0301(); }                                                 \
    double T::Sigma##ID##0303() { return Sigma##ID##0301(); }                                                 \
    double T::Sigma##ID##0401() { return SaltSum(*this, [&](int r) { return ValueOf(SF, r) * ValueOf(SS, r); }); } \
    double T::Sigma##ID##0402() { return Sigma##ID##0401(); }                                                 \
    double T::Sigma##ID##0403() { return Sigma##ID##0401(); }                                                 \
    double T::Sigma##ID##0500() { return SaltSum(*this, [&](int r) { return ValueOf(SF, r) / ValueOf(RHOS, r); }); } \
    double T::Sigma##ID##0600(QX_StringSetIter& i) {                                                          \
        return SaltSum(*this, [&](int r) { return ValueOf(SF, r) * ValueOf(W, r, i.v()); });                  \
    }                                                                                                         \
    double T::Sigma##ID##0700() { return ComponentSum(Y_, Components(*this)); }                               \
    double T::Sigma##ID##0800() { return ComponentSum(&X, Components(*this)); }                               \
    double T::Sigma##ID##0900(QX_StringSetIter& i) { return ExtentSum(*this, i.v()); }

// This model passes the addresses of its own GEN and Y, so their sums always have an array to run
// over. The sums that differ only in their last digits forward to the first of their group and
// return the same value.
QX_EFLASH_FUNCTIONS(QX_PROPS_EFLASH, 00000000E1F3, , &GEN, &Y)

void QX_PROPS_EFLASH::Assignments(Assigner& a) {
    // The order has to follow the declaration of Referenced exactly, here, in Equations below and
    // in LinkedQuantities.
    ElectrolyteAssignments(*this, a, Referenced{EFFTYPE, GEN, HLS, HV, LSF, MWV, P, RHOV, T, VF, XS, Y}, false);
}
void QX_PROPS_EFLASH::Equations(EquationWriter& e) {
    ElectrolyteEquations(*this, e, Referenced{EFFTYPE, GEN, HLS, HV, LSF, MWV, P, RHOV, T, VF, XS, Y}, false);
}

// ---- the flash on an enclosing model's quantities --------------------------------------------------

namespace {
// The enclosing model's quantities; none while a reference is unlinked.
std::optional<Referenced> LinkedQuantities(QX_PROPS_EFLASH_EXT& m) {
    auto* efftype = Linked(m.EFFTYPE);
    auto* gen = Linked(m.GEN);
    QX_REALVARIABLE *hls = Linked(m.HLS), *hv = Linked(m.HV), *mwv = Linked(m.MWV), *rhov = Linked(m.RHOV);
    QX_REALVARIABLE *lsf = Linked(m.LSF), *vf = Linked(m.VF), *p = Linked(m.P), *t = Linked(m.T);
    auto *xs = Linked(m.XS), *y = Linked(m.Y);
    // All twelve or none: the bundle is made of references, so each pointer has to be tested
    // before it is dereferenced below.
    if (!efftype || !gen || !hls || !hv || !mwv || !rhov || !lsf || !vf || !p || !t || !xs || !y) return std::nullopt;
    return Referenced{*efftype, *gen, *hls, *hv, *lsf, *mwv, *p, *rhov, *t, *vf, *xs, *y};
}
}  // namespace

// GEN and Y are looked up at each call here and may be null while unlinked, in which case
// ComponentSum returns 0.
QX_EFLASH_FUNCTIONS(QX_PROPS_EFLASH_EXT, 00000000E1F4, , Linked(GEN), Linked(Y))

void QX_PROPS_EFLASH_EXT::Assignments(Assigner& a) {
    const std::optional<Referenced> ref = LinkedQuantities(*this);
    // An unlinked quantity stops the pass before its first assignment, whereas a missing chemistry
    // still lets the general groups run.
    if (!ref) return a.fail(tessel::ports::kUnresolvedReference);
    ElectrolyteAssignments(*this, a, *ref, true);
}
void QX_PROPS_EFLASH_EXT::Equations(EquationWriter& e) {
    // The links are resolved afresh in each pass and nothing is kept from the assignments, so a
    // link that has changed in between is followed.
    const std::optional<Referenced> ref = LinkedQuantities(*this);
    if (!ref) return e.fail(tessel::ports::kUnresolvedReference);
    ElectrolyteEquations(*this, e, *ref, true);
}
