/*
 * Ties the rate of one equilibrium reaction to its equilibrium constant, over concentrations taken
 * from a driving-force source or over activities built from property calls. Assignments seeds
 * starting values and bounds; Equations then resolves the configuration records, lets Missing
 * check what the chosen form will read, and only after that registers statements. The resolved
 * records travel in a Reading to the concentration or activity group, which writes the factors and
 * optionally CONCPROD, and last to the rate relation that consumes them. KEQMETHOD, PROPOPTION,
 * USECONCPRODUCT and POWMETHOD steer the route, and the same tests on them recur in Assignments,
 * Missing and the statement groups, so a change to one has to be carried to the others.
 */
#include "tessel/reactions/equilibrium_rate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "kinetics.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/utility.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/framework.h"

QX_CONTAINER_DEFINE(QX_EQUILRXNRATE, "Model", "EQUILRXNRATE", QX_EQUILRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_EQUILRXNRATE, EQUILRXNRATE)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::frame::Over;
using tessel::reactions::Find;
using tessel::reactions::Is;
using tessel::reactions::Linked;
using tessel::reactions::At;

namespace {

// The reactants and then the products, each member once.
QX_SetValue Both(QX_ZELRXNPARAMUNION& rp) {
    QX_SetValue both(rp.REACTANTS.v());
    // A member that is both reactant and product appears once here, so a product over this set
    // applies its coefficient once, not twice.
    both += rp.PRODUCTS.v();
    return both;
}

// statement(element, c) for each member c of the set the array holds.
template <class T, class F>
void Each(QX_ARRAY_S<T, T>& array, const QX_SetValue& set, F&& statement) {
    // A member of the set without an element in the array is passed over silently, so callers need
    // no check of their own.
    for (QX_StringSetIter c(set); c.Next();)
        if (auto* x = Find<T>(array, c.v())) statement(*x, c.v());
}

QX_ZELRXNCFG* ConfigurationOf(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>& reference) {
    // The cast gives null both for a reference that names nothing and for one that names another
    // kind of configuration, so callers have one null to test.
    return dynamic_cast<QX_ZELRXNCFG*>(reference.Dereference());
}

}  // namespace

// Looks up the reaction's record in the configuration under the name IRXN links to. Null covers an
// unresolved configuration, an unlinked or unset IRXN and a name the configuration does not hold;
// Equations treats them all alike and writes the solution mode alone.
QX_ZELRXNPARAMUNION* QX_EQUILRXNRATE::Record() {
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    // The key read alike by the assignments, both equation passes and the value functions.
    const char* key = irxn ? tessel::frame::PassValue(*irxn) : nullptr;
    return cfg && key ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, key) : nullptr;
}

// Goes from the class number in ICLS to the class's entry in CLSPARAM and then to element 1 of its
// EQUIL array. It is null as soon as one step fails, and a null result also means that no
// concentration product is in use.
QX_EQUILCLSPARAM* QX_EQUILRXNRATE::ClassRecord() {
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    auto* icls = Linked<QX_INTEGERPARAMETER>(ICLS);
    auto* cls = cfg && icls ? Find<QX_ZELCLSPARAMUNION>(cfg->CLSPARAM, tessel::frame::PassValue(*icls)) : nullptr;
    return cls ? Find<QX_EQUILCLSPARAM>(cls->EQUIL, 1) : nullptr;
}

// The coefficient is stored under the phase and component first and the reaction second:
// CSTOICH(PHASE, c).COEF(reaction). This version reads current values for the assignments and the
// Prod functions; Reading::nu does the same lookup for the equations with the phase and reaction
// already read.
QX_REALVARIABLE* QX_EQUILRXNRATE::Nu(const char* c) {
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    QX_ZELRXNPARAMUNION* rp = Record();
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    auto* record = cfg && rp ? Find<QX_CSTOICHPARAM>(cfg->CSTOICH, rp->PHASE.v(), c) : nullptr;
    return record && irxn ? Find<QX_REALVARIABLE>(record->COEF, irxn->v()) : nullptr;
}

