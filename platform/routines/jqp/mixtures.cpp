#include "mixtures.h"

#include <cmath>

#include "equilibrium.h"

namespace jqp {

Gas GasAt(const Component& c, double T) {
    const double Tr = kTref, T2 = T * T, T3 = T2 * T, r2 = Tr * Tr, r3 = r2 * Tr;
    return {c.cpA + c.cpB * T + c.cpC * T2 + c.cpD * T3,
            c.cpB + 2 * c.cpC * T + 3 * c.cpD * T2,
            c.hf + c.cpA * (T - Tr) + c.cpB / 2 * (T2 - r2) + c.cpC / 3 * (T3 - r3) + c.cpD / 4 * (T3 * T - r3 * Tr),
            c.s0 + c.cpA * std::log(T / Tr) + c.cpB * (T - Tr) + c.cpC / 2 * (T2 - r2) + c.cpD / 3 * (T3 - r3)};
}

namespace {

// One pure component in a phase: H, S with their T and P derivatives, and Cp (= dH/dT).
struct Pure {
    double h, dhT, dhP, s, dsT, dsP;
};
Pure PureAt(const Component& c, Phase phase, double T, double P) {
    if (phase == Phase::Stable) {
        const std::optional<LnPsat> lnPsat = VapourPressure(c, T);
        const double psat = lnPsat ? std::exp(lnPsat->v) : 0.0;
        phase = psat > P ? Phase::Vapour : Phase::Liquid;
    }
    const double Tr = kTref, Pr = kPref;
    if (phase == Phase::Solid) {
        const double vs = c.mw / c.rhoSolid;
        return {c.hf - c.hvap + c.cpSolid * (T - Tr) + vs * (P - Pr), c.cpSolid, vs,
                c.s0 - c.hvap / Tr + c.cpSolid * std::log(T / Tr), c.cpSolid / T, 0.0};
    }
    const Gas g = GasAt(c, T);
    if (phase == Phase::Vapour) return {g.h, g.cp, 0.0, g.s - kR * std::log(P / Pr), g.cp / T, -kR / P};
    return {g.h - c.hvap + c.vliq * (P - Pr), g.cp, c.vliq, g.s - c.hvap / Tr, g.cp / T, 0.0};
}

// -R sum x ln x, added to an entropy.
void AddMixing(Value& s, const Fractions& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] > 0) {
            s.v -= kR * x[i] * std::log(x[i]);
            s.dx[i] -= kR * (std::log(x[i]) + 1);
        }
}

}  // namespace

Value Enthalpy(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    return Weighted(cs, x, [&](const Component& c) {
        const Pure p = PureAt(c, phase, T, P);
        return Value{p.h, p.dhT, p.dhP, {}};
    });
}

Value Entropy(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    Value s = Weighted(cs, x, [&](const Component& c) {
        const Pure p = PureAt(c, phase, T, P);
        return Value{p.s, p.dsT, p.dsP, {}};
    });
    if (phase != Phase::Solid) AddMixing(s, x);
    return s;
}

// The molar volume sum v = sum x_i v_i of a condensed phase, and the mass sum m = sum x_i mw_i:
// the molar density 1 / v or the mass density m / v.
std::optional<Value> CondensedDensity(const Components& cs, const Fractions& x, bool solid, bool mass) {
    double v = 0.0, m = 0.0;
    std::vector<double> vi(cs.size());
    for (size_t i = 0; i < cs.size(); ++i) {
        vi[i] = solid ? cs[i]->mw / cs[i]->rhoSolid : cs[i]->vliq;
        v += x[i] * vi[i];
        m += x[i] * cs[i]->mw;
    }
    if (!(v > 0)) return std::nullopt;
    Value r;
    r.v = mass ? m / v : 1 / v;
    r.dx.resize(cs.size());
    for (size_t i = 0; i < cs.size(); ++i)
        r.dx[i] = mass ? cs[i]->mw / v - m * vi[i] / (v * v) : -vi[i] / (v * v);
    return r;
}

Value VapourDensity(const Components& cs, const Fractions& x, double T, double P, bool mass) {
    double m = 1.0;
    std::vector<double> dm(cs.size(), 0.0);
    if (mass) {
        m = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) {
            m += x[i] * cs[i]->mw;
            dm[i] = cs[i]->mw;
        }
    }
    const double rho = P / (kR * T);
    Value r{rho * m, -rho / T * m, m / (kR * T), {}};
    for (double d : dm) r.dx.push_back(rho * d);
    return r;
}

const Components& FreeWater() {
    static const Components water{&Find("WATER")};
    return water;
}
const Fractions& FreeWaterFractions() {
    static const Fractions pure{1.0};
    return pure;
}

}  // namespace jqp
