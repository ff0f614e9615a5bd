#include "kinetics.h"

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;

namespace tessel::reactions {

QX_ZELRXNPARAMUNION* ReactionRecord(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction) {
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(reference.Dereference());
    auto* name = static_cast<QX_STRINGPARAMETER*>(reaction.ExternalLink());
    return cfg && name && name->v() ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, name->v()) : nullptr;
}

void RateConstantStart(Assigner& a, int32_t first, QX_ZELRXNPARAMUNION& p, QX_POS_LARGE& k, const Thermal& th) {
    if (Is(p.KMETHOD.v(), "Standard")) {
        if (!th.ready()) return;
        const double tk = th.t->v() + th.cToK->v();
        a.set(first, k, p.PRE_EXP.v() * std::pow(tk, p.TEMP_EXP.v()) * std::exp(-1000000.0 * p.ACT_ENERGY.v() / (th.r->v() * tk)));
    } else if (Is(p.KMETHOD.v(), "Reference")) {
        if (!th.ready()) return;
        const double tk = th.t->v() + th.cToK->v(), tref = p.TREF.v() + th.cToK->v();
        a.set(first + 1, k, p.PRE_EXP.v() * std::pow(tk / tref, p.TEMP_EXP.v()) *
                                std::exp(-(1000000.0 * p.ACT_ENERGY.v() / th.r->v() * (1 / tk - 1 / tref))));
    } else {
        a.set(first + 2, k, int32_t(0));
    }
}

void RateConstantEquation(EquationWriter& e, int g, QX_ZELRXNPARAMUNION& p, QX_POS_LARGE& k, const Thermal& th) {
    const char* kmethod = e.val(p.KMETHOD);
    const bool standard = Is(kmethod, "Standard");
    if (!standard && !Is(kmethod, "Reference")) return e.eq("RateConstant", g, Identity, k);
    if (!th.ready()) return;
    const bool scaled = Is(e.val(p.CBASIS), "Partial pressure") && Is(e.val(p.PRESUNIT), "N/sqm");
    QX_TEMPERATURE& t = *th.t;
    QX_REALPARAMETER &cToK = *th.cToK, &r = *th.r;
    const auto tk = [&] { e.put(Add, t, cToK); };
    const auto tref = [&] { e.put(Add, p.TREF, cToK); };
    // Tk^TEMP_EXP exp(-1e6 E / (R Tk)), or (Tk/Tr)^TEMP_EXP exp(-(1e6 E / R)(1/Tk - 1/Tr)).
    const auto power = [&] {
        if (standard) e.put(RaiseToPower, tk, p.TEMP_EXP);
        else e.put(RaiseToPower, Divide, tk, tref, p.TEMP_EXP);
    };
    const auto exponential = [&] {
        if (standard) e.put(Exp, Divide, Multiply, -1000000.0, p.ACT_ENERGY, Multiply, r, tk);
        else e.put(Exp, Negate, Multiply, Divide, Multiply, 1000000.0, p.ACT_ENERGY, r, Subtract, Divide, 1, tk, Divide, 1, tref);
    };
    if (scaled) e.eq("RateConstantP", g, Subtract, Divide, k, Add, 1.0e-35, p.PRE_EXP, Multiply, power, exponential);
    else e.eq("RateConstant", g, Subtract, k, Multiply, Multiply, p.PRE_EXP, power, exponential);
}

double DrivingConstant(QX_REALVARIABLE* const (&c)[4], double tk) {
    return std::exp(c[0]->v() + c[1]->v() / tk + (c[2]->v() * std::log(tk) + c[3]->v() * tk));
}

void DrivingConstantEquations(EquationWriter& e, int g, QX_REALVARIABLE& dfc, QX_REALVARIABLE& dfcrev,
                              const DrivingConstants& c, QX_TEMPERATURE& t, QX_REALPARAMETER& cToK) {
    const auto tk = [&] { e.put(Add, t, cToK); };
    const auto constant = [&](const char* name, QX_REALVARIABLE& target, QX_REALVARIABLE* const (&k)[4]) {
        e.eq(name, g, Subtract, target, Exp, Add, Add, *k[0], Divide, *k[1], tk, Add, Multiply, *k[2], Ln, tk, Multiply,
             *k[3], tk);
    };
    constant("DFConst", dfc, c.forward);
    constant("DFConstRev", dfcrev, c.reverse);
}

void PowerCall(EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL& cm, QX_REALVARIABLE& out,
               QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
    e.call<QXProc_PPOW>(site, g, EquationWriter::Site{.statement = statement}, [&](QX_DynamicProcExtensions& a) {
        a.Argument(u);
        a.Argument(ex);
        a.Argument(cm.EPSPOW);
        a.Argument(out);
    });
}

void PowerFactor(EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL& cm, QX_REALVARIABLE& out,
                 QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
    if (Is(e.val(cm.POWMETHOD), "Standard")) e.eq(site, g, Subtract, 1, Divide, out, RaiseToPower, Max, u, 1.0e-35, ex);
    else PowerCall(e, site + 1, g, statement, cm, out, u, ex);
}

