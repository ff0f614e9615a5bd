// The 1995 IAPWS formulation of water's Helmholtz energy (water95.h): the release's coefficients,
// its ideal part (eight terms) and its residual part (seven polynomial, 44 exponential, three Gaussian
// and two non-analytic terms about the critical point).
#include "water95.h"

#include <cmath>

namespace jqp::water95 {
namespace {

struct Term {
    double n, d, t;
};
constexpr Term kPolynomial[] = {
    {0.12533547935523e-1, 1, -0.5}, {0.78957634722828e1, 1, 0.875}, {-0.87803203303561e1, 1, 1},
    {0.31802509345418, 2, 0.5},     {-0.26145533859358, 2, 0.75},   {-0.78199751687981e-2, 3, 0.375},
    {0.88089493102134e-2, 4, 1},
};
struct Exponential {
    int c;
    double n, d, t;
};
constexpr Exponential kExponential[] = {
    {1, -0.66856572307965, 1, 4},      {1, 0.20433810950965, 1, 6},       {1, -0.66212605039687e-4, 1, 12},
    {1, -0.19232721156002, 2, 1},      {1, -0.25709043003438, 2, 5},      {1, 0.16074868486251, 3, 4},
    {1, -0.40092828925807e-1, 4, 2},   {1, 0.39343422603254e-6, 4, 13},   {1, -0.75941377088144e-5, 5, 9},
    {1, 0.56250979351888e-3, 7, 3},    {1, -0.15608652257135e-4, 9, 4},   {1, 0.11537996422951e-8, 10, 11},
    {1, 0.36582165144204e-6, 11, 4},   {1, -0.13251180074668e-11, 13, 13}, {1, -0.62639586912454e-9, 15, 1},
    {2, -0.10793600908932, 1, 7},      {2, 0.17611491008752e-1, 2, 1},    {2, 0.22132295167546, 2, 9},
    {2, -0.40247669763528, 2, 10},     {2, 0.58083399985759, 3, 10},      {2, 0.49969146990806e-2, 4, 3},
    {2, -0.31358700712549e-1, 4, 7},   {2, -0.74315929710341, 4, 10},     {2, 0.47807329915480, 5, 10},
    {2, 0.20527940895948e-1, 6, 6},    {2, -0.13636435110343, 6, 10},     {2, 0.14180634400617e-1, 7, 10},
    {2, 0.83326504880713e-2, 9, 1},    {2, -0.29052336009585e-1, 9, 2},   {2, 0.38615085574206e-1, 9, 3},
    {2, -0.20393486513704e-1, 9, 4},   {2, -0.16554050063734e-2, 9, 8},   {2, 0.19955571979541e-2, 10, 6},
    {2, 0.15870308324157e-3, 10, 9},   {2, -0.16388568342530e-4, 12, 8},  {3, 0.43613615723811e-1, 3, 16},
    {3, 0.34994005463765e-1, 4, 22},   {3, -0.76788197844621e-1, 4, 23},  {3, 0.22446277332006e-1, 5, 23},
    {4, -0.62689710414685e-4, 14, 10}, {6, -0.55711118565645e-9, 3, 50},  {6, -0.19905718354408, 6, 44},
    {6, 0.31777497330738, 6, 46},      {6, -0.11841182425981, 6, 50},
};
struct Gaussian {
    double n, d, t, alpha, beta, gamma, eps;
};
constexpr Gaussian kGaussian[] = {
    {-0.31306260323435e2, 3, 0, 20, 150, 1.21, 1},
    {0.31546140237781e2, 3, 1, 20, 150, 1.21, 1},
    {-0.25213154341695e4, 3, 4, 20, 250, 1.25, 1},
};
struct NonAnalytic {
    double n, a, b, B, C, D, A, beta;
};
constexpr NonAnalytic kNonAnalytic[] = {
    {-0.14874640856724, 3.5, 0.85, 0.2, 28, 700, 0.32, 0.3},
    {0.31806110878444, 3.5, 0.95, 0.2, 32, 800, 0.32, 0.3},
};
constexpr double kIdealN[] = {-8.3204464837497, 6.6832105275932, 3.00632};
constexpr double kIdealExp[][2] = {
    {0.012436, 1.28728967}, {0.97315, 3.53734222}, {1.27950, 7.74073708}, {0.96956, 9.24437796}, {0.24873, 27.5075105},
};

}  // namespace

Helmholtz Ideal(double delta, double tau) {
    Helmholtz h;
    h.v = std::log(delta) + kIdealN[0] + kIdealN[1] * tau + kIdealN[2] * std::log(tau);
    h.d = 1 / delta, h.dd = -1 / (delta * delta);
    h.t = kIdealN[1] + kIdealN[2] / tau, h.tt = -kIdealN[2] / (tau * tau);
    for (const auto& [n, g] : kIdealExp) {
        const double e = std::exp(-g * tau), q = 1 - e;
        h.v += n * std::log(q);
        h.t += n * g * (1 / q - 1);
        h.tt -= n * g * g * e / (q * q);
    }
    return h;
}

Helmholtz Residual(double delta, double tau) {
    Helmholtz h;
    // Whole powers by products and exp(-delta^c) once for each c: with pow and exp term by term they
    // took nine tenths of steam's cost near Tc.
    double dk[16], tk[51], ec[7];
    dk[0] = tk[0] = 1;
    for (int k = 1; k < 16; ++k) dk[k] = dk[k - 1] * delta;
    for (int k = 1; k < 51; ++k) tk[k] = tk[k - 1] * tau;
    for (int c = 1; c < 7; ++c) ec[c] = std::exp(-dk[c]);
    const auto tauTo = [&](double t) { return t >= 0 && t < 51 && t == std::floor(t) ? tk[static_cast<int>(t)] : std::pow(tau, t); };
    for (const auto& [n, d, t] : kPolynomial) {
        const double v = n * dk[static_cast<int>(d)] * tauTo(t);
        h.v += v, h.d += v * d / delta, h.dd += v * d * (d - 1) / (delta * delta);
        h.t += v * t / tau, h.tt += v * t * (t - 1) / (tau * tau), h.dt += v * d * t / (delta * tau);
    }
    for (const auto& [c, n, d, t] : kExponential) {
        const double dc = dk[c], v = n * dk[static_cast<int>(d)] * tauTo(t) * ec[c];
        const double k = d - c * dc;
        h.v += v, h.d += v * k / delta, h.dd += v * (k * (k - 1) - c * c * dc) / (delta * delta);
        h.t += v * t / tau, h.tt += v * t * (t - 1) / (tau * tau), h.dt += v * k * t / (delta * tau);
    }
    for (const auto& [n, d, t, alpha, beta, gamma, eps] : kGaussian) {
        const double x = delta - eps, y = tau - gamma;
        const double v = n * dk[static_cast<int>(d)] * tauTo(t) * std::exp(-alpha * x * x - beta * y * y);
        const double fd = d / delta - 2 * alpha * x, ft = t / tau - 2 * beta * y;
        h.v += v, h.d += v * fd, h.dd += v * (fd * fd - d / (delta * delta) - 2 * alpha);
        h.t += v * ft, h.tt += v * (ft * ft - t / (tau * tau) - 2 * beta), h.dt += v * fd * ft;
    }
    // At delta = 1 its powers of (delta - 1)^2 below zero meet 0: a step off it the value does not see.
    if (std::fabs(delta - 1) < 1e-8) delta = 1 + 1e-8;
    for (const auto& [n, a, b, B, C, D, A, beta] : kNonAnalytic) {
        const double e = delta - 1, e2 = e * e, u = tau - 1;
        const double theta = (1 - tau) + A * std::pow(e2, 1 / (2 * beta));
        const double Dl = theta * theta + B * std::pow(e2, a);
        const double psi = std::exp(-C * e2 - D * u * u);
        const double psiD = -2 * C * e * psi, psiDD = (2 * C * e2 - 1) * 2 * C * psi;
        const double psiT = -2 * D * u * psi, psiTT = (2 * D * u * u - 1) * 2 * D * psi, psiDT = 4 * C * D * e * u * psi;
        const double p1 = std::pow(e2, 1 / (2 * beta) - 1);
        const double DlD = e * (A * theta * 2 / beta * p1 + 2 * B * a * std::pow(e2, a - 1));
        const double DlDD = DlD / e + e2 * (4 * B * a * (a - 1) * std::pow(e2, a - 2) + 2 * A * A / (beta * beta) * p1 * p1 +
                                            A * theta * 4 / beta * (1 / (2 * beta) - 1) * std::pow(e2, 1 / (2 * beta) - 2));
        const double Db = std::pow(Dl, b), Db1 = b * std::pow(Dl, b - 1), Db2 = b * (b - 1) * std::pow(Dl, b - 2);
        const double DbD = Db1 * DlD, DbDD = Db1 * DlDD + Db2 * DlD * DlD;
        const double DbT = -2 * theta * Db1, DbTT = 2 * Db1 + 4 * theta * theta * Db2;
        const double DbDT = -A * Db1 * 2 / beta * e * p1 - 2 * theta * Db2 * DlD;
        h.v += n * Db * delta * psi;
        h.d += n * (Db * (psi + delta * psiD) + DbD * delta * psi);
        h.dd += n * (Db * (2 * psiD + delta * psiDD) + 2 * DbD * (psi + delta * psiD) + DbDD * delta * psi);
        h.t += n * delta * (DbT * psi + Db * psiT);
        h.tt += n * delta * (DbTT * psi + 2 * DbT * psiT + Db * psiTT);
        h.dt += n * (Db * (psiT + delta * psiDT) + delta * DbD * psiT + DbT * (psi + delta * psiD) + DbDT * delta * psi);
    }
    return h;
}

namespace {
constexpr double kMolarRhoc = kRhoc / kMw;
}

Pressure PressureAt(double T, double rho) {
    const double delta = rho / kMolarRhoc;
    const Helmholtz r = Residual(delta, kTc / T);
    return {rho * kR * T * (1 + delta * r.d), kR * T * (1 + 2 * delta * r.d + delta * delta * r.dd)};
}

namespace {
// The root of P(rho) = P by Newton steps inside a bracket: from 1250 kg/m3 down on the dense side,
// where Newton from above on the convex liquid branch stays above its root, or from the ideal gas's
// density up on the vapour's, concave, from below; halving the bracket is the fallback. Nothing where
// the branch has no root (stretched past its spinodal: the slope turns before P is reached).
// The release's own saturated-liquid density (its supplementary equation) [kmol/m3], below Tc.
double SaturatedLiquidDensity(double T) {
    const double t = std::cbrt(1 - T / kTc), t2 = t * t, t5 = t2 * t2 * t, t16 = t5 * t5 * t5 * t;
    const double b = 1 + 1.99274064 * t + 1.09965342 * t2 - 0.510839303 * t5 - 1.75493479 * t16 -
                     45.5170352 * std::pow(t, 43) - 6.74694450e5 * std::pow(t, 110);
    return b * kRhoc / kMw;
}

std::optional<double> RootAt(double T, double P, bool dense) {
    // Inside the dome the formulation has loops of its own (at 601.8 K, 300 bar a root at 344 kg/m3
    // with Cp 1e5 times water's): below Tc the dense root is looked for only from 0.97 of the
    // saturated liquid's density up.
    double lo = dense && T < kTc ? 0.97 * SaturatedLiquidDensity(T) : 0.0, hi = 1250.0 / kMw, rho = dense ? hi : P / (kR * T);
    // Under that the liquid is stretched past saturation: none is reported.
    if (lo > 0 && !(PressureAt(T, lo).p < P)) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const Pressure p = PressureAt(T, rho);
        const double f = p.p - P;
        if (f == 0 && p.dRho > 0) break;
        if (!(p.dRho > 0)) {
            if (!dense) return std::nullopt;
            lo = rho;
        } else if (f > 0) {
            hi = rho;
        } else {
            lo = rho;
        }
        double next = p.dRho > 0 ? rho - f / p.dRho : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const bool done = std::fabs(next - rho) < 1e-13 * rho || hi - lo < 1e-13 * hi;
        rho = next;
        if (done) break;
    }
    const Pressure p = PressureAt(T, rho);
    if (!(std::fabs(p.p - P) < 1e-7 * std::fmax(P, 1e5)) || !(p.dRho > 0)) return std::nullopt;
    // Below Tc a root on the wrong side of the critical density is the other phase's.
    if (T < kTc && (rho < kMolarRhoc) == dense) return std::nullopt;
    return rho;
}
}  // namespace

