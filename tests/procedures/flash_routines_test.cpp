// The flash and boiling-point routines of the stand-in "jqp" against each other and against its
// K-value and enthalpy routines: a flash is in equilibrium and balanced, the flashes at a given
// enthalpy or vapour fraction return the state they were specified at, the boiling points bound the
// two-phase range, and what cannot be flashed is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "jqp_calls.h"
#include "probes.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"

// The library's classes of the entries.
using JqpFlashTP = QXProc_PFLASH;
using JqpFlashPH = QXProc_PFLASHPH;
using JqpFlashTH = QXProc_PFLASHTH;
using JqpFlashPV = QXProc_PFLASHPV;
using JqpFlashTV = QXProc_PFLASHTV;
using JqpFlashTPPol = QXProc_PFLASHP_MOL;
using JqpFlashPHPol = QXProc_PFLASHPHP;
using JqpFlashPVPol = QXProc_PFLASHPVP;
using JqpFlashTVPol = QXProc_PFLASHTVP;
using JqpDewT = QXProc_PDEWT;
using JqpBubbleT = QXProc_PBUBT;

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::Pointwise;

namespace {

constexpr double kAtm = 1.01325;   // bar
using Fractions = std::vector<double>;

// What a flash returns, whatever the order of its outputs: the T or P it found, VF, the phases and
// their enthalpies (GJ/kmol).
struct Flashed {
    double found = 0.0, vf = 0.0;
    Fractions y, x;
    double hv = 0.0, hl = 0.0;
    double H() const { return vf * hv + (1 - vf) * hl; }
};

// The outputs of each form: (Y, X, VF, HV, HL), (T or P, VF, Y, X, HV, HL), (T or P, Y, X, HV, HL).
enum class Form { TP, H, VF };

std::vector<Arg> Outputs(Form form, size_t n) {
    switch (form) {
    case Form::TP: return {OV(n), OV(n), O(), O(), O()};
    case Form::H: return {O(), O(), OV(n), OV(n), O(), O()};
    case Form::VF: return {O(), OV(n), OV(n), O(), O()};
    }
    return {};
}

Flashed Read(Form form, const std::vector<double>& v, size_t n) {
    auto part = [&](size_t at) { return Fractions(v.begin() + long(at), v.begin() + long(at + n)); };
    switch (form) {
    case Form::TP: return {0.0, v[2 * n], part(0), part(n), v[2 * n + 1], v[2 * n + 2]};
    case Form::H: return {v[0], v[1], part(2), part(n + 2), v[2 * n + 2], v[2 * n + 3]};
    case Form::VF: return {v[0], 0.0, part(1), part(n + 1), v[2 * n + 1], v[2 * n + 2]};
    }
    return {};
}

double Sum(const Fractions& x) { return std::accumulate(x.begin(), x.end(), 0.0); }

class FlashRoutines : public JqpTest {
protected:
    // Benzene, toluene and ethanol: ethanol makes the liquid far from ideal.
    QX_COMPONENTLISTNAME* Mixture() { return List({"BENZENE", "TOLUENE", "ETHANOL"}); }
    const Fractions z = {3, 4, 3};           // as given: the routines normalise it
    const Fractions feed = {0.3, 0.4, 0.3};

    // A flash of class P with these two leading inputs and composition; the polymer forms get polymer
    // attributes after it.
    template <class P>
    Flashed Run(Form form, double first, double second, const Fractions& composition, QX_COMPONENTLISTNAME* list,
                bool polymer = false) {
        std::vector<Arg> args = {S(first), S(second), V(composition)};
        if (polymer) args.insert(args.end(), {S(2), V({1, 3}), S(9)});
        for (const Arg& a : Outputs(form, composition.size())) args.push_back(a);
        return Read(form, Values<P>(args, list), composition.size());
    }
    Flashed TP(double t, double p, QX_COMPONENTLISTNAME* list) { return Run<JqpFlashTP>(Form::TP, t, p, z, list); }

