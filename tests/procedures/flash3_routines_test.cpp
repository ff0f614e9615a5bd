// The three-phase flash routines of the stand-in "jqp": with free water, the state a Rachford-Rice
// split of its own with y_W fixed at Psat_W / P gives; with two liquids, a liquid-liquid split in
// equilibrium through jqp's K-value routine and identified as asked; the flashes at a given enthalpy
// or vapour fraction return the state they were specified at; what cannot be flashed is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "jqp_calls.h"
#include "probes.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"

// The library's classes of the entries.
using Flash3TP = QXProc_PFLASH3;
using Flash3PH = QXProc_PFLASH3PH;
using Flash3TH = QXProc_PFLASH3TH;
using Flash3PV = QXProc_PFLASH3PV;
using Flash3TV = QXProc_PFLASH3TV;
using Flash3TPKC = QXProc_PFLASH3KC;
using Flash3PHKC = QXProc_PFLASH3PHKC;
using Flash3THKC = QXProc_PFLASH3THKC;
using Flash3PVKC = QXProc_PFLASH3PVKC;
using Flash3TVKC = QXProc_PFLASH3TVKC;
using Flash3TPPol = QXProc_PFLASH3P_MOL;
using Flash3PHPol = QXProc_PFLASH3PHP;
using Flash3PVPol = QXProc_PFLASH3PVP;
using Flash3TVPol = QXProc_PFLASH3TVP;

using namespace procedure_tests;

