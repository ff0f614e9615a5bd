/*
 * Supplies the steps that kinetic rate models share: finding the reaction record, the constants of
 * the reverse side, power factors and the adsorption terms. Functions that take an Assigner or
 * return a double compute starting values from current values, and those that take an
 * EquationWriter write the same formulas as rows. Adsorption runs in a chain, from coefficients to
 * LNKADS, to KADS, and with the power factors to the final expression. The writers skip a row
 * whose elements are absent, so MissingAdsorption is what puts a name to the gap.
 */
#include "kinetics.h"

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;

namespace tessel::reactions {

QX_ZELRXNPARAMUNION* ReactionRecord(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction) {
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(reference.Dereference());
    auto* name = Linked<QX_STRINGPARAMETER>(reaction);
    // The key read alike by the assignments, both equation passes and the value functions.
    const char* key = name ? tessel::frame::PassValue(*name) : nullptr;
    // The null key is tested before the lookup, so an unlinked reaction name gives null just as an
    // unknown reaction does.
    return cfg && key ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, key) : nullptr;
}

// The parameter type accepts only an array of exactly four pointers, none of which may be null. tk
// must be above zero, as it is both a divisor and the argument of a logarithm. Coefficients 2,
// -600, 0 and 0 at 300 give exp(2 - 2) = 1.
double DrivingConstant(QX_REALVARIABLE* const (&c)[4], double tk) {
    return std::exp(c[0]->v() + c[1]->v() / tk + (c[2]->v() * std::log(tk) + c[3]->v() * tk));
}

// Callers must keep six ordinals free from `first`: the user-specified branch uses the first three
// and the other branch the last three, so an assignment has the same ordinal whichever branch
// runs.
void StartReverseConstants(Assigner& a, int32_t first, QX_ZELRXNPARAMUNION& p, const ReverseSide& r, const double* tk) {
    if (Is(p.REVPARAMCALC.v(), "User-Specified")) {
        if (r.coefficients && tk) {
            a.set(first, r.dfc, DrivingConstant(r.coefficients->forward, *tk));
            a.set(first + 1, r.dfcrev, DrivingConstant(r.coefficients->reverse, *tk));
        }
        if (r.krev && r.k) a.set(first + 2, *r.krev, r.k->v());
    } else {
        a.set(first + 3, r.dfc, 1.0);
        a.set(first + 4, r.dfcrev, 1.0);
        // The small term keeps the start finite while KEQ is still zero: K = 2 then gives 200000.
        // At KEQ = 4 it hardly matters, and the start is about 0.5.
        if (r.krev && r.k && r.keq) a.set(first + 5, *r.krev, r.k->v() / (1e-5 + r.keq->v()));
    }
}

void ReverseConstants(EquationWriter& e, const ReverseRows& rows, QX_ZELRXNPARAMUNION& p, const ReverseSide& r,
                      QX_TEMPERATURE* t, QX_REALPARAMETER* cToK) {
    using namespace tessel::expr;
    if (!Is(e.val(p.REVPARAMCALC), "User-Specified")) {
        e.eq(rows.forwardUnit, -1.0 + r.dfc);
        e.eq(rows.reverseUnit, -1.0 + r.dfcrev);
        // Written as a product, so the row needs no division by KEQ and no small term as in the
        // starting value.
        if (r.krev && r.keq && r.k) e.eq(rows.equilibrium, *r.krev * *r.keq - *r.k);
        return;
    }
    if (r.coefficients && t && cToK) {
        const auto tk = *t + *cToK;
        const auto constant = [&](const tessel::frame::Statement& row, QX_REALVARIABLE& target,
                                  QX_REALVARIABLE* const (&k)[4]) {
            e.eq(row, target - exp(*k[0] + *k[1] / tk + (*k[2] * ln(tk) + *k[3] * tk)));
        };
        constant(rows.forwardConstant, r.dfc, r.coefficients->forward);
        constant(rows.reverseConstant, r.dfcrev, r.coefficients->reverse);
    }
    // Needs neither temperature nor coefficients, so it is written even when the two rows above
    // are skipped.
    if (r.krev && r.k) e.eq(rows.rateConstant, *r.krev - *r.k);
}