// Common body of the Prod functions: multiplies one factor per member of the chosen set, either a
// stored power term or max(x, 1e-35) raised to the coefficient. The argument n is the zero-based
// position of a member to leave out, and a negative n leaves out none.
double QX_EQUILRXNRATE::Product(const char* name, Walk walk, Factor factor, int n) {
    return ::tessel::GuardedValue(name, [&] {
        QX_ZELRXNPARAMUNION* rp = Record();
        // Without a record there is no set to walk, and 1 is the value of an empty product.
        if (!rp) return 1.0;
        const QX_SetValue set = walk == Walk::Both ? Both(*rp) : walk == Walk::Reactants ? rp->REACTANTS.v() : rp->PRODUCTS.v();
        // Reactants alone are raised to the negated coefficient: a coefficient of -2 gives x^2.
        // Over both sets the sign is kept, so the same reactant contributes x^-2 and ends up in
        // the denominator.
        const double sign = walk == Walk::Reactants ? -1.0 : 1.0;
        double product = 1.0;
        int skip = n;
        for (QX_StringSetIter c(set); c.Next(); --skip) {
            // The counter drops once per member, also on this path. With n = 1 it reads 1, 0, -1,
            // so only the second member is skipped; with n = -1 it starts below zero and never
            // meets the test.
            if (skip == 0) continue;
            if (factor == Factor::Term) {
                // A member without a term leaves the product as it is, which amounts to a factor
                // of 1.
                if (auto* f = Find<QX_REALVARIABLE>(COMPDRVFORCETERM, c.v())) product *= f->v();
                continue;
            }
            QX_NOTYPE* activity = factor == Factor::Activity ? Find<QX_NOTYPE>(A, c.v()) : nullptr;
            QX_REALVARIABLE* conc = factor == Factor::Concentration ? Find<QX_REALVARIABLE>(CONCUSER, c.v()) : nullptr;
            QX_REALVARIABLE* nu = Nu(c.v());
            // The floor keeps a zero or negative base out of the power: x = 0 with exponent -1
            // gives 1e35 instead of a division by zero. A member without its value or its
            // coefficient is left out of the product.
            if ((activity || conc) && nu)
                product *= std::pow(MaxOf(activity ? activity->v() : conc->v(), 1e-35), sign * nu->v());
        }
        return product;
    });
}

// Each use defines one member function that fixes the set and the factor and passes n through; the
// function's own name goes along as the text handed to GuardedValue.
#define QX_EQUILRXNRATE_PRODUCT(ID, WALK, FACTOR) \
    double QX_EQUILRXNRATE::Prod##ID(int n) { return Product("Prod" #ID, Walk::WALK, Factor::FACTOR, n); }
// Entries with the same set and factor return the same value for the same n, so a change in
// Product reaches all of them together.
QX_EQUILRXNRATE_PRODUCT(0000000009B72940, Both, Activity)
QX_EQUILRXNRATE_PRODUCT(0000000009B74500, Both, Term)
QX_EQUILRXNRATE_PRODUCT(0000000009B8D800, Both, Concentration)
QX_EQUILRXNRATE_PRODUCT(0000000009B8F7C0, Both, Term)
QX_EQUILRXNRATE_PRODUCT(000000000AB4FA70, Both, Concentration)
QX_EQUILRXNRATE_PRODUCT(000000000AB50570, Both, Term)
QX_EQUILRXNRATE_PRODUCT(000000000AB50D70, Both, Activity)
QX_EQUILRXNRATE_PRODUCT(000000000AB51A30, Both, Term)
QX_EQUILRXNRATE_PRODUCT(000000000AB51CF0, Products, Activity)
QX_EQUILRXNRATE_PRODUCT(000000000AB52470, Reactants, Activity)
QX_EQUILRXNRATE_PRODUCT(000000000AD03A80, Reactants, Activity)
QX_EQUILRXNRATE_PRODUCT(000000000AD03B80, Products, Activity)
QX_EQUILRXNRATE_PRODUCT(000000000AD04980, Reactants, Concentration)
QX_EQUILRXNRATE_PRODUCT(000000000AD04A80, Products, Concentration)
QX_EQUILRXNRATE_PRODUCT(000000000AD05A80, Reactants, Concentration)
QX_EQUILRXNRATE_PRODUCT(000000000AD05D00, Products, Concentration)
#undef QX_EQUILRXNRATE_PRODUCT

