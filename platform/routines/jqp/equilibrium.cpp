#include "equilibrium.h"

#include <cmath>
#include <complex>
#include <string_view>

namespace jqp {

std::optional<LnPsat> VapourPressure(const Component& c, double tk) {
    const double d = tk + c.antoineC;
    if (!(d > 0)) return std::nullopt;
    return LnPsat{c.antoineA - c.antoineB / d, c.antoineB / (d * d)};
}

namespace {

// NRTL pairs with their own parameters, tau_ij = b_ij / T_K: fitted for this table's vapour pressures
// to published equilibria (header comment of kvalues.cpp).
struct Pair {
    const char *i, *j;
    double bij, bji, alpha;   // K, K, -
};
constexpr Pair kPairs[] = {
    {"WATER", "ETHANOL", 543.39, -2.913, 0.3},
    {"WATER", "BENZENE", 1789.87, 1240.72, 0.2},
};
constexpr double kAlpha = 0.3;

bool Is(const Component& c, const char* name) { return std::string_view(c.name) == name; }

// ln gamma_i of the NRTL liquid over x as given (the proportions enter only) at T_K; ideal when the
// fractions do not sum to a positive number. S is double, or complex for the derivatives.
template <class S>
void Nrtl(const KModel& m, const std::vector<S>& x, S tk, std::vector<S>& ln) {
    const size_t n = x.size();
    S total = 0.0;
    for (const S& v : x) total += v;
    ln.assign(n, S(0.0));
    if (!(std::real(total) > 0)) return;
    std::vector<S> tau(n * n), g(n * n), sum(n, S(0.0)), mean(n, S(0.0));
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j) {
            tau[k * n + j] = m.b[k * n + j] / tk;
            g[k * n + j] = std::exp(-m.alpha[k * n + j] * tau[k * n + j]);
            sum[j] += x[k] * g[k * n + j];
            mean[j] += x[k] * tau[k * n + j] * g[k * n + j];
        }
    for (size_t j = 0; j < n; ++j) mean[j] /= sum[j];
    for (size_t i = 0; i < n; ++i) {
        S v = mean[i];
        for (size_t j = 0; j < n; ++j) v += x[j] * g[i * n + j] * (tau[i * n + j] - mean[j]) / sum[j];
        ln[i] = v;
    }
}

}  // namespace

std::optional<KModel> KModelAt(const Components& cs, double t, double p) {
    KModel m;
    m.tk = t + kCelsius;
    m.p = p;
    if (!(m.tk > 0) || !(m.p > 0)) return std::nullopt;
    for (const Component* c : cs) {
        const std::optional<LnPsat> psat = VapourPressure(*c, m.tk);
        if (!psat) return std::nullopt;
        m.lnPsat.push_back(psat->v);
        m.dLnPsat.push_back(psat->dT);
        m.volume.push_back(c->vliq);
        m.delta.push_back(std::sqrt(std::fmax(c->hvap - kR * kTref, 0.0) / c->vliq));
    }
    const size_t n = cs.size();
    m.b.assign(n * n, 0.0);
    m.alpha.assign(n * n, kAlpha);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double d = m.delta[i] - m.delta[j];
            m.b[i * n + j] = std::fmin(m.volume[i], m.volume[j]) * d * d / (2 * kR);
            for (const Pair& pr : kPairs) {
                if (Is(*cs[i], pr.i) && Is(*cs[j], pr.j)) m.b[i * n + j] = pr.bij, m.alpha[i * n + j] = pr.alpha;
                if (Is(*cs[i], pr.j) && Is(*cs[j], pr.i)) m.b[i * n + j] = pr.bji, m.alpha[i * n + j] = pr.alpha;
            }
        }
    return m;
}

Activity LiquidActivity(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = x.size();
    Activity a;
    Nrtl<double>(m, x, m.tk, a.ln);
    if (!derivatives) return a;
    // Complex steps: exact to rounding, the model written once.
    using C = std::complex<double>;
    constexpr double h = 1e-30;
    a.dx.assign(n * n, 0.0);
    a.dT.assign(n, 0.0);
    std::vector<C> xc(x.begin(), x.end()), ln;
    for (size_t k = 0; k < n; ++k) {
        xc[k] += C(0.0, h);
        Nrtl<C>(m, xc, C(m.tk), ln);
        for (size_t i = 0; i < n; ++i) a.dx[i * n + k] = ln[i].imag() / h;
        xc[k] = x[k];
    }
    Nrtl<C>(m, xc, C(m.tk, h), ln);
    for (size_t i = 0; i < n; ++i) a.dT[i] = ln[i].imag() / h;
    return a;
}

KValues VapourLiquidK(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = m.volume.size();
    const Activity a = LiquidActivity(m, x, derivatives);
    KValues r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(a.dx.size())};
    for (size_t i = 0; i < n; ++i) {
        const double k = std::exp(a.ln[i] + m.lnPsat[i]) / (m.p * kBar);
        r.k[i] = k;
        r.dT[i] = k * (m.dLnPsat[i] + (derivatives ? a.dT[i] : 0.0));
        r.dP[i] = -k / m.p;
        for (size_t j = 0; j < n && derivatives; ++j) r.dx[i * n + j] = k * a.dx[i * n + j];
    }
    return r;
}

std::optional<KValues> VapourLiquidK(const Components& cs, const Fractions& x, double t, double p) {
    const std::optional<KModel> m = KModelAt(cs, t, p);
    if (!m) return std::nullopt;
    return VapourLiquidK(*m, x);
}

}  // namespace jqp