namespace {

constexpr double kAtm = 1.01325;   // bar
using Fractions = std::vector<double>;

double Sum(const Fractions& x) { return std::accumulate(x.begin(), x.end(), 0.0); }

// What a flash returns, whatever the order of its outputs.
struct Flashed {
    double found = 0.0, vf = 0.0;
    Fractions y, x1, x2;
    double lf2 = 0.0, hv = 0.0, hl1 = 0.0, hl2 = 0.0;
    double H() const { return vf * hv + (1 - vf - lf2) * hl1 + lf2 * hl2; }
};

// (Y, X1, X2, VF, LF2, HV, HL1, HL2), (T or P, VF, Y, X1, X2, LF2, ...), (T or P, Y, X1, X2, LF2, ...).
enum class Form { TP, H, VF };

std::vector<Arg> Outputs(Form form, size_t n) {
    switch (form) {
    case Form::TP: return {OV(n), OV(n), OV(n), O(), O(), O(), O(), O()};
    case Form::H: return {O(), O(), OV(n), OV(n), OV(n), O(), O(), O(), O()};
    case Form::VF: return {O(), OV(n), OV(n), OV(n), O(), O(), O(), O()};
    }
    return {};
}

Flashed Read(Form form, const std::vector<double>& v, size_t n) {
    const size_t at = form == Form::TP ? 0 : form == Form::H ? 2 : 1, tail = 3 * n + at + (form == Form::TP ? 1 : 0);
    auto part = [&](size_t k) { return Fractions(v.begin() + long(at + k * n), v.begin() + long(at + (k + 1) * n)); };
    Flashed f{form == Form::TP ? 0.0 : v[0], form == Form::TP ? v[3 * n] : form == Form::H ? v[1] : 0.0,
              part(0), part(1), part(2), v[tail], v[tail + 1], v[tail + 2], v[tail + 3]};
    return f;
}

// How an entry is given its options.
enum class Options { Plain, Keyed, Polymer };

class Flash3Routines : public JqpTest {
protected:
    template <class P>
    Flashed Run(Form form, Options options, double first, double second, const Fractions& z, const std::string& rigor,
                QX_COMPONENTLISTNAME* list, const std::string& method = "Density", std::vector<std::string> keys = {""},
                int* status = nullptr) {
        std::vector<Arg> args = {S(first), S(second), V(z)};
        if (options == Options::Polymer) args.insert(args.end(), {S(2), V({1, 3}), S(9)});
        else args.push_back(Tx(rigor));
        if (options == Options::Keyed) args.insert(args.end(), {Tx(method), T(keys)});
        for (const Arg& a : Outputs(form, z.size())) args.push_back(a);
        if (status) {
            *status = Status<P>(args, list);
            return {};
        }
        Flashed f = Read(form, Values<P>(args, list), z.size());
        if (form == Form::VF) f.vf = second;
        return f;
    }
    Fractions K(double t, double p, const Fractions& x, const Fractions& y, QX_COMPONENTLISTNAME* list) {
        return Values<QXProc_PKVALUES>({S(t), S(p), V(x), V(y), OV(x.size())}, list);
    }
};

// Water, benzene and toluene: free water beside a hydrocarbon liquid below about 85 C at one atmosphere.
const Fractions kFeed = {0.5, 0.3, 0.2};
constexpr size_t kW = 0;

// The free-water state worked out here: successive substitution of x1 and y around one Rachford-Rice
// equation in VF, sum (y - x1) = 0 with y_W = K_W of pure water under y and x1_W = y_W / K_W(x1, y),
// LF2 following from the water balance.
struct Decanted {
    double vf, lf2;
    Fractions y, x1;
};
Decanted SolveDecant(const std::function<Fractions(const Fractions&, const Fractions&)>& k, const Fractions& z) {
    const size_t n = z.size();
    Decanted d{0, 0, z, z};
    Fractions water(n, 0.0);
    water[kW] = 1.0;
    for (int it = 0; it < 300; ++it) {
        const Fractions K = k(d.x1, d.y);
        const double ys = k(water, d.y)[kW];
        const double xw = ys / K[kW];
        const auto lf2 = [&](double vf) { return (z[kW] - vf * ys - (1 - vf) * xw) / (1 - xw); };
        const auto f = [&](double vf) {
            double r = ys - xw;
            for (size_t i = 1; i < n; ++i) r += z[i] * (K[i] - 1) / (vf * K[i] + 1 - vf - lf2(vf));
            return r;
        };
        double lo = 0, hi = 1;   // f falls with VF; VF stays where LF2 >= 0
        while (lf2(hi) < 0) hi /= 2;
        if (f(lo) <= 0) hi = lo;
        for (int b = 0; b < 200 && hi > lo; ++b) (f((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
        d.vf = lo;
        d.lf2 = lf2(d.vf);
        for (size_t i = 1; i < n; ++i) d.x1[i] = z[i] / (d.vf * K[i] + 1 - d.vf - d.lf2);
        d.x1[kW] = xw;
        for (size_t i = 0; i < n; ++i) d.y[i] = i == kW ? ys : K[i] * d.x1[i];
    }
    return d;
}

void ExpectNear(const Fractions& a, const Fractions& b, double tolerance, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << what << ", component " << i;
}

TEST_F(Flash3Routines, FreeWaterFlashIsTheSplitWithWaterAtItsVapourPressure) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "TOLUENE"});
    const struct {
        double t, p;
        bool vapour, water;   // phases expected besides liquid 1
    } cases[] = {{60, kAtm, false, true}, {75, kAtm, true, true}, {80, 2 * kAtm, false, true}, {70, 0.8, true, true}};
    for (const auto& c : cases) {
        const std::string what = "at " + std::to_string(c.t) + " C, " + std::to_string(c.p) + " bar";
        const Decanted d =
            SolveDecant([&](const Fractions& x, const Fractions& y) { return K(c.t, c.p, x, y, list); }, kFeed);
        const Flashed s = Run<Flash3TP>(Form::TP, Options::Plain, c.t, c.p, {5, 3, 2}, "DECANT", list);
        EXPECT_EQ(s.vf > 0, c.vapour) << what;
        EXPECT_EQ(s.lf2 > 0, c.water) << what;
        EXPECT_NEAR(s.vf, d.vf, 1e-9) << what;
        EXPECT_NEAR(s.lf2, d.lf2, 1e-9) << what;
        ExpectNear(s.y, d.y, 1e-9, what + ", Y");
        ExpectNear(s.x1, d.x1, 1e-9, what + ", X1");
        ExpectNear(s.x2, {1, 0, 0}, 0, what + ", X2");
        EXPECT_NEAR(Sum(s.x1), 1, 1e-12) << what;
        if (c.vapour) {
            EXPECT_NEAR(Sum(s.y), 1, 1e-12) << what;
        }
    }
    // Above the free water's dew point the vapour holds all: the absent liquids are those in
    // equilibrium with it, the free water pure; without WATER in the list there is no free water.
    const Flashed hot = Run<Flash3TP>(Form::TP, Options::Plain, 120, kAtm, kFeed, "DECANT", list);
    EXPECT_EQ(hot.vf, 1);
    EXPECT_EQ(hot.lf2, 0);
    ExpectNear(hot.y, kFeed, 1e-15, "vapour");
    const Fractions k = K(120, kAtm, hot.x1, hot.y, list);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(hot.y[i], k[i] * hot.x1[i], 1e-11) << i;
    EXPECT_LT(Sum(hot.x1), 1);
    ExpectNear(hot.x2, {1, 0, 0}, 0, "free water");
    const Flashed dry = Run<Flash3TP>(Form::TP, Options::Plain, 60, kAtm, {0.6, 0.4}, "DECANT", List({"BENZENE", "TOLUENE"}));
    EXPECT_EQ(dry.lf2, 0);
    ExpectNear(dry.x2, {0, 0}, 0, "no water");
}

// "FULL": y = K(x1) x1 = K(x2) x2 through jqp's K-value routine, balanced, with the denser liquid or
// the one richer in the key components second; one liquid where no split exists.
TEST_F(Flash3Routines, FullFlashSplitsTheLiquidsWhereTheyDiffer) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "TOLUENE"});
    const struct {
        const char* what;
        std::string method;
        std::vector<std::string> keys;
        bool waterSecond;
    } cases[] = {
        {"by density", "Density", {"BENZENE"}, true},
        {"by key components", "Key components", {"BENZENE", "toluene"}, false},
        {"by a key component", "Key components", {"WATER"}, true},
        {"keys that name nothing: by density", "Key components", {"", "NOSUCH"}, true},
    };
    for (double t : {60.0, 75.0}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + " at " + std::to_string(t) + " C";
            const Flashed s = Run<Flash3TPKC>(Form::TP, Options::Keyed, t, kAtm, kFeed, "FULL", list, c.method, c.keys);
            const double lf1 = 1 - s.vf - s.lf2;
            ASSERT_GT(s.lf2, 0) << what;
            ASSERT_GT(lf1, 0) << what;
            EXPECT_EQ(s.x2[kW] > s.x1[kW], c.waterSecond) << what;
            const Fractions k1 = K(t, kAtm, s.x1, s.y, list), k2 = K(t, kAtm, s.x2, s.y, list);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(s.y[i], k1[i] * s.x1[i], 1e-10 * s.y[i]) << what << " " << i;
                EXPECT_NEAR(s.y[i], k2[i] * s.x2[i], 1e-10 * s.y[i]) << what << " " << i;
                EXPECT_NEAR(s.vf * s.y[i] + lf1 * s.x1[i] + s.lf2 * s.x2[i], kFeed[i], 1e-12) << what << " " << i;
            }
            EXPECT_NEAR(Sum(s.x1), 1, 1e-12) << what;
            EXPECT_NEAR(Sum(s.x2), 1, 1e-12) << what;
        }
    }
    // Where no vapour forms, the split is the liquid-liquid one worked out here: substitution of both
    // liquids around the Rachford-Rice equation of R = K(x1, y) / K(x2, y) (whatever y), from a
    // water-rich liquid 2.
    Fractions x1 = {0.01, 0.6, 0.39}, x2 = {0.99, 0.005, 0.005};
    double beta = 0.5;
    for (int it = 0; it < 300; ++it) {
        const Fractions k1 = K(60, kAtm, x1, kFeed, list), k2 = K(60, kAtm, x2, kFeed, list);
        Fractions r(3);
        for (size_t i = 0; i < 3; ++i) r[i] = k1[i] / k2[i];
        const auto f = [&](double b) {
            double v = 0;
            for (size_t i = 0; i < 3; ++i) v += kFeed[i] * (r[i] - 1) / (1 + b * (r[i] - 1));
            return v;
        };
        double lo = 0, hi = 1;
        for (int b = 0; b < 200; ++b) (f((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
        beta = lo;
        for (size_t i = 0; i < 3; ++i) {
            x1[i] = kFeed[i] / (1 + beta * (r[i] - 1));
            x2[i] = r[i] * x1[i];
        }
    }
    const Flashed cold = Run<Flash3TP>(Form::TP, Options::Plain, 60, kAtm, kFeed, "FULL", list);
    EXPECT_EQ(cold.vf, 0);
    EXPECT_NEAR(cold.lf2, beta, 1e-9);
    ExpectNear(cold.x1, x1, 1e-9, "liquid 1 at 60 C");
    ExpectNear(cold.x2, x2, 1e-9, "liquid 2 at 60 C");

    // One liquid: liquid 2 is absent and takes liquid 1's composition.
    const Flashed one = Run<Flash3TP>(Form::TP, Options::Plain, 60, kAtm, {0.6, 0.4}, "FULL", List({"BENZENE", "TOLUENE"}));
    EXPECT_EQ(one.lf2, 0);
    EXPECT_EQ(one.x2, one.x1);
}

// The plain, key-component and polymer forms flash alike; the polymer forms as "FULL".
TEST_F(Flash3Routines, EveryFormIsTheSameFlash) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "TOLUENE"});
    for (const char* rigor : {"DECANT", "FULL"}) {
        const Flashed plain = Run<Flash3TP>(Form::TP, Options::Plain, 75, kAtm, kFeed, rigor, list);
        const Flashed keyed = Run<Flash3TPKC>(Form::TP, Options::Keyed, 75, kAtm, kFeed, rigor, list);
        EXPECT_EQ(keyed.y, plain.y) << rigor;
        EXPECT_EQ(keyed.x1, plain.x1) << rigor;
        EXPECT_EQ(keyed.lf2, plain.lf2) << rigor;
        EXPECT_EQ(keyed.H(), plain.H()) << rigor;
    }
    const Flashed full = Run<Flash3TP>(Form::TP, Options::Plain, 75, kAtm, kFeed, "FULL", list);
    const Flashed polymer = Run<Flash3TPPol>(Form::TP, Options::Polymer, 75, kAtm, kFeed, "", list);
    EXPECT_EQ(polymer.x2, full.x2);
    EXPECT_EQ(polymer.H(), full.H());
}