// A statement needing a record, element or link that is missing is skipped on its own.
void QX_EQUILRXNRATE::Assignments(Assigner& a) {
    a.set(1, P_REF, 1.01325);
    a.set(2, EPS, 1e-8);
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    auto each = [&](auto& array, const QX_SetValue& set, auto&& statement) { Each(array, set, statement); };
    // ZEQ and A start at zero here, and statements 20 and 21 overwrite them in the rigorous form
    // wherever Z has the component.
    each(ZEQ, components, [&](auto& x, const char*) { a.set(3, x, 0.0); });
    each(FUGA_COEFF_VAP, components, [&](auto& x, const char*) { a.set(4, x, 1.0); });
    each(FUGA_COEFF_LIQ, components, [&](auto& x, const char*) { a.set(5, x, 1.0); });
    each(A, components, [&](auto& x, const char*) { a.set(6, x, 0.0); });
    each(A, components, [&](auto& x, const char*) { a.set(7, x.SPEC(), QX_SpecType(1)); });
    each(GAMMA, components, [&](auto& x, const char*) { a.set(8, x, 1.0); });
    QX_ZELRXNPARAMUNION* rp = Record();
    // This has to come before the two bounds below, which walk ACTIVECOMPS. Without a record the
    // set keeps whatever it held.
    if (rp) a.set(9, ACTIVECOMPS, Both(*rp));
    const QX_SetValue& active = ACTIVECOMPS.v();
    each(COMPDRVFORCETERM, active, [&](auto& x, const char*) { a.set(10, x.LOWER(), int32_t(0)); });
    each(CONCUSER, active, [&](auto& x, const char*) { a.set(11, x.LOWER(), int32_t(0)); });
    tessel::reactions::HandDown(a, 12, IRXNCFG, EQUILCALC.IRXNCFG);
    a.set(13, CONCPROD.LOWER(), int32_t(0));
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    QX_NOTYPE* keq = irxn ? At(KEQ, irxn->v()) : nullptr;
    // Starting CONCPROD at KEQ means starting at equilibrium, where the steady relation KEQ -
    // CONCPROD is already zero. The value stays unless one of statements 17, 19, 22 or 23 replaces
    // it.
    if (keq) a.set(14, CONCPROD, keq->v());
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    // Everything above can be seeded without a reaction; from here on the starting values depend
    // on the record and the configuration.
    if (!rp || !cfg) return;

    QX_EQUILCLSPARAM* cp = ClassRecord();
    const bool product = cp && cp->USECONCPRODUCT.v();
    auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    QX_ZELRXNCFGMODEL* cm = models && icfg ? Find<QX_ZELRXNCFGMODEL>(*models, icfg->v()) : nullptr;
    // The same choice as in Equations: a PROPOPTION of "Simple" selects the concentration form
    // even when KEQMETHOD is "Rigorous".
    if (Is(rp->KEQMETHOD.v(), "Correlation") || Is(cfg->PROPOPTION.v(), "Simple")) {
        const double conv1 = rp->CONCUNITCONV1.v(), conv2 = rp->CONCUNITCONV2.v();
        // The user value is (conc - conv2) / conv1, so a concentration of zero maps to -conv2 /
        // conv1. With conv1 = 1 and conv2 = 1 the bound becomes -1, replacing the zero of
        // statement 11, which would shut out the valid values between -1 and 0.
        if (Is(rp->CBASIS.v(), "Partial pressure") && conv2 > 0.001)
            each(CONCUSER, active, [&](auto& x, const char*) { a.set(15, x.LOWER(), (-1.0 * conv2) / conv1); });
        auto* types = Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE);
        auto* type = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);
        if (QX_MF2CONC* source = types && type ? Find<QX_MF2CONC>(*types, type->v()) : nullptr)
            each(CONCUSER, active, [&](auto& x, const char* c) {
                // Statement 16 has to precede the products below, since they are computed from the
                // CONCUSER values it sets.
                if (auto* conc = Find<QX_POS_LARGE>(source->CONC, c)) a.set(16, x, (conc->v() - conv2) / conv1);
            });
        // With no product asked for, or no configuration model to name the power method, CONCPROD
        // keeps its start at KEQ.
        if (!product || !cm) return;
        if (Is(cm->POWMETHOD.v(), "Standard")) return void(a.set(17, CONCPROD, Prod0000000009B8D800(-1)));
        // The base kept off zero and off the negative values gauge units allow.
        each(COMPDRVFORCETERM, active, [&](auto& f, const char* c) {
            auto* x = Find<QX_REALVARIABLE>(CONCUSER, c);
            QX_REALVARIABLE* nu = Nu(c);
            if (x && nu) a.set(18, f, std::pow(std::max(x->v(), 0.0) + 1e-35, nu->v()));
        });
        // Multiplies the terms statement 18 has just set, so the two cannot change places.
        a.set(19, CONCPROD, Prod0000000009B8F7C0(-1));
    } else if (Is(rp->KEQMETHOD.v(), "Rigorous")) {
        auto* z = Linked<QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>>(Z);
        for (QX_StringSetIter c(components); c.Next();) {
            // The fractions are those of the reaction's own phase, and a component Z lacks there
            // keeps the zeros from statements 3 and 6.
            auto* zc = z ? Find<QX_MOLEFRACTION>(*z, rp->PHASE.v(), c.v()) : nullptr;
            if (!zc) continue;
            // The mole fraction serves as a first estimate of the activity; the equations later
            // bring in the fugacity or activity coefficient.
            if (auto* x = Find<QX_NOTYPE>(A, c.v())) a.set(20, *x, zc->v());
            if (auto* x = Find<QX_MOLEFRACTION>(ZEQ, c.v())) a.set(21, *x, zc->v());
        }
        if (!product || !cm) return;
        if (Is(cm->POWMETHOD.v(), "Standard")) a.set(22, CONCPROD, Prod0000000009B72940(-1));
        else a.set(23, CONCPROD, Prod0000000009B74500(-1));
    }
}

