// Stand-in of the local property module "QXPropMod": local-model data sets, the routines that fit
// them and the routines that evaluate them, with the stage-equilibrium residuals. Temperatures in C
// (TK = T + 273.15), pressures in bar, enthalpies in GJ/kmol, entropies in kJ/kmol/K, mass densities in
// kg/m3, molar densities in kmol/m3. Components are known by position i (from 0) in the list; the
// single-phase fits also know them by name, as the physical-property routines "jqp" do.
//
// Reference model (what a data set holds where its fit gave nothing, and what a handle that names no
// data set reads: the reference data set at 25 C, 1.01325 bar, equimolar):
//   K_i = (2 / (1 + i)) * A(3000) / P          liquid-liquid K_i = ((1 + i) / 2) * A(500)
//   free-water K = 0.0317 * A(5000) / P           liquid-water K = 0.01 * A(500)
//   A(b) = exp(b (1/298.15 - 1/TK));  molar weights M_i = 20 + 10 i
//   HL = -0.04 + 1.5e-4 (T - 25) + sum e_i x_i,  HV = -0.005 + 4e-5 (T - 25) + sum e_i y_i,  e_i = 1e-3 i
//   HW = -0.0458 + 7.5e-5 (T - 25)
//   liquid density 800 (1 - 1e-3 (T - 25)), water 997 (1 - 3e-4 (T - 25)), vapour P / (0.0831446 TK)
//   SL = -100 + 150 ln(TK/298.15),  SV = 40 ln(TK/298.15) - R ln(P/1.01325),  SW = -160 + 75 ln(TK/298.15)
//
// Fits (kinds 0, 1, 2; outputs: the handle, and for the three-phase and liquid-liquid forms the
// locks of the two liquids, below; a call that keeps its data set returns the locks it was fitted with). A fit anchors a data set at
// its T0, P0: the reference model there, with the properties it was given in place (jql3pf(kc): X1,
// X2, Y, K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOV, MWL1; jqllle(kc): X1, X2, K as liquid-liquid K,
// HL1, HL2, RHOML1, RHOML2, MWL1; jqllwe: X1, KLW, HL1, HL2 as water, RHOML1, RHOML2 as water, MWL1).
// The molar weights are shifted alike so that liquid 1 has the molar weight given. The other inputs
// (phase fractions, molar densities, MWV, damping, the key-component texts) are read and not used.
// The two-phase flash fits are given no properties either: they anchor at jqp's values at T0, P0 and
// the liquid and vapour they are given (X or X1, and Y), for the components of the list open around
// the fit, and write them back into their inputs when they anchor (a new data set, or a refit):
//   jql2pf  K_i = jqid0kx's at X and Y, HL = jqidlhx(X), HV = jqidvhx(Y), RHOML = the
//           liquid's mass density, RHOV = jqidvmx(Y), MWL = sum X_i M_i, MWV = sum Y_i M_i, M_i = jqizw0's
//   jql2pw  the same over X1 (K1, HL1, RHOML1, MWL1), and for the free water, pure water: K2W =
//           jqikvw's Psat_w phi_w^sat / (phi_w(Y) P) (the value given where the list names WATER)
//           and HL2 its enthalpy; its density RHOML2 is anchored as given and not written: the model
//           ties it to the molar density by its own molar weight of water. RHOL1 and RHOL2 are read and not used
// The three-phase fits (jql3pf, jql3pfkc) in a list of their components split the feed
// z = LF1 X1 + LF2 X2 + (1 - LF1 - LF2) Y (negative fractions and elements taken as none) into jqp's
// vapour and two liquids at T0, P0 by the split of jqp's three-phase flash (the X1, X2 given are its
// first guess; jqp/threephase.h), the phases' compositions at the feed's own scale (sum z, 1 for
// fractions: the split is linear in the feed). A state given that already is that split (three phases
// present, of one scale, y = K(x1) x1 = K(x2) x2 to 1e-10) stands with its amounts: a binary's three
// phases at one T lie at one P, where the feed does not determine them. Two liquids: where the X1,
// X2 given are apart, each found liquid takes the slot of the one given it is nearer (a model's
// liquids do not change places under it), else liquid 2 is the denser by mass, or in jql3pfkc with
// "Key components" the richer in the keys, as in jqp's flash; locks 0. Where no start splits the
// liquids the state is jqp's two-phase flash, and the tangent-plane test of its liquid x: where x is
// present and unstable the fit fails (no state to fit); else x stays in the slot of the liquid given
// that it is nearer where the X1, X2 given are apart, else of the one the guess holds the more of
// (liquid 1 on a tie), its partner absent (LF 0) of the incipient
// composition r x / (1 + LOCK),
// r_i = gamma_i(x) / gamma_i(w) at the test's stationary point w, and its lock LOCK = max(0,
// sum r_i x_i / 0.9 - 1), which in Y = (1 + LOCK) K X takes the incipient liquid's sum to at most 0.9,
// so the model's phase factors keep it at no amount; the present liquid's lock 0 (under a vapour alone
// both liquids are incipient). An absent vapour is y = K(x1) x1, summing to at most 1. They anchor
// K1, K2 at X1 and X2 (jqid0kx), HL1, HL2, HV, RHOML1, RHOML2, RHOV and M_i = jqizw0's, and write back
// X1, X2, Y, LF1, LF2 (VF = 1 - LF1 - LF2), K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1 = RHOML1 /
// MWL1, RHOL2 = RHOML2 / MWL2, RHOV, MWL1, MWL2, MWV.
// The liquid-liquid fits (jqllle, jqlllekc) in a list of their components split the feed
// z = (LF1 X1 + LF2 X2) / (LF1 + LF2) into jqp's NRTL liquids at T0, P0 (the X given are the first
// guess): substitution on x2_i = r_i x1_i, r_i = gamma_i(x1) / gamma_i(x2), with the liquid-2
// fraction of the Rachford-Rice split at r, from the guess, then where the tangent-plane test of z
// finds it unstable from its stationary point and liquids rich in each component. Two liquids: liquid
// 2 the denser by mass, or in jqlllekc with "Key components" the richer in the keys; locks 0. One
// liquid: liquid 1 = z, liquid 2 absent (LF2 = 0) of the incipient composition r z / (1 + LOCK2),
// LOCK2 = max(0, sum r_i z_i / 0.9 - 1), LOCK1 = 0. They anchor K = r, HL1, HL2 (jqidlhx), RHOML1,
// RHOML2 (mass densities), M_i = jqizw0's, and write back X1, X2, LF1, LF2 (of the same total), K,
// HL1, HL2, RHOML1, RHOML2, RHOL1 = RHOML1 / MWL1, RHOL2, MWL1, MWL2. An unstable feed they cannot
// split fails the fit.
// The liquid-water fit (jqllwe) in a list of its components that names WATER takes the feed
// LF1 X1 + LF2 (pure water) and puts into liquid 1 all the water where its activity there stays at
// most 1, else water of activity x1_w gamma_w(x1) = 1 (bisection on x1_w), the rest free water;
// KLW = gamma_w(X1) (= X2_w / X1_w where free water forms). It anchors KLW, HL1, HL2 = pure water's
// enthalpy, RHOML1, M_i = jqizw0's, RHOML2 as given, and writes back X1, LF1, LF2, KLW, HL1, HL2,
// RHOML1, RHOL1, MWL1 (not the free water's densities: the model ties them by its own molar weight
// of water).
// So a local flash model fitted at a state agrees there with the rigorous one, and the model's
// variables hold what its evaluators give there. A call that keeps its data set writes nothing. Called
// outside a list of as many components, where jqp knows none, they anchor the properties they are given
// (jql2pf: K, HL, HV, RHOML, RHOV, MWL; jql2pw: K1, K2W, HL1, HL2 as water, HV, RHOML1, RHOML2 as
// water, RHOV, MWL1; jql3pfkc as jql3pf) and write nothing back.
// The single-phase fits are given no properties: in their place they take jqp's, as its entries
// compute them at T0, P0 and the fit's composition (scaled) for the components of the list whose
// properties call is open around the fit (jqp/current.h; n neutral ones when none is open):
//   liquid (jqllpr, jqllsp)  HL1 = HL2 = jqidlhx, RHOL1 = RHOL2 = jqidldx, SL = jqidlsx, M_i = jqizw0's
//   vapour (jqlvpr, jqlvsp)  HV = jqidvhx, RHOV = jqidvmx, SV = jqidvsx, M_i = jqizw0's
//   water entropy (jqlwsp)   SW = jqidlsw
// So at T0, P0 and that composition the evaluators give what those entries give (MW what jqi0wx gives
// at any composition), and elsewhere they move by the local models below. A list of another number of
// components than the composition, or a liquid of no volume, fails the fit as it fails those entries
// (the flash fits too).
// The water fit jqlwpr takes the reference model.
// Every composition a fit but the flash ones (jql2pf, jql2pw, jql3pf, jql3pfkc) and the liquid-liquid
// ones in a list of their components (whose absent liquid keeps its incipient composition) gets is
// scaled to sum 1 (when its sum is positive) and left so in its slots: the classes that write inputs back hand the
// scaled compositions to the model. The flash fits take their compositions as given and scale none:
// an absent phase keeps its incipient composition, which does not sum to 1, and the data set is
// anchored at the compositions the model holds.
// A fit records the names of the components of the list whose properties call is open around it
// (none when no list of its number of components is open): the local stage relations find a
// component's K by them.
// The handle: the output slot holds the handle of the last call (or the preset handle variable). When
// it names a data set made by the same entry for as many components, a residual call (kind 0) keeps
// that data set and a precall or postcall refits it in place; otherwise the fit makes a new data set
// and returns its handle. So perturbed calls change no data set, and a handle moves only when new. A
// residual call that keeps its data set anchors nothing: the three-phase fits do not split its feed.
//
// Evaluators (derivatives by every input; the data set, liquid number and texts have none). With the
// data set's T0, P0, reference compositions x0 and anchors (liquid 1 or 2 by the liquid number):
//   K_i = k_i * exp(3000 (1/T0K - 1/TK)) * P0/P        (jqp0kx; jqp0kw with kw and 5000)
//   KLL_i = kll_i * exp(500 (1/T0K - 1/TK))           (jqpkll; jqpklw with klw)
//   HL = hl + 1.5e-4 (T - T0) + sum e_i (x_i - x0_i)   (jqplex)   HV = hv + 4e-5 (T - T0) + sum e_i (y_i - y0_i) (jqpvex)
//   HW = hw + 7.5e-5 (T - T0)                          (jqpwex)
//   RHOL = rhol (1 - 1e-3 (T - T0))  (jqpldx)   RHOW = rhow (1 - 3e-4 (T - T0))  (jqpwdx)
//   RHOV = rhov (P/P0) (T0K/TK)      (jqpvmx)   MW = sum x_i M_i                  (jqp0wx)
//   SL = sl1 + 150 ln(TK/T0K)  (jqplsx)   SV = sv + 40 ln(TK/T0K) - R ln(P/P0)  (jqpvsx)
//   SW = sw + 75 ln(TK/T0K)    (jqpwsx)
// An array output must have as many elements as the data set has components, and so must a
// composition the data set reads.
//
// Stage equilibrium, one residual per component, zero when the relation holds:
//   spykxD, spykxw         r_i = Y_i - EFF_i (1 + L) K_i X_i     (spykxw: L = 0)
//   spykx_murphreeD, ..w   r_i = Y_i - YIN_i - EFF_i ((1 + L) K_i X_i - YIN_i)
//                          All four take jqp's K-values (jqid0kx) of the components of the list open
//                          around the call, K_i = gamma_i(X) Psat_i(T) phi_i^sat / (phi_i(Y) P) (X1 in
//                          the free-water forms), with their derivatives by T, P and every X_k and Y_k,
//                          so that a flash's equation and procedure bases solve one equilibrium.
//   spykxl, spykx_murphreel the same for one named component with its own K in the numbered liquid
//                          of the data set, as jqp0kx gives it: K = k_i exp(3000 (1/T0K - 1/TK)) P0/P,
//                          i the position of the name (any case) among the components the fit recorded.
//                          A handle that names no data set reads the reference data set over the
//                          components of the list open around the call. The phase text is read, not used.
// A name the data set has not recorded, a liquid number other than 1 or 2, a temperature at or below
// absolute zero, a pressure that is not positive, an array form over a list of another number of components
// or where a vapour pressure has no value (T_K + C_i <= 0), or arguments of other shapes fail the call
// (status -1).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>

