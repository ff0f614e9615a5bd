// Parameters and property sets by name of the stand-in "jqp", from the component table
// (components.h) and the K-value model (equilibrium.h). T in C and P in bar at the interface. The
// components of a call are those of the list in whose bracket it runs (current.h), n of them; names
// are matched ignoring case. Arrays with more than one dimension hold element (i, j, k) at
// i + S1 j + S1 S2 k, the component index fastest.
//
// Parameters (name, data set -> result); the data set must be 1:
//   KW55IF_jqipp   [n]        "MW" kg/kmol, "TC" C, "PC" bar, "VLIQ" m3/kmol, "TB" the normal boiling
//                             point in C, where the vapour curve (Antoine's constants, from whose
//                             inversion B / (A - ln 101325) - C Newton's method starts) is 1 atm
//   KW55IF_jqippt  [n, 3]     "ANTOINE": A, B, C of ln(Psat / Pa) = A - B / (T_K + C)
//                  [n, 4]     "CPIG": a, b, c, d of the ideal-gas Cp [J/kmol/K] = a + b T_K + c T_K^2 + d T_K^3
//   KW55IF_jqipb   [n, n]     "RSIJ": R a_ij [J/kmol], the interaction energy of the NRTL liquid's
//                             tau_ij (kvalues.cpp) written as a_ij / T_K + b_ij with its value and
//                             slope at 25 C, 0 on the diagonal
//   KW55IF_jqipbt  [n, n, 2]  "RSIJT": those a_ij [K] and b_ij (0 for the pairs whose tau is a / T_K)
// Property sets (name, z[n], ... -> value):
//   KW55IF_jqipz   "SG"        specific gravity at 60 F against water: (sum z M / sum z V) / (M_w / V_w),
//                              the table's liquid volumes added ideally
//                  "WAT"       Watson factor (Tb [R])^(1/3) / SG, Tb the mole-average normal boiling point
//                  "CETANENO"  the two-variable cetane index 454.74 - 1641.416 D + 774.74 D^2 - 0.554 B
//                              + 97.803 (log10 B)^2, D the density in g/mL, B the D86 50 % temperature in C
//                  "REIDVP"    the bubble pressure at 37.8 C (as KW55IF_jqi0px) [bar]
//                  "QVALGRS", "QVALNET"  heating value per mass [MJ/kg]: -sum z_i dHc_i / sum z_i M_i with
//                              dHc_i = C_i Hf(CO2) + H_i / 2 Hf(H2O) - Hf_i, the water liquid (gross) or
//                              vapour (net), Hf(H2O, liquid) = Hf(H2O, gas) - Hvap(H2O); water in the feed
//                              releases nothing
//   KW55IF_jqipzu  "D86T" (z, percent)             the temperature [C] at that liquid-volume percentage
//   KW55IF_jqipzpu "D1160T" (z, P, percent)        of the ideal true-boiling-point curve: components
//                              in order of boiling point, each over its share z_i V_i / sum z V of the
//                              volume, the curve through (middle of each share, boiling point), flat
//                              before the first and after the last; D86 at 1.01325 bar, D1160 at P
//   KW55IF_jqipztp "PSAT" (z, T, P -> [n])         each Psat_i at T [bar]
//                  "KVALUE" (z, T, P -> [n])       K_i of KW55IF_jqid0kx at liquid z and its own
//                              incipient vapour y = K z
// Failures (status -1): an unknown name, a data set other than 1, a result whose sizes do not fit the
// name and the open list, compositions that do not sum to a positive volume, mass or mole amount, a
// component without a boiling point (no vapour pressure reaching the pressure asked), T_K or P not
// positive, a percentage outside 0 to 100.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components.h"
#include "current.h"
#include "equilibrium.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

using jqp::kCelsius;
constexpr double kAtm = jqp::kPref;

bool Is(const std::string& text, const char* name) {
    std::string t = text;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
    if (t.size() != std::char_traits<char>::length(name)) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(t[i])) != name[i]) return false;
    return true;
}

// The output sizes the call was given, inputs' sizes excluded.
std::vector<int64_t> Sizes(const Invocation& call, int dims) {
    std::vector<int64_t> s;
    for (int d = 0; d < dims; ++d) s.push_back(call.OutputSize(d));
    return s;
}