// Walks the same route as the statement groups and returns a text naming the first thing absent,
// or an empty string when the route is complete. It registers nothing. The caller must already
// have resolved the configuration, the record and IRXN, because they are dereferenced here without
// a test.
std::string QX_EQUILRXNRATE::Missing(EquationWriter& e, QX_ZELRXNPARAMUNION& rp, bool concentrations,
                                     bool activities) {
    using tessel::frame::NoElement;
    QX_ZELRXNCFG& cfg = *ConfigurationOf(IRXNCFG);
    const char* reaction = e.val(*Linked<QX_STRINGPARAMETER>(IRXN));
    const char* phase = e.val(rp.PHASE) ? e.val(rp.PHASE) : "";
    auto linked = [](QX_ExternalBase& member, const char* name) {
        return Linked(member) ? std::string() : tessel::frame::NotLinked(name);
    };
    auto in = [](QX_BASE_S& array, const char* name, const char* key) {
        return array.Find(key) ? std::string() : NoElement(name, key);
    };
    std::string missing;
    // Keeps the text and tells whether it names something. Chained with ||, the checks stop at the
    // first hit, so `missing` still holds that one when it is returned.
    auto any = [&](std::string text) { return !(missing = std::move(text)).empty(); };
    // Each member c of `set` keys every array of `arrays` (name, array).
    auto each = [&](const QX_SetValue& set, std::initializer_list<std::pair<const char*, QX_BASE_S*>> arrays) {
        return any(tessel::reactions::MissingTerms(set, arrays));
    };
    // The reaction's coefficient of each member of `set`.
    auto coefficients = [&](const QX_SetValue& set) {
        for (QX_StringSetIter c(set); c.Next();) {
            auto* record = Find<QX_CSTOICHPARAM>(cfg.CSTOICH, phase, e.val(c));
            if (!record) return any("CSTOICH has no element (\"" + std::string(phase) + "\", \"" + c.v() + "\")");
            if (!record->COEF.Find(reaction))
                return any(NoElement(("CSTOICH(\"" + std::string(phase) + "\", \"" + e.val(c) + "\").COEF").c_str(), reaction));
        }
        return false;
    };

    // The class record: USECONCPRODUCT chooses the items, K is a term of the rate relation.
    if (any(linked(ICLS, "ICLS"))) return missing;
    const int icls = int(e.val(*Linked<QX_INTEGERPARAMETER>(ICLS)));
    auto* cls = Find<QX_ZELCLSPARAMUNION>(cfg.CLSPARAM, icls);
    if (!cls) return NoElement("CLSPARAM", icls);
    QX_EQUILCLSPARAM* cp = Find<QX_EQUILCLSPARAM>(cls->EQUIL, 1);
    if (!cp) return NoElement(("CLSPARAM(" + std::to_string(icls) + ").EQUIL").c_str(), 1);
    const bool product = e.val(cp->USECONCPRODUCT);
    QX_SetValue both(e.val(rp.REACTANTS));
    both += e.val(rp.PRODUCTS);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    // The factor of the products: CONCUSER or A, by the form (the rate relation's over A only in the
    // activity form).
    QX_BASE_S& x = activities ? static_cast<QX_BASE_S&>(A) : static_cast<QX_BASE_S&>(CONCUSER);
    // A KEQMETHOD that selects neither form ends up with CONCUSER, matching RateStatements, which
    // reads A in the activity form only.
    const char* xName = activities ? "A" : "CONCUSER";
    // CONCPROD over `calls`' power terms or explicitly, in a form that writes it.
    auto concentrationProduct = [&](const QX_SetValue& calls) {
        // CONCPROD is not written in this case, so neither the configuration model nor the power
        // terms are required.
        if (!product) return false;
        if (any(linked(ICFG, "ICFG")) || any(linked(IRXNCFGMODEL, "IRXNCFGMODEL"))) return true;
        const int icfg = int(e.val(*Linked<QX_INTEGERPARAMETER>(ICFG)));
        auto* cm = Find<QX_ZELRXNCFGMODEL>(*Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL), icfg);
        if (!cm) return any(NoElement("IRXNCFGMODEL", icfg));
        // The explicit product reads the factor and the coefficient of every reactant and product,
        // and no power terms.
        if (Is(e.val(cm->POWMETHOD), "Standard")) return each(both, {{xName, &x}}) || coefficients(both);
        // The power calls run over `calls` but the total multiplies the terms of all reactants and
        // products, so the terms are checked over both sets.
        return each(calls, {{xName, &x}, {"COMPDRVFORCETERM", &COMPDRVFORCETERM}}) || coefficients(calls) ||
               each(both, {{"COMPDRVFORCETERM", &COMPDRVFORCETERM}});
    };

    if (concentrations) {
        const QX_SetValue& active = e.val(ACTIVECOMPS);
        // With no active component there is no concentration statement to write, and the
        // driving-force links may then stay unset.
        if (SetSizeOf(active) > 0) {
            if (any(linked(IRXNCONCTYPE, "IRXNCONCTYPE")) || any(linked(DRVFORCE, "DRVFORCE"))) return missing;
            const int type = int(e.val(*Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE)));
            QX_MF2CONC* source = Find<QX_MF2CONC>(*Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE), type);
            if (!source) return NoElement("DRVFORCE", type);
            const std::string conc = "DRVFORCE(" + std::to_string(type) + ").CONC";
            if (each(active, {{"CONCUSER", &CONCUSER}, {conc.c_str(), &source->CONC}})) return missing;
        }
        if (concentrationProduct(active)) return missing;
    } else if (activities) {
        // T and P are demanded with ions too, since the activity coefficient call takes them as
        // the fugacity calls do.
        if (any(linked(Z, "Z")) || any(linked(T, "T")) || any(linked(P, "P"))) return missing;
        auto& z = *Linked<QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>>(Z);
        // The whole component list is checked, not just the reacting members, because the property
        // calls take ZEQ over all components.
        for (QX_StringSetIter c(components); c.Next();) {
            if (any(in(ZEQ, "ZEQ", e.val(c)))) return missing;
            if (!z.Find(phase, e.val(c)))
                return "Z has no element (\"" + std::string(phase) + "\", \"" + e.val(c) + "\")";
        }
        // Ions take precedence over the phase: whenever HASIONS is not "No" the coefficients come
        // from GAMMA, even for a phase of "Vapor". ActivityStatements branches in the same order.
        const bool vapour = Is(phase, "Vapor"), ions = !Is(e.val(rp.HASIONS), "No");
        QX_BASE_S& out = ions ? static_cast<QX_BASE_S&>(GAMMA)
                              : vapour ? static_cast<QX_BASE_S&>(FUGA_COEFF_VAP) : static_cast<QX_BASE_S&>(FUGA_COEFF_LIQ);
        const char* outName = ions ? "GAMMA" : vapour ? "FUGA_COEFF_VAP" : "FUGA_COEFF_LIQ";
        if (each(components, {{outName, &out}}) || each(both, {{"A", &A}})) return missing;
        if (concentrationProduct(both)) return missing;
    }

    // The rate relation.
    if (any(linked(KEQ, "KEQ")) || any(linked(RATE, "RATE"))) return missing;
    if (!Linked<QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>>(KEQ)->Find(reaction)) return NoElement("KEQ", reaction);
    if (!Linked<QX_ARRAY_S<QX_REACTION, QX_REACTION>>(RATE)->Find(reaction)) return NoElement("RATE", reaction);
    // With the product in use the rate relation reads CONCPROD alone; otherwise it builds its own
    // powers and needs each factor and coefficient.
    if (!product && (each(both, {{xName, &x}}) || coefficients(both))) return missing;
    return {};
}