void PowerFactor(EquationWriter& e, const tessel::frame::Statement& explicitForm, const tessel::frame::Statement& call,
                 QX_ZELRXNCFGMODEL& cm, QX_REALVARIABLE& out, QX_REALVARIABLE& u, QX_REALVARIABLE& ex) {
    // Both forms relate the same three variables, and a call writes just one of them, so `out` is
    // never given two rows. For u = 0.04 and ex = 0.5 the factor is 0.2.
    if (Is(e.val(cm.POWMETHOD), "Standard")) return ExplicitPower(e, explicitForm)(out, u, ex);
    e.call<QXProc_PPOW>(call, u, ex, cm.EPSPOW, out);
}

namespace {
// The four coefficients of term i; false while one is missing.
bool Coefficients(const Adsorption& ads, int i, QX_REALVARIABLE* (&c)[4]) {
    // The array counts from 0 and KADSCOEF's second key from 1. On false, c may be only partly
    // filled, so callers use it only after true.
    for (int j = 0; j < 4; ++j)
        if (!ads.KADSCOEF || !(c[j] = Find<QX_REALVARIABLE>(*ads.KADSCOEF, i, j + 1))) return false;
    return true;
}
}  // namespace

std::string MissingAdsorption(const EquationWriter& e, const Adsorption& ads, const std::string& record,
                              const QX_SetValue& terms, RealsI& lnkads, RealsI& kads, RealsIS& factors, Reals& concuser,
                              QX_TEMPERATURE* t, QX_REALPARAMETER* cToK, const char* noModel) {
    using frame::NoElement;
    // AdsorptionOf sets all four pointers or none, so this one test also covers the KADSCOEF
    // dereference below.
    if (!ads.NADSTERM) return {};
    const auto pair = [](int i, const std::string& b) { return " has no element (" + std::to_string(i) + ", " + b + ")"; };
    for (QX_IntegerSetIter n(terms); n.Next();) {
        const int i = n.Integer();
        if (!lnkads.Find(i)) return NoElement("LNKADS", i);
        if (!kads.Find(i)) return NoElement("KADS", i);
        // Tested inside the loop because temperature is needed only once there is a term.
        if (!t || !cToK) return std::string(!t ? "T" : "C_TO_K") + " is not linked";
        for (int j = 1; j <= 4; ++j)
            if (!ads.KADSCOEF->Find(i, j)) return record + ".KADSCOEF" + pair(i, std::to_string(j));
        QX_ADSPARAM* term = ads.term(i);
        if (!term) return NoElement((record + ".ADSPARAM").c_str(), i);
        for (QX_StringSetIter c(e.val(term->ACTIVECOMPS)); c.Next();) {
            if (!factors.Find(i, e.val(c))) {
                std::string quoted = "\"";   // built in steps: GCC 12 at -O3 misjudges a chain of + here
                quoted += e.val(c);
                quoted += '"';
                return "ADSCOMPDRVFORCETERM" + pair(i, quoted);
            }
            if (!concuser.Find(e.val(c))) return NoElement("CONCUSER", e.val(c));
            if (!term->EXPONENT.Find(e.val(c)))
                return NoElement((record + ".ADSPARAM(" + std::to_string(i) + ").EXPONENT").c_str(), e.val(c));
            // Reported only on reaching an active component, since without one there is no power
            // factor to write and the configuration model is not needed.
            if (noModel) return noModel;
        }
    }
    return {};
}

bool AdsorptionLog(const Adsorption& ads, int i, double tk, double& value) {
    QX_REALVARIABLE* c[4];
    // `value` is left untouched on false, so the caller must test the result before using it.
    if (!Coefficients(ads, i, c)) return false;
    value = c[0]->v() + c[1]->v() / tk + (c[2]->v() * std::log(tk) + c[3]->v() * tk);
    return true;
}

