// The liquid's activity model of "jqp" (the NRTL part: the comment at the top of kvalues.cpp) and its
// electrolyte part. The components whose table names end in signs are ions of that charge (NA+ +1,
// CL- -1); with ions and WATER present (x_w > 0) the liquid is
//   molecular components k: NRTL over the molecular components alone (the ions left out), on that
//                           salt-free basis: ln gamma_k = ln gamma_k^NRTL(x') + ln(sum x / sum x'),
//                           x' the molecular fractions; WATER adds the osmotic term ln a_w^el below
//   ions i:                 molality m_i = x_i / (x_w M_w), M_w = 0.018015 kg/mol; a_i = m_i gamma_i^m
//                           M_w on the mole-fraction scale of the ions' Gibbs energies (components.cpp),
//                           so ln gamma_i = ln gamma_i^m - ln(x_w / sum x)
// gamma_i^m and the osmotic coefficient phi from Pitzer's equations with the binary cation-anion
// parameters alone (theta = psi = 0), b = 1.2 kg^0.5/mol^0.5, alpha = 2.0 kg^0.5/mol^0.5:
//   I = sum m_i z_i^2 / 2, Z = sum m_i |z_i|, g(u) = 2 (1 - (1 + u) e^-u) / u^2,
//   g'(u) = -2 (1 - (1 + u + u^2 / 2) e^-u) / u^2, u = alpha sqrt(I)
//   B_ca = beta0 + beta1 g(u), B'_ca = beta1 g'(u) / I, Bphi_ca = beta0 + beta1 e^-u,
//   C_ca = Cphi / (2 sqrt|z_c z_a|)
//   F = -A_phi (sqrt I / (1 + b sqrt I) + (2 / b) ln(1 + b sqrt I)) + sum_c sum_a m_c m_a B'_ca
//   ln gamma_M^m = z_M^2 F + sum_a m_a (2 B_Ma + Z C_Ma) + |z_M| sum_c sum_a m_c m_a C_ca (anions alike)
//   ln a_w^el = -M_w (sum m_i) phi
//             = -M_w (sum m_i + 2 (-A_phi I^1.5 / (1 + b sqrt I) + sum_c sum_a m_c m_a (Bphi_ca + Z C_ca)))
// Constants at 25 C, used at every temperature: A_phi = 0.3915 kg^0.5/mol^0.5; NaCl beta0 = 0.0765,
// beta1 = 0.2664, Cphi = 0.00127 (Pitzer and Mayorga's 1973 tables of 1-1 electrolytes, as the
// standard handbooks reproduce them). With them water's activity is 0.967 at 1 mol/kg and 0.753 at
// 6.15 mol/kg (published 0.9669 and 0.753), and NaCl's mole-fraction constant of the table's Gibbs
// energies saturates water at 6.1 mol/kg (published 6.15). Without water, or with no ion, the liquid is
// NRTL over every component; pairs without parameters keep the Debye-Hueckel terms alone. Near I = 0
// g and g' are their series (cancellation), and at I = 0 the square-root terms are left out (their
// derivative there is infinite).
#include "equilibrium.h"

#include <algorithm>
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

struct Salt {
    const char *cation, *anion;
    double beta0, beta1, cphi;
};
constexpr Salt kSalts[] = {{"NA+", "CL-", 0.0765, 0.2664, 0.00127}};
constexpr double kAphi = 0.3915, kPitzerB = 1.2, kPitzerAlpha = 2.0;   // kg^0.5/mol^0.5

// The charge of a table name's trailing signs (NA+ 1, CL- -1, SO4-- -2); 0 for a molecule.
int Charge(const Component& c) {
    std::string_view name = c.name;
    int z = 0;
    while (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        z += name.back() == '+' ? 1 : -1;
        name.remove_suffix(1);
    }
    return z;
}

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

// g(u) and g'(u) of Pitzer's ionic-strength terms; their series below u = 1e-3, where the closed forms
// lose their digits.
template <class S>
void PitzerG(S u, S& g, S& dg) {
    if (std::real(u) < 1e-3) {
        g = 1.0 + u * (-2.0 / 3 + u * (0.25 + u * (-1.0 / 15 + u / 72.0)));
        dg = u * (-1.0 / 3 + u * (0.25 + u * (-0.1 + u / 36.0)));
        return;
    }
    const S e = std::exp(-u);
    g = 2.0 * (1.0 - (1.0 + u) * e) / (u * u);
    dg = -2.0 * (1.0 - (1.0 + u + u * u / 2.0) * e) / (u * u);
}

