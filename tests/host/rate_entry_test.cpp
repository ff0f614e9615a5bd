// The rate entry models end to end: a reactor's state fixed, the whole tree solved through
// tessel-host (configuration model, reaction model, its concentration model and holders, the
// power-law and equilibrium rate models), and what comes back checked against values worked out
// here from the property routines' documented model. In the vapour, R1: BENZENE + TOLUENE ->
// ETHANOL, first order in each reactant's molarity, and R2: ETHANOL <-> 2 PROPANE at equilibrium
// in molarities (two moles of product, so the density does not cancel). As a reactor's balances
// would, the test fixes R2's rate and leaves PROPANE's mole fraction to the equilibrium.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "../properties/thermo.h"
#include "driver.h"

namespace {

using json = nlohmann::json;
namespace pt = properties_test;

const std::vector<std::string> kNames = {"BENZENE", "TOLUENE", "ETHANOL", "PROPANE"};
const double kNu[] = {-1.0, -1.0, 1.0, 0.0};     // R1
const double kNu2[] = {0.0, 0.0, -1.0, 2.0};     // R2
constexpr double kPreExp = 5.0e4, kTempExp = 0.5, kActEnergy = 0.03;   // GJ/kmol
constexpr double kR = 8.31433, kC2K = 273.15;
// R2's ln KEQ = A + B / T + C ln T + D T (T in K).
const double kKeqCoef[] = {-10.25, 1000.0, 0.5, -0.002};

// BENZENE, TOLUENE and ETHANOL are the routines' mixture of the tests, in this order.
std::vector<double> Weights() { return {pt::kMixture[0].mw, pt::kMixture[1].mw, pt::kMixture[2].mw, pt::kPropane.mw}; }

// The reaction's rate per unit volume at t (C), p (bar), z: 3600 (per hour, the rate unit per
// second) times K times both molarities, the catalyst's mass per unit volume a factor on a
// catalyst-weight basis.
// The vapour's molar density at t, p over BENZENE, TOLUENE, ETHANOL and PROPANE (z: the first three,
// PROPANE at R2's equilibrium, which itself moves with the real gas's density).
double Keq(double t);
double Rho(double t, double p, const std::vector<double>& z) {
    const pt::Mixture cs = {pt::kMixture[0], pt::kMixture[1], pt::kMixture[2], pt::kPropane};
    double rho = pt::VapourRho({z[0], z[1], z[2], 0.0}, t, p, cs);
    for (int it = 0; it < 50; ++it) rho = pt::VapourRho({z[0], z[1], z[2], std::sqrt(Keq(t) * z[2] / rho)}, t, p, cs);
    return rho;
}

double Rate(double t, double p, const std::vector<double>& z, double catalyst = 1.0) {
    const double tk = t + kC2K, rho = Rho(t, p, z);
    const double k = kPreExp * std::pow(tk, kTempExp) * std::exp(-1e6 * kActEnergy / (kR * tk));
    return 3600.0 * catalyst * k * (z[0] * rho) * (z[1] * rho);
}

// R2's equilibrium constant at t (C).
double Keq(double t) {
    const double tk = t + kC2K;
    return std::exp(kKeqCoef[0] + kKeqCoef[1] / tk + kKeqCoef[2] * std::log(tk) + kKeqCoef[3] * tk);
}

// PROPANE's mole fraction at R2's equilibrium: KEQ = (z_P rho)^2 / (z_E rho).
double PropaneAtEquilibrium(double t, double p, const std::vector<double>& z) {
    return std::sqrt(Keq(t) * z[2] / Rho(t, p, z));
}

std::string Q(const std::string& key) { return "\"" + key + "\""; }

std::string Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The configuration through --set: both reactions, their classes, concentration type and
// stoichiometry.
std::vector<std::string> Configuration(const char* rbasis = "Reac-Vol") {
    std::vector<std::string> args = {"--components", "BENZENE,TOLUENE,ETHANOL,PROPANE"};
    auto set = [&](const std::string& path, const std::string& value) {
        args.insert(args.end(), {"--set", "IRXNCFG." + path + "=" + value});
    };
    set("RXNSET", "R1,R2");
    set("ACTIVEPHASE", "Vapor");
    set("CALCHEATOFREACTION", "No");
    set("NCLS", "2");
    set("NCONCTYPE", "1");
    set("ACTIVECLS(1)", "PowerLaw");
    set("ACTIVECLS(2)", "Equil");
    set("CLSCONCTYPE(1)", "1");
    set("CLSCONCTYPE(2)", "1");
    set("CLSPARAM(1).NSUBCLS", "1");
    set("ACTIVECONCTYPE(1,1)", "Vapor");
    set("ACTIVECONCTYPE(1,2)", "Molarity");
    set("RXNLIST(1)", "R1");
    set("RXNLIST(2)", "R2");
    for (const auto& [reaction, cls] : {std::pair{"R1", "1"}, std::pair{"R2", "2"}}) {
        const std::string key = Q(reaction);
        set("RXNCLS(" + key + ",1)", cls);
        set("RXNCLS(" + key + ",2)", "1");
        set("RXNCONCTYPE(" + key + ")", "1");
    }
    const std::string r = "RXNPARAM(\"R1\").";
    set(r + "RXNCLASS", "PowerLaw");
    set(r + "PHASE", "Vapor");
    set(r + "CBASIS", "Molarity");
    set(r + "RBASIS", rbasis);
    set(r + "REACTANTS", "BENZENE,TOLUENE");
    set(r + "PRODUCTS", "ETHANOL");
    set(r + "ACTIVECOMPS", "BENZENE,TOLUENE");
    set(r + "PRE_EXP", std::to_string(kPreExp));
    set(r + "TEMP_EXP", std::to_string(kTempExp));
    set(r + "ACT_ENERGY", std::to_string(kActEnergy));
    const std::string r2 = "RXNPARAM(\"R2\").";
    set(r2 + "RXNCLASS", "Equil");
    set(r2 + "PHASE", "Vapor");
    set(r2 + "CBASIS", "Molarity");
    set(r2 + "REACTANTS", "ETHANOL");
    set(r2 + "PRODUCTS", "PROPANE");
    for (int k = 0; k < 4; ++k) set(r2 + "KEQCOEF(1," + std::to_string(k + 1) + ")", Text(kKeqCoef[k]));
    for (size_t c = 0; c < kNames.size(); ++c) {
        const std::string st = "CSTOICH(\"Vapor\"," + Q(kNames[c]) + ").";
        const std::string active = kNu[c] == 0.0 ? "R2" : kNu2[c] == 0.0 ? "R1" : "R1,R2";
        set(st + "ACTIVERXN", active);
        for (const auto& [reaction, nu] : {std::pair{"R1", kNu[c]}, std::pair{"R2", kNu2[c]}})
            if (nu != 0.0) set(st + "COEF(" + Q(reaction) + ")", Text(nu));
    }
    return args;
}

void Fix(std::vector<std::string>& args, const std::string& path, double value) {
    args.insert(args.end(), {"--set", path + ".SPEC=4", "--set", path + "=" + Text(value)});
}

// The state a reactor hands the entry at a point (`at`: "" or ",i"): T, P and every mole fraction
// but PROPANE's fixed, PROPANE's a start value, and R2's rate in the reaction model (`model`) fixed
// at what the reactor's balances would give.
void State(std::vector<std::string>& args, const std::string& at, const std::string& model, double t, double p,
           const std::vector<double>& z, double rate2) {
    const std::string point = at.empty() ? "" : "(" + at.substr(1) + ")";
    Fix(args, "T" + point, t);
    Fix(args, "P" + point, p);
    for (size_t k = 0; k + 1 < kNames.size(); ++k) Fix(args, "Z(" + Q(kNames[k]) + at + ")", z[k]);
    args.insert(args.end(), {"--set", "Z(\"PROPANE\"" + at + ")=0.1"});
    Fix(args, model + ".RATE(\"R2\")", rate2);
}

double Value(const json& solved, const std::string& path) {
    if (!solved["values"].contains(path)) {
        ADD_FAILURE() << path << " is not an unknown of the solution";
        return NAN;
    }
    return solved["values"][path].get<double>();
}

json Solved(const host_test::Result& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.status != 0) return json::object({{"values", json::object()}});
    json s = json::parse(r.out);
    EXPECT_LE(s["residualNorm"].get<double>(), 1e-10);
    return s;
}

