// The routines' thermodynamics at pressure over a grid too large for the tests: every component of
// the table, four light mixtures (natural gas, CO2/methane, hydrogen/methane, propane/n-butane) and
// equimolar pairs of heavy, light and polar components, T from
// 0.3 to 3 times the fluid's critical temperature (a mixture's: the mole-weighted one) in steps of
// 0.01 of it, P from 1 to 300 bar, each state flashed at T and P. Per fluid it counts the steps where
// the flash's H or S falls as T rises, the phases whose Cp is not positive, the latent heats (a pure
// fluid's, at its vapour pressure) that are not positive below Tc and the one left at Tc, and the
// largest apparent Cp (dH/dT over one step) above Tc and 100 bar, where one fluid should be
// continuous, and the islands: stretches of two phases along an isobar after its first, where a
// mixture's one dome crosses it once. Then the single states that show the same faults: natural
// gas's PH round trips at 5 to 80 bar, the CO2 throttle, methane's K under propane at 100 F against
// the published charts (the fit of the physics tests), the hydrogen and natural-gas throttles and
// compressed supercritical CO2.
//   build/bin/thermo-sweep            (a minute or two in a Release build)
//   build/bin/thermo-sweep --fine METHANE HEXANE
//                                     (that binary at 10-90% of the first by 10%, on a grid four
//                                     times finer in T at 17 pressures, one line a feed)
// Run it in two builds and compare the counts: a change to the equation of state or the liquid's
// basis should lower them and raise none.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jqp/components.h"
#include "jqp/equilibrium.h"
#include "jqp/flashing.h"
#include "jqp/mixtures.h"