#include "jqp/current.h"
#include "jqp/equilibrium.h"
#include "jqp/flashing.h"
#include "jqp/mixtures.h"
#include "jqp/threephase.h"
#include "localmodel.h"
#include "routines/routine.h"
#include "ztvexp/objects.h"

using routines::Invocation;
using namespace qxpropmod;

namespace {

// The inputs of a call by the shape the entry expects, one letter per input argument: r real
// scalar, a real array, i integer, t text, T text array.
class Args {
public:
    Args(Invocation& call, const char* shape, double* work, const int64_t* offsets)
        : m_call(call), m_work(work), m_offsets(offsets) {
        const int n = int(std::strlen(shape));
        m_ok = n == call.Inputs();
        int arrays = 0;
        int64_t value = 0;
        for (int j = 0; j < n && m_ok; ++j) {
            const bool array = shape[j] == 'a' || shape[j] == 'T';
            m_size.push_back(array ? call.InputSize(arrays++) : 1);
            m_first.push_back(value);
            value += m_size.back();
        }
        m_ok = m_ok && value == call.InputValues();
    }
    bool Ok() const { return m_ok; }
    int64_t Size(int j) const { return m_size[size_t(j)]; }
    int64_t Value(int j, int64_t k = 0) const { return m_first[size_t(j)] + k; }
    double R(int j, int64_t k = 0) const { return m_call.Real(j, k); }
    Vector Vec(int j) const {
        Vector v(size_t(Size(j)));
        for (int64_t k = 0; k < Size(j); ++k) v[size_t(k)] = R(j, k);
        return v;
    }
    // Writes a value into an input slot, where the template may write it back.
    void Put(int j, const Vector& v) {
        for (int64_t k = 0; k < Size(j); ++k)
            std::memcpy(m_work + (m_offsets[j] - m_offsets[0]) + k, &v[size_t(k)], sizeof(double));
    }
    void Put(int j, double v) { Put(j, Vector(size_t(Size(j)), v)); }

private:
    Invocation& m_call;
    double* m_work;
    const int64_t* m_offsets;
    bool m_ok = false;
    std::vector<int64_t> m_size, m_first;
};

// The derivatives of a call, d(output value o)/d(input value i), zero where not set.
class Derivatives {
public:
    explicit Derivatives(const Invocation& call)
        : m_nIn(call.InputValues()), m_d(size_t(call.InputValues() * call.OutputValues()), 0.0) {}
    void Set(int64_t o, int64_t i, double v) { m_d[size_t(o * m_nIn + i)] = v; }
    void HandTo(Invocation& call) {
        call.Derivatives([&](int64_t o, int64_t i) { return m_d[size_t(o * m_nIn + i)]; });
    }

private:
    int64_t m_nIn;
    std::vector<double> m_d;
};

double Kelvin(double t) { return t + kZeroC; }
bool Physical(double t, double p = 1.0) { return Kelvin(t) > 0.0 && p > 0.0 && std::isfinite(t) && std::isfinite(p); }

// The names of the n components of the list open around the call, cut as a text argument carries
// them; none when no list of n components is open.
std::vector<std::string> ListedNames(int64_t n) {
    jqp::Current current;
    if (!jqp::CurrentComponents(n, current, true)) return {};
    for (std::string& name : current.names) {
        name.resize(std::min<size_t>(name.size(), 40));
        name.erase(name.find_last_not_of(' ') + 1);
    }
    return std::move(current.names);
}

// The data set a handle names, or the reference data set of n components.
const DataSet& Lookup(double handle, size_t n, DataSet& scratch) {
    if (const DataSet* d = Registry::The().Find(handle)) return *d;
    scratch = Reference(n);
    return scratch;
}

// ---- fits -----------------------------------------------------------------------------------------

// Entries that make data sets, numbered so that a handle is kept only by the entry that made it.
enum Fit : int { kFlash2 = 1, kFlash2W, kFlash3, kFlash3KC, kLle, kLleKC, kLwe, kLiquid, kVapour, kWater,
                 kLiquidEntropy, kVapourEntropy, kWaterEntropy };

// Scales the composition input j, leaves it in its slot, and returns it.
Vector Composition(Args& a, int j) {
    Vector x = a.Vec(j);
    if (Normalise(x)) a.Put(j, x);
    return x;
}

// The point of a fit over n components: temperature and pressure from its first two inputs, when
// every composition-sized array among `arrays` has n elements.
std::optional<FitPoint> Point(const Args& a, std::initializer_list<int> arrays) {
    FitPoint p;
    p.t = a.R(0);
    p.p = a.R(1);
    p.n = arrays.size() ? size_t(a.Size(*arrays.begin())) : 0;
    for (int j : arrays)
        if (size_t(a.Size(j)) != p.n) return std::nullopt;
    return p;
}

// Under the registry's lock: the data set the call's handle (its last output, or the preset handle
// variable) names, where the same entry made it for n components; else null.
DataSet* Held(Registry& registry, const Invocation& call, Fit entry, size_t n) {
    DataSet* held = registry.Find(call.Real(call.Inputs()));
    return held && held->entry == entry && held->Size() == n ? held : nullptr;
}

// The call's outputs: the handle, and in the three-output forms the locks of its data set.
void Hand(Invocation& call, double handle, const DataSet& set, int outputs) {
    call.Output(0, handle);
    if (outputs == 3) call.Output(1, set.lock1), call.Output(2, set.lock2);
}

// A residual call whose handle names a data set of its entry keeps it and anchors nothing: such a
// call gets its outputs at once (true), and the fit need not split the feed it would not anchor.
bool Kept(Invocation& call, const FitPoint& point, Fit entry, int outputs) {
    if (call.Kind() == 1 || call.Kind() == 2 || !Physical(point.t, point.p) || call.OutputValues() != outputs)
        return false;
    Registry& registry = Registry::The();
    std::lock_guard<std::mutex> guard(registry.Lock());
    const DataSet* held = Held(registry, call, entry, point.n);
    if (held) Hand(call, call.Real(call.Inputs()), *held, outputs);
    return held;
}

// Keeps, makes or refits the data set of the call's handle; true when it anchored one at this point.
// The locks go with the data set: a call that keeps it returns the locks it was fitted with.
bool Finish(Invocation& call, const FitPoint& point, Fit entry, int outputs, double lock1 = 0.0, double lock2 = 0.0) {
    if (!Physical(point.t, point.p) || call.OutputValues() != outputs) {
        call.Fail();
        return false;
    }
    Registry& registry = Registry::The();
    std::lock_guard<std::mutex> guard(registry.Lock());
    double handle = call.Real(call.Inputs());
    DataSet* held = Held(registry, call, entry, point.n);
    const auto fitted = [&] {
        DataSet set = Anchor(point, entry);
        set.names = ListedNames(int64_t(point.n));
        set.lock1 = lock1, set.lock2 = lock2;
        return set;
    };
    bool anchored = true;
    if (!held) {
        const std::optional<double> made = registry.Add(fitted());
        if (!made) {
            call.Fail();
            return false;
        }
        handle = *made;
    } else if (call.Kind() == 1 || call.Kind() == 2) {
        *held = fitted();
    } else {
        anchored = false;
    }
    Hand(call, handle, *registry.Find(handle), outputs);
    return anchored;
}

// One fitting entry: its input shape, its number of outputs, the arrays over the components, and
// what it anchors (a statement over the point p and the inputs a).
#define FIT_ENTRY(name, shape, outputs, entry, arrays, ...)                 \
    ROUTINE_API void name(ROUTINE14_PARAMS) {                              \
        Invocation call(#name, {.outputArgs = outputs}, ROUTINE14_ARGS);   \
        Args a(call, shape, in, offsets);                                  \
        if (!a.Ok()) return call.Fail();                                   \
        std::optional<FitPoint> point = Point(a, {arrays});                \
        if (!point) return call.Fail();                                    \
        FitPoint& p = *point;                                              \
        __VA_ARGS__;                                                       \
        Finish(call, p, entry, outputs);                                   \
    }
#define LIST(...) __VA_ARGS__

// jqp's values of a vapour over a liquid at the point of a flash fit, for the components of the list
// open around the call: K_i at the liquid (gamma_i(x) Psat_i / P), the enthalpies, the liquid's mass
// density, the vapour's molar density and the molar weights; with a free-water liquid, pure water's K
// (jqikvw's K2W, where the list names WATER) and enthalpy. Nothing where jqp
// has no values there.
struct FlashAnchors {
    Vector k, mw;
    double hl, hv, rhoml, rhov, mwl = 0, mwv = 0, hw = 0;
    std::optional<double> kw = std::nullopt;
};
std::optional<FlashAnchors> AtJqp(const FitPoint& p, bool freeWater) {
    if (!Physical(p.t, p.p)) return std::nullopt;
    const double T = p.t + jqp::kCelsius, P = p.p * jqp::kBar;
    jqp::Current current;
    if (!jqp::CurrentComponents(int64_t(p.n), current)) return std::nullopt;
    const jqp::Components& cs = current.entries;
    const std::optional<jqp::KModel> m = jqp::KModelAt(cs, p.t, p.p);
    const std::optional<jqp::Value> rhoml = jqp::CondensedDensity(cs, p.x1, false, true, T, P);
    if (!m || !rhoml) return std::nullopt;
    FlashAnchors f{.k = jqp::VapourLiquidK(*m, p.x1, &p.y, false).k, .mw = Vector(p.n), .hl = jqp::Enthalpy(cs, p.x1, jqp::Phase::Liquid, T, P).v * jqp::kGJ,
                   .hv = jqp::Enthalpy(cs, p.y, jqp::Phase::Vapour, T, P).v * jqp::kGJ, .rhoml = rhoml->v,
                   .rhov = jqp::VapourDensity(cs, p.y, T, P, false).v};
    for (size_t i = 0; i < p.n; ++i) {
        f.mw[i] = cs[i]->mw;
        f.mwl += p.x1[i] * f.mw[i];
        f.mwv += p.y[i] * f.mw[i];
    }
    if (!freeWater) return f;
    const jqp::Components& water = jqp::FreeWater();
    const jqp::Fractions& pure = jqp::FreeWaterFractions();
    f.hw = jqp::Enthalpy(water, pure, jqp::Phase::Liquid, T, P).v * jqp::kGJ;
    if (const int64_t w = jqp::WaterIndex(cs); w >= 0) {
        const size_t W = size_t(w);
        f.kw = std::exp(m->lnPsat[W] + m->lnPhiSat[W] - jqp::VapourFugacity(*m, p.y, false).ln[W]) / P;
    }
    return f;
}

// Where a flash fit's inputs are: the liquid's and the vapour's compositions, and the inputs that take
// jqp's values back; the free-water ones -1 in the two-phase fit.
struct FlashSlots {
    int x, y, k, hl, hv, rhoml, rhov, mwl, mwv;
    int kw = -1, hw = -1, rhomw = -1;
};

void FlashFit(Invocation& call, Args& a, Fit entry, const FlashSlots& s) {
    std::optional<FitPoint> point = Point(a, {s.x, s.y, s.k});
    if (!point) return call.Fail();
    FitPoint& p = *point;
    p.x1 = a.Vec(s.x), p.y = a.Vec(s.y);
    const bool freeWater = s.kw >= 0;
    if (ztv::PropertiesComponentCount() != int32_t(p.n)) {
        // Outside a list of its components there are none to ask jqp about: the properties given are
        // anchored.
        p.k1 = a.Vec(s.k), p.hl1 = a.R(s.hl), p.hv = a.R(s.hv), p.rhol1 = a.R(s.rhoml), p.rhov = a.R(s.rhov);
        p.mwl1 = a.R(s.mwl);
        if (freeWater) p.kw = a.R(s.kw), p.hw = a.R(s.hw), p.rhow = a.R(s.rhomw);
        Finish(call, p, entry, 1);
        return;
    }
    const std::optional<FlashAnchors> f = AtJqp(p, freeWater);
    if (!f) return call.Fail();
    p.k1 = f->k, p.mw = f->mw, p.hl1 = f->hl, p.hv = f->hv, p.rhol1 = f->rhoml, p.rhov = f->rhov;
    if (freeWater) p.kw = f->kw ? *f->kw : a.R(s.kw), p.hw = f->hw, p.rhow = a.R(s.rhomw);
    if (!Finish(call, p, entry, 1)) return;
    a.Put(s.k, f->k), a.Put(s.hl, f->hl), a.Put(s.hv, f->hv), a.Put(s.rhoml, f->rhoml), a.Put(s.rhov, f->rhov);
    a.Put(s.mwl, f->mwl), a.Put(s.mwv, f->mwv);
    if (freeWater) a.Put(s.kw, *p.kw), a.Put(s.hw, f->hw);
}

}  // namespace

// T, P, X, Y, LF, K, HL, HV, RHOML, RHOV, MWL, MWV, damping.
ROUTINE_API void KW55IF_jql2pf(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jql2pf", {.outputArgs = 1}, ROUTINE14_ARGS);
    Args a(call, "rraararrrrrri", in, offsets);
    if (!a.Ok()) return call.Fail();
    FlashFit(call, a, kFlash2, {.x = 2, .y = 3, .k = 5, .hl = 6, .hv = 7, .rhoml = 8, .rhov = 9, .mwl = 10, .mwv = 11});
}
// T, P, X1, Y, LF1, LF2, K1, K2W, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWV: the free
// water is pure water, its K given where the list names no WATER.
ROUTINE_API void KW55IF_jql2pw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jql2pw", {.outputArgs = 1}, ROUTINE14_ARGS);
    Args a(call, "rraarrarrrrrrrrrrr", in, offsets);
    if (!a.Ok()) return call.Fail();
    FlashFit(call, a, kFlash2W,
             {.x = 2, .y = 3, .k = 6, .hl = 8, .hv = 10, .rhoml = 11, .rhov = 15, .mwl = 16, .mwv = 17, .kw = 7, .hw = 9,
              .rhomw = 12});
}