// The rates, densities and weights of the entry at one point, PROPANE's equilibrium mole fraction
// and R2's equilibrium constant, at a state and at the state moved by 1 K or by a mole fraction; on
// a catalyst-weight basis with a solid catalyst.
TEST(RateEntrySolve, OnePointGivesTheRatesOfItsState) {
    struct Case {
        const char* why;
        double t, p;
        std::vector<double> z;   // PROPANE's left to the equilibrium
        double rate2;            // R2's, as the reactor's balances give it
        bool catalyst = false;
    };
    const std::vector<double> z0 = {0.4, 0.3, 0.2};
    const Case cases[] = {
        {"the state", 200.0, 2.0, z0, 7.0},
        {"1 K warmer", 201.0, 2.0, z0, 7.0},
        {"more benzene, less ethanol", 200.0, 2.0, {0.5, 0.3, 0.1}, -3.0},
        {"catalyst weight", 200.0, 2.0, z0, 7.0, true},
    };
    constexpr double kVoidage = 0.4, kCatDensity = 1200.0;
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"solve", "ZELRXNRATE"};
        for (const std::string& a : Configuration(c.catalyst ? "Cat-Wt" : "Reac-Vol")) args.push_back(a);
        State(args, "", "IRXNMODEL", c.t, c.p, c.z, c.rate2);
        if (c.catalyst) {
            args.insert(args.end(), {"--set", "SOLIDCATALYSTPRESENT=Yes"});
            Fix(args, "BEDVOIDAGE", kVoidage);
            Fix(args, "CATDENSITY", kCatDensity);
        }
        args.push_back("--json");
        runs.push_back(args);
    }
    const std::vector<host_test::Result> results = host_test::Hosts(runs);
    const std::vector<double> mw = Weights();
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.why);
        const json s = Solved(results[i]);
        const double rate = Rate(c.t, c.p, c.z, c.catalyst ? (1 - kVoidage) * kCatDensity : 1.0);
        EXPECT_NEAR(Value(s, "RHO"), Rho(c.t, c.p, c.z), 1e-12);
        EXPECT_NEAR(Value(s, "IRXNMODEL.RATE(\"R1\")"), rate, 1e-9 * rate);
        const double zp = PropaneAtEquilibrium(c.t, c.p, c.z);
        EXPECT_NEAR(Value(s, "Z(\"PROPANE\")"), zp, 1e-9 * zp);
        EXPECT_NEAR(Value(s, "IRXNMODEL.KEQ(\"R2\")"), Keq(c.t), 1e-9 * Keq(c.t));
        EXPECT_NEAR(Value(s, "IRXNMODEL.LNKEQ(\"R2\")"), std::log(Keq(c.t)), 1e-9);
        for (size_t k = 0; k < kNames.size(); ++k) {
            EXPECT_NEAR(Value(s, "MWS(" + Q(kNames[k]) + ")"), mw[k], 1e-9) << kNames[k];
            EXPECT_NEAR(Value(s, "IRXNCFGMODEL(1).MWS(" + Q(kNames[k]) + ")"), mw[k], 1e-9) << kNames[k];
            EXPECT_NEAR(Value(s, "RATE(" + Q(kNames[k]) + ")"), kNu[k] * rate + kNu2[k] * c.rate2, 1e-9 * rate)
                << kNames[k];
        }
        EXPECT_EQ(Value(s, "QRXNCORR"), 0.0);
    }
}