// The boiling point [K] of a component at P [Pa]: ln Psat = A - B / (T_K + C) inverted, then Newton's
// method on the vapour curve, which leaves the Antoine expression above its range for some components.
std::optional<double> Boiling(const jqp::Component& c, double pa) {
    const double gap = c.antoineA - std::log(pa);
    if (!(c.antoineB > 0) || !(gap > 0)) return std::nullopt;
    double tk = c.antoineB / gap - c.antoineC;
    if (!(tk > 0)) return std::nullopt;
    for (int it = 0; it < 50; ++it) {
        const std::optional<jqp::LnPsat> psat = jqp::VapourPressure(c, tk);
        if (!psat || !(psat->dT > 0)) return std::nullopt;
        const double step = (psat->v - std::log(pa)) / psat->dT;
        tk -= step;
        if (!(tk > 0)) return std::nullopt;
        if (std::fabs(step) < 1e-10 * tk) return tk;
    }
    return std::nullopt;
}

// The parameters of the call's components by name, dimensions `dims`; false when not known there.
template <class Put>
bool Parameter(const std::string& name, const jqp::Current& cs, const std::vector<int64_t>& sizes, Put put) {
    const int64_t n = int64_t(cs.entries.size());
    const size_t dims = sizes.size();
    std::optional<jqp::KModel> model;
    auto pairs = [&] {
        model = jqp::KModelAt(cs.entries, 25.0, 1.0);
        return model.has_value();
    };
    // The NRTL liquid's tau_ij as a_ij / T_K + b_ij with the value and slope it has at 25 C (tau = a / T_K
    // alone where the pair's is).
    auto local = [&](int64_t i, int64_t j) {
        const size_t at = model->kind[size_t(i)] * model->kinds + model->kind[size_t(j)];
        const double tk = model->tk, a = -model->dtau[at] * tk * tk;
        return std::pair{a, model->tau[at] - a / tk};
    };
    auto energy = [&](int64_t i, int64_t j) { return jqp::kR * local(i, j).first; };
    if (dims == 1 && sizes[0] == n) {
        for (int64_t i = 0; i < n; ++i) {
            const jqp::Component& c = *cs.entries[size_t(i)];
            if (Is(name, "MW")) put(i, c.mw);
            else if (Is(name, "TC")) put(i, c.tc - kCelsius);
            else if (Is(name, "PC")) put(i, c.pc / jqp::kBar);
            else if (Is(name, "VLIQ")) put(i, c.vliq);
            else if (Is(name, "TB")) {
                const std::optional<double> tb = Boiling(c, kAtm);
                if (!tb) return false;
                put(i, *tb - kCelsius);
            } else return false;
        }
        return true;
    }
    if (dims == 2 && sizes[0] == n && Is(name, "ANTOINE") && sizes[1] == 3) {
        for (int64_t i = 0; i < n; ++i) {
            const jqp::Component& c = *cs.entries[size_t(i)];
            put(i, c.antoineA), put(i + n, c.antoineB), put(i + 2 * n, c.antoineC);
        }
        return true;
    }
    if (dims == 2 && sizes[0] == n && Is(name, "CPIG") && sizes[1] == 4) {
        for (int64_t i = 0; i < n; ++i) {
            const jqp::Component& c = *cs.entries[size_t(i)];
            put(i, c.cpA), put(i + n, c.cpB), put(i + 2 * n, c.cpC), put(i + 3 * n, c.cpD);
        }
        return true;
    }
    if (dims == 2 && sizes[0] == n && sizes[1] == n && Is(name, "RSIJ") && pairs()) {
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < n; ++i) put(i + n * j, energy(i, j));
        return true;
    }
    if (dims == 3 && sizes[0] == n && sizes[1] == n && sizes[2] == 2 && Is(name, "RSIJT") && pairs()) {
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < n; ++i) {
                put(i + n * j, local(i, j).first);
                put(i + n * j + n * n, local(i, j).second);
            }
        return true;
    }
    return false;
}