namespace {
// T, P, X1, X2, Y, LF1, LF2, K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV
void ThreePhase(Args& a, FitPoint& p) {
    p.x1 = a.Vec(2), p.x2 = a.Vec(3), p.y = a.Vec(4), p.k1 = a.Vec(7), p.k2 = a.Vec(8);
    p.hl1 = a.R(9), p.hl2 = a.R(10), p.hv = a.R(11), p.rhol1 = a.R(12), p.rhol2 = a.R(13), p.rhov = a.R(16);
    p.mwl1 = a.R(17);
}
// T, P, X1, X2, LF1, LF2, K, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1, MWL2
void TwoLiquids(Args& a, FitPoint& p) {
    p.x1 = Composition(a, 2), p.x2 = Composition(a, 3), p.kll = a.Vec(6);
    p.hl1 = a.R(7), p.hl2 = a.R(8), p.rhol1 = a.R(9), p.rhol2 = a.R(10), p.mwl1 = a.R(13);
}
}  // namespace

namespace {

// ---- the liquid-liquid split of jqp's NRTL liquid -------------------------------------------------

// A split of feed z into liquid 1 and liquid 2 (fraction beta of the feed) at the liquid-liquid
// K-values r_i = gamma_i(x1) / gamma_i(x2), so that x2_i = r_i x1_i: gamma_i x_i, the activity, is
// the same in both liquids. With one liquid, x2 is the incipient liquid the stability test found
// and beta = 0.
struct LiquidSplit {
    Vector x1, x2, r;
    double beta = 0.0;
    bool two = false;
};

using jqp::flashing::Apart;
constexpr double kApart = jqp::flashing::kDistinct;     // liquids closer than this are one
constexpr double kUnstable = jqp::flashing::kUnstable;  // a tangent-plane distance below -this: the liquid splits
constexpr double kHeld = 0.9;                           // what an absent liquid's fractions sum to at most

Vector Ratio(const jqp::KModel& m, const Vector& x1, const Vector& x2) {
    const std::vector<double> g1 = jqp::LiquidActivity(m, x1, false).ln, g2 = jqp::LiquidActivity(m, x2, false).ln;
    Vector r(x1.size());
    for (size_t i = 0; i < r.size(); ++i) r[i] = std::exp(g1[i] - g2[i]);
    return r;
}

// Two present liquids of different compositions reached from (x1, x2) by substitution on the
// Rachford-Rice split at r; nothing where the iteration falls to one liquid or fails.
std::optional<LiquidSplit> TwoLiquidsFrom(const jqp::KModel& m, const Vector& z, const Vector& x1, const Vector& x2) {
    const size_t n = z.size();
    auto step = [&](const Vector& v) -> std::optional<LiquidSplit> {
        LiquidSplit s{Vector(v.begin(), v.begin() + long(n)), Vector(v.begin() + long(n), v.end()), {}, 0.0, true};
        if (!Normalise(s.x1) || !Normalise(s.x2)) return std::nullopt;
        s.r = Ratio(m, s.x1, s.x2);
        for (double k : s.r)
            if (!std::isfinite(k)) return std::nullopt;
        s.beta = jqp::flashing::VapourFraction(z, s.r);
        s.x1 = jqp::flashing::Liquid(z, s.r, s.beta);
        for (size_t i = 0; i < n; ++i) s.x2[i] = s.r[i] * s.x1[i];
        return s;
    };
    Vector start = x1;
    start.insert(start.end(), x2.begin(), x2.end());
    const std::optional<Vector> v = jqp::flashing::FixedPoint(start, [&](const Vector& v) -> std::optional<Vector> {
        std::optional<LiquidSplit> s = step(v);
        if (!s) return std::nullopt;
        s->x1.insert(s->x1.end(), s->x2.begin(), s->x2.end());
        return std::move(s->x1);
    });
    std::optional<LiquidSplit> s = v ? step(*v) : std::nullopt;
    if (!s || !(s->beta > 0 && s->beta < 1) || !(Apart(s->x1, s->x2) > kApart)) return std::nullopt;
    return s;
}

using jqp::flashing::Stationary;
using jqp::flashing::TangentPlane;

// The liquids of feed z at t, p: two where the guess (x1, x2), liquids rich in each component or the
// stability test's incipient liquid lead to two; else the one liquid z with the incipient liquid.
std::optional<LiquidSplit> SplitLiquids(const jqp::Components& cs, const Vector& z, double t, double p,
                                        const Vector& x1, const Vector& x2) {
    std::optional<jqp::KModel> m = jqp::KModelAt(cs, t, p);
    if (!m) return std::nullopt;
    m->activityLiquid = true;   // NRTL's liquids, as the stability test's
    const size_t n = z.size();
    if (Apart(x1, x2) > kApart)
        if (std::optional<LiquidSplit> s = TwoLiquidsFrom(*m, z, x1, x2)) return s;
    const std::optional<Stationary> test = TangentPlane(*m, z);
    if (!test) return std::nullopt;
    if (test->sum > 1 + kUnstable) {
        if (std::optional<LiquidSplit> s = TwoLiquidsFrom(*m, z, z, test->w)) return s;
        for (size_t j = 0; j < n; ++j) {
            Vector rich(n);
            for (size_t i = 0; i < n; ++i) rich[i] = 0.1 * z[i] + (i == j ? 0.9 : 0.0);
            if (std::optional<LiquidSplit> s = TwoLiquidsFrom(*m, z, z, rich)) return s;
        }
        return std::nullopt;   // unstable, and no split found: no state to fit
    }
    LiquidSplit one{z, test->w, Ratio(*m, z, test->w), 0.0, false};
    return one;
}

// A liquid's enthalpy (GJ/kmol) at tk, P. The host calls the fit for the same point again (its refit of
// what the fit wrote back, its check of the final point), and each enthalpy is most of a call's price
// where the split is cached: the last few answers, by components, fractions, tk and P (bit for bit).
double LiquidEnthalpy(const jqp::Components& cs, const Vector& x, double tk, double P) {
    struct Kept {
        jqp::Components cs;
        Vector x;
        double tk, p, h;
    };
    constexpr size_t kMost = 4;
    thread_local std::vector<Kept> kept;
    thread_local size_t oldest = 0;
    for (const Kept& e : kept)
        if (e.cs == cs && e.x.size() == x.size() && std::memcmp(e.x.data(), x.data(), x.size() * sizeof(double)) == 0 &&
            std::memcmp(&e.tk, &tk, sizeof tk) == 0 && std::memcmp(&e.p, &P, sizeof P) == 0)
            return e.h;
    const double h = jqp::Enthalpy(cs, x, jqp::Phase::Liquid, tk, P).v * jqp::kGJ;
    if (kept.size() < kMost) kept.push_back({cs, x, tk, P, h});
    else kept[oldest] = {cs, x, tk, P, h}, oldest = (oldest + 1) % kMost;
    return h;
}

// Which liquid is liquid 2, by the identification method and the key components at inputs `method`
// and `keys` (none: by density).
// None, with the call failed, for a method the routines do not know.
std::optional<jqp::flashing::LiquidOrder> OrderOf(Invocation& call, const Args& a, const jqp::Current& current, int method,
                                                  int keys) {
    jqp::flashing::LiquidOrder order;
    if (method < 0) return order;
    const std::optional<bool> byKeys = jqp::flashing::ByKeysOf(call.Text(method));
    if (!byKeys) {
        call.Fail("the identification method \"" + call.Text(method) + "\" is neither \"Density\" nor \"Key components\"");
        return std::nullopt;
    }
    order.byKeys = *byKeys;
    for (int64_t k = 0; k < a.Size(keys); ++k) {
        const std::string key = call.Text(keys, k);
        for (size_t i = 0; i < current.names.size(); ++i)
            if (!key.empty() && jqp::SameName(current.names[i], key)) order.keys.push_back(i);
    }
    return order;
}

// T, P, X1, X2, LF1, LF2, K, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1, MWL2 [, method, keys]. In a
// list of its components the fit splits the feed LF1 X1 + LF2 X2 into jqp's liquids (the X given
// are the first guess), anchors the data set there and writes the split and its properties back;
// outside one it anchors what it is given.
void LiquidLiquidFit(Invocation& call, Args& a, Fit entry, bool keyed) {
    std::optional<FitPoint> point = Point(a, {2, 3, 6});
    if (!point) return call.Fail();
    FitPoint& p = *point;
    if (ztv::PropertiesComponentCount() != int32_t(p.n)) {
        TwoLiquids(a, p);
        Finish(call, p, entry, 3);
        return;
    }
    // Taken as given: an absent liquid's incipient composition does not sum to 1.
    p.x1 = a.Vec(2), p.x2 = a.Vec(3);
    if (!Physical(p.t, p.p)) return call.Fail();
    jqp::Current current;
    if (!jqp::CurrentComponents(int64_t(p.n), current, true)) return call.Fail();
    const jqp::Components& cs = current.entries;
    const double lf1 = a.R(4), lf2 = a.R(5), total = lf1 + lf2;
    if (!(lf1 >= 0 && lf2 >= 0 && total > 0)) return call.Fail();
    Vector z(p.n);
    for (size_t i = 0; i < p.n; ++i) z[i] = (lf1 * p.x1[i] + lf2 * p.x2[i]) / total;
    if (!Normalise(z)) return call.Fail();
    const std::optional<jqp::flashing::LiquidOrder> order = OrderOf(call, a, current, keyed ? 15 : -1, 16);
    if (!order) return;
    std::optional<LiquidSplit> s = SplitLiquids(cs, z, p.t, p.p, p.x1, p.x2);
    if (!s) return call.Fail();
    const double tk = Kelvin(p.t), P = p.p * jqp::kBar;
    if (s->two && jqp::flashing::SecondLiquid(cs, *order, s->x1, s->x2, tk)) {
        std::swap(s->x1, s->x2);
        for (double& r : s->r) r = 1 / r;
        s->beta = 1 - s->beta;
    }
    // One liquid: liquid 2 is absent, of the incipient composition K X1 / (1 + LOCK2). The model's
    // complementarity keeps a liquid whose fractions sum to less than 1 at no amount, so the lock
    // scales the incipient liquid's sum (at most 1 where the test found the liquid stable, and 1 at
    // the trivial stationary point) to at most kHeld. Two liquids: no lock.
    double lock2 = 0.0;
    if (!s->two) {
        double sum = 0.0;
        for (size_t i = 0; i < p.n; ++i) sum += s->r[i] * s->x1[i];
        lock2 = std::fmax(0.0, sum / kHeld - 1);
        for (size_t i = 0; i < p.n; ++i) s->x2[i] = s->r[i] * s->x1[i] / (1 + lock2);
    }
    const std::optional<jqp::Value> rho1 = jqp::CondensedDensity(cs, s->x1, false, true, tk, P),
                                    rho2 = jqp::CondensedDensity(cs, s->x2, false, true, tk, P);
    if (!rho1 || !rho2) return call.Fail();
    double mw1 = 0.0, mw2 = 0.0;
    p.mw = Vector(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        (*p.mw)[i] = cs[i]->mw;
        mw1 += s->x1[i] * cs[i]->mw, mw2 += s->x2[i] * cs[i]->mw;
    }
    p.x1 = s->x1, p.x2 = s->x2, p.kll = s->r, p.mwl1 = std::nullopt;
    p.hl1 = LiquidEnthalpy(cs, s->x1, tk, P);
    p.hl2 = LiquidEnthalpy(cs, s->x2, tk, P);
    p.rhol1 = rho1->v, p.rhol2 = rho2->v;
    if (!Finish(call, p, entry, 3, 0.0, lock2)) return;
    a.Put(2, s->x1), a.Put(3, s->x2), a.Put(4, total * (1 - s->beta)), a.Put(5, total * s->beta), a.Put(6, s->r);
    a.Put(7, *p.hl1), a.Put(8, *p.hl2), a.Put(9, rho1->v), a.Put(10, rho2->v), a.Put(11, rho1->v / mw1);
    a.Put(12, rho2->v / mw2), a.Put(13, mw1), a.Put(14, mw2);
}

}  // namespace