std::optional<double> LiquidDensity(double T, double P) { return RootAt(T, P, true); }
// Past Tc the one root from one side, so that the liquid's and the vapour's are one to the last bit
// (along the flat isotherms next to the critical point Newton from below stopped elsewhere within P's
// tolerance: 0.26 kJ/kmol/K apart in S at Tc).
std::optional<double> VapourDensity(double T, double P) { return RootAt(T, P, !(T < kTc)); }

State StateAt(double T, double rho) {
    const double delta = rho / kMolarRhoc, tau = kTc / T;
    const Helmholtz r = Residual(delta, tau);
    const double z = 1 + delta * r.d, X = 1 + delta * r.d - delta * tau * r.dt, Y = 1 + 2 * delta * r.d + delta * delta * r.dd;
    const double RT = kR * T, dPdRho = RT * Y, dPdT = rho * kR * X;
    State s;
    s.rho = rho, s.z = z, s.v = 1 / rho;
    s.vP = -1 / (rho * rho * dPdRho), s.vT = dPdT / (rho * rho * dPdRho), s.cvLessCp = T * s.vT * s.vT / s.vP;
    s.h = RT * (tau * r.t + delta * r.d);
    s.s = kR * (tau * r.t - r.v + std::log(z));
    s.g = RT * (r.v + z - 1 - std::log(z));
    s.cp = kR * (-tau * tau * r.tt + X * X / Y - 1);
    const Helmholtz o = Ideal(delta * z, tau);
    s.h0 = RT * (1 + tau * o.t);
    s.s0 = kR * (tau * o.t - o.v);
    s.cp0 = kR * (1 - tau * tau * o.tt);
    return s;
}

