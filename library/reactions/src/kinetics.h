// What the kinetic rate models compute alike beyond the power terms (power_terms.h): elements of
// the enclosing model's arrays that may be missing, the driving-force constants, the adsorption
// terms, and the leave-one-out products and sums of their starting values. Each writer skips what
// needs an element that is missing.
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "power_terms.h"
#include "tessel/frame/refusal.h"
#include "tessel/reactions/equilibrium.h"

namespace tessel::reactions {

using RealsI = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealsIS = QX_ARRAY_IS<QX_REALVARIABLE, QX_REALVARIABLE>;

// The element of a referenced array at `key`; null while either is missing.
template <class Element, class Array, class Reference, class Key>
Element* At(Reference& reference, Key key) {
    auto* array = Linked<Array>(reference);
    return array ? Find<Element>(*array, key) : nullptr;
}
// The same of a text-keyed array, its element type that of the array; null while the key is too.
template <class T>
T* At(QX_External<QX_ARRAY_S<T, T>>& reference, const char* key) {
    return key ? At<T, QX_ARRAY_S<T, T>>(reference, key) : nullptr;
}

// What a power-law or LHHW rate model's starting values read of its enclosing model, each null while
// it is missing: its reaction's (IRXN) rate constants, driving-force terms, equilibrium constant and
// rate, the configuration model (ICFG), the concentration model of its type (IRXNCONCTYPE), T and
// the globals; tk is T in K where T and C_TO_K are there (temperature).
struct RateLinks {
    QX_POS_LARGE *k, *krev, *dft, *dftrev;
    QX_NOTYPE* keq;
    QX_REACTION* rate;
    QX_ZELRXNCFGMODEL* cfgm;
    QX_MF2CONC* conc;
    QX_TEMPERATURE* t;
    QX_REALPARAMETER *cToK, *r, *hrToS;
    bool temperature;
    double tk;
};
template <class Model>
RateLinks RateLinksOf(Model& m) {
    using Large = QX_ARRAY_S<QX_POS_LARGE, QX_POS_LARGE>;
    auto* irxn = Linked<QX_STRINGPARAMETER>(m.IRXN);
    const char* reaction = irxn ? irxn->v() : nullptr;
    auto atReaction = [&](auto& reference) -> QX_POS_LARGE* {
        return reaction ? At<QX_POS_LARGE, Large>(reference, reaction) : nullptr;
    };
    auto* icfg = Linked<QX_INTEGERPARAMETER>(m.ICFG);
    auto* itype = Linked<QX_INTEGERPARAMETER>(m.IRXNCONCTYPE);
    RateLinks in{};
    in.k = atReaction(m.K);
    in.krev = atReaction(m.KREV);
    in.dft = atReaction(m.DRVFORCETERM);
    in.dftrev = atReaction(m.DRVFORCETERMREV);
    in.keq = reaction ? At<QX_NOTYPE, QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>>(m.KEQ, reaction) : nullptr;
    in.rate = reaction ? At<QX_REACTION, QX_ARRAY_S<QX_REACTION, QX_REACTION>>(m.RATE, reaction) : nullptr;
    in.cfgm = icfg ? At<QX_ZELRXNCFGMODEL, QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>>(m.IRXNCFGMODEL, int(icfg->v()))
                   : nullptr;
    in.conc = itype ? At<QX_MF2CONC, QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>>(m.DRVFORCE, int(itype->v())) : nullptr;
    in.t = Linked<QX_TEMPERATURE>(m.T);
    in.cToK = Linked<QX_REALPARAMETER>(m.C_TO_K);
    in.r = Linked<QX_REALPARAMETER>(m.R);
    in.hrToS = Linked<QX_REALPARAMETER>(m.HR_TO_S);
    in.temperature = in.t && in.cToK;
    in.tk = in.temperature ? in.t->v() + in.cToK->v() : 0.0;
    return in;
}

// "NAME is not linked" or `NAME has no element KEY` while the referenced array lacks `key`; empty
// when the element is there.
template <class Array, class Reference, class Key>
std::string Absent(Reference& reference, const char* name, Key key) {
    auto* array = Linked<Array>(reference);
    if (!array) return frame::NotLinked(name);
    return array->Find(key) ? std::string() : frame::NoElement(name, key);
}

// The first member of `set` that one of `arrays` (name, array) has no element for, as its refusal
// names it; empty when every array has them all.
inline std::string MissingTerms(const QX_SetValue& set, std::initializer_list<std::pair<const char*, QX_BASE_S*>> arrays) {
    for (const KWValue::Member& c : set.members())
        for (auto [name, array] : arrays)
            if (!array->Find(c.text.c_str())) return frame::NoElement(name, c.text.c_str());
    return {};
}

// The same over `active` at concentration type `type`: the concentration model DRVFORCE(type), its
// CONC and CONCUSER of each component. Empty when all are there.
template <class Reference>
std::string MissingConcentrationsAt(const QX_SetValue& active, Reference& drvforce, QX_BASE_S& concuser, int type) {
    using Concs = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>;
    if (std::string missing = Absent<Concs>(drvforce, "DRVFORCE", type); !missing.empty()) return missing;
    QX_MF2CONC& conc = *Find<QX_MF2CONC>(*Linked<Concs>(drvforce), type);
    const std::string name = frame::Joined({"DRVFORCE(", std::to_string(type), ").CONC"});
    return MissingTerms(active, {{"CONCUSER", &concuser}, {name.c_str(), &conc.CONC}});
}

// What the concentrations in the user's units read, over the model's ACTIVECOMPS: IRXNCONCTYPE, the
// concentration model DRVFORCE at it, its CONC and the model's own CONCUSER. Empty when all are
// there.
template <class Model>
std::string MissingConcentrations(const frame::EquationWriter& e, Model& m) {
    const QX_SetValue& active = e.val(m.ACTIVECOMPS);
    if (SetSizeOf(active) == 0) return {};
    auto* itype = Linked<QX_INTEGERPARAMETER>(m.IRXNCONCTYPE);
    if (!itype) return "IRXNCONCTYPE is not linked";
    return MissingConcentrationsAt(active, m.DRVFORCE, m.CONCUSER, int(e.val(*itype)));
}

// The first element a power-law-family rate model's equations read of its enclosing model, of its
// reaction record p or of its own and find absent, as its refusal names it: the rate constants,
// driving forces and rate of the reaction, the globals, the concentrations, the configuration model,
// the power terms of each side (with their EXPONENT or EXPONENTREV), and HOLDUP and CATEFF at the
// reaction's phase on a catalyst-weight basis. A model whose equations read a reverse side (Reverse
// true; the user-expression model's fix KREV and DRVFORCETERMREV at zero instead) reads it under
// REVERSIBLE "Yes"; there `kinetic` names the kinetic record of p (element 1 of that array) when it
// is absent, whose coefficients give user-specified reverse constants. Empty when all are there.
template <bool Reverse = true, class Model>
std::string MissingForRate(const frame::EquationWriter& e, Model& m, QX_ZELRXNPARAMUNION& p, const char* reaction,
                           const char* kinetic = nullptr) {
    using Large = QX_ARRAY_S<QX_POS_LARGE, QX_POS_LARGE>;
    using Fractions = QX_ARRAY_S<QX_FRACTION, QX_FRACTION>;
    std::string missing;
    auto any = [&](std::string text) { return !(missing = std::move(text)).empty(); };
    auto linked = [&](auto& member, const char* name) {
        return any(Linked(member) ? std::string() : frame::NotLinked(name));
    };
    const std::string record = frame::Joined({"IRXNCFG.RXNPARAM(\"", reaction, "\")"});
    const char* kmethod = e.val(p.KMETHOD);
    if (any(Absent<Large>(m.K, "K", reaction))) return missing;
    if ((Is(kmethod, "Standard") || Is(kmethod, "Reference")) &&
        (linked(m.T, "T") || linked(m.C_TO_K, "C_TO_K") || linked(m.R, "R")))
        return missing;
    if (any(MissingConcentrations(e, m))) return missing;
    if (linked(m.ICFG, "ICFG")) return missing;
    using CfgModels = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>;
    const int icfg = int(e.val(*Linked<QX_INTEGERPARAMETER>(m.ICFG)));
    if (any(Absent<CfgModels>(m.IRXNCFGMODEL, "IRXNCFGMODEL", icfg))) return missing;
    const std::string exponents = frame::Joined({record, ".EXPONENT"});
    if (any(MissingTerms(e.val(p.ACTIVECOMPS),
                         {{"COMPDRVFORCETERM", &m.COMPDRVFORCETERM}, {"CONCUSER", &m.CONCUSER}, {exponents.c_str(), &p.EXPONENT}})))
        return missing;
    if (any(Absent<Large>(m.DRVFORCETERM, "DRVFORCETERM", reaction)) ||
        any(Absent<Large>(m.DRVFORCETERMREV, "DRVFORCETERMREV", reaction)) ||
        any(Absent<Large>(m.KREV, "KREV", reaction)))
        return missing;
    if constexpr (Reverse) {
        if (Is(e.val(p.REVERSIBLE), "Yes")) {
            if (Is(e.val(p.REVPARAMCALC), "User-Specified")) {
                if (linked(m.T, "T") || linked(m.C_TO_K, "C_TO_K")) return missing;
                if (kinetic) return frame::NoElement((record + "." + kinetic).c_str(), 1);
            } else if (any(Absent<QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>>(m.KEQ, "KEQ", reaction))) {
                return missing;
            }
            const std::string reverse = record + ".EXPONENTREV";
            if (any(MissingTerms(e.val(p.ACTIVECOMPSREV), {{"COMPDRVFORCETERMREV", &m.COMPDRVFORCETERMREV},
                                                           {"CONCUSER", &m.CONCUSER},
                                                           {reverse.c_str(), &p.EXPONENTREV}})))
                return missing;
        }
    }
    if (any(Absent<QX_ARRAY_S<QX_REACTION, QX_REACTION>>(m.RATE, "RATE", reaction)) || linked(m.HR_TO_S, "HR_TO_S"))
        return missing;
    if (Is(e.val(p.RBASIS), "Cat-Wt")) {
        const char* phase = e.val(p.PHASE);
        phase = phase ? phase : "";
        if (any(Absent<Fractions>(m.HOLDUP, "HOLDUP", phase)) || any(Absent<Fractions>(m.CATEFF, "CATEFF", phase)))
            return missing;
    }
    return {};
}

// The record of the reaction `reaction` names in the configuration `reference` stands for; null
// while any step is missing.
QX_ZELRXNPARAMUNION* ReactionRecord(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction);

// Whether the reaction is reversible with its reverse constants following from KEQ.
inline bool AutomaticReverse(QX_ZELRXNPARAMUNION* p) {
    return p && Is(p->REVERSIBLE.v(), "Yes") && Is(p->REVPARAMCALC.v(), "Automatic");
}
// EQUILCALC's keys: {1} for such a reaction, else none.
inline QX_IntSetValue Automatic(QX_ZELRXNPARAMUNION* p) { return QX_IntSetValue(1, AutomaticReverse(p) ? 1 : 0); }

// The product of factor(c) over `set`, leaving out the member at 0-based position n.
template <class Factor>
double Product(const QX_SetValue& set, int n, Factor&& factor) {
    double product = 1.0;
    int skip = n;
    for (QX_StringSetIter c(set); c.Next(); --skip)
        if (skip != 0) product *= factor(c.v());
    return product;
}

// The product over adsorption term `term`'s active components of factor(c); 1 without a term.
template <class Factor>
double TermProduct(QX_ADSPARAM* term, int n, Factor&& factor) {
    return term ? Product(term->ACTIVECOMPS.v(), n, factor) : 1.0;
}

// The product over adsorption term i's active components of their factors in `factors`.
inline double FactorsProduct(QX_ADSPARAM* term, RealsIS& factors, int i, int n) {
    return TermProduct(term, n, [&](const char* c) {
        auto* x = Find<QX_REALVARIABLE>(factors, i, c);
        return x ? x->v() : 1.0;
    });
}

// The sum over the adsorption terms of coefficients(i) times product(an iterator at i); 0 without
// terms.
template <class Product>
double TermsSum(const QX_SetValue& terms, RealsI& coefficients, Product&& product) {
    double sum = 0.0;
    for (QX_IntegerSetIter i(terms); i.Next();)
        if (auto* c = Find<QX_REALVARIABLE>(coefficients, i.Integer())) sum += c->v() * product(i);
    return sum;
}

// The product over the record's forward or reverse components of their factors in `terms`.
inline double TermsProduct(QX_ZELRXNPARAMUNION* p, QX_STRINGSET QX_ZELRXNPARAMUNION::*set, Reals& terms, int n) {
    if (!p) return 1.0;
    return Product((p->*set).v(), n, [&](const char* c) {
        auto* x = Find<QX_REALVARIABLE>(terms, c);
        return x ? x->v() : 1.0;
    });
}

// The forward product with every component at 1 bar: `bar` to each forward exponent.
inline double ScaleProduct(QX_ZELRXNPARAMUNION* p, QX_REALPARAMETER* bar, int n) {
    if (!p || !bar) return 1.0;
    return Product(p->ACTIVECOMPS.v(), n, [&](const char* c) {
        auto* ex = Find<QX_REALVARIABLE>(p->EXPONENT, c);
        return ex ? std::pow(bar->v(), ex->v()) : 1.0;
    });
}

// The coefficients AF..DF and AR..DR of a reaction's kinetic record.
struct DrivingConstants {
    QX_REALVARIABLE* forward[4];
    QX_REALVARIABLE* reverse[4];
};
// Those of `r` (none while it is missing).
template <class Record>
std::optional<DrivingConstants> DrivingConstantsOf(Record* r) {
    if (!r) return std::nullopt;
    return DrivingConstants{{&r->AF, &r->BF, &r->CF, &r->DF}, {&r->AR, &r->BR, &r->CR, &r->DR}};
}
// exp(a + b/Tk + c ln Tk + d Tk) of the four coefficients at Tk.
double DrivingConstant(QX_REALVARIABLE* const (&c)[4], double tk);

// What the constants of a reversible reaction's reverse side are: DFC, DFCREV, and K, KREV and KEQ
// of the enclosing model (null where it lacks them), from the kinetic record's coefficients.
struct ReverseSide {
    QX_REALVARIABLE& dfc;
    QX_REALVARIABLE& dfcrev;
    QX_POS_LARGE* k;
    QX_POS_LARGE* krev;
    QX_NOTYPE* keq;
    std::optional<DrivingConstants> coefficients;
};
// Starting values from ordinal `first` on: under REVPARAMCALC "User-Specified" DFC and DFCREV at Tk
// (tk null: no temperature) and KREV = K; under any other text DFC = DFCREV = 1 and KREV = K /
// (1e-5 + KEQ).
void StartReverseConstants(tessel::frame::Assigner& a, int32_t first, QX_ZELRXNPARAMUNION& p, const ReverseSide& r,
                           const double* tk);
// Their equations, rows of the rate model's table: under "User-Specified" DFC and DFCREV from their
// coefficients and KREV = K, under any other text DFC = 1, DFCREV = 1 and KREV KEQ = K.
struct ReverseRows {
    const tessel::frame::Statement& forwardConstant;   // "DFConst"
    const tessel::frame::Statement& reverseConstant;   // "DFConstRev"
    const tessel::frame::Statement& rateConstant;      // "RateConstantRev"
    const tessel::frame::Statement& forwardUnit;
    const tessel::frame::Statement& reverseUnit;
    const tessel::frame::Statement& equilibrium;
};
// The rows of a table that names them so.
template <class Table>
ReverseRows ReverseRowsOf() {
    return {Table::DFConst, Table::DFConstRev, Table::RateConstantRev,
            Table::UnitDFC, Table::UnitDFCRev, Table::EquilibriumKRev};
}
void ReverseConstants(tessel::frame::EquationWriter& e, const ReverseRows& rows, QX_ZELRXNPARAMUNION& p,
                      const ReverseSide& r, QX_TEMPERATURE* t, QX_REALPARAMETER* cToK);

// The explicit power factor 1 = x / max(u, 1e-35) ^ ex as the statement `row`, in the form
// PowerTerms takes.
inline auto ExplicitPower(tessel::frame::EquationWriter& e, const tessel::frame::Statement& row) {
    using namespace tessel::expr;
    return [&e, &row](QX_REALVARIABLE& x, QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
        e.eq(row, 1 - x / pow(max(u, 1.0e-35), ex));
    };
}
// One power factor out = u ^ ex: the explicit statement under the configuration model's POWMETHOD
// "Standard", else the power procedure's call; both rows of the model's table.
void PowerFactor(tessel::frame::EquationWriter& e, const tessel::frame::Statement& explicitForm,
                 const tessel::frame::Statement& call, QX_ZELRXNCFGMODEL& cm, QX_REALVARIABLE& out, QX_REALVARIABLE& u,
                 QX_REALVARIABLE& ex);

// What the adsorption terms of an LHHW reaction or a GLHHW subclass are read from.
struct Adsorption {
    QX_INTEGERPARAMETER* NADSTERM;
    QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>* KADSCOEF;
    QX_REALVARIABLE* ADS_POWER;
    QX_ARRAY_I<QX_ADSPARAM, QX_ADSPARAM>* ADSPARAM;
    QX_ADSPARAM* term(int i) const { return ADSPARAM ? Find<QX_ADSPARAM>(*ADSPARAM, i) : nullptr; }
};
template <class Record>
Adsorption AdsorptionOf(Record* r) {
    if (!r) return {};
    return {&r->NADSTERM, &r->KADSCOEF, &r->ADS_POWER, &r->ADSPARAM};
}
// The first element or link the adsorption terms' constants, factors and expression read and find
// absent, as a refusal names it (`record`: the path of the record ads is read from): per term of
// `terms` its LNKADS and KADS, T and C_TO_K, the four KADSCOEF, the ADSPARAM term, and per component
// of the term its factor, CONCUSER and EXPONENT, and the configuration model the factors are written
// by (`noModel`: what names it missing, null while it is there). Empty when all are there, or without
// a record.
std::string MissingAdsorption(const tessel::frame::EquationWriter& e, const Adsorption& ads, const std::string& record,
                              const QX_SetValue& terms, RealsI& lnkads, RealsI& kads, RealsIS& factors, Reals& concuser,
                              QX_TEMPERATURE* t, QX_REALPARAMETER* cToK, const char* noModel);
// ln Kads(i) = c1 + c2/Tk + c3 ln Tk + c4 Tk at Tk; false while a coefficient is missing.
bool AdsorptionLog(const Adsorption& ads, int i, double tk, double& value);
// Per term of `terms`: ln Kads and Kads, the rows `logarithm` ("LnKadsTerm") and `constant`
// ("KadsTerm") of the model's table.
void AdsorptionConstants(tessel::frame::EquationWriter& e, const tessel::frame::Statement& logarithm,
                         const tessel::frame::Statement& constant, const Adsorption& ads, const QX_SetValue& terms,
                         RealsI& lnkads, RealsI& kads, QX_TEMPERATURE* t, QX_REALPARAMETER* cToK);
// Per term and active component: the power factor, the explicit statement or the call `power`.
void AdsorptionFactors(tessel::frame::EquationWriter& e, const tessel::frame::Statement& explicitForm,
                       const tessel::frame::Statement& power, const Adsorption& ads, const QX_SetValue& terms,
                       RealsIS& factors, Reals& concuser, QX_ZELRXNCFGMODEL* cm);
// The adsorption expression: ADSEXPRESS = 1 (the row `unit`) without terms (a count below 1), else
// the row `expression` ("AdsExpressTerm"), written only when every constant and factor exists.
void AdsorptionExpression(tessel::frame::EquationWriter& e, const tessel::frame::Statement& unit,
                          const tessel::frame::Statement& expression, const Adsorption& ads, const QX_SetValue& terms,
                          RealsI& kads, RealsIS& factors, QX_REALVARIABLE& express, QX_REALVARIABLE& scale);

}  // namespace tessel::reactions