// The two-liquid inputs, and in the key-component form the identification method and the key
// components.
ROUTINE_API void KW55IF_jqllle(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqllle", {.outputArgs = 3}, ROUTINE14_ARGS);
    Args a(call, "rraarrarrrrrrrr", in, offsets);
    if (!a.Ok()) return call.Fail();
    LiquidLiquidFit(call, a, kLle, false);
}
ROUTINE_API void KW55IF_jqlllekc(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqlllekc", {.outputArgs = 3}, ROUTINE14_ARGS);
    Args a(call, "rraarrarrrrrrrrtT", in, offsets);
    if (!a.Ok()) return call.Fail();
    LiquidLiquidFit(call, a, kLleKC, true);
}

namespace {

// The state given, where it already is jqp's split at T and P: three phases present, of one scale,
// their elements not negative, the liquids apart and y = K(x1) x1 = K(x2) x2 to within kStands of
// each phase's sum; the phases scaled to sum 1. A binary's three phases at one T lie at one P, where
// the feed does not determine their amounts, and on either side of it, by the rounding of P, the
// split from the feed has one liquid or no vapour: a state the model converged to there must stand,
// or each refit moves it off and the next puts it back.
constexpr double kStands = 1e-10;
std::optional<jqp::flashing::Split3> Standing(const jqp::KModel& m, const FitPoint& p, double lf1, double lf2) {
    const double vf = 1 - lf1 - lf2;
    if (!(lf1 > 0 && lf2 > 0 && vf > 0)) return std::nullopt;
    jqp::flashing::Split3 s{vf, lf2, p.y, p.x1, p.x2};
    double sums[3] = {0.0, 0.0, 0.0};
    const Vector* phases[3] = {&s.x1, &s.x2, &s.y};
    for (int k = 0; k < 3; ++k)
        for (double v : *phases[k]) {
            if (!(v >= 0)) return std::nullopt;
            sums[k] += v;
        }
    for (int k = 1; k < 3; ++k)
        if (!(std::fabs(sums[k] - sums[0]) <= kStands * sums[0])) return std::nullopt;
    if (!Normalise(s.x1) || !Normalise(s.x2) || !Normalise(s.y) || !(Apart(s.x1, s.x2) > kApart)) return std::nullopt;
    const std::optional<Vector> k1 = jqp::flashing::KAt(m, s.x1, s.y), k2 = jqp::flashing::KAt(m, s.x2, s.y);
    if (!k1 || !k2) return std::nullopt;
    for (size_t i = 0; i < s.y.size(); ++i)
        if (!(std::fabs(s.y[i] - (*k1)[i] * s.x1[i]) <= kStands && std::fabs(s.y[i] - (*k2)[i] * s.x2[i]) <= kStands))
            return std::nullopt;
    return s;
}

// T, P, X1, X2, Y, LF1, LF2, K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV,
// damping [, method, keys]. In a list of its components the fit splits the feed the phases given make
// into jqp's vapour and liquids, from the liquids given, anchors the data set there and writes the
// state back; outside one it anchors what it is given.
void ThreePhaseFit(Invocation& call, Args& a, Fit entry, bool keyed) {
    std::optional<FitPoint> point = Point(a, {2, 3, 4, 7, 8});
    if (!point) return call.Fail();
    FitPoint& p = *point;
    ThreePhase(a, p);
    if (ztv::PropertiesComponentCount() != int32_t(p.n)) {
        Finish(call, p, entry, 3);
        return;
    }
    if (Kept(call, p, entry, 3)) return;
    jqp::Current current;
    const std::optional<jqp::KModel> m = Physical(p.t, p.p) && jqp::CurrentComponents(int64_t(p.n), current, true)
                                             ? jqp::KModelAt(current.entries, p.t, p.p)
                                             : std::nullopt;
    if (!m) return call.Fail();
    jqp::flashing::Feed feed{current.entries, Vector(p.n, 0.0)};
    // The feed: each phase by its fraction (the vapour's 1 - LF1 - LF2), a negative fraction or
    // element as none, so that a guess off its bounds still names a feed.
    const double weight[3] = {std::fmax(a.R(5), 0.0), std::fmax(a.R(6), 0.0), std::fmax(1 - a.R(5) - a.R(6), 0.0)};
    for (size_t i = 0; i < p.n; ++i) {
        const double x[3] = {p.x1[i], p.x2[i], p.y[i]};
        for (int k = 0; k < 3; ++k) feed.z[i] += weight[k] * std::fmax(x[k], 0.0);
    }
    double scale = 0.0;
    for (double z : feed.z) scale += z;
    if (!Normalise(feed.z)) return call.Fail();
    const std::optional<jqp::flashing::State> two = jqp::flashing::FlashTP(feed, p.t, p.p);
    if (!two) return call.Fail();
    const std::optional<jqp::flashing::LiquidOrder> order = OrderOf(call, a, current, keyed ? 21 : -1, 22);
    if (!order) return;
    const jqp::flashing::Liquids guess{p.x1, p.x2};
    std::optional<jqp::flashing::Split3> s = Standing(*m, p, a.R(5), a.R(6));
    if (!s) s = jqp::flashing::SplitThree(feed, *m, two->x, *order, &guess);
    // Liquids the guess tells apart keep their slots: a model's liquid does not change places under it.
    Vector g1 = p.x1, g2 = p.x2;
    const bool apart = Normalise(g1) && Normalise(g2) && Apart(g1, g2) > kApart;
    if (s && apart) {
        double kept = 0.0, crossed = 0.0;
        for (size_t i = 0; i < p.n; ++i) {
            kept += std::pow(s->x1[i] - g1[i], 2) + std::pow(s->x2[i] - g2[i], 2);
            crossed += std::pow(s->x1[i] - g2[i], 2) + std::pow(s->x2[i] - g1[i], 2);
        }
        if (crossed < kept) std::swap(s->x1, s->x2), s->lf2 = s->Lf1();
    }
    // One liquid, or none: the flash's, in the slot of the liquid given that it is nearer where the
    // guess tells its liquids apart (a model's liquid does not change places under it: a water-rich
    // liquid 1 fitted with the organic liquid's K-values never met its own pressure), else of the one
    // the guess holds the more of, where the tangent-plane test finds it stable; its partner absent, of the incipient composition
    // W = r x (r_i = gamma_i(x) / gamma_i(w), w the test's stationary point: the activities of both
    // liquids agree) scaled by 1 / (1 + LOCK), LOCK = max(0, sum W / kHeld - 1), so that in the stage
    // relation Y = (1 + LOCK) K X the absent liquid sums to at most kHeld and the model's phase factors
    // keep it at no amount. An unstable liquid that no start splits leaves no state to fit; under a
    // vapour alone both liquids are incipient, and the test's point is the second one.
    double locks[2] = {0.0, 0.0};
    if (!s) {
        const std::optional<Stationary> test = TangentPlane(*m, two->x);
        if (!test || (test->sum > 1 + kUnstable && two->vf < 1)) return call.Fail();
        const Vector r = Ratio(*m, two->x, test->w);
        double sum = 0.0;
        for (size_t i = 0; i < p.n; ++i) sum += r[i] * two->x[i];
        double near1 = 0.0, near2 = 0.0;
        for (size_t i = 0; apart && i < p.n; ++i) {
            near1 += std::pow(two->x[i] - g1[i], 2);
            near2 += std::pow(two->x[i] - g2[i], 2);
        }
        const bool second = apart ? near2 < near1 : a.R(6) > a.R(5);
        double& lock = locks[second ? 0 : 1];
        lock = std::fmax(0.0, sum / kHeld - 1);
        Vector absent(p.n);
        for (size_t i = 0; i < p.n; ++i) absent[i] = r[i] * two->x[i] / (1 + lock);
        s = jqp::flashing::Split3{two->vf, 0.0, two->y, two->x, absent};
        if (second) std::swap(s->x1, s->x2), s->lf2 = 1 - two->vf;
    }
    // The phases at the feed's own scale (1 for fractions): the split is linear in the feed.
    for (Vector* x : {&s->x1, &s->x2, &s->y})
        for (double& v : *x) v *= scale;
    p.x1 = s->x1, p.x2 = s->x2, p.y = s->y;
    FitPoint second = p;
    second.x1 = p.x2;
    const std::optional<FlashAnchors> f1 = AtJqp(p, false), f2 = AtJqp(second, false);
    if (!f1 || !f2) return call.Fail();
    p.k1 = f1->k, p.k2 = f2->k, p.mw = f1->mw, p.hl1 = f1->hl, p.hl2 = f2->hl, p.hv = f1->hv;
    p.rhol1 = f1->rhoml, p.rhol2 = f2->rhoml, p.rhov = f1->rhov, p.mwl1 = std::nullopt;
    if (!Finish(call, p, entry, 3, locks[0], locks[1])) return;
    a.Put(2, s->x1), a.Put(3, s->x2), a.Put(4, s->y), a.Put(5, s->Lf1()), a.Put(6, s->lf2);
    a.Put(7, f1->k), a.Put(8, f2->k), a.Put(9, f1->hl), a.Put(10, f2->hl), a.Put(11, f1->hv);
    a.Put(12, f1->rhoml), a.Put(13, f2->rhoml), a.Put(14, f1->rhoml / f1->mwl), a.Put(15, f2->rhoml / f2->mwl);
    a.Put(16, f1->rhov), a.Put(17, f1->mwl), a.Put(18, f2->mwl), a.Put(19, f1->mwv);
}

}  // namespace