    Fractions K(double t, double p, const Fractions& x, const Fractions& y, QX_COMPONENTLISTNAME* list) {
        return Values<QXProc_PKVALUES>({S(t), S(p), V(x), V(y), OV(x.size())}, list);
    }
    // Y = K X with the K-values of KW55IF_jqid0kx at the returned X and Y.
    void ExpectEquilibrium(const char* what, double t, double p, const Flashed& s, QX_COMPONENTLISTNAME* list) {
        const Fractions k = K(t, p, s.x, s.y, list);
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(s.y[i], k[i] * s.x[i], 1e-11 * s.y[i]) << what << ", component " << i;
    }
};

constexpr double kTwoPhase = 80.0, kSubcooled = 20.0, kSuperheated = 150.0;   // C, at one atmosphere

// Across the two-phase range of mixtures near and far from ideal, between the boiling points the
// routines give.
TEST_F(FlashRoutines, TwoPhaseFlashIsInEquilibriumAndBalanced) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> names;
        Fractions z;
        double p;
    };
    const Case cases[] = {
        {"aromatics and ethanol", {"BENZENE", "TOLUENE", "ETHANOL"}, z, kAtm},
        // So far from ideal that substitution alone does not converge near the bubble point.
        {"water and ethanol", {"WATER", "ETHANOL"}, {1, 1}, kAtm},
        {"light gases in benzene", {"METHANE", "PROPANE", "BENZENE"}, {0.3, 0.3, 0.4}, 20.0},
    };
    for (const Case& c : cases) {
        auto* list = List(c.names);
        const size_t n = c.z.size();
        const double bubble = Values<JqpBubbleT>({S(c.p), V(c.z), O()}, list)[0];
        const double dew = Values<JqpDewT>({S(c.p), V(c.z), O()}, list)[0];
        for (double along : {0.1, 0.5, 0.9}) {
            const double t = bubble + along * (dew - bubble);
            const std::string what = std::string(c.what) + " at " + std::to_string(t) + " C";
            const Flashed s = Run<JqpFlashTP>(Form::TP, t, c.p, c.z, list);
            EXPECT_GT(s.vf, 0.0) << what;
            EXPECT_LT(s.vf, 1.0) << what;
            EXPECT_NEAR(Sum(s.x), 1.0, 1e-12) << what;
            EXPECT_NEAR(Sum(s.y), 1.0, 1e-12) << what;
            const double total = Sum(c.z);
            for (size_t i = 0; i < n; ++i)
                EXPECT_NEAR(s.vf * s.y[i] + (1 - s.vf) * s.x[i], c.z[i] / total, 1e-12) << what << ", component " << i;
            ExpectEquilibrium(what.c_str(), t, c.p, s, list);
            // The phase enthalpies are the enthalpy routines' at the returned compositions.
            EXPECT_NEAR(s.hv, Values<QXProc_PENTH_MOL_VAP>({S(t), S(c.p), V(s.y), O()}, list)[0], 1e-15) << what;
            EXPECT_NEAR(s.hl, Values<QXProc_PENTH_MOL_LIQ>({S(t), S(c.p), V(s.x), O()}, list)[0], 1e-15) << what;
        }
    }
}

TEST_F(FlashRoutines, PolymerFormIsTheSameFlash) {
    auto* list = Mixture();
    const Flashed s = TP(kTwoPhase, kAtm, list);
    const Flashed polymer = Run<JqpFlashTPPol>(Form::TP, kTwoPhase, kAtm, z, list, true);
    EXPECT_EQ(polymer.y, s.y);
    EXPECT_EQ(polymer.x, s.x);
    EXPECT_EQ(polymer.vf, s.vf);
    EXPECT_EQ(polymer.hv, s.hv);
    EXPECT_EQ(polymer.hl, s.hl);
}