// At the H or VF of a flash at T and P, the flashes at P (or T) and that H or VF find the other one and
// the same phases.
TEST_F(Flash3Routines, SpecifiedFlashesReturnTheStateTheyWereSpecifiedAt) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "TOLUENE"});
    const double t = 75, p = kAtm;
    for (const char* rigor : {"DECANT", "FULL"}) {
        const Flashed at = Run<Flash3TP>(Form::TP, Options::Plain, t, p, kFeed, rigor, list);
        ASSERT_GT(at.vf, 0);
        ASSERT_GT(at.lf2, 0);
        const double h = at.H();
        const bool full = std::string(rigor) == "FULL";
        const struct {
            const char* what;
            Flashed s;
            double expected;
        } cases[] = {
            {"PH", Run<Flash3PH>(Form::H, Options::Plain, p, h, kFeed, rigor, list), t},
            {"TH", Run<Flash3TH>(Form::H, Options::Plain, t, h, kFeed, rigor, list), p},
            {"PV", Run<Flash3PV>(Form::VF, Options::Plain, p, at.vf, kFeed, rigor, list), t},
            {"TV", Run<Flash3TV>(Form::VF, Options::Plain, t, at.vf, kFeed, rigor, list), p},
            {"PH, key components", Run<Flash3PHKC>(Form::H, Options::Keyed, p, h, kFeed, rigor, list), t},
            {"TH, key components", Run<Flash3THKC>(Form::H, Options::Keyed, t, h, kFeed, rigor, list), p},
            {"PV, key components", Run<Flash3PVKC>(Form::VF, Options::Keyed, p, at.vf, kFeed, rigor, list), t},
            {"TV, key components", Run<Flash3TVKC>(Form::VF, Options::Keyed, t, at.vf, kFeed, rigor, list), p},
            {"PH, polymer", full ? Run<Flash3PHPol>(Form::H, Options::Polymer, p, h, kFeed, "", list) : Flashed{}, t},
            {"PV, polymer", full ? Run<Flash3PVPol>(Form::VF, Options::Polymer, p, at.vf, kFeed, "", list) : Flashed{}, t},
            {"TV, polymer", full ? Run<Flash3TVPol>(Form::VF, Options::Polymer, t, at.vf, kFeed, "", list) : Flashed{}, p},
        };
        for (const auto& c : cases) {
            if (c.s.y.empty()) continue;
            const std::string what = std::string(rigor) + " " + c.what;
            EXPECT_NEAR(c.s.found, c.expected, 1e-7 * c.expected) << what;
            EXPECT_NEAR(c.s.lf2, at.lf2, 1e-8) << what;
            EXPECT_NEAR(c.s.H(), h, 1e-9 * std::fabs(h)) << what;
            ExpectNear(c.s.y, at.y, 1e-8, what + ", Y");
            ExpectNear(c.s.x1, at.x1, 1e-8, what + ", X1");
            ExpectNear(c.s.x2, at.x2, 1e-8, what + ", X2");
        }
    }
}