// The three-phase inputs and the damping switch; in the key-component form the identification method
// and the key components after them.
ROUTINE_API void KW55IF_jql3pf(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jql3pf", {.outputArgs = 3}, ROUTINE14_ARGS);
    Args a(call, "rraaarraarrrrrrrrrrri", in, offsets);
    if (!a.Ok()) return call.Fail();
    ThreePhaseFit(call, a, kFlash3, false);
}
ROUTINE_API void KW55IF_jql3pfkc(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jql3pfkc", {.outputArgs = 3}, ROUTINE14_ARGS);
    Args a(call, "rraaarraarrrrrrrrrrritT", in, offsets);
    if (!a.Ok()) return call.Fail();
    ThreePhaseFit(call, a, kFlash3KC, true);
}

namespace {

// Liquid 1 of feed z over free water (pure water, component w): all the water in liquid 1 where its
// activity there stays at most 1; else liquid 1 holds the other components and water of activity
// x1_w gamma_w(x1) = 1, found by bisection on x1_w in (0, z_w), the rest free water. KLW =
// X2_w / X1_w = gamma_w(X1) either way, so that X2_w = KLW X1_w sums to below 1 where no free water
// forms. Nothing where jqp has no liquid there.
struct OverWater {
    Vector x1;
    double lf1 = 1.0, klw = 0.0;
};
std::optional<OverWater> LiquidOverWater(const jqp::Components& cs, const Vector& z, size_t w, double t, double p) {
    const std::optional<jqp::KModel> m = jqp::KModelAt(cs, t, p);
    if (!m) return std::nullopt;
    const auto liquid = [&](double xw) {
        OverWater o{z, xw < 1 ? (1 - z[w]) / (1 - xw) : 1.0, 0.0};
        for (size_t i = 0; i < z.size(); ++i) o.x1[i] = i == w ? xw : z[i] / o.lf1;
        o.klw = std::exp(jqp::LiquidActivity(*m, o.x1, false).ln[w]);
        return o;
    };
    OverWater all = liquid(z[w]);
    if (!std::isfinite(all.klw)) return std::nullopt;
    if (all.klw * z[w] <= 1 || !(z[w] < 1)) return all;
    double lo = 0.0, hi = z[w];
    for (int it = 0; it < 200 && hi - lo > 1e-15 * hi; ++it) {
        const double mid = lo + (hi - lo) / 2;
        const OverWater o = liquid(mid);
        if (!std::isfinite(o.klw)) return std::nullopt;
        (o.klw * mid < 1 ? lo : hi) = mid;
    }
    return liquid(lo + (hi - lo) / 2);
}

}  // namespace