namespace {

using jqp::Components;
using jqp::Find;
using jqp::Fractions;
using jqp::Phase;
namespace flashing = jqp::flashing;

double EntropyOf(const flashing::Feed& f, const flashing::State& s) {
    const double T = s.t + jqp::kCelsius, P = s.p * jqp::kBar;
    double v = 0.0;
    if (s.vf > 0) v += s.vf * jqp::Entropy(f.cs, s.y, Phase::Vapour, T, P).v;
    if (s.vf < 1) v += (1 - s.vf) * jqp::Entropy(f.cs, s.x, Phase::Liquid, T, P).v;
    return v;
}

bool CpPositive(const flashing::Feed& f, const flashing::State& s) {
    const double T = s.t + jqp::kCelsius, P = s.p * jqp::kBar;
    if (s.vf > 0 && !(jqp::HeatCapacity(f.cs, s.y, Phase::Vapour, T, P).v > 0)) return false;
    if (s.vf < 1 && !(jqp::HeatCapacity(f.cs, s.x, Phase::Liquid, T, P).v > 0)) return false;
    return true;
}

struct Fluid {
    std::string name;
    flashing::Feed feed;
};

// The sweep's grid, or one four times finer in T at more pressures (steps of T in 0.01 Tm).
struct Grid {
    std::vector<double> bars;
    int per = 1;   // steps a hundredth of Tm
};
const Grid kGrid{{1.0, 2.0, 5.0, 10.0, 20.0, 40.0, 60.0, 80.0, 100.0, 150.0, 200.0, 300.0}, 1};
const Grid kFine{{1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 100.0, 125.0, 150.0, 200.0, 300.0}, 4};

// With `verbose`, each fault on a line of its own.
void Sweep(const Fluid& fluid, bool verbose, const Grid& grid = kGrid) {
    const Components& cs = fluid.feed.cs;
    double tc = 0.0;
    for (size_t i = 0; i < cs.size(); ++i) tc += fluid.feed.z[i] * cs[i]->tc;
    int states = 0, failed = 0, hFalls = 0, sFalls = 0, cp = 0, latent = 0, islands = 0;
    double steepest = 0.0, steepT = 0.0, steepP = 0.0;
    const double step = 0.01 / grid.per;
    for (double p : grid.bars) {
        std::optional<flashing::State> last;
        double lastS = 0.0;
        int splits = 0;   // the isobar's stretches of two phases: a mixture's dome crosses it once
        bool split = false;
        for (int k = 30 * grid.per; k <= 300 * grid.per; ++k) {
            const double T = step * k * tc;
            const std::optional<flashing::State> s = flashing::FlashTP(fluid.feed, T - jqp::kCelsius, p);
            ++states;
            if (!s) {
                ++failed;
                if (verbose) std::printf("  no flash at %.2f K, %g bar\n", T, p);
                last.reset();
                continue;
            }
            const double S = EntropyOf(fluid.feed, *s);
            const bool two = s->vf > 0 && s->vf < 1;
            if (two && !split && ++splits > 1) {
                ++islands;
                if (verbose) std::printf("  another split from %.2f K at %g bar (VF %g)\n", T, p, s->vf);
            }
            split = two;
            if (!CpPositive(fluid.feed, *s)) {
                ++cp;
                if (verbose) std::printf("  Cp <= 0 at %.2f K, %g bar (VF %g)\n", T, p, s->vf);
            }
            if (last) {
                if (!(s->H() > last->H())) ++hFalls;
                if (!(S > lastS)) ++sFalls;
                if (verbose && !(s->H() > last->H() && S > lastS))
                    std::printf("  H %+.4g, S %+.4g from %.2f to %.2f K at %g bar (VF %g to %g)\n", s->H() - last->H(), S - lastS,
                                T - step * tc, T, p, last->vf, s->vf);
                const double apparent = (s->H() - last->H()) / (step * tc);
                if (k > 100 * grid.per && p >= 100.0 && apparent > steepest) steepest = apparent, steepT = T, steepP = p;
            }
            last = s, lastS = S;
        }
    }
    double atTc = NAN;
    if (cs.size() == 1) {
        const jqp::Component& c = *cs[0];
        auto hvap = [&](double T) {
            const double p = std::fmin(std::exp(jqp::VapourPressure(c, T)->v), c.pc);
            return jqp::Enthalpy(cs, {1.0}, Phase::Vapour, T, p).v - jqp::Enthalpy(cs, {1.0}, Phase::Liquid, T, p).v;
        };
        for (int k = 30; k < 100; ++k)
            if (!(hvap(0.01 * k * c.tc) > 0)) ++latent;
        atTc = hvap(c.tc) / 1e6;
    }
    std::printf("%-22s H falls %3d  S falls %3d  Cp<=0 %3d  latent<=0 %2d  latent at Tc %8.4f MJ/kmol  "
                "steepest dH/dT above Tc, 100 bar %7.3f MJ/kmol/K (%.1f K, %g bar)  islands %3d  failed %d of %d\n",
                fluid.name.c_str(), hFalls, sFalls, cp, latent, atTc, steepest / 1e6, steepT, steepP, islands, failed, states);
}

void Points() {
    const flashing::Feed gas{{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"),
                              &Find("NITROGEN")},
                             {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}};
    for (double p : {5.0, 20.0, 40.0, 60.0, 70.0, 80.0}) {
        int hFalls = 0, sFalls = 0, trips = 0, n = 0;
        std::optional<flashing::State> last;
        double lastS = 0.0;
        for (double t = -160.0; t <= 40.0 + 1e-9; t += 1.0) {
            const std::optional<flashing::State> s = flashing::FlashTP(gas, t, p);
            ++n;
            if (!s) {
                ++trips;
                continue;
            }
            const double S = EntropyOf(gas, *s);
            if (last && !(s->H() > last->H())) ++hFalls;
            if (last && !(S > lastS)) ++sFalls;
            last = s, lastS = S;
            const std::optional<flashing::State> back = flashing::FlashAtH(gas, flashing::Given::P, p, s->H());
            if (!back || std::fabs(back->t - t) > 1e-4 || std::fabs(back->vf - s->vf) > 1e-5) ++trips;
        }
        std::printf("natural gas at %2g bar, -160 to 40 C by 1 K: H falls %d, S falls %d, PH round trips failing %d of %d\n",
                    p, hFalls, sFalls, trips, n);
    }
    auto throttle = [](const flashing::Feed& f, double t, double from, double to) {
        const std::optional<flashing::State> in = flashing::FlashTP(f, t, from);
        return in ? flashing::FlashAtH(f, flashing::Given::P, to, in->H()) : std::nullopt;
    };
    const flashing::Feed co2{{&Find("CO2")}, {1.0}};
    if (const auto out = throttle(co2, 25.0, 73.0, 20.0))
        std::printf("CO2 throttled from 73 bar, 25 C to 20 bar: VF %.4f (published saturation enthalpies: about 0.38)\n", out->vf);
    if (const auto out = throttle(gas, 10.0, 50.0, 5.0)) std::printf("natural gas throttled from 10 C, 50 bar to 5 bar: %.2f C\n", out->t);
    const flashing::Feed h2{{&Find("HYDROGEN")}, {1.0}};
    if (const auto out = throttle(h2, 25.0, 100.0, 1.0))
        std::printf("hydrogen throttled from 25 C, 100 bar to 1 bar: %+.2f K (+1 to +4 published)\n", out->t - 25.0);
    if (const auto s = flashing::FlashTP(co2, 50.0, 300.0)) std::printf("CO2 at 50 C, 300 bar: VF %g (a dense fluid)\n", s->vf);
    // Methane's K over liquid propane at 100 F against DePriester's charts as McWilliams fitted them
    // (the fit the physics tests cite): ln K = aT1 / T^2 + aT6 + aP1 ln P + aP2 / P^2, T in R, P in psia.
    const flashing::Feed mp{{&Find("METHANE"), &Find("PROPANE")}, {0.3, 0.7}};
    const double tR = 559.67;
    for (double psia : {200.0, 300.0, 400.0, 500.0}) {
        const double chart = std::exp(-292860 / (tR * tR) + 8.2445 - 0.8951 * std::log(psia) + 59.8465 / (psia * psia));
        const std::optional<flashing::State> s = flashing::FlashTP(mp, 37.7778, psia * 0.0689476);
        if (s && s->vf > 0 && s->vf < 1)
            std::printf("methane's K under propane at 100 F, %g psia: %.3f, chart %.3f (ratio %.2f)\n", psia, s->y[0] / s->x[0],
                        chart, s->y[0] / s->x[0] / chart);
    }
}

}  // namespace