// One phase: the feed is that phase, and the other's composition is the one in equilibrium with it,
// summing to less than 1.
TEST_F(FlashRoutines, OnePhaseFeedsKeepTheFeedAsTheirPhase) {
    auto* list = Mixture();
    const Flashed liquid = TP(kSubcooled, kAtm, list);
    EXPECT_EQ(liquid.vf, 0.0);
    EXPECT_THAT(liquid.x, Pointwise(DoubleNear(1e-15), feed));
    EXPECT_LT(Sum(liquid.y), 1.0);
    ExpectEquilibrium("subcooled", kSubcooled, kAtm, liquid, list);

    const Flashed vapour = TP(kSuperheated, kAtm, list);
    EXPECT_EQ(vapour.vf, 1.0);
    EXPECT_THAT(vapour.y, Pointwise(DoubleNear(1e-15), feed));
    EXPECT_LT(Sum(vapour.x), 1.0);
    ExpectEquilibrium("superheated", kSuperheated, kAtm, vapour, list);
}

// From the flash at T and P: its enthalpy gives back T (and, with two phases, P), its vapour fraction
// gives back T and P, with the same phases.
TEST_F(FlashRoutines, SpecifiedFlashesReturnTheStateTheyWereSpecifiedAt) {
    auto* list = Mixture();
    struct Row {
        const char* what;
        std::function<Flashed(const Flashed&)> flash;
        bool givesT, givesVF, twoPhaseOnly;
    };
    const Row rows[] = {
        {"PH", [&](const Flashed& s) { return Run<JqpFlashPH>(Form::H, kAtm, s.H(), z, list); }, true, true, false},
        {"PH polymer", [&](const Flashed& s) { return Run<JqpFlashPHPol>(Form::H, kAtm, s.H(), z, list, true); },
         true, true, false},
        {"TH", [&](const Flashed& s) { return Run<JqpFlashTH>(Form::H, kTwoPhase, s.H(), z, list); }, false, true, true},
        {"PV", [&](const Flashed& s) { return Run<JqpFlashPV>(Form::VF, kAtm, s.vf, z, list); }, true, false, true},
        {"PV polymer", [&](const Flashed& s) { return Run<JqpFlashPVPol>(Form::VF, kAtm, s.vf, z, list, true); },
         true, false, true},
        {"TV", [&](const Flashed& s) { return Run<JqpFlashTV>(Form::VF, kTwoPhase, s.vf, z, list); }, false, false, true},
        {"TV polymer", [&](const Flashed& s) { return Run<JqpFlashTVPol>(Form::VF, kTwoPhase, s.vf, z, list, true); },
         false, false, true},
    };
    for (double t : {kSubcooled, kTwoPhase, kSuperheated}) {
        const Flashed at = TP(t, kAtm, list);
        for (const Row& r : rows) {
            if (r.twoPhaseOnly && t != kTwoPhase) continue;
            const std::string what = std::string(r.what) + " at " + std::to_string(t) + " C";
            const Flashed s = r.flash(at);
            EXPECT_NEAR(s.found, r.givesT ? t : kAtm, r.givesT ? 1e-8 : 1e-9) << what;
            if (r.givesVF) {
                EXPECT_NEAR(s.vf, at.vf, 1e-9) << what;
            }
            EXPECT_THAT(s.y, Pointwise(DoubleNear(1e-9), at.y)) << what;
            EXPECT_THAT(s.x, Pointwise(DoubleNear(1e-9), at.x)) << what;
            EXPECT_NEAR(s.hv, at.hv, 1e-9 * std::fabs(at.hv)) << what;
            EXPECT_NEAR(s.hl, at.hl, 1e-9 * std::fabs(at.hl)) << what;
        }
    }
}