// The form follows KEQMETHOD and the configuration's PROPOPTION, the rate relation the form: the
// concentration form's over CONCUSER, the activity form's over A. Without a reaction record there is
// only the solution mode to write. A record, element or link the items taken read and find absent
// would leave a variable of the rate without its equation: both passes refuse, naming it.
// What the groups of the statements read once, and the terms several of them write.
struct QX_EQUILRXNRATE::Reading {
    QX_EQUILRXNRATE& m;
    EquationWriter& e;
    QX_ZELRXNCFG* cfg;
    QX_ZELRXNPARAMUNION* rp;
    const char* reaction;
    const char* phase;
    // May be null, as may the configuration model after it, so the groups test them before use.
    QX_EQUILCLSPARAM* cp;
    QX_ZELRXNCFGMODEL* cm;
    // Both sets are held by reference, and this one is a local of Equations, so a Reading must not
    // outlive that call.
    const QX_SetValue& both;
    const QX_SetValue& components;
    bool product, concentrations, activities;

    QX_REALVARIABLE* nu(const char* c) const {
        auto* record = Find<QX_CSTOICHPARAM>(cfg->CSTOICH, phase, c);
        return record ? Find<QX_REALVARIABLE>(record->COEF, reaction) : nullptr;
    }
    // x(i) of the form: CONCUSER(i) or A(i); null where missing.
    QX_VarParam* x(bool activity, const char* c) const {
        // The two arrays hold different element types; the cast to their shared base gives the
        // conditional a single pointer type.
        return activity ? static_cast<QX_VarParam*>(Find<QX_NOTYPE>(m.A, c)) : Find<QX_REALVARIABLE>(m.CONCUSER, c);
    }
    // Whether every member of the set has its x and its coefficient (and a factor, for the calls).
    bool complete(bool activity, const QX_SetValue& set, bool terms) const {
        // Has to succeed before `powers` runs over the same set, because `powers` dereferences the
        // factor and the coefficient of each member unchecked.
        for (QX_StringSetIter c(set); c.Next();)
            if (!x(activity, e.val(c)) || !nu(e.val(c)) || (terms && !Find<QX_REALVARIABLE>(m.COMPDRVFORCETERM, e.val(c))))
                return false;
        return true;
    }
    // The product list of max(x, 1e-35)^(+-nu) over a set.
    template <bool Negate>
    auto powers(bool activity, const QX_SetValue& set) const {
        using namespace tessel::expr;
        // The qualified name is needed: inside this struct a plain `product` finds the bool member
        // before the function.
        return tessel::expr::product<QX_StringSetIter>(set, [this, activity](QX_StringSetIter& i) {
            // Negate serves the reactants, turning a coefficient of -1 into a first power in the
            // numerator. The 1e-35 floor is the one Product uses, so equations and value functions
            // agree near zero.
            if constexpr (Negate) return pow(max(*x(activity, e.val(i)), 1e-35), -*nu(e.val(i)));
            else return pow(max(*x(activity, e.val(i)), 1e-35), *nu(e.val(i)));
        });
    }
    // CONCPROD explicitly (standard) or from one power call per member of `calls` and their product.
    void concentrationProduct(bool activity, const QX_SetValue& calls, const tessel::frame::Statement& standard,
                              const tessel::frame::Statement& call, const tessel::frame::Statement& total) const {
        using namespace tessel::expr;
        if (!product || !cm) return;
        if (Is(e.val(cm->POWMETHOD), "Standard")) {
            // Written as a whole or not at all; a product short of one factor would be a different
            // relation.
            if (complete(activity, both, false)) e.eq(standard, m.CONCPROD - powers<false>(activity, both));
            return;
        }
        // Each call yields one member's term from its base, its coefficient and the model's
        // EPSPOW; the total below then only multiplies finished terms.
        for (QX_StringSetIter i(calls); i.Next();) {
            QX_VarParam* base = x(activity, e.val(i));
            QX_REALVARIABLE* exponent = nu(e.val(i));
            auto* f = Find<QX_REALVARIABLE>(m.COMPDRVFORCETERM, e.val(i));
            if (!base || !exponent || !f) continue;
            e.call<QXProc_PPOW>(call, *base, *exponent, cm->EPSPOW, *f);
        }
        // `calls` and `both` can differ, so the terms are checked again over the set that is
        // multiplied.
        for (QX_StringSetIter c(both); c.Next();)
            if (!Find<QX_REALVARIABLE>(m.COMPDRVFORCETERM, e.val(c))) return;
        // The reference return type matters: a plain `auto` would hand the expression a copy of
        // each variable instead of the model's own.
        const auto term = [&](QX_StringSetIter& i) -> auto& {
            return *Find<QX_REALVARIABLE>(m.COMPDRVFORCETERM, e.val(i));
        };
        e.eq(total, m.CONCPROD - tessel::expr::product<QX_StringSetIter>(both, term));
    }
};