void Parameters(Invocation& call, int dims) {
    const std::vector<int64_t> sizes = Sizes(call, dims);
    jqp::Current cs;
    cs.entries = jqp::CallComponents();
    if (call.Integer(1) != 1 || sizes.empty()) return call.Fail();
    if (!Parameter(call.Text(0), cs, sizes, [&](int64_t e, double v) { call.Output(e, v); })) return call.Fail();
}

// The components and the composition at argument 1.
struct Feed {
    jqp::Current cs;
    std::vector<double> z;
    size_t n = 0;
};
std::optional<Feed> FeedOf(const Invocation& call) {
    Feed f;
    const int64_t n = call.InputSize(0);
    if (!jqp::CurrentComponents(n, f.cs)) return std::nullopt;
    f.n = size_t(n);
    for (int64_t k = 0; k < n; ++k) f.z.push_back(call.Real(1, k));
    return f;
}

// sum z V, sum z M
double Volume(const Feed& f) {
    double v = 0.0;
    for (size_t i = 0; i < f.n; ++i) v += f.z[i] * f.cs.entries[i]->vliq;
    return v;
}
double Mass(const Feed& f) {
    double m = 0.0;
    for (size_t i = 0; i < f.n; ++i) m += f.z[i] * f.cs.entries[i]->mw;
    return m;
}
// The liquid density [kg/m3].
std::optional<double> Density(const Feed& f) {
    const double v = Volume(f), m = Mass(f);
    if (!(v > 0) || !(m > 0)) return std::nullopt;
    return m / v;
}
std::optional<double> SpecificGravity(const Feed& f) {
    const std::optional<double> rho = Density(f);
    const jqp::Component& water = jqp::Find("WATER");
    if (!rho) return std::nullopt;
    return *rho / (water.mw / water.vliq);
}

// The temperature [C] at `percent` of the ideal true-boiling-point curve at `pa`.
std::optional<double> BoilingCurve(const Feed& f, double pa, double percent) {
    if (!(percent >= 0 && percent <= 100) || !(pa > 0)) return std::nullopt;
    const double total = Volume(f);
    if (!(total > 0)) return std::nullopt;
    struct Cut {
        double tb, share;
    };
    std::vector<Cut> cuts;
    for (size_t i = 0; i < f.n; ++i) {
        if (f.z[i] == 0.0) continue;
        const std::optional<double> tb = Boiling(*f.cs.entries[i], pa);
        if (!tb) return std::nullopt;
        cuts.push_back({*tb, 100.0 * f.z[i] * f.cs.entries[i]->vliq / total});
    }
    if (cuts.empty()) return std::nullopt;
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.tb < b.tb; });
    double start = 0.0, lastMiddle = 0.0, lastT = cuts.front().tb;
    for (size_t k = 0; k < cuts.size(); ++k) {
        const double middle = start + 0.5 * cuts[k].share;
        if (percent <= middle) {
            if (k == 0) return cuts[k].tb - kCelsius;
            const double w = (percent - lastMiddle) / (middle - lastMiddle);
            return lastT + w * (cuts[k].tb - lastT) - kCelsius;
        }
        start += cuts[k].share;
        lastMiddle = middle;
        lastT = cuts[k].tb;
    }
    return lastT - kCelsius;
}

// The heating value per mass [MJ/kg], the combustion water liquid or vapour.
std::optional<double> HeatingValue(const Feed& f, bool liquidWater) {
    const jqp::Component &water = jqp::Find("WATER"), &co2 = jqp::Find("CO2");
    const double hWater = water.hf - (liquidWater ? water.hvap : 0.0);
    double released = 0.0;
    for (size_t i = 0; i < f.n; ++i) {
        const jqp::Component& c = *f.cs.entries[i];
        if (&c == &water) continue;
        released -= f.z[i] * (c.carbon * co2.hf + 0.5 * c.hydrogen * hWater - c.hf);
    }
    const double mass = Mass(f);
    if (!(mass > 0)) return std::nullopt;
    return released / mass * 1e-6;
}

std::optional<double> Bubble(const Feed& f, double t) {
    std::optional<jqp::KModel> m = jqp::KModelAt(f.cs.entries, t, 1.0);
    if (!m) return std::nullopt;
    const std::optional<jqp::Bubble> b = jqp::BubblePressure(*m, f.z, jqp::LiquidActivity(*m, f.z, false).ln);
    if (!b) return std::nullopt;
    return b->p;
}