void PowerFactors(EquationWriter& e, int site, int g, int32_t statement, QX_ZELRXNCFGMODEL* cm, const QX_SetValue& set,
                  RealsS& out, RealsS& concuser, RealsS& exponents) {
    for (QX_StringSetIter i(set); i.Next();) {
        auto* x = Find<QX_REALVARIABLE>(out, i.v());
        auto* u = Find<QX_REALVARIABLE>(concuser, i.v());
        auto* ex = Find<QX_REALVARIABLE>(exponents, i.v());
        if (x && u && ex && cm) PowerFactor(e, site, g, statement, *cm, *x, *u, *ex);
    }
}

void DrivingTerm(EquationWriter& e, const char* name, int g, QX_POS_LARGE& target, QX_REALVARIABLE& scale,
                 QX_REALVARIABLE& constant, RealsS& factors, const QX_SetValue& set) {
    for (QX_StringSetIter i(set); i.Next();)
        if (!Find<QX_REALVARIABLE>(factors, i.v())) return;
    e.eq(name, g, Subtract, target, Multiply, Multiply, Divide, 1.0, scale, constant, [&] {
        e.list<QX_StringSetIter>(ProductList, set, [&](QX_StringSetIter& i) { e.put(*Find<QX_REALVARIABLE>(factors, i.v())); });
    });
}

namespace {
// The four coefficients of term i; false while one is missing.
bool Coefficients(const Adsorption& ads, int i, QX_REALVARIABLE* (&c)[4]) {
    for (int j = 0; j < 4; ++j)
        if (!ads.KADSCOEF || !(c[j] = Find<QX_REALVARIABLE>(*ads.KADSCOEF, i, j + 1))) return false;
    return true;
}
}  // namespace

bool AdsorptionLog(const Adsorption& ads, int i, double tk, double& value) {
    QX_REALVARIABLE* c[4];
    if (!Coefficients(ads, i, c)) return false;
    value = c[0]->v() + c[1]->v() / tk + (c[2]->v() * std::log(tk) + c[3]->v() * tk);
    return true;
}

void AdsorptionConstants(EquationWriter& e, int g, const Adsorption& ads, const QX_SetValue& terms, RealsI& lnkads,
                         RealsI& kads, QX_TEMPERATURE* t, QX_REALPARAMETER* cToK) {
    for (QX_IntegerSetIter i(terms); i.Next();) {
        auto* lnk = Find<QX_REALVARIABLE>(lnkads, i.Integer());
        auto* k = Find<QX_REALVARIABLE>(kads, i.Integer());
        QX_REALVARIABLE* c[4];
        if (lnk && t && cToK && Coefficients(ads, i.Integer(), c)) {
            const auto tk = [&] { e.put(Add, *t, *cToK); };
            e.eq("LnKadsTerm", g, Subtract, *lnk, Add, Add, *c[0], Divide, *c[1], tk, Add, Multiply, *c[2], Ln, tk, Multiply,
                 *c[3], tk);
        }
        if (k && lnk) e.eq("KadsTerm", g, Subtract, *k, Exp, *lnk);
    }
}

void AdsorptionFactors(EquationWriter& e, int g, int32_t statement, const Adsorption& ads, const QX_SetValue& terms,
                       RealsIS& factors, RealsS& concuser, QX_ZELRXNCFGMODEL* cm) {
    for (QX_IntegerSetIter i(terms); i.Next();) {
        QX_ADSPARAM* term = ads.term(i.Integer());
        if (!term) continue;
        for (QX_StringSetIter s(e.val(term->ACTIVECOMPS)); s.Next();) {
            auto* f = Find<QX_REALVARIABLE>(factors, i.Integer(), s.v());
            auto* user = Find<QX_REALVARIABLE>(concuser, s.v());
            auto* exponent = Find<QX_REALVARIABLE>(term->EXPONENT, s.v());
            if (f && user && exponent && cm) PowerFactor(e, 4, g, statement, *cm, *f, *user, *exponent);
        }
    }
}

void AdsorptionExpression(EquationWriter& e, int g, const Adsorption& ads, const QX_SetValue& terms, RealsI& kads,
                          RealsIS& factors, QX_REALVARIABLE& express, QX_REALVARIABLE& scale) {
    if (!ads.NADSTERM) return;
    // No terms, or a count below one: the expression is 1, not an empty sum to a power.
    if (e.val(*ads.NADSTERM) < 1) return e.eq(6, g, Add, -1.0, express);
    for (QX_IntegerSetIter i(terms); i.Next();) {
        QX_ADSPARAM* term = ads.term(i.Integer());
        if (!term || !Find<QX_REALVARIABLE>(kads, i.Integer())) return;
        for (QX_StringSetIter s(e.val(term->ACTIVECOMPS)); s.Next();)
            if (!Find<QX_REALVARIABLE>(factors, i.Integer(), s.v())) return;
    }
    e.eq("AdsExpressTerm", g, Subtract, express, Multiply, Divide, 1.0, scale, RaiseToPower, [&] {
        e.list<QX_IntegerSetIter>(SumList, terms, [&](QX_IntegerSetIter& i) {
            QX_ADSPARAM* term = ads.term(i.Integer());
            e.put(Multiply, *Find<QX_REALVARIABLE>(kads, i.Integer()), [&] {
                e.list<QX_StringSetIter>(ProductList, e.val(term->ACTIVECOMPS), [&](QX_StringSetIter& s) {
                    e.put(*Find<QX_REALVARIABLE>(factors, i.Integer(), s.v()));
                });
            });
        });
    }, *ads.ADS_POWER);
}

}  // namespace tessel::reactions