// The bubble and dew points are the flashes at VF 0 and 1, where the flash at T and P leaves and
// enters one phase; a flash's liquid is at its bubble point and its vapour at its dew point.
TEST_F(FlashRoutines, BoilingPointsBoundTheTwoPhaseRange) {
    auto* list = Mixture();
    const double bubble = Values<JqpBubbleT>({S(kAtm), V(z), O()}, list)[0];
    const double dew = Values<JqpDewT>({S(kAtm), V(z), O()}, list)[0];
    ASSERT_LT(bubble, kTwoPhase);
    ASSERT_GT(dew, kTwoPhase);
    const Flashed liquid = Run<JqpFlashPV>(Form::VF, kAtm, 0.0, z, list);
    const Flashed vapour = Run<JqpFlashPV>(Form::VF, kAtm, 1.0, z, list);
    EXPECT_EQ(liquid.found, bubble);
    EXPECT_EQ(vapour.found, dew);
    EXPECT_NEAR(Sum(liquid.y), 1.0, 1e-12);
    EXPECT_NEAR(Sum(vapour.x), 1.0, 1e-12);
    ExpectEquilibrium("bubble point", bubble, kAtm, liquid, list);
    ExpectEquilibrium("dew point", dew, kAtm, vapour, list);

    EXPECT_EQ(TP(bubble - 0.01, kAtm, list).vf, 0.0);
    EXPECT_GT(TP(bubble + 0.01, kAtm, list).vf, 0.0);
    EXPECT_LT(TP(dew - 0.01, kAtm, list).vf, 1.0);
    EXPECT_EQ(TP(dew + 0.01, kAtm, list).vf, 1.0);

    const Flashed s = TP(kTwoPhase, kAtm, list);
    EXPECT_NEAR(Values<JqpBubbleT>({S(kAtm), V(s.x), O()}, list)[0], kTwoPhase, 1e-8);
    EXPECT_NEAR(Values<JqpDewT>({S(kAtm), V(s.y), O()}, list)[0], kTwoPhase, 1e-8);
}