void AdsorptionConstants(EquationWriter& e, const tessel::frame::Statement& logarithm,
                         const tessel::frame::Statement& constant, const Adsorption& ads, const QX_SetValue& terms,
                         RealsI& lnkads, RealsI& kads, QX_TEMPERATURE* t, QX_REALPARAMETER* cToK) {
    using namespace tessel::expr;
    for (QX_IntegerSetIter i(terms); i.Next();) {
        auto* lnk = Find<QX_REALVARIABLE>(lnkads, i.Integer());
        auto* k = Find<QX_REALVARIABLE>(kads, i.Integer());
        QX_REALVARIABLE* c[4];
        if (lnk && t && cToK && Coefficients(ads, i.Integer(), c)) {
            const auto tk = *t + *cToK;
            e.eq(logarithm, *lnk - (*c[0] + *c[1] / tk + (*c[2] * ln(tk) + *c[3] * tk)));
        }
        // Depends on LNKADS alone, so a missing temperature or coefficient drops the logarithm row
        // but not this one.
        if (k && lnk) e.eq(constant, *k - exp(*lnk));
    }
}

void AdsorptionFactors(EquationWriter& e, const tessel::frame::Statement& explicitForm,
                       const tessel::frame::Statement& power, const Adsorption& ads, const QX_SetValue& terms,
                       RealsIS& factors, Reals& concuser, QX_ZELRXNCFGMODEL* cm) {
    for (QX_IntegerSetIter i(terms); i.Next();) {
        QX_ADSPARAM* term = ads.term(i.Integer());
        if (!term) continue;
        for (QX_StringSetIter s(e.val(term->ACTIVECOMPS)); s.Next();) {
            auto* f = Find<QX_REALVARIABLE>(factors, i.Integer(), e.val(s));
            auto* user = Find<QX_REALVARIABLE>(concuser, e.val(s));
            auto* exponent = Find<QX_REALVARIABLE>(term->EXPONENT, e.val(s));
            if (f && user && exponent && cm) PowerFactor(e, explicitForm, power, *cm, *f, *user, *exponent);
        }
    }
}

void AdsorptionExpression(EquationWriter& e, const tessel::frame::Statement& unit,
                          const tessel::frame::Statement& expression, const Adsorption& ads, const QX_SetValue& terms,
                          RealsI& kads, RealsIS& factors, QX_REALVARIABLE& express, QX_REALVARIABLE& scale) {
    using namespace tessel::expr;
    if (!ads.NADSTERM) return;
    // No terms, or a count below one: the expression is 1, not an empty sum to a power.
    if (e.val(*ads.NADSTERM) < 1) return e.eq(unit, -1.0 + express);
    // One missing constant or factor drops the whole expression, not just its term. The check has
    // to come first, because the lambdas below dereference every lookup.
    for (QX_IntegerSetIter i(terms); i.Next();) {
        QX_ADSPARAM* term = ads.term(i.Integer());
        if (!term || !Find<QX_REALVARIABLE>(kads, i.Integer())) return;
        for (QX_StringSetIter s(e.val(term->ACTIVECOMPS)); s.Next();)
            if (!Find<QX_REALVARIABLE>(factors, i.Integer(), e.val(s))) return;
    }
    const auto adsorbed = sum<QX_IntegerSetIter>(terms, [&](QX_IntegerSetIter& i) {
        const QX_SetValue& active = e.val(ads.term(i.Integer())->ACTIVECOMPS);
        const auto factor = [&](QX_StringSetIter& s) -> auto& {
            return *Find<QX_REALVARIABLE>(factors, i.Integer(), e.val(s));
        };
        return *Find<QX_REALVARIABLE>(kads, i.Integer()) * product<QX_StringSetIter>(active, factor);
    });
    // Terms with constants 0.5 and 2 and factor products 0.4 and 0.9 sum to 0.2 + 1.8 = 2. With
    // ADS_POWER 2 and a scale of 2, the expression is 4 / 2 = 2.
    e.eq(expression, express - 1.0 / scale * pow(adsorbed, *ads.ADS_POWER));
}

}  // namespace tessel::reactions
