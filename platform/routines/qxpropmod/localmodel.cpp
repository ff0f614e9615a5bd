/*
 * Builds data sets from the reference model and keeps them under numeric handles. Anchor computes
 * the model at the point's temperature and pressure, then lays the given values over it; Reference
 * takes the same path with nothing given. The one shared registry takes no lock itself, so a
 * caller holds Lock() around a call and for as long as it uses the pointer Find returned.
 */
#include "localmodel.h"

#include <cmath>

namespace qxpropmod {

double SaturationAt25(size_t i) { return 2.0 / double(1 + i); }
double LiquidsKAt25(size_t i) { return double(1 + i) / 2.0; }
double MolarWeight(size_t i) { return 20.0 + 10.0 * double(i); }
double EnthalpyShift(size_t i) { return 1e-3 * double(i); }

double Arrhenius(double b, double t0, double t) { return std::exp(b * (1.0 / (t0 + kZeroC) - 1.0 / (t + kZeroC))); }

bool Normalise(Vector& x) {
    double sum = 0.0;
    for (double v : x) sum += v;
    // The negated test also turns away a NaN sum, and it runs before the division so that a
    // refused vector, an empty one included, stays as it was.
    if (!(sum > 0.0) || !std::isfinite(sum)) return false;
    for (double& v : x) v /= sum;
    return true;
}

namespace {

double Shifted(const Vector& x) {
    double h = 0.0;
    for (size_t i = 0; i < x.size(); ++i) h += EnthalpyShift(i) * x[i];
    return h;
}

}  // namespace

// Divides by p and takes logarithms of p and tk, so both must be positive; Finish checks this with
// Physical before it anchors.
DataSet Anchor(const FitPoint& point, int entry) {
    const size_t n = point.n;
    const double t = point.t, p = point.p, tk = t + kZeroC;
    DataSet d;
    d.entry = entry;
    d.t0 = t;
    d.p0 = p;
    d.x1 = point.x1.empty() ? (point.y.empty() ? Vector(n, n ? 1.0 / double(n) : 0.0) : point.y) : point.x1;
    d.x2 = point.x2.empty() ? d.x1 : point.x2;
    d.y = point.y.empty() ? d.x1 : point.y;

    const double vle = Arrhenius(kBVle, kRefT, t), liquids = Arrhenius(kBLiquids, kRefT, t);
    d.k1.resize(n);
    d.kll.resize(n);
    d.mw.resize(n);
    for (size_t i = 0; i < n; ++i) {
        d.k1[i] = SaturationAt25(i) * vle / p;
        d.kll[i] = LiquidsKAt25(i) * liquids;
        d.mw[i] = MolarWeight(i);
    }
    d.k2 = d.k1;
    d.kw = 0.0317 * Arrhenius(kBWater, kRefT, t) / p;
    d.klw = 0.01 * liquids;
    d.hl1 = -0.04 + kCpLiquid * (t - kRefT) + Shifted(d.x1);
    d.hl2 = -0.04 + kCpLiquid * (t - kRefT) + Shifted(d.x2);
    d.hv = -0.005 + kCpVapour * (t - kRefT) + Shifted(d.y);
    d.hw = -0.0458 + kCpWater * (t - kRefT);
    d.rhol1 = d.rhol2 = 800.0 * (1.0 - kExpLiquid * (t - kRefT));
    d.rhow = 997.0 * (1.0 - kExpWater * (t - kRefT));
    d.rhov = p / (kRGas * tk);
    const double lnT = std::log(tk / (kRefT + kZeroC));
    // The 1e6 turns GJ into kJ: 1.5e-4 becomes 150 kJ/kmol/K.
    d.sl1 = d.sl2 = -100.0 + kCpLiquid * 1e6 * lnT;
    d.sv = kCpVapour * 1e6 * lnT - kR * std::log(p / kRefP);
    d.sw = -160.0 + kCpWater * 1e6 * lnT;

    if (point.k1) d.k1 = *point.k1;
    d.k2 = point.k2 ? *point.k2 : d.k1;
    if (point.kll) d.kll = *point.kll;
    if (point.mw) d.mw = *point.mw;
    for (auto [from, to] : {std::pair{&point.kw, &d.kw}, {&point.klw, &d.klw}, {&point.hl1, &d.hl1},
                            {&point.hv, &d.hv}, {&point.hw, &d.hw}, {&point.rhol1, &d.rhol1}, {&point.rhow, &d.rhow},
                            {&point.rhov, &d.rhov}, {&point.sl1, &d.sl1}, {&point.sv, &d.sv}, {&point.sw, &d.sw}})
        if (*from) *to = **from;
    // Liquid 1's enthalpy stands in only where it was given; otherwise liquid 2 keeps the model's
    // value at its own composition x2.
    d.hl2 = point.hl2 ? *point.hl2 : point.hl1 ? d.hl1 : d.hl2;
    d.rhol2 = point.rhol2 ? *point.rhol2 : d.rhol1;
    d.sl2 = d.sl1;
    // One shift of every molar weight, so that liquid 1 has the molar weight given.
    double sum = 0.0, mw = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += d.x1[i];
        mw += d.x1[i] * d.mw[i];
    }
    // Dividing by sum makes the result exact even when x1 does not sum to 1. Equimolar weights 20
    // and 30 average 25; given 28, both rise by 3.
    if (point.mwl1 && sum > 0.0)
        for (double& m : d.mw) m += (*point.mwl1 - mw) / sum;
    return d;
}

DataSet Reference(size_t n) {
    FitPoint point;
    point.n = n;
    return Anchor(point, 0);
}

Registry& Registry::The() {
    static Registry registry;
    return registry;
}

DataSet* Registry::Find(double handle) {
    // Written as a negation so that a NaN handle fails too.
    if (!(handle >= kFirstHandle + m_released) || handle != std::floor(handle)) return nullptr;
    const double index = handle - kFirstHandle - m_released;
    // Compared as a double, before the cast, because converting an infinite or huge value to
    // size_t is undefined.
    if (index >= double(m_sets.size())) return nullptr;
    return &m_sets[size_t(index)];
}

std::optional<double> Registry::Add(DataSet set) {
    if (m_sets.size() >= kCapacity) return std::nullopt;
    m_sets.push_back(std::move(set));
    return kFirstHandle + m_released + double(m_sets.size() - 1);
}

void Registry::Release() {
    // Counted before the deque is emptied: after three sets are released, the next handle is
    // 1000004.
    m_released += double(m_sets.size());
    std::deque<DataSet>().swap(m_sets);
}

}  // namespace qxpropmod