// T, P, X1, LF1, LF2, KLW, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1. In a list of its components
// that names WATER the fit splits the feed LF1 X1 + LF2 (free water) into jqp's liquid over pure water
// (the X1 and phase fractions given are the first guess), anchors the data set there and writes it
// back; elsewhere it anchors what it is given. The free water's density is anchored as given and
// not written (as in jql2pw): the model ties it to the molar density by its own molar weight of water.
ROUTINE_API void KW55IF_jqllwe(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqllwe", {.outputArgs = 1}, ROUTINE14_ARGS);
    Args a(call, "rrarrrrrrrrrr", in, offsets);
    if (!a.Ok()) return call.Fail();
    std::optional<FitPoint> point = Point(a, {2});
    if (!point) return call.Fail();
    FitPoint& p = *point;
    p.x1 = Composition(a, 2), p.klw = a.R(5), p.hl1 = a.R(6), p.hw = a.R(7), p.rhol1 = a.R(8), p.rhow = a.R(9);
    p.mwl1 = a.R(12);
    jqp::Current current;
    const int64_t w = ztv::PropertiesComponentCount() == int32_t(p.n) && jqp::CurrentComponents(int64_t(p.n), current)
                          ? jqp::WaterIndex(current.entries)
                          : -1;
    if (w < 0) {
        Finish(call, p, kLwe, 1);
        return;
    }
    if (!Physical(p.t, p.p)) return call.Fail();
    const jqp::Components& cs = current.entries;
    const double lf1 = a.R(3), lf2 = a.R(4), total = lf1 + lf2;
    if (!(lf1 >= 0 && lf2 >= 0 && total > 0)) return call.Fail();
    Vector z = p.x1;
    for (size_t i = 0; i < p.n; ++i) z[i] = (lf1 * z[i] + (int64_t(i) == w ? lf2 : 0.0)) / total;
    if (!Normalise(z)) return call.Fail();
    const std::optional<OverWater> o = LiquidOverWater(cs, z, size_t(w), p.t, p.p);
    const double tk = Kelvin(p.t), P = p.p * jqp::kBar;
    const std::optional<jqp::Value> rho1 = o ? jqp::CondensedDensity(cs, o->x1, false, true, tk, P) : std::nullopt;
    if (!rho1) return call.Fail();
    double mw1 = 0.0;
    p.mw = Vector(p.n);
    for (size_t i = 0; i < p.n; ++i) (*p.mw)[i] = cs[i]->mw, mw1 += o->x1[i] * cs[i]->mw;
    p.x1 = o->x1, p.klw = o->klw, p.mwl1 = std::nullopt, p.rhol1 = rho1->v;
    p.hl1 = jqp::Enthalpy(cs, o->x1, jqp::Phase::Liquid, tk, P).v * jqp::kGJ;
    p.hw = jqp::Enthalpy(jqp::FreeWater(), jqp::FreeWaterFractions(), jqp::Phase::Liquid, tk, P).v * jqp::kGJ;
    if (!Finish(call, p, kLwe, 1)) return;
    a.Put(2, o->x1), a.Put(3, total * o->lf1), a.Put(4, total * (1 - o->lf1)), a.Put(5, o->klw), a.Put(6, *p.hl1);
    a.Put(7, *p.hw), a.Put(8, rho1->v), a.Put(10, rho1->v / mw1), a.Put(12, mw1);
}

namespace {

enum class Side { Liquid, Vapour, Water };

// Anchors the phase of a single-phase fit at jqp's values there; false where jqp's entries fail.
bool AtJqp(FitPoint& p, Side side) {
    if (!Physical(p.t, p.p)) return false;
    const double T = p.t + jqp::kCelsius, P = p.p * jqp::kBar;
    using jqp::Phase;
    if (side == Side::Water) {
        p.sw = jqp::Entropy(jqp::FreeWater(), jqp::FreeWaterFractions(), Phase::Liquid, T, P).v * jqp::kkJ;
        return true;
    }
    jqp::Current current;
    if (!jqp::CurrentComponents(int64_t(p.n), current)) return false;
    const jqp::Components& cs = current.entries;
    p.mw = Vector(p.n);
    for (size_t i = 0; i < p.n; ++i) (*p.mw)[i] = cs[i]->mw;
    if (side == Side::Vapour) {
        p.hv = jqp::Enthalpy(cs, p.y, Phase::Vapour, T, P).v * jqp::kGJ;
        p.rhov = jqp::VapourDensity(cs, p.y, T, P, false).v;
        p.sv = jqp::Entropy(cs, p.y, Phase::Vapour, T, P).v * jqp::kkJ;
        return true;
    }
    const std::optional<jqp::Value> rho = jqp::CondensedDensity(cs, p.x1, false, true, T, P);
    if (!rho) return false;
    p.hl1 = jqp::Enthalpy(cs, p.x1, Phase::Liquid, T, P).v * jqp::kGJ;
    p.rhol1 = rho->v;
    p.sl1 = jqp::Entropy(cs, p.x1, Phase::Liquid, T, P).v * jqp::kkJ;
    return true;
}

}  // namespace