namespace {
// The state at p* carried to P by its volume (FluidAt): its values alone, with v*' = vT + vP dp*/dT
// the T slope of the volume it carries, so that G, H, S and V are those of one G(T, P).
std::optional<Fluid> CarriedAt(double T, double P, double pstar, double dpstar, bool liquid) {
    const std::optional<double> rho = liquid ? LiquidDensity(T, pstar) : VapourDensity(T, pstar);
    if (!rho) return std::nullopt;
    const State s = StateAt(T, *rho);
    const double RT = kR * T, dp = P - pstar, vd = s.vT + s.vP * dpstar;
    Fluid l{};
    l.g = s.g + RT * std::log(pstar / P) + s.v * dp, l.gP = s.v - RT / P;
    l.h = s.h + (s.v - T * vd) * dp, l.hP = s.v - T * vd;
    l.s = s.s - vd * dp + kR * std::log(P / pstar), l.sP = -vd + kR / P;
    l.v = s.v, l.vT = vd, l.vP = 0.0, l.z = P * s.v / RT;
    l.cp = s.cp, l.cvLessCp = s.cvLessCp;
    return l;
}
}  // namespace

std::optional<Fluid> FluidAt(double T, double P, double pstar, double dpstar, bool liquid, double ddpstar) {
    const double at = liquid ? std::fmax(P, pstar) : std::fmin(P, pstar);
    if (P == at) {
        const std::optional<double> rho = liquid ? LiquidDensity(T, P) : VapourDensity(T, P);
        if (!rho) return std::nullopt;
        const State s = StateAt(T, *rho);
        const double RT = kR * T;
        return Fluid{s.g,        -s.s,       s.v - RT / P, s.h, s.cp, s.v - T * s.vT, s.s,        s.cp / T,
                     -s.vT + kR / P, s.cp, s.v, s.vT,         s.vP, s.z,  s.cvLessCp};
    }
    std::optional<Fluid> l = CarriedAt(T, P, pstar, dpstar, liquid);
    // Its T slopes by differences, p* moved along its curve: they need the volume's second slope (by
    // 0.01 K, H's third slope near Tc left Cp 1e-5 off dH/dT).
    const double dt = 0.002, bend = 0.5 * ddpstar * dt * dt;
    const std::optional<Fluid> up = CarriedAt(T + dt, P, pstar + dpstar * dt + bend, dpstar + ddpstar * dt, liquid),
                               down = CarriedAt(T - dt, P, pstar - dpstar * dt + bend, dpstar - ddpstar * dt, liquid);
    if (!l || !up || !down) return std::nullopt;
    const double cpAt = l->cp;
    l->hT = (up->h - down->h) / (2 * dt), l->sT = (up->s - down->s) / (2 * dt), l->gT = -l->s;
    l->cp = l->hT;
    // Cv held at p*'s (the carried volume takes no pressure).
    l->cvLessCp += cpAt - l->cp;
    return l;
}

}  // namespace jqp::water95