std::optional<double> PropertySet(const std::string& name, const Feed& f) {
    if (Is(name, "SG")) return SpecificGravity(f);
    if (Is(name, "WAT")) {
        double tb = 0.0, moles = 0.0;
        for (size_t i = 0; i < f.n; ++i) {
            const std::optional<double> b = Boiling(*f.cs.entries[i], kAtm);
            if (!b) return std::nullopt;
            tb += f.z[i] * *b;
            moles += f.z[i];
        }
        const std::optional<double> sg = SpecificGravity(f);
        if (!(moles > 0) || !sg || !(tb > 0)) return std::nullopt;
        return std::cbrt(1.8 * tb / moles) / *sg;
    }
    if (Is(name, "CETANENO")) {
        const std::optional<double> rho = Density(f), mid = BoilingCurve(f, kAtm, 50.0);
        if (!rho || !mid || !(*mid > 0)) return std::nullopt;
        const double d = *rho / 1000.0, b = *mid, lb = std::log10(b);
        return 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * lb * lb;
    }
    if (Is(name, "REIDVP")) return Bubble(f, 37.8);
    if (Is(name, "QVALGRS")) return HeatingValue(f, true);
    if (Is(name, "QVALNET")) return HeatingValue(f, false);
    return std::nullopt;
}

void Deliver(Invocation& call, const std::optional<double>& v) {
    if (!v) return call.Fail();
    call.Output(0, *v);
}

}  // namespace

ROUTINE_API void KW55IF_jqipp(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipp", {.outputDims = 1}, ROUTINE14_ARGS);
    Parameters(call, 1);
}

ROUTINE_API void KW55IF_jqippt(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqippt", {.outputDims = 2}, ROUTINE14_ARGS);
    Parameters(call, 2);
}

ROUTINE_API void KW55IF_jqipb(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipb", {.outputDims = 2}, ROUTINE14_ARGS);
    Parameters(call, 2);
}

ROUTINE_API void KW55IF_jqipbt(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipbt", {.outputDims = 3}, ROUTINE14_ARGS);
    Parameters(call, 3);
}

ROUTINE_API void KW55IF_jqipz(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipz", {}, ROUTINE14_ARGS);
    const std::optional<Feed> f = FeedOf(call);
    Deliver(call, f ? PropertySet(call.Text(0), *f) : std::nullopt);
}

ROUTINE_API void KW55IF_jqipzu(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipzu", {}, ROUTINE14_ARGS);
    const std::optional<Feed> f = FeedOf(call);
    Deliver(call, f && Is(call.Text(0), "D86T") ? BoilingCurve(*f, kAtm, call.Real(2)) : std::nullopt);
}

ROUTINE_API void KW55IF_jqipzpu(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipzpu", {}, ROUTINE14_ARGS);
    const std::optional<Feed> f = FeedOf(call);
    Deliver(call, f && Is(call.Text(0), "D1160T") ? BoilingCurve(*f, call.Real(2) * jqp::kBar, call.Real(3))
                                                  : std::nullopt);
}

ROUTINE_API void KW55IF_jqipztp(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipztp", {.outputDims = 1}, ROUTINE14_ARGS);
    const std::optional<Feed> f = FeedOf(call);
    if (!f || call.OutputSize(0) != int64_t(f->n)) return call.Fail();
    const std::optional<jqp::KModel> m = jqp::KModelAt(f->cs.entries, call.Real(2), call.Real(3));
    if (!m) return call.Fail();
    const std::string name = call.Text(0);
    if (Is(name, "PSAT")) {
        for (size_t i = 0; i < f->n; ++i) call.Output(int64_t(i), std::exp(m->lnPsat[i]) / jqp::kBar);
    } else if (Is(name, "KVALUE")) {
        const std::optional<jqp::KValues> k = jqp::IncipientK(*m, f->z);
        if (!k) return call.Fail();
        for (size_t i = 0; i < f->n; ++i) call.Output(int64_t(i), k->k[i]);
    } else {
        call.Fail();
    }
}