// Water and benzene with a heavy third (STYRENE, which the routines take as an inert of 1 Pa) boil at
// 80 C near 1.269 bar. There the split chose between the two liquids alone and the same two under a
// vapour of 1e-8 by values of its function equal within their rounding, and the bubble T at a given P
// scattered by 1e-6 K: T(P) from the PV flash lies on a line to rounding, each P's state the two
// liquids at their bubble point (the vapour's fractions summing to 1).
TEST_F(Flash3Routines, TheBubblePointOfTwoLiquidsIsSmoothInP) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "STYRENE"});
    const Fractions z = {0.4, 0.3, 0.3};
    std::vector<double> t;
    for (int k = 0; k < 7; ++k) {
        const Flashed s = Run<Flash3PV>(Form::VF, Options::Plain, 1.269032 + k * 1e-8, 0.0, z, "FULL", list);
        EXPECT_NEAR(s.found, 80.0, 1e-4) << k;
        EXPECT_GT(s.lf2, 0.39) << k;
        EXPECT_NEAR(Sum(s.y), 1.0, 1e-12) << k;
        t.push_back(s.found);
    }
    for (size_t k = 1; k + 1 < t.size(); ++k) EXPECT_NEAR(t[k + 1] - 2 * t[k] + t[k - 1], 0.0, 1e-10) << k;
}