// Resolves everything once, refuses if an item is absent, then writes in order the solution mode,
// the factors of the chosen form and the rate relation.
void QX_EQUILRXNRATE::Equations(EquationWriter& e) {
    QX_ZELRXNCFG* cfg = ConfigurationOf(IRXNCFG);
    QX_ZELRXNPARAMUNION* rp = Record();
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    const auto solutionMode = [&] {
        e.call<QXProc_PSOLMODE>(Statements::SolutionMode, SOLMODE);
    };
    // All three are needed before Missing may run, since it dereferences them.
    if (!cfg || !rp || !irxn) return solutionMode();
    const char* reaction = e.val(*irxn);
    const char* phase = e.val(rp->PHASE);
    QX_EQUILCLSPARAM* cp = ClassRecord();
    auto* models = Linked<QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(IRXNCFGMODEL);
    auto* icfg = Linked<QX_INTEGERPARAMETER>(ICFG);
    QX_ZELRXNCFGMODEL* cm = models && icfg ? Find<QX_ZELRXNCFGMODEL>(*models, e.val(*icfg)) : nullptr;
    QX_SetValue both(e.val(rp->REACTANTS));
    both += e.val(rp->PRODUCTS);
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    const bool product = cp && e.val(cp->USECONCPRODUCT);
    const char* method = e.val(rp->KEQMETHOD);
    // The concentration form is tested first and excludes the other, so "Rigorous" under a
    // PROPOPTION of "Simple" still works over CONCUSER.
    const bool concentrations = Is(method, "Correlation") || Is(e.val(cfg->PROPOPTION), "Simple");
    const bool activities = !concentrations && Is(method, "Rigorous");
    // The check stands ahead of the first registration, so a refused pass leaves no partial set of
    // statements behind.
    if (const std::string what = Missing(e, *rp, concentrations, activities); !what.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, what);
    solutionMode();
    const Reading r{*this, e, cfg, rp, reaction, phase, cp, cm, both, components, product, concentrations, activities};
    if (concentrations) ConcentrationStatements(e, r);
    else if (activities) ActivityStatements(e, r);
    RateStatements(e, r);
}