// Given fluid names (those of the table, or "natural gas" and the mixtures as printed), those alone,
// each fault shown.
int main(int argc, char** argv) {
    std::vector<Fluid> fluids;
    for (const char* name : {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                             "ETHANOL", "ETHYLENE", "HEXANE", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE",
                             "N-HEPTANE", "N-OCTANE", "HYDROGEN", "CO", "H2S", "AMMONIA", "METHANOL", "ACETONE", "TICL4"})
        fluids.push_back({name, {{&Find(name)}, {1.0}}});
    fluids.push_back({"natural gas", {{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"),
                                       &Find("NITROGEN")},
                                      {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}}});
    fluids.push_back({"CO2/methane 50/50", {{&Find("CO2"), &Find("METHANE")}, {0.5, 0.5}}});
    fluids.push_back({"hydrogen/methane 50/50", {{&Find("HYDROGEN"), &Find("METHANE")}, {0.5, 0.5}}});
    fluids.push_back({"propane/n-butane 50/50", {{&Find("PROPANE"), &Find("N-BUTANE")}, {0.5, 0.5}}});
    for (const auto& [a, b] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BENZENE", "TOLUENE"}, {"HEXANE", "N-HEPTANE"}, {"PROPANE", "HEXANE"}, {"METHANE", "HEXANE"},
             {"ETHANE", "N-OCTANE"}, {"N-BUTANE", "BENZENE"}, {"CO2", "N-PENTANE"}, {"BENZENE", "ETHANOL"},
             {"ACETONE", "METHANOL"}, {"METHANOL", "WATER"}, {"ETHANOL", "WATER"}, {"WATER", "AMMONIA"}})
        fluids.push_back({std::string(a) + "/" + b + " 50/50", {{&Find(a), &Find(b)}, {0.5, 0.5}}});
    if (argc == 4 && std::string(argv[1]) == "--fine") {
        // An unknown name would be the neutral entry, an ideal gas: a grid of nothing.
        for (int a = 2; a < 4; ++a)
            if (!jqp::Known(argv[a])) {
                std::fprintf(stderr, "thermo-sweep: no component named %s in the table\n", argv[a]);
                return 2;
            }
        const jqp::Components pair{&Find(argv[2]), &Find(argv[3])};
        for (int k = 1; k <= 9; ++k) {
            const double a = 0.1 * k;
            const std::string name = std::string(argv[2]) + "/" + argv[3] + " " + std::to_string(10 * k) + "/" + std::to_string(100 - 10 * k);
            Sweep({name, {pair, {a, 1 - a}}}, false, kFine);
        }
        return 0;
    }
    if (argc > 1) {
        int unknown = 0;
        for (int a = 1; a < argc; ++a) {
            bool found = false;
            for (const Fluid& f : fluids)
                if (f.name == argv[a]) Sweep(f, true), found = true;
            if (!found) std::fprintf(stderr, "thermo-sweep: no fluid named %s on the sweep\n", argv[a]), ++unknown;
        }
        return unknown ? 2 : 0;
    }
    for (const Fluid& f : fluids) Sweep(f, false);
    Points();
}