TEST_F(Flash3Routines, RoutinesRefuseWhatTheyCannotFlash) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE", "TOLUENE"});
    const auto tp = [&](double t, double p, const Fractions& z) {
        int status = 0;
        Run<Flash3TP>(Form::TP, Options::Plain, t, p, z, "DECANT", list, "", {}, &status);
        return status;
    };
    const struct {
        const char* what;
        std::function<int()> status;
    } cases[] = {
        {"below absolute zero", [&] { return tp(-300, kAtm, kFeed); }},
        {"no pressure", [&] { return tp(75, 0, kFeed); }},
        {"a negative pressure", [&] { return tp(75, -1, kFeed); }},
        {"a feed of other size", [&] { return tp(75, kAtm, {0.5, 0.5}); }},
        {"no feed", [&] { return tp(75, kAtm, {0, 0, 0}); }},
        {"a vapour fraction above 1", [&] {
             int status = 0;
             Run<Flash3PV>(Form::VF, Options::Plain, kAtm, 1.5, kFeed, "FULL", list, "", {}, &status);
             return status;
         }},
        {"an enthalpy above every vapour's", [&] {
             int status = 0;
             Run<Flash3PH>(Form::H, Options::Plain, kAtm, 10.0, kFeed, "DECANT", list, "", {}, &status);
             return status;
         }},
        {"outputs of other size", [&] {
             return Status<Flash3TP>({S(75), S(kAtm), V(kFeed), Tx("DECANT"), OV(3), OV(2), OV(3), O(), O(), O(), O(), O()},
                                     list);
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status(), -1) << c.what;
}

}  // namespace