// The user's concentrations from the driving-force source, then their product.
void QX_EQUILRXNRATE::ConcentrationStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    const QX_SetValue& active = e.val(ACTIVECOMPS);
    auto* types = Linked<QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(DRVFORCE);
    auto* type = Linked<QX_INTEGERPARAMETER>(IRXNCONCTYPE);
    QX_MF2CONC* source = types && type ? Find<QX_MF2CONC>(*types, e.val(*type)) : nullptr;
    for (QX_StringSetIter i(active); i.Next();) {
        auto* user = Find<QX_REALVARIABLE>(CONCUSER, e.val(i));
        auto* conc = source ? Find<QX_POS_LARGE>(source->CONC, e.val(i)) : nullptr;
        // The same conversion as statement 16: a source value of 5 with CONCUNITCONV1 = 2 and
        // CONCUNITCONV2 = 1 gives a user value of 2.
        if (user && conc)
            e.eq(Statements::Concentrations, *user - (*conc - r.rp->CONCUNITCONV2) / r.rp->CONCUNITCONV1);
    }
    r.concentrationProduct(false, active, Statements::ConcentrationProduct, Statements::ConcentrationPowers,
                           Statements::ConcentrationTotal);
}

// The equilibrium fractions and the activities from the phase's property calls, then their product.
void QX_EQUILRXNRATE::ActivityStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    auto* z = Linked<QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>>(Z);
    for (QX_StringSetIter i(r.components); i.Next();) {
        auto* zeq = Find<QX_MOLEFRACTION>(ZEQ, e.val(i));
        auto* zc = z ? Find<QX_MOLEFRACTION>(*z, r.phase, e.val(i)) : nullptr;
        // ZEQ is tied for every component, reacting or not, because the property calls below take
        // the full composition.
        if (zeq && zc) e.eq(Statements::Fractions, *zeq - *zc);
    }
    auto* t = Linked<QX_TEMPERATURE>(T);
    auto* p = Linked<QX_PRESSURE>(P);
    // The property call filling `out` over the components from T, P and ZEQ.
    auto call = [&](auto proc, const tessel::frame::Statement& row, auto& out) {
        using Proc = typename decltype(proc)::type;
        if (!t || !p) return;
        e.call<Proc>(row, &m_ComponentList, *t, *p, Over<decltype(ZEQ)>{ZEQ, r.components},
                     Over<std::remove_reference_t<decltype(out)>>{out, r.components});
    };
    // Runs `write` for each reactant and product that has both an activity and a fraction;
    // components that do not react get no activity statement.
    auto activity = [&](auto&& write) {
        for (QX_StringSetIter i(r.both); i.Next();) {
            auto* ai = Find<QX_NOTYPE>(A, e.val(i));
            auto* zeq = Find<QX_MOLEFRACTION>(ZEQ, e.val(i));
            if (ai && zeq) write(*ai, *zeq, e.val(i));
        }
    };
    if (Is(e.val(r.rp->HASIONS), "No")) {
        if (Is(r.phase, "Vapor")) {
            call(std::type_identity<QXProc_PFUGA_VAP>{}, Statements::VapourFugacity, FUGA_COEFF_VAP);
            activity([&](QX_NOTYPE& ai, QX_MOLEFRACTION& zeq, const char* c) {
                auto* phi = Find<QX_FUGA_VAP>(FUGA_COEFF_VAP, c);
                // Activity is the fugacity over the reference pressure. With a coefficient of 0.9,
                // P = 2.0265, a fraction of 0.5 and P_REF = 1.01325 it is 0.9 * 2 * 0.5 = 0.9.
                if (phi && p) e.eq(Statements::VapourActivities, ai - *phi * *p * zeq / P_REF);
            });
        } else {
            // Any phase other than "Vapor" takes the liquid route.
            call(std::type_identity<QXProc_PFUGA_LIQ>{}, Statements::LiquidFugacity, FUGA_COEFF_LIQ);
            activity([&](QX_NOTYPE& ai, QX_MOLEFRACTION& zeq, const char* c) {
                auto* phi = Find<QX_FUGA_LIQ>(FUGA_COEFF_LIQ, c);
                if (phi && p) e.eq(Statements::LiquidActivities, ai - *phi * zeq * *p / P_REF);
            });
        }
    } else {
        call(std::type_identity<QXProc_PACT_COEFF_LIQ>{}, Statements::Activity, GAMMA);
        activity([&](QX_NOTYPE& ai, QX_MOLEFRACTION& zeq, const char* c) {
            // Here the activity is coefficient times fraction, without a pressure term: 0.8 * 0.1
            // gives 0.08.
            if (auto* g = Find<QX_ACT_COEFF_LIQ>(GAMMA, c)) e.eq(Statements::ElectrolyteActivities, ai - *g * zeq);
        });
    }
    r.concentrationProduct(true, r.both, Statements::ActivityProduct, Statements::ActivityPowers,
                           Statements::ActivityTotal);
}