// Three points at three temperatures: each point's reaction model sees its own state, and every
// point's rates and PROPANE's equilibrium mole fraction are those of its state.
TEST(RateEntrySolve, EveryPointGivesTheRatesOfItsState) {
    const double ts[] = {190.0, 200.0, 210.0}, p = 2.0, rates2[] = {7.0, -3.0, 12.0};
    const std::vector<double> z = {0.4, 0.3, 0.2};
    std::vector<std::string> args = {"solve", "ZELPLUGRXNRATE"};
    for (const std::string& a : Configuration()) args.push_back(a);
    args.insert(args.end(), {"--set", "NPOINTS=3"});
    for (int i = 1; i <= 3; ++i)
        State(args, "," + std::to_string(i), "IRXNMODEL(" + std::to_string(i) + ")", ts[i - 1], p, z, rates2[i - 1]);
    args.push_back("--json");
    const json s = Solved(host_test::Host(args));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const double rate = Rate(ts[i - 1], p, z);
        EXPECT_NEAR(Value(s, "RHO(" + std::to_string(i) + ")"), Rho(ts[i - 1], p, z), 1e-12);
        EXPECT_NEAR(Value(s, "IRXNMODEL(" + std::to_string(i) + ").T"), ts[i - 1], 1e-12);
        const double zp = PropaneAtEquilibrium(ts[i - 1], p, z), keq = Keq(ts[i - 1]);
        EXPECT_NEAR(Value(s, "Z(\"PROPANE\"," + std::to_string(i) + ")"), zp, 1e-9 * zp);
        EXPECT_NEAR(Value(s, "IRXNMODEL(" + std::to_string(i) + ").KEQ(\"R2\")"), keq, 1e-9 * keq);
        for (size_t k = 0; k < kNames.size(); ++k)
            EXPECT_NEAR(Value(s, "RATE(" + Q(kNames[k]) + "," + std::to_string(i) + ")"),
                        kNu[k] * rate + kNu2[k] * rates2[i - 1], 1e-9 * rate)
                << kNames[k];
        EXPECT_EQ(Value(s, "QRXNCORR(" + std::to_string(i) + ")"), 0.0);
    }
}