// T, P and the phase's composition; the water forms T and P alone.
#define SINGLE_PHASE(composition, side) \
    composition = Composition(a, 2);    \
    if (!AtJqp(p, side)) return call.Fail()
FIT_ENTRY(KW55IF_jqllpr, "rra", 1, kLiquid, LIST(2), SINGLE_PHASE(p.x1, Side::Liquid))
FIT_ENTRY(KW55IF_jqlvpr, "rra", 1, kVapour, LIST(2), SINGLE_PHASE(p.y, Side::Vapour))
FIT_ENTRY(KW55IF_jqlwpr, "rr", 1, kWater, LIST(), {})
FIT_ENTRY(KW55IF_jqllsp, "rra", 1, kLiquidEntropy, LIST(2), SINGLE_PHASE(p.x1, Side::Liquid))
FIT_ENTRY(KW55IF_jqlvsp, "rra", 1, kVapourEntropy, LIST(2), SINGLE_PHASE(p.y, Side::Vapour))
FIT_ENTRY(KW55IF_jqlwsp, "rr", 1, kWaterEntropy, LIST(), if (!AtJqp(p, Side::Water)) return call.Fail())

// ---- evaluators -----------------------------------------------------------------------------------

namespace {

// One evaluator call: its inputs, the data set it reads (under the registry's lock) and its
// derivatives. `handleArg` is the input that holds the handle.
class Evaluation {
public:
    Evaluation(Invocation& call, const char* shape, double* work, const int64_t* offsets, int handleArg)
        : call(call), a(call, shape, work, offsets), d(call), m_guard(Registry::The().Lock()) {
        ok = a.Ok();
        if (!ok) return;
        m_handle = a.R(handleArg);
        t = a.R(0);
        tk = Kelvin(t);
    }
    // The data set, for n components (0: whatever it has); null when the sizes differ.
    const DataSet* Set(size_t n) {
        const DataSet& s = Lookup(m_handle, n, m_scratch);
        if (n && s.Size() != n) return nullptr;
        return &s;
    }
    // The data set, or the reference data set over the components of the list open around the call.
    const DataSet& Listed() {
        if (const DataSet* s = Registry::The().Find(m_handle)) return *s;
        std::vector<std::string> names = ListedNames(ztv::PropertiesComponentCount());
        m_scratch = Reference(names.size());
        m_scratch.names = std::move(names);
        return m_scratch;
    }
    ~Evaluation() {
        if (ok) d.HandTo(call);
    }
    Invocation& call;
    Args a;
    Derivatives d;
    bool ok = false;
    double t = 0.0, tk = 0.0;

private:
    std::lock_guard<std::mutex> m_guard;
    double m_handle = 0.0;
    DataSet m_scratch;
};

// The liquid a liquid number names; null for any other number.
struct Liquid {
    const Vector *x0, *k;
    double h, rho;
};
std::optional<Liquid> LiquidOf(const DataSet& s, int64_t number) {
    if (number == 1) return Liquid{&s.x1, &s.k1, s.hl1, s.rhol1};
    if (number == 2) return Liquid{&s.x2, &s.k2, s.hl2, s.rhol2};
    return std::nullopt;
}

double ThermalShift(const Vector& x, const Vector& x0) {
    double h = 0.0;
    for (size_t i = 0; i < x.size(); ++i) h += EnthalpyShift(i) * (x[i] - x0[i]);
    return h;
}

}  // namespace

// T, DSID, liquid number -> liquid mass density
ROUTINE_API void KW55IF_jqpldx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpldx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rri", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(0);
    const auto liquid = LiquidOf(*s, call.Integer(2));
    if (!liquid) return call.Fail();
    call.Output(0, liquid->rho * (1.0 - kExpLiquid * (e.t - s->t0)));
    e.d.Set(0, 0, -liquid->rho * kExpLiquid);
}

// T, DSID -> free-water mass density
ROUTINE_API void KW55IF_jqpwdx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpwdx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rr", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(0);
    call.Output(0, s->rhow * (1.0 - kExpWater * (e.t - s->t0)));
    e.d.Set(0, 0, -s->rhow * kExpWater);
}

// T, P, DSID -> vapour molar density
ROUTINE_API void KW55IF_jqpvmx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpvmx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rrr", in, offsets, 2);
    const double p = e.ok ? e.a.R(1) : 0.0;
    if (!e.ok || !Physical(e.t, p)) return call.Fail();
    const DataSet* s = e.Set(0);
    const double rho = s->rhov * (p / s->p0) * (Kelvin(s->t0) / e.tk);
    call.Output(0, rho);
    e.d.Set(0, 0, -rho / e.tk);
    e.d.Set(0, 1, rho / p);
}

// x, DSID -> molar weight
ROUTINE_API void KW55IF_jqp0wx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqp0wx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "ar", in, offsets, 1);
    if (!e.ok) return call.Fail();
    const size_t n = size_t(e.a.Size(0));
    const DataSet* s = e.Set(n);
    if (!s) return call.Fail();
    double mw = 0.0;
    for (size_t i = 0; i < n; ++i) {
        mw += e.a.R(0, int64_t(i)) * s->mw[i];
        e.d.Set(0, e.a.Value(0, int64_t(i)), s->mw[i]);
    }
    call.Output(0, mw);
}

// T, x, DSID, liquid number -> liquid molar enthalpy
ROUTINE_API void KW55IF_jqplex(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqplex", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rari", in, offsets, 2);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const size_t n = size_t(e.a.Size(1));
    const DataSet* s = e.Set(n);
    const auto liquid = s ? LiquidOf(*s, call.Integer(3)) : std::nullopt;
    if (!liquid) return call.Fail();
    call.Output(0, liquid->h + kCpLiquid * (e.t - s->t0) + ThermalShift(e.a.Vec(1), *liquid->x0));
    e.d.Set(0, 0, kCpLiquid);
    for (size_t i = 0; i < n; ++i) e.d.Set(0, e.a.Value(1, int64_t(i)), EnthalpyShift(i));
}

// T, P, y, DSID -> vapour molar enthalpy
ROUTINE_API void KW55IF_jqpvex(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpvex", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rrar", in, offsets, 3);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const size_t n = size_t(e.a.Size(2));
    const DataSet* s = e.Set(n);
    if (!s) return call.Fail();
    call.Output(0, s->hv + kCpVapour * (e.t - s->t0) + ThermalShift(e.a.Vec(2), s->y));
    e.d.Set(0, 0, kCpVapour);
    for (size_t i = 0; i < n; ++i) e.d.Set(0, e.a.Value(2, int64_t(i)), EnthalpyShift(i));
}

// T, DSID -> free-water molar enthalpy
ROUTINE_API void KW55IF_jqpwex(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpwex", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rr", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(0);
    call.Output(0, s->hw + kCpWater * (e.t - s->t0));
    e.d.Set(0, 0, kCpWater);
}

// T, x, DSID -> liquid molar entropy
ROUTINE_API void KW55IF_jqplsx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqplsx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rar", in, offsets, 2);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(size_t(e.a.Size(1)));
    if (!s) return call.Fail();
    call.Output(0, s->sl1 + kCpLiquid * 1e6 * std::log(e.tk / Kelvin(s->t0)));
    e.d.Set(0, 0, kCpLiquid * 1e6 / e.tk);
}

// T, P, y, DSID -> vapour molar entropy
ROUTINE_API void KW55IF_jqpvsx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpvsx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rrar", in, offsets, 3);
    const double p = e.ok ? e.a.R(1) : 0.0;
    if (!e.ok || !Physical(e.t, p)) return call.Fail();
    const DataSet* s = e.Set(size_t(e.a.Size(2)));
    if (!s) return call.Fail();
    call.Output(0, s->sv + kCpVapour * 1e6 * std::log(e.tk / Kelvin(s->t0)) - kR * std::log(p / s->p0));
    e.d.Set(0, 0, kCpVapour * 1e6 / e.tk);
    e.d.Set(0, 1, -kR / p);
}

// T, DSID -> free-water molar entropy
ROUTINE_API void KW55IF_jqpwsx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpwsx", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rr", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(0);
    call.Output(0, s->sw + kCpWater * 1e6 * std::log(e.tk / Kelvin(s->t0)));
    e.d.Set(0, 0, kCpWater * 1e6 / e.tk);
}

// T, P, DSID, liquid number -> K-values of that liquid
ROUTINE_API void KW55IF_jqp0kx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqp0kx", {.outputDims = 1}, ROUTINE14_ARGS);
    Evaluation e(call, "rrri", in, offsets, 2);
    const double p = e.ok ? e.a.R(1) : 0.0;
    if (!e.ok || !Physical(e.t, p)) return call.Fail();
    const DataSet* s = e.Set(size_t(call.OutputValues()));
    const auto liquid = s ? LiquidOf(*s, call.Integer(3)) : std::nullopt;
    if (!liquid) return call.Fail();
    const double factor = Arrhenius(kBVle, s->t0, e.t) * s->p0 / p;
    for (size_t i = 0; i < s->Size(); ++i) {
        const double k = (*liquid->k)[i] * factor;
        call.Output(int64_t(i), k);
        e.d.Set(int64_t(i), 0, k * kBVle / (e.tk * e.tk));
        e.d.Set(int64_t(i), 1, -k / p);
    }
}