// The rate relation: the THEN equation holds while the host solves a steady state (SOLMODE 1).
void QX_EQUILRXNRATE::RateStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    using S = Statements;
    QX_NOTYPE* keq = At(KEQ, r.reaction);
    QX_REACTION* rate = At(RATE, r.reaction);
    if (!r.cp || !keq || !rate) return;
    // SOLMODE is compared within a tolerance, not for equality, so a value a rounding error away
    // from 1 still counts as steady.
    const auto steady = abs(-1.0 + SOLMODE) < 1e-5;
    if (r.product) {
        // The steady branch fixes CONCPROD at KEQ and does not contain the rate. The dynamic
        // branch gives the rate explicitly instead, so each branch supplies one equation.
        e.cond(
            S::ProductSteady, steady, [&] { e.eq(S::SteadyProduct, *keq - CONCPROD); },
            [&] {
                // The distance from equilibrium is taken relative to KEQ: with K = 10, KEQ = 4 and
                // CONCPROD = 2 the rate is 10 * 2 / 4 = 5, and it turns negative once CONCPROD
                // exceeds KEQ. The 1e-5 floor keeps the divisor from reaching zero.
                e.eq(S::DynamicProduct, *rate - r.cp->K * (*keq - CONCPROD) / max(*keq, 1e-5));
            });
        return;
    }
    const QX_SetValue& reactants = e.val(r.rp->REACTANTS);
    const QX_SetValue& products = e.val(r.rp->PRODUCTS);
    const bool activity = r.activities;
    // Both sides of the relation must be complete, since `powers` does not test its members.
    if (!r.complete(activity, reactants, false) || !r.complete(activity, products, false)) return;
    auto equilibrium = [&](const tessel::frame::Statement& row) {
        // For coefficients -1 and 2, with x of 0.5 and 1 and KEQ = 2, this reads 1^2 / 2 - 0.5 =
        // 0, which is equilibrium.
        e.eq(row, r.powers<false>(activity, products) / max(*keq, 1e-5) - r.powers<true>(activity, reactants));
    };
    auto dynamic = [&](const tessel::frame::Statement& row) {
        // The same two terms with the opposite sign, scaled by K: raising the reactant of that
        // example to 0.8 gives 10 * (0.8 - 0.5) = 3 for K = 10, a positive rate towards the
        // products.
        e.eq(row,
             *rate - r.cp->K *
                         (r.powers<true>(activity, reactants) - r.powers<false>(activity, products) / max(*keq, 1e-5)));
    };
    // The two forms share their expressions but register under separate statements, so each keeps
    // its own rows.
    if (activity)
        e.cond(S::ActivitiesSteady, steady, [&] { equilibrium(S::SteadyActivities); },
               [&] { dynamic(S::DynamicActivities); });
    else
        e.cond(S::ConcentrationsSteady, steady, [&] { equilibrium(S::SteadyConcentrations); },
               [&] { dynamic(S::DynamicConcentrations); });
}
