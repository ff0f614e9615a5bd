#include "equilibrium.h"

#include <cmath>

namespace jqp {

std::optional<LnPsat> VapourPressure(const Component& c, double tk) {
    const double d = tk + c.antoineC;
    if (!(d > 0)) return std::nullopt;
    return LnPsat{c.antoineA - c.antoineB / d, c.antoineB / (d * d)};
}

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
    return m;
}

Activity RegularSolution(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = m.volume.size();
    Activity a{std::vector<double>(n, 0.0), std::vector<double>(derivatives ? n * n : 0, 0.0)};
    double s = 0.0, d = 0.0;
    for (size_t j = 0; j < n; ++j) {
        s += x[j] * m.volume[j];
        d += x[j] * m.volume[j] * m.delta[j];
    }
    if (!(s > 0)) return a;
    const double mean = d / s, rt = kR * m.tk;
    for (size_t i = 0; i < n; ++i) {
        const double di = m.delta[i] - mean;
        a.ln[i] = m.volume[i] * di * di / rt;
        for (size_t k = 0; k < n && derivatives; ++k)
            a.dx[i * n + k] = -2.0 * m.volume[i] * di * m.volume[k] * (m.delta[k] - mean) / (s * rt);
    }
    return a;
}

KValues VapourLiquidK(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = m.volume.size();
    const Activity a = RegularSolution(m, x, derivatives);
    KValues r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(a.dx.size())};
    for (size_t i = 0; i < n; ++i) {
        const double k = std::exp(a.ln[i] + m.lnPsat[i]) / (m.p * kBar);
        r.k[i] = k;
        r.dT[i] = k * (m.dLnPsat[i] - a.ln[i] / m.tk);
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