// The liquid: NRTL alone, or NRTL over the molecular components with Pitzer's ions (top of the file).
template <class S>
void Liquid(const KModel& m, const std::vector<S>& x, S tk, std::vector<S>& ln) {
    const size_t n = x.size();
    const bool ions = m.water >= 0 && std::real(x[size_t(m.water)]) > 0 &&
                      std::any_of(m.charge.begin(), m.charge.end(), [](int z) { return z != 0; });
    if (!ions) return Nrtl<S>(m, x, tk, ln);
    std::vector<S> molecular(x);
    S total = 0.0, kept = 0.0;
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        if (m.charge[i] != 0) molecular[i] = 0.0;
        else kept += x[i];
    }
    Nrtl<S>(m, molecular, tk, ln);
    const double mw = 0.018015;   // kg/mol
    const S xw = x[size_t(m.water)];
    std::vector<S> mol(n, S(0.0));
    S ionic = 0.0, z = 0.0, sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (m.charge[i] == 0 || std::real(x[i]) < 0) continue;   // a negative fraction counts as none
        mol[i] = x[i] / (xw * mw);
        ionic += 0.5 * mol[i] * double(m.charge[i] * m.charge[i]);
        z += mol[i] * double(std::abs(m.charge[i]));
        sum += mol[i];
    }
    S root = 0.0, g = 1.0, dg = 0.0;
    if (std::real(ionic) > 0) {
        root = std::sqrt(ionic);
        PitzerG<S>(kPitzerAlpha * root, g, dg);
    }
    S f = std::real(ionic) > 0 ? S(-kAphi * (root / (1.0 + kPitzerB * root) + 2.0 / kPitzerB * std::log(1.0 + kPitzerB * root)))
                               : S(0.0);
    S osmotic = -kAphi * ionic * root / (1.0 + kPitzerB * root), cc = 0.0;
    std::vector<S> own(n, S(0.0));   // sum over the counter-ions of m_j (2 B_ij + Z C_ij)
    for (size_t c = 0; c < n; ++c) {
        if (m.charge[c] <= 0) continue;
        for (size_t a = 0; a < n; ++a) {
            if (m.charge[a] >= 0) continue;
            const size_t ca = c * n + a;
            const double beta1 = m.beta1[ca];
            const S bphi = m.beta0[ca] + beta1 * std::exp(-kPitzerAlpha * root);
            const S bgamma = m.beta0[ca] + beta1 * g;
            const double cca = m.cphi[ca] / (2 * std::sqrt(double(std::abs(m.charge[c] * m.charge[a]))));
            const S pair = mol[c] * mol[a];
            if (std::real(ionic) > 0) f += pair * beta1 * dg / ionic;
            osmotic += pair * (bphi + z * cca);
            cc += pair * cca;
            own[c] += mol[a] * (2.0 * bgamma + z * cca);
            own[a] += mol[c] * (2.0 * bgamma + z * cca);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double zi = double(m.charge[i]);
        if (zi != 0) ln[i] = zi * zi * f + own[i] + std::fabs(zi) * cc - std::log(xw / total);
        else ln[i] += std::log(total / kept);
    }
    ln[size_t(m.water)] += -mw * (sum + 2.0 * osmotic);
}

}  // namespace

KModel LiquidModel(const Components& cs, double tk) {
    KModel m;
    m.tk = tk;
    const size_t n = cs.size();
    for (size_t i = 0; i < n; ++i) {
        const Component* c = cs[i];
        m.volume.push_back(c->vliq);
        m.delta.push_back(std::sqrt(std::fmax(c->hvap - kR * kTref, 0.0) / c->vliq));
        m.charge.push_back(Charge(*c));
        if (m.water < 0 && Is(*c, "WATER")) m.water = int(i);
    }
    m.b.assign(n * n, 0.0);
    m.alpha.assign(n * n, kAlpha);
    m.beta0.assign(n * n, 0.0);
    m.beta1.assign(n * n, 0.0);
    m.cphi.assign(n * n, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double d = m.delta[i] - m.delta[j];
            m.b[i * n + j] = std::fmin(m.volume[i], m.volume[j]) * d * d / (2 * kR);
            for (const Pair& pr : kPairs) {
                if (Is(*cs[i], pr.i) && Is(*cs[j], pr.j)) m.b[i * n + j] = pr.bij, m.alpha[i * n + j] = pr.alpha;
                if (Is(*cs[i], pr.j) && Is(*cs[j], pr.i)) m.b[i * n + j] = pr.bji, m.alpha[i * n + j] = pr.alpha;
            }
            for (const Salt& s : kSalts)
                if (Is(*cs[i], s.cation) && Is(*cs[j], s.anion))
                    m.beta0[i * n + j] = s.beta0, m.beta1[i * n + j] = s.beta1, m.cphi[i * n + j] = s.cphi;
        }
    return m;
}

std::optional<KModel> KModelAt(const Components& cs, double t, double p) {
    const double tk = t + kCelsius;
    if (!(tk > 0) || !(p > 0)) return std::nullopt;
    KModel m = LiquidModel(cs, tk);
    m.p = p;
    for (const Component* c : cs) {
        const std::optional<LnPsat> psat = VapourPressure(*c, m.tk);
        if (!psat) return std::nullopt;
        m.lnPsat.push_back(psat->v);
        m.dLnPsat.push_back(psat->dT);
    }
    return m;
}

Activity LiquidActivity(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = x.size();
    Activity a;
    Liquid<double>(m, x, m.tk, a.ln);
    if (!derivatives) return a;
    // Complex steps: exact to rounding, the model written once.
    using C = std::complex<double>;
    constexpr double h = 1e-30;
    a.dx.assign(n * n, 0.0);
    a.dT.assign(n, 0.0);
    std::vector<C> xc(x.begin(), x.end()), ln;
    for (size_t k = 0; k < n; ++k) {
        xc[k] += C(0.0, h);
        Liquid<C>(m, xc, C(m.tk), ln);
        for (size_t i = 0; i < n; ++i) a.dx[i * n + k] = ln[i].imag() / h;
        xc[k] = x[k];
    }
    Liquid<C>(m, xc, C(m.tk, h), ln);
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