// A GLHHW reaction BENZENE -> TOLUENE through the whole tree: the holder makes the class model
// CLSDIST(1).GLHHW(1) with two adsorption terms, and the rate model divides the rate by its
// expression, (K1 cB cT + K2 cB^2)^2 with K1 = e^0.5 and K2 = e^(100/Tk).
TEST(RateEntrySolve, GlhhwReactionDividesByItsClassAdsorption) {
    const double t = 200.0, p = 2.0, zb = 0.6, zt = 0.4;
    std::vector<std::string> args = {"solve", "ZELRXNRATE", "--components", "BENZENE,TOLUENE"};
    auto set = [&](const std::string& path, const std::string& value) {
        args.insert(args.end(), {"--set", path + "=" + value});
    };
    const std::string c = "IRXNCFG.", r = c + "RXNPARAM(\"R1\").", g = c + "CLSPARAM(1).GLHHW(1).";
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>>{
             {"RXNSET", "R1"}, {"ACTIVEPHASE", "Vapor"}, {"CALCHEATOFREACTION", "No"}, {"NCLS", "1"},
             {"NCONCTYPE", "1"}, {"ACTIVECLS(1)", "GLHHW"}, {"CLSCONCTYPE(1)", "1"}, {"CLSPARAM(1).NSUBCLS", "1"},
             {"ACTIVECONCTYPE(1,1)", "Vapor"}, {"ACTIVECONCTYPE(1,2)", "Molarity"}, {"RXNLIST(1)", "R1"},
             {"RXNCLS(\"R1\",1)", "1"}, {"RXNCLS(\"R1\",2)", "1"}, {"RXNCONCTYPE(\"R1\")", "1"},
             {"CSTOICH(\"Vapor\",\"BENZENE\").ACTIVERXN", "R1"}, {"CSTOICH(\"Vapor\",\"BENZENE\").COEF(\"R1\")", "-1"},
             {"CSTOICH(\"Vapor\",\"TOLUENE\").ACTIVERXN", "R1"}, {"CSTOICH(\"Vapor\",\"TOLUENE\").COEF(\"R1\")", "1"}})
        set(c + path, value);
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>>{
             {"RXNCLASS", "GLHHW"}, {"PHASE", "Vapor"}, {"CBASIS", "Molarity"}, {"RBASIS", "Reac-Vol"},
             {"REACTANTS", "BENZENE"}, {"PRODUCTS", "TOLUENE"}, {"ACTIVECOMPS", "BENZENE"},
             {"PRE_EXP", std::to_string(kPreExp)}})
        set(r + path, value);
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>>{
             {"NADSTERM", "2"}, {"ADS_POWER", "2"}, {"KADSCOEF(1,1)", "0.5"}, {"KADSCOEF(2,2)", "100"},
             {"ADSPARAM(1).ACTIVECOMPS", "BENZENE,TOLUENE"}, {"ADSPARAM(2).ACTIVECOMPS", "BENZENE"},
             {"ADSPARAM(1).EXPONENT(\"BENZENE\")", "1"}, {"ADSPARAM(1).EXPONENT(\"TOLUENE\")", "1"},
             {"ADSPARAM(2).EXPONENT(\"BENZENE\")", "2"}})
        set(g + path, value);
    Fix(args, "T", t);
    Fix(args, "P", p);
    Fix(args, "Z(\"BENZENE\")", zb);
    Fix(args, "Z(\"TOLUENE\")", zt);
    args.push_back("--json");
    const json s = Solved(host_test::Host(args));

    const double rho = pt::VapourRho({zb, zt}, t, p, {pt::kMixture[0], pt::kMixture[1]}), cb = zb * rho, ct = zt * rho, tk = t + kC2K;
    const double ads = std::pow(std::exp(0.5) * cb * ct + std::exp(100.0 / tk) * cb * cb, 2);
    const double rate = 3600.0 * kPreExp * cb / ads;
    EXPECT_NEAR(Value(s, "IRXNMODEL.CLSDIST(1).GLHHW(1).ADSEXPRESS"), ads, 1e-12 * ads);
    EXPECT_NEAR(Value(s, "IRXNMODEL.RATE(\"R1\")"), rate, 1e-9 * rate);
    EXPECT_NEAR(Value(s, "RATE(\"BENZENE\")"), -rate, 1e-9 * rate);
    EXPECT_NEAR(Value(s, "RATE(\"TOLUENE\")"), rate, 1e-9 * rate);
}

}  // namespace
