// The rate entry models end to end: a reactor's state fixed, the whole tree solved through
// tessel-host (configuration model, reaction model, its concentration model and holders, the
// power-law rate model), and what comes back checked against rates worked out here from the
// property routines' documented model: BENZENE + TOLUENE -> ETHANOL in the vapour, first order in
// each reactant's molarity, PROPANE an inert.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../properties/thermo.h"
#include "driver.h"

namespace {

using json = nlohmann::json;
namespace pt = properties_test;

const std::vector<std::string> kNames = {"BENZENE", "TOLUENE", "ETHANOL", "PROPANE"};
const double kNu[] = {-1.0, -1.0, 1.0, 0.0};
constexpr double kPreExp = 5.0e4, kTempExp = 0.5, kActEnergy = 0.03;   // GJ/kmol
constexpr double kR = 8.31433, kC2K = 273.15;

// BENZENE, TOLUENE and ETHANOL are the routines' mixture of the tests, in this order.
std::vector<double> Weights() { return {pt::kMixture[0].mw, pt::kMixture[1].mw, pt::kMixture[2].mw, pt::kPropane.mw}; }

// The reaction's rate per unit volume at t (C), p (bar), z: 3600 (per hour, the rate unit per
// second) times K times both molarities, the catalyst's mass per unit volume a factor on a
// catalyst-weight basis.
double Rate(double t, double p, const std::vector<double>& z, double catalyst = 1.0) {
    const double tk = t + kC2K, rho = pt::VapourRho(t, p);
    const double k = kPreExp * std::pow(tk, kTempExp) * std::exp(-1e6 * kActEnergy / (kR * tk));
    return 3600.0 * catalyst * k * (z[0] * rho) * (z[1] * rho);
}

std::string Q(const std::string& key) { return "\"" + key + "\""; }

// The configuration through --set: the one reaction, its class, concentration type and stoichiometry.
std::vector<std::string> Configuration(const char* rbasis = "Reac-Vol") {
    std::vector<std::string> args = {"--components", "BENZENE,TOLUENE,ETHANOL,PROPANE"};
    auto set = [&](const std::string& path, const std::string& value) {
        args.insert(args.end(), {"--set", "IRXNCFG." + path + "=" + value});
    };
    set("RXNSET", "R1");
    set("ACTIVEPHASE", "Vapor");
    set("CALCHEATOFREACTION", "No");
    set("NCLS", "1");
    set("NCONCTYPE", "1");
    set("ACTIVECLS(1)", "PowerLaw");
    set("CLSCONCTYPE(1)", "1");
    set("CLSPARAM(1).NSUBCLS", "1");
    set("ACTIVECONCTYPE(1,1)", "Vapor");
    set("ACTIVECONCTYPE(1,2)", "Molarity");
    set("RXNLIST(1)", "R1");
    set("RXNCLS(\"R1\",1)", "1");
    set("RXNCLS(\"R1\",2)", "1");
    set("RXNCONCTYPE(\"R1\")", "1");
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
    for (int c = 0; c < 3; ++c) {
        const std::string st = "CSTOICH(\"Vapor\"," + Q(kNames[c]) + ").";
        set(st + "ACTIVERXN", "R1");
        set(st + "COEF(\"R1\")", std::to_string(kNu[c]));
    }
    return args;
}

void Fix(std::vector<std::string>& args, const std::string& path, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    args.insert(args.end(), {"--set", path + ".SPEC=4", "--set", path + "=" + text});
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

// The rates, densities and weights of the entry at one point, at a state and at the state moved by
// 1 K or by a mole fraction; on a catalyst-weight basis with a solid catalyst.
TEST(RateEntrySolve, OnePointGivesTheRatesOfItsState) {
    struct Case {
        const char* why;
        double t, p;
        std::vector<double> z;
        bool catalyst = false;
    };
    const std::vector<double> z0 = {0.4, 0.3, 0.2, 0.1};
    const Case cases[] = {
        {"the state", 200.0, 2.0, z0},
        {"1 K warmer", 201.0, 2.0, z0},
        {"more benzene", 200.0, 2.0, {0.5, 0.3, 0.1, 0.1}},
        {"catalyst weight", 200.0, 2.0, z0, true},
    };
    constexpr double kVoidage = 0.4, kCatDensity = 1200.0;
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"solve", "ZELRXNRATE"};
        for (const std::string& a : Configuration(c.catalyst ? "Cat-Wt" : "Reac-Vol")) args.push_back(a);
        Fix(args, "T", c.t);
        Fix(args, "P", c.p);
        for (size_t k = 0; k < kNames.size(); ++k) Fix(args, "Z(" + Q(kNames[k]) + ")", c.z[k]);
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
        EXPECT_NEAR(Value(s, "RHO"), pt::VapourRho(c.t, c.p), 1e-12);
        EXPECT_NEAR(Value(s, "IRXNMODEL.RATE(\"R1\")"), rate, 1e-9 * rate);
        for (size_t k = 0; k < kNames.size(); ++k) {
            EXPECT_NEAR(Value(s, "MWS(" + Q(kNames[k]) + ")"), mw[k], 1e-9) << kNames[k];
            EXPECT_NEAR(Value(s, "IRXNCFGMODEL(1).MWS(" + Q(kNames[k]) + ")"), mw[k], 1e-9) << kNames[k];
            EXPECT_NEAR(Value(s, "RATE(" + Q(kNames[k]) + ")"), kNu[k] * rate, 1e-9 * rate) << kNames[k];
        }
        EXPECT_EQ(Value(s, "QRXNCORR"), 0.0);
    }
}

// Three points at three temperatures: each point's reaction model sees its own state, and every
// point's rates are those of its state.
TEST(RateEntrySolve, EveryPointGivesTheRatesOfItsState) {
    const double ts[] = {190.0, 200.0, 210.0}, p = 2.0;
    const std::vector<double> z = {0.4, 0.3, 0.2, 0.1};
    std::vector<std::string> args = {"solve", "ZELPLUGRXNRATE"};
    for (const std::string& a : Configuration()) args.push_back(a);
    args.insert(args.end(), {"--set", "NPOINTS=3"});
    for (int i = 1; i <= 3; ++i) {
        const std::string at = "(" + std::to_string(i) + ")";
        Fix(args, "T" + at, ts[i - 1]);
        Fix(args, "P" + at, p);
        for (size_t k = 0; k < kNames.size(); ++k) Fix(args, "Z(" + Q(kNames[k]) + "," + std::to_string(i) + ")", z[k]);
    }
    args.push_back("--json");
    const json s = Solved(host_test::Host(args));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const double rate = Rate(ts[i - 1], p, z);
        EXPECT_NEAR(Value(s, "RHO(" + std::to_string(i) + ")"), pt::VapourRho(ts[i - 1], p), 1e-12);
        EXPECT_NEAR(Value(s, "IRXNMODEL(" + std::to_string(i) + ").T"), ts[i - 1], 1e-12);
        for (size_t k = 0; k < kNames.size(); ++k)
            EXPECT_NEAR(Value(s, "RATE(" + Q(kNames[k]) + "," + std::to_string(i) + ")"), kNu[k] * rate, 1e-9 * rate)
                << kNames[k];
        EXPECT_EQ(Value(s, "QRXNCORR(" + std::to_string(i) + ")"), 0.0);
    }
}

}  // namespace