// T, P, DSID -> free-water K-value
ROUTINE_API void KW55IF_jqp0kw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqp0kw", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rrr", in, offsets, 2);
    const double p = e.ok ? e.a.R(1) : 0.0;
    if (!e.ok || !Physical(e.t, p)) return call.Fail();
    const DataSet* s = e.Set(0);
    const double k = s->kw * Arrhenius(kBWater, s->t0, e.t) * s->p0 / p;
    call.Output(0, k);
    e.d.Set(0, 0, k * kBWater / (e.tk * e.tk));
    e.d.Set(0, 1, -k / p);
}

// T, DSID -> liquid-liquid K-values
ROUTINE_API void KW55IF_jqpkll(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpkll", {.outputDims = 1}, ROUTINE14_ARGS);
    Evaluation e(call, "rr", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(size_t(call.OutputValues()));
    if (!s) return call.Fail();
    const double factor = Arrhenius(kBLiquids, s->t0, e.t);
    for (size_t i = 0; i < s->Size(); ++i) {
        const double k = s->kll[i] * factor;
        call.Output(int64_t(i), k);
        e.d.Set(int64_t(i), 0, k * kBLiquids / (e.tk * e.tk));
    }
}

// T, DSID -> liquid-water K-value
ROUTINE_API void KW55IF_jqpklw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpklw", {}, ROUTINE14_ARGS);
    Evaluation e(call, "rr", in, offsets, 1);
    if (!e.ok || !Physical(e.t)) return call.Fail();
    const DataSet* s = e.Set(0);
    const double k = s->klw * Arrhenius(kBLiquids, s->t0, e.t);
    call.Output(0, k);
    e.d.Set(0, 0, k * kBLiquids / (e.tk * e.tk));
}

// ---- stage equilibrium ----------------------------------------------------------------------------

namespace {

// Where the inputs of a stage relation sit: argument numbers, -1 for one the form has not.
struct StageForm {
    int y, x, eff, lock, yin, t, p;
};

// K_i of a stage relation with its slopes by T and P, and by each X_k where it follows the liquid
// (dx: that row, null where K takes no X).
struct StageK {
    double k, dT, dP;
    const double* dx = nullptr;
    const double* dy = nullptr;   // by Y, where the vapour enters
};

// A K of k0 at T0, P0 moved to T, P as jqp0kx moves it; no X enters.
StageK Moved(double k0, double t0, double p0, double t, double p) {
    const double K = k0 * Arrhenius(kBVle, t0, t) * p0 / p, tk = Kelvin(t);
    return {K, K * kBVle / (tk * tk), -K / p};
}

// r_i = Y_i - YIN_i - EFF_i ((1 + L) K_i X_i - YIN_i), with YIN_i = 0 and the last term's YIN_i = 0
// in the vaporization forms; k(i) gives K_i.
template <class KOf>
void Stage(Invocation& call, Derivatives& d, const Args& a, const StageForm& f, int64_t n, KOf&& k) {
    const double lock = f.lock >= 0 ? a.R(f.lock) : 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const StageK K = k(size_t(i));
        const double y = a.R(f.y, i), x = a.R(f.x, i), eff = a.R(f.eff, i), scale = eff * (1.0 + lock);
        const double yin = f.yin >= 0 ? a.R(f.yin, i) : 0.0;
        call.Output(i, y - yin - eff * ((1.0 + lock) * K.k * x - yin));
        if (K.dy)
            for (int64_t j = 0; j < n; ++j) d.Set(i, a.Value(f.y, j), -scale * x * K.dy[j]);
        d.Set(i, a.Value(f.y, i), 1.0 - (K.dy ? scale * x * K.dy[i] : 0.0));
        if (K.dx)
            for (int64_t j = 0; j < n; ++j) d.Set(i, a.Value(f.x, j), -scale * x * K.dx[j]);
        d.Set(i, a.Value(f.x, i), -scale * (K.k + (K.dx ? x * K.dx[i] : 0.0)));
        d.Set(i, a.Value(f.eff, i), -((1.0 + lock) * K.k * x - yin));
        if (f.lock >= 0) d.Set(i, a.Value(f.lock), -eff * K.k * x);
        if (f.yin >= 0) d.Set(i, a.Value(f.yin, i), eff - 1.0);
        d.Set(i, a.Value(f.t), -scale * x * K.dT);
        d.Set(i, a.Value(f.p), -scale * x * K.dP);
    }
}

// The array forms, on jqp's K-values of the list's components.
void StageArrays(Invocation& call, const char* shape, double* work, const int64_t* offsets, const StageForm& f) {
    Args a(call, shape, work, offsets);
    const int64_t n = call.OutputValues();
    if (!a.Ok() || a.Size(f.y) != n || a.Size(f.x) != n || a.Size(f.eff) != n || (f.yin >= 0 && a.Size(f.yin) != n))
        return call.Fail();
    const double t = a.R(f.t), p = a.R(f.p);
    if (!Physical(t, p)) return call.Fail();
    jqp::Current current;
    std::optional<jqp::KValues> K;
    if (jqp::CurrentComponents(n, current)) K = jqp::VapourLiquidK(current.entries, a.Vec(f.x), a.Vec(f.y), t, p);
    // K-values that overflow (an activity past any liquid's at a trial point) fail the call.
    if (!K || !std::all_of(K->k.begin(), K->k.end(), [](double k) { return std::isfinite(k); })) return call.Fail();
    Derivatives d(call);
    Stage(call, d, a, f, n, [&](size_t i) {
        return StageK{K->k[i], K->dT[i], K->dP[i], K->dx.data() + i * size_t(n), K->dy.data() + i * size_t(n)};
    });
    d.HandTo(call);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

// The local forms, for one named component on its own K in the numbered liquid of the data set.
void StageLocal(Invocation& call, const char* shape, double* work, const int64_t* offsets, const StageForm& f,
                int nameArg, int handleArg, int liquidArg) {
    Evaluation e(call, shape, work, offsets, handleArg);
    if (!e.ok || call.OutputValues() != 1) return call.Fail();
    const double t = e.a.R(f.t), p = e.a.R(f.p);
    if (!Physical(t, p)) return call.Fail();
    const DataSet& s = e.Listed();
    const auto liquid = LiquidOf(s, call.Integer(liquidArg));
    const std::string name = call.Text(nameArg);
    const size_t i = size_t(std::find_if(s.names.begin(), s.names.end(),
                                         [&](const std::string& n) { return SameName(n, name); }) -
                            s.names.begin());
    if (!liquid || i >= s.names.size() || i >= liquid->k->size()) return call.Fail();
    const StageK K = Moved((*liquid->k)[i], s.t0, s.p0, t, p);
    Stage(call, e.d, e.a, f, 1, [&](size_t) { return K; });
}

}  // namespace

// Y, X, EFF, L, T, P, phases -> residuals
ROUTINE_API void KW55IF_spykxD(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykxD", {.outputDims = 1}, ROUTINE14_ARGS);
    StageArrays(call, "aaarrrt", in, offsets, {0, 1, 2, 3, -1, 4, 5});
}
// Y, X1, EFF1, T, P -> residuals
ROUTINE_API void KW55IF_spykxw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykxw", {.outputDims = 1}, ROUTINE14_ARGS);
    StageArrays(call, "aaarr", in, offsets, {0, 1, 2, -1, -1, 3, 4});
}
// Y, X, EFF, L, YIN, T, P, phases -> residuals
ROUTINE_API void KW55IF_spykx_murphreeD(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykx_murphreeD", {.outputDims = 1}, ROUTINE14_ARGS);
    StageArrays(call, "aaararrt", in, offsets, {0, 1, 2, 3, 4, 5, 6});
}
// Y, X1, EFF1, YIN, T, P -> residuals
ROUTINE_API void KW55IF_spykx_murphreew(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykx_murphreew", {.outputDims = 1}, ROUTINE14_ARGS);
    StageArrays(call, "aaaarr", in, offsets, {0, 1, 2, -1, 3, 4, 5});
}
// y, x, eff, L, T, P, name, DSID, liquid number -> residual
ROUTINE_API void KW55IF_spykxl(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykxl", {}, ROUTINE14_ARGS);
    StageLocal(call, "rrrrrrtri", in, offsets, {0, 1, 2, 3, -1, 4, 5}, 6, 7, 8);
}
// y, x, eff, L, yin, T, P, name, DSID, liquid number -> residual
ROUTINE_API void KW55IF_spykx_murphreel(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykx_murphreel", {}, ROUTINE14_ARGS);
    StageLocal(call, "rrrrrrrtri", in, offsets, {0, 1, 2, 3, 4, 5, 6}, 7, 8, 9);
}

// Frees every local-model data set held: a host calls it once an invocation's handles are no longer
// read. A handle given before names no data set afterwards.
ROUTINE_API void LocalModelReleaseDataSets() {
    Registry& registry = Registry::The();
    std::lock_guard<std::mutex> guard(registry.Lock());
    registry.Release();
}