// A pure component boils within a narrow window about its saturation temperature (|ln K| < 5e-5: some
// 1.4e-3 K for water at 1 atm, 1.9e-3 K at 5 bar), across which the T-P flash's vapour fraction rises
// steadily from 0 to 1, so that its enthalpy rises with T through the boiling point; outside it the
// flash is one phase as before. The flashes at a given enthalpy between the liquid's and the vapour's
// find a state within the window that the T-P flash returns at the T found, split by the lever rule;
// so do the flashes at a given vapour fraction, whose 0 and 1 (the bubble and dew points) are the
// window's edges.
TEST_F(FlashRoutines, APureComponentBoilsWithinANarrowWindow) {
    auto* water = List({"WATER"});
    struct Case {
        double p, window;   // bar; the window's half-width, K
    } cases[] = {{kAtm, 1.5e-3}, {5.0, 2e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        const Flashed boiling = Run<JqpFlashPV>(Form::VF, c.p, 0.5, {1}, water);
        const double tsat = boiling.found;
        if (c.p == kAtm) {
            EXPECT_NEAR(tsat, 100.0, 0.01);
        }
        auto tp = [&](double t) { return Run<JqpFlashTP>(Form::TP, t, c.p, {1}, water); };
        // One phase outside the window, the other's composition the incipient one.
        const Flashed liquid = tp(tsat - 0.01), vapour = tp(tsat + 0.01);
        EXPECT_EQ(liquid.vf, 0.0);
        EXPECT_EQ(liquid.x[0], 1.0);
        EXPECT_NEAR(liquid.y[0], K(tsat - 0.01, c.p, {1}, {1}, water)[0], 1e-14);
        EXPECT_EQ(vapour.vf, 1.0);
        EXPECT_EQ(vapour.y[0], 1.0);
        EXPECT_NEAR(vapour.x[0], 1.0 / K(tsat + 0.01, c.p, {1}, {1}, water)[0], 1e-14);
        EXPECT_EQ(tp(tsat - c.window).vf, 0.0);
        EXPECT_EQ(tp(tsat + c.window).vf, 1.0);
        EXPECT_NEAR(tp(tsat).vf, 0.5, 1e-6);
        // Across the window: the vapour fraction and the compositions move by small steps, never back,
        // and the enthalpy rises.
        Flashed last = tp(tsat - c.window);
        for (int i = -39; i <= 40; ++i) {
            const Flashed s = tp(tsat + c.window * i / 40.0);
            EXPECT_GE(s.vf, last.vf) << i;
            EXPECT_LT(s.vf - last.vf, 0.05) << i;
            EXPECT_GT(s.H(), last.H()) << i;
            EXPECT_LT(std::fabs(s.x[0] - last.x[0]) + std::fabs(s.y[0] - last.y[0]), 1e-5) << i;
            EXPECT_LE(s.x[0], 1.0);
            EXPECT_LE(s.y[0], 1.0);
            last = s;
        }
        for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(f);
            const Flashed pv = Run<JqpFlashPV>(Form::VF, c.p, f, {1}, water);
            EXPECT_NEAR(pv.found, tsat, c.window);
            const Flashed back = tp(pv.found);
            EXPECT_NEAR(back.vf, f, 1e-9);
            EXPECT_NEAR(back.x[0], pv.x[0], 1e-12);
            EXPECT_NEAR(back.y[0], pv.y[0], 1e-12);
            const Flashed tv = Run<JqpFlashTV>(Form::VF, pv.found, f, {1}, water);
            EXPECT_NEAR(tv.found, c.p, 1e-9 * c.p);
            const double h = f * boiling.hv + (1 - f) * boiling.hl;
            const Flashed ph = Run<JqpFlashPH>(Form::H, c.p, h, {1}, water);
            EXPECT_NEAR(ph.found, tsat, c.window);
            EXPECT_NEAR(ph.vf, (h - ph.hl) / (ph.hv - ph.hl), 1e-9);
            EXPECT_NEAR(ph.vf, f, 1e-5);
            const Flashed again = tp(ph.found);
            EXPECT_NEAR(again.vf, ph.vf, 1e-9);
            EXPECT_NEAR(again.H(), h, 1e-9 * std::fabs(h));
            if (f == 0.0 || f == 1.0) {
                EXPECT_EQ(Values<JqpBubbleT>({S(c.p), V({1}), O()}, water)[0] == pv.found, f == 0.0);
                EXPECT_EQ(Values<JqpDewT>({S(c.p), V({1}), O()}, water)[0] == pv.found, f == 1.0);
                continue;
            }
            const Flashed th = Run<JqpFlashTH>(Form::H, tsat, h, {1}, water);
            EXPECT_NEAR(th.found, c.p, 1e-4 * c.p);
            EXPECT_NEAR(th.vf, (h - th.hl) / (th.hv - th.hl), 1e-9);
            EXPECT_NEAR(th.vf, f, 1e-5);
        }
    }
}

// The outputs handed in are the last solution; the routine does not depend on them.
TEST_F(FlashRoutines, OutputsHandedInDoNotChangeTheResult) {
    auto* list = Mixture();
    const Flashed at = TP(kTwoPhase, kAtm, list);
    std::vector<Arg> args = {S(kAtm), S(at.H()), V(z)};
    for (const Arg& a : Outputs(Form::H, z.size())) args.push_back(a);
    const std::vector<double> clean = Values<JqpFlashPH>(args, list);
    Call<JqpFlashPH> preset(args, list);
    const std::vector<double> junk = {300, 0.9, 1, 1, 1, 0, 0, 0, 7, 7};
    for (size_t k = 0; k < junk.size(); ++k) preset.outputs[k]->SetCurrentValue(junk[k]);
    int status = -9;
    const std::vector<double> residuals = preset.made->Residuals(&status);
    ASSERT_EQ(status, 0);
    // The routine was handed the junk.
    const std::vector<int64_t>& words = jqp.calls.back().words;
    double first;
    std::memcpy(&first, &words[z.size() + 2], sizeof first);
    EXPECT_EQ(first, 300.0);
    for (size_t k = 0; k < junk.size(); ++k) EXPECT_NEAR(junk[k] - residuals[k], clean[k], 1e-12 * (1 + junk[k])) << k;
}

