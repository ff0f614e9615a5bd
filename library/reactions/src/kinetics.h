// What the kinetic rate models compute alike: elements of the enclosing model's arrays that may be
// missing, the rate constant, power factors, driving-force terms and constants, the adsorption
// terms, and the leave-one-out products of their starting values. Each writer skips what needs an
// element that is missing.
#pragma once
#include <algorithm>
#include <cmath>

#include "tessel/procedures/utility.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/equilibrium.h"

namespace tessel::reactions {

using RealsS = QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealsI = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealsIS = QX_ARRAY_IS<QX_REALVARIABLE, QX_REALVARIABLE>;

// The element of a referenced array at `key`; null while either is missing.
template <class Element, class Array, class Reference, class Key>
Element* At(Reference& reference, Key key) {
    auto* array = Linked<Array>(reference);
    return array ? Find<Element>(*array, key) : nullptr;
}

// The record of the reaction `reaction` names in the configuration `reference` stands for; null
// while any step is missing.
QX_ZELRXNPARAMUNION* ReactionRecord(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction);

// EQUILCALC's keys: {1} for a reversible reaction whose reverse constants follow from KEQ.
inline QX_IntSetValue Automatic(QX_ZELRXNPARAMUNION* p) {
    return QX_IntSetValue(1, p && Is(p->REVERSIBLE.v(), "Yes") && Is(p->REVPARAMCALC.v(), "Automatic") ? 1 : 0);
}

// The starting value of a power term: a negative concentration (a gauge unit's) starts like 0.
inline double Power(double conc, double exponent) { return std::pow(std::max(conc, 0.0) + 1e-35, exponent); }

// The product of factor(c) over `set`, leaving out the member at 0-based position n.
template <class Factor>
double Product(const QX_SetValue& set, int n, Factor&& factor) {
    double product = 1.0;
    int skip = n;
    for (QX_StringSetIter c(set); c.Next(); --skip)
        if (skip != 0) product *= factor(c.v());
    return product;
}

// The product over the record's forward or reverse components of their factors in `terms`.
inline double TermsProduct(QX_ZELRXNPARAMUNION* p, QX_STRINGSET QX_ZELRXNPARAMUNION::*set, RealsS& terms, int n) {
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

// What a rate model reads of its temperature and the globals.
struct Thermal {
    QX_TEMPERATURE* t;
    QX_REALPARAMETER* cToK;
    QX_REALPARAMETER* r;
    bool ready() const { return t && cToK && r; }
};

// K's starting value by the record's KMETHOD: `first` for "Standard", first + 1 for "Reference",
// first + 2 (K = 0) for any other text.
void RateConstantStart(tessel::frame::Assigner& a, int32_t first, QX_ZELRXNPARAMUNION& p, QX_POS_LARGE& k,
                       const Thermal& th);
// The rate constant's equation in group g: "RateConstantP" for a partial pressure in N/sqm,
// "RateConstant" otherwise, K = 0 for an unknown KMETHOD.
void RateConstantEquation(tessel::frame::EquationWriter& e, int g, QX_ZELRXNPARAMUNION& p, QX_POS_LARGE& k,
                          const Thermal& th);

// The coefficients AF..DF and AR..DR of a reaction's kinetic record.
struct DrivingConstants {
    QX_REALVARIABLE* forward[4];
    QX_REALVARIABLE* reverse[4];
};
template <class Record>
DrivingConstants DrivingConstantsOf(Record& r) {
    return {{&r.AF, &r.BF, &r.CF, &r.DF}, {&r.AR, &r.BR, &r.CR, &r.DR}};
}
// exp(a + b/Tk + c ln Tk + d Tk) of the four coefficients at Tk.
double DrivingConstant(QX_REALVARIABLE* const (&c)[4], double tk);
// "DFConst" and "DFConstRev" in group g.
void DrivingConstantEquations(tessel::frame::EquationWriter& e, int g, QX_REALVARIABLE& dfc, QX_REALVARIABLE& dfcrev,
                              const DrivingConstants& c, QX_TEMPERATURE& t, QX_REALPARAMETER& cToK);

// The power procedure's call `site` in group g: out = u ^ ex with the configuration model's EPSPOW.
void PowerCall(tessel::frame::EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL& cm,
               QX_REALVARIABLE& out, QX_REALVARIABLE& u, QX_REALVARIABLE& ex);
// One power factor in group g: 1 = out / max(u, 1e-35) ^ ex as equation `site` when the
// configuration model's POWMETHOD is "Standard", else the call `site` + 1.
void PowerFactor(tessel::frame::EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL& cm,
                 QX_REALVARIABLE& out, QX_REALVARIABLE& u, QX_REALVARIABLE& ex);
// The power factors of the members c of `set` with an element in each array (and a configuration
// model): out(c) = CONCUSER(c) ^ exponents(c), as PowerFactor writes them.
void PowerFactors(tessel::frame::EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL* cm,
                  const QX_SetValue& set, RealsS& out, RealsS& concuser, RealsS& exponents);
// `target` = (1 / scale) constant times the product of `factors` over `set`, written only when
// every factor exists.
void DrivingTerm(tessel::frame::EquationWriter& e, const char* name, int g, QX_POS_LARGE& target, QX_REALVARIABLE& scale,
                 QX_REALVARIABLE& constant, RealsS& factors, const QX_SetValue& set);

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
// ln Kads(i) = c1 + c2/Tk + c3 ln Tk + c4 Tk at Tk; false while a coefficient is missing.
bool AdsorptionLog(const Adsorption& ads, int i, double tk, double& value);
// Per term of `terms`: "LnKadsTerm" and "KadsTerm" in group g.
void AdsorptionConstants(tessel::frame::EquationWriter& e, int g, const Adsorption& ads, const QX_SetValue& terms,
                         RealsI& lnkads, RealsI& kads, QX_TEMPERATURE* t, QX_REALPARAMETER* cToK);
// Per term and active component: the power factor (equation 4 or call 5) in group g.
void AdsorptionFactors(tessel::frame::EquationWriter& e, int g, int32_t statement, const Adsorption& ads,
                       const QX_SetValue& terms, RealsIS& factors, RealsS& concuser, QX_ZELRXNCFGMODEL* cm);
// The adsorption expression in group g: ADSEXPRESS = 1 (equation 6) without terms (a count below
// 1), else "AdsExpressTerm", written only when every constant and factor exists.
void AdsorptionExpression(tessel::frame::EquationWriter& e, int g, const Adsorption& ads, const QX_SetValue& terms,
                          RealsI& kads, RealsIS& factors, QX_REALVARIABLE& express, QX_REALVARIABLE& scale);

}  // namespace tessel::reactions