// The template differentiates the flash by differences: the results are smooth enough for that.
TEST_F(FlashRoutines, DifferencesOfTheFlashAreItsDerivatives) {
    auto* list = Mixture();
    Call<JqpFlashTP> c({S(kTwoPhase), S(kAtm), V(feed), OV(3), OV(3), O(), O(), O()}, list);
    c.Values();
    const std::vector<double> rows = c.made->Jacobian();
    const size_t columns = c.inputs.size() + 1;
    for (size_t j = 0; j < c.inputs.size(); ++j) {
        QX_REALVARIABLE& v = *c.inputs[j];
        const double v0 = v.Real(), h = 1e-4 * std::fmax(1.0, std::fabs(v0)) * (j == 1 ? 0.1 : 1.0);
        v.SetCurrentValue(v0 + h);
        const std::vector<double> up = c.Values();
        v.SetCurrentValue(v0 - h);
        const std::vector<double> down = c.Values();
        v.SetCurrentValue(v0);
        for (size_t o = 0; o < c.outputs.size(); ++o) {
            const double slope = (up[o] - down[o]) / (2 * h);
            EXPECT_NEAR(-rows[o * columns + 1 + j], slope, 1e-3 * std::fabs(slope) + 1e-9)
                << "output " << o << ", input " << j;
        }
    }
}

TEST_F(FlashRoutines, RoutinesRefuseWhatTheyCannotFlash) {
    auto* list = Mixture();
    const Flashed vapour = TP(kSuperheated, kAtm, list);
    auto tp = [&](double t, double p, Fractions composition) {
        return Status<JqpFlashTP>({S(t), S(p), V(composition), OV(3), OV(3), O(), O(), O()}, list);
    };
    auto withH = [&](double p, double h) {
        return Status<JqpFlashPH>({S(p), S(h), V(z), O(), O(), OV(3), OV(3), O(), O()}, list);
    };
    struct Case {
        const char* what;
        std::function<int()> status;
    };
    const Case cases[] = {
        {"a feed of nothing", [&] { return tp(kTwoPhase, kAtm, {0, 0, 0}); }},
        {"a negative fraction", [&] { return tp(kTwoPhase, kAtm, {0.5, -0.1, 0.6}); }},
        {"a feed over other components", [&] { return tp(kTwoPhase, kAtm, {0.5, 0.5}); }},
        {"phases over other components",
         [&] { return Status<JqpFlashTP>({S(kTwoPhase), S(kAtm), V(z), OV(2), OV(2), O(), O(), O()}, list); }},
        {"no pressure", [&] { return tp(kTwoPhase, 0.0, z); }},
        {"no vapour pressures so cold", [&] { return tp(-250.0, kAtm, z); }},
        {"a vapour fraction above 1",
         [&] { return Status<JqpFlashPV>({S(kAtm), S(1.5), V(z), O(), OV(3), OV(3), O(), O()}, list); }},
        {"a vapour fraction below 0",
         [&] { return Status<JqpFlashTV>({S(kTwoPhase), S(-0.1), V(z), O(), OV(3), OV(3), O(), O()}, list); }},
        {"an enthalpy below any liquid's", [&] { return withH(kAtm, -100.0); }},
        {"no enthalpy", [&] { return withH(kAtm, std::nan("")); }},
        {"an enthalpy above the vapour's at this T",
         [&] { return Status<JqpFlashTH>({S(kSuperheated), S(vapour.hv + 0.01), V(z), O(), O(), OV(3), OV(3), O(), O()}, list); }},
        {"no dew point above every vapour pressure", [&] { return Status<JqpDewT>({S(1e7), V(z), O()}, list); }},
        {"no bubble point of nothing", [&] { return Status<JqpBubbleT>({S(kAtm), V({0, 0, 0}), O()}, list); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status(), ztv::kRoutineFailed) << c.what;
}

}  // namespace
