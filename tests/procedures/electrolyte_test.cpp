// The electrolyte, reaction, true-component and solids procedures of "jqp": the declarations as their
// tables give them, their layouts, the routines against values worked out here from the documented
// formulas and the component table, and the refusal of a non-finite write-back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "describe.h"
#include "jqp_calls.h"
#include "probes.h"
#include "tessel/procedures/electrolyte.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/solids.h"
#include "test_types.h"

using namespace procedure_tests;

namespace {

class Electrolyte : public JqpTest {};

// ln K of a reaction over table components at T (C): the standard ideal-gas Gibbs energies of
// formation, gf at 298.15 K carried to T by the heat capacity a + bT + cT^2 + dT^3 (J/kmol/K),
// G = H(T) - T ((hf - gf) / Tr + S(T) - s0).
double LnK(std::initializer_list<const char*> names, std::vector<double> nu, double t) {
    struct Entry {
        const char* name;
        double a, b, c, d, hf, s0, gf;
    };
    static const Entry table[] = {{"BENZENE", -33920, 474.4, -3.02e-1, 7.13e-5, 82.9e6, 269.3e3, 129.7e6},
                                  {"TOLUENE", -24350, 512.5, -2.77e-1, 4.91e-5, 50.0e6, 320.7e3, 122.0e6},
                                  {"NACL", 37000, 0, 0, 0, -411.2e6, 72.1e3, -384.1e6},
                                  {"NA+", 20786, 0, 0, 0, -240.1e6, 59.0e3, -251.95e6},
                                  {"CL-", 20786, 0, 0, 0, -167.2e6, 56.5e3, -121.27e6}};
    const double tk = t + 273.15, tr = 298.15;
    auto gibbs = [&](const Entry& e) {
        auto h = [&](double x) { return e.a * x + e.b / 2 * x * x + e.c / 3 * x * x * x + e.d / 4 * x * x * x * x; };
        auto s = [&](double x) { return e.a * std::log(x) + e.b * x + e.c / 2 * x * x + e.d / 3 * x * x * x; };
        return e.hf + h(tk) - h(tr) - tk * ((e.hf - e.gf) / tr + s(tk) - s(tr));
    };
    double g = 0.0;
    size_t i = 0;
    for (const char* n : names) {
        for (const Entry& e : table)
            if (std::string(n) == e.name) g += nu[i] * gibbs(e);
        ++i;
    }
    return -g / (8314.462618 * tk);
}

// Equations and nonzeros of the counting pass, and the labels of the registered equations.
struct Registered {
    int equations = 0, nonzeros = 0;
    std::vector<std::string> labels;
};
template <class P>
Registered Register(const std::vector<Arg>& args) {
    Call<P> c(args, nullptr);
    QX_TESTPROCS owner;
    Registered r;
    {
        P counting(true, 0, nullptr);
        c.Describe(args, counting);
        r.nonzeros = counting.NZAndEqnContribution(&owner, 7, r.equations);
    }
    std::vector<int64_t> pattern(size_t(r.nonzeros) + 1);
    int64_t* cursor = pattern.data();
    int64_t* cursor2 = nullptr;
    int written = 0;
    ztv::SetPatternLimit(pattern.data() + pattern.size());
    (*c.made)->CreateEquationsAndSetGroup(7, 99, cursor, cursor2, written, &owner, "Call", 0);
    ztv::SetPatternLimit(nullptr);
    EXPECT_EQ(written, r.equations);
    for (const ztv::Equation& e : ztv::ReadPrograms(owner.HostEquations()).equations) r.labels.push_back(e.label);
    owner.ResetExpressions();
    return r;
}

std::vector<std::string> Labels(int output, int n) {
    std::vector<std::string> out;
    for (int e = 1; e <= n; ++e) out.push_back("[" + std::to_string(output) + "_" + std::to_string(e) + "]");
    return out;
}

TEST_F(Electrolyte, DeclarationsFollowTheirTables) {
    const std::vector<int> residual = {0, 0, 1, 1, 1, 0}, salt = {0, 0, 1, 1, 1, 0, 0};
    const std::vector<int> trueVls = {0, 0, 1, 1, 1, 1, 0, 0, 0};
    Declared rows[] = {
        ExpectDeclared<QXProc_PEQRESID>({"PEQRESID", "KW55IF_jqpEqResid", 5, {4, 4, 4, 5, 4, 4}, residual}),
        ExpectDeclared<QXProc_PSALTRESID>({"PSALTRESID", "KW55IF_jqpSaltResid", 6, {4, 4, 4, 5, 4, 4, 4}, salt}),
        ExpectDeclared<QXProc_PKEQ_ELEC>({"PKEQ_ELEC", "KW55IF_jqikeq_elec", 2, Reals(3), {0, 1, 0}}),
        ExpectDeclared<QXProc_PKRXN_ELEC>({"PKRXN_ELEC", "KW55IF_jqikrxn_elec", 3, Reals(4), {0, 0, 1, 0}}),
        ExpectDeclared<QXProc_PKRXN_ELEC_INIT>(
            {"PKRXN_ELEC_INIT", "KW55IF_jqikrxn_init", 4, Reals(5), {0, 0, 0, 1, 0}, false, true}),
        ExpectDeclared<QXProc_PREACTIONP_MOL>(
            {"PREACTIONP_MOL", "KW55IF_jqiprxn", 6, {4, 4, 4, 4, 4, 5, 4, 4, 4}, {0, 0, 1, 1, 2, 1, 1, 1, 2}}),
        ExpectDeclared<QXProc_PREACTIONPIO_MOL>({"PREACTIONPIO_MOL", "KW55IF_jqiprio", 7,
                                                 {4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4},
                                                 {0, 0, 1, 2, 3, 2, 1, 1, 2, 3, 2}}),
        ExpectDeclared<QXProc_PREACTIONPZN_MOL>({"PREACTIONPZN_MOL", "KW55IF_jqiprzn", 8,
                                                 {4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4},
                                                 {0, 0, 1, 2, 3, 1, 2, 1, 1, 2, 3, 1, 2}}),
        ExpectDeclared<QXProc_PTRUECMPVLS>({"PTRUECMPVLS", "KW55IF_jqitrvls", 3, Reals(9), trueVls}),
        ExpectDeclared<QXProc_PTRUECMP2>({"PTRUECMP2", "KW55IF_jqitr2", 3, Reals(8), {0, 0, 1, 1, 1, 1, 0, 0}}),
        ExpectDeclared<QXProc_PTRUECOMP>({"PTRUECOMP", "KW55IF_jqitru", 3, Reals(6), {0, 0, 1, 1, 0, 0}}),
        // The only integers of code 3, and the routines' own derivatives.
        ExpectDeclared<QXProc_PSOLFRAC>({"PSOLFRAC", "KW55IF_sasolfrac", 2, {4, 3, 4}, {1, 0, 0}, true}),
        ExpectDeclared<QXProc_PSOLSPLT>({"PSOLSPLT", "KW55IF_sasolsplt", 2, {4, 3, 4, 4, 4}, {1, 0, 1, 1, 0}, true}),
    };
    ExpectJqpEntries(rows);
}

// Word offsets, word counts and dimension lists, text arrays at five words an element.
TEST_F(Electrolyte, WorkArrayLayouts) {
    const Arg texts = T({"Ion", "Ion", "Salt"});
    // n = 2 model components, m = 3 chemistry components: the output at 2n + 5m + 2 (+ 1 with the slack).
    ExpectLayout<QXProc_PEQRESID>("residual, 2 and 3", {S(25), S(1), V({0.5, 0.5}), texts, V({1, -1}), O()},
                                  {0, 1, 2, 4, 19, 21}, 22, jqp);
    ExpectLayout<QXProc_PSALTRESID>("salt residual, 2 and 3",
                                    {S(25), S(1), V({0.5, 0.5}), texts, V({1, -1}), S(0), O()},
                                    {0, 1, 2, 4, 19, 21, 22}, 23, jqp);
    ExpectLayout<QXProc_PKEQ_ELEC>("equilibrium constant, none", {S(25), V({}), O()}, {0, 1, 1}, 2, jqp);
    ExpectLayout<QXProc_PKRXN_ELEC_INIT>("initialiser, 2", {S(25), S(0), S(0), V({1, -1}), O()}, {0, 1, 2, 3, 5}, 6,
                                         jqp);
    ExpectLayout<QXProc_PTRUECMPVLS>("true compositions, 4",
                                     {S(25), S(1), V({0.1, 0.2, 0.3, 0.4}), OV(4), OV(4), OV(4), O(), O(), O()},
                                     {0, 1, 2, 6, 10, 14, 18, 19, 20}, 21, jqp);
    EXPECT_EQ(jqp.calls.back().dims, (std::vector<int64_t>{4, 4, 4, 4}));
    ExpectLayout<QXProc_PTRUECMP2>("true compositions, 3", {S(25), S(1), V({0.2, 0.3, 0.5}), OV(3), OV(3), OV(3), O(), O()},
                                   {0, 1, 2, 5, 8, 11, 14, 15}, 16, jqp);
    ExpectLayout<QXProc_PTRUECOMP>("true composition, 3", {S(25), S(1), V({0.2, 0.3, 0.5}), OV(3), O(), O()},
                                   {0, 1, 2, 5, 8, 9}, 10, jqp);
    ExpectLayout<QXProc_PSOLSPLT>("solid split, 3", {V({1, 2, 3}), I(1), OV(1), OV(2), O()}, {0, 3, 4, 5, 7}, 8, jqp);

    // Every dimension entry in argument order, the spare one left.
    const std::vector<Arg> reaction = {S(1), S(2), V({1, 2}), V({3}), VM({1, 2, 3, 4, 5, 6}, 2, 3),
                                       T({"A", "B"}), OV(2), OV(1), OM(2, 3)};
    ExpectLayout<QXProc_PREACTIONP_MOL>("reaction", reaction, {0, 1, 2, 4, 5, 11, 21, 23, 24}, 30, jqp);
    EXPECT_EQ(jqp.calls.back().dims, (std::vector<int64_t>{2, 1, 2, 3, 2, 2, 1, 2, 3}));
    Call<QXProc_PREACTIONP_MOL> made(reaction, nullptr);
    EXPECT_EQ((*made.made)->dimSizes[9], 0);
    const std::vector<Arg> zone = {S(1), S(2), V({1}), VM({1, 2}, 1, 2), VM({1, 2}, 1, 1, 2), V({4, 5}),
                                   VM({6}, 1, 1), T({"Z"}), OV(1), OM(1, 2), OM(2, 1, 1), OV(2), OM(1, 1)};
    Call<QXProc_PREACTIONPZN_MOL> zoned(zone, nullptr);
    EXPECT_EQ((*zoned.made)->nDimSizes, 19);
    EXPECT_EQ((*zoned.made)->dimSizes[19], 0);

    // The true compositions of 4 components: 15 equations of 6 + 1 nonzeros each, labelled by output.
    const Registered vls = Register<QXProc_PTRUECMPVLS>(
        {S(25), S(1), V({0.1, 0.2, 0.3, 0.4}), OV(4), OV(4), OV(4), O(), O(), O()});
    EXPECT_EQ(vls.equations, 15);
    EXPECT_EQ(vls.nonzeros, 105);
    std::vector<std::string> labels;
    for (int j = 1; j <= 3; ++j)
        for (const std::string& l : Labels(j, 4)) labels.push_back(l);
    for (const char* l : {"[4]", "[5]", "[6]"}) labels.push_back(l);
    EXPECT_EQ(vls.labels, labels);
    // The reaction's output 3 of 2 x 3 elements.
    const Registered r = Register<QXProc_PREACTIONP_MOL>(reaction);
    EXPECT_EQ(r.equations, 9);
    EXPECT_EQ(std::vector<std::string>(r.labels.end() - 6, r.labels.end()), Labels(3, 6));
    // No solids: the empty split has no equation; the integer constant has a derivative column but no
    // nonzero.
    const std::vector<Arg> liquid = {V({1, 2, 3}), I(0), OV(0), OV(3), O()};
    const Registered split = Register<QXProc_PSOLSPLT>(liquid);
    EXPECT_EQ(split.equations, 4);
    EXPECT_EQ(split.nonzeros, 4 * 4);
    EXPECT_EQ(split.labels, (std::vector<std::string>{"[2_1]", "[2_2]", "[2_3]", "[3]"}));
    Call<QXProc_PSOLSPLT> solids(liquid, nullptr);
    EXPECT_EQ((*solids.made)->derivCount, 4 * 4);
}

// ---- routines ----------------------------------------------------------------------------------

// Benzene to toluene: the law of mass action is zero at the constant's composition, with or without a
// salt whose activity is 1; the salt's slack closes the ratio below saturation.
TEST_F(Electrolyte, MassActionAndSaltSaturation) {
    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE", "NACL"});
    const double t = 60.0;
    const std::vector<double> nu = {-1, 1, -1};
    const double lnK = LnK({"BENZENE", "TOLUENE", "NACL"}, nu, t), k = std::exp(lnK);
    EXPECT_NEAR(Values<QXProc_PKEQ_ELEC>({S(t), V(nu), O()}, list)[0], k, 1e-12 * k);
    EXPECT_NEAR(Values<QXProc_PKRXN_ELEC>({S(t), S(7), V(nu), O()}, list)[0], k, 1e-12 * k);
    EXPECT_GT(std::fabs(lnK), 1.0);

    // The law of mass action on the liquid's activities, a_i = x_i gamma_i: gamma from the activity
    // routine over the same liquid; the salt's activity is 1.
    const Arg types = T({"Ion", "Ion", "salt"});
    auto lnGammaRatio = [&](const std::vector<double>& x) {
        const std::vector<double> g = Values<QXProc_PACT_COEFF_LIQ>({S(t), S(1), V(x), OV(3)}, list);
        return std::log(g[1] / g[0]);
    };
    auto residual = [&](double ratio) {
        const std::vector<double> x = {0.2, 0.2 * ratio, 0.1};
        return Values<QXProc_PEQRESID>({S(t), S(1), V(x), types, V(nu), O()}, list)[0] - lnGammaRatio(x);
    };
    EXPECT_GT(std::fabs(lnGammaRatio({0.2, 0.2 * k, 0.1})), 1e-6);   // the activities do enter
    EXPECT_NEAR(residual(k), 0.0, 1e-12);
    EXPECT_NEAR(residual(2 * k), std::log(2.0), 1e-12);
    // Salt slack: 0 at saturation, 1 - Q / K below it.
    auto salt = [&](double ratio, double slack) {
        const std::vector<double> x = {0.2, 0.2 * ratio, 0.0};
        const double q = ratio * std::exp(ratio > 0 ? lnGammaRatio(x) : 0.0) / k;
        return Values<QXProc_PSALTRESID>({S(t), S(1), V(x), types, V(nu), S(slack), O()}, list)[0] - (q - 1 + slack);
    };
    EXPECT_NEAR(salt(k, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(salt(k / 4, 0.75), 0.0, 1e-12);
    EXPECT_NEAR(salt(k / 4, 0.0), 0.0, 1e-12);
    // A product that is absent: Q = 0, undersaturated by the whole constant.
    EXPECT_NEAR(salt(0.0, 1.0), 0.0, 1e-12);
    EXPECT_EQ(Status<QXProc_PEQRESID>({S(t), S(1), V({0.2, 0.0, 0.1}), types, V(nu), O()}, list), -1);

    // Sodium chloride's constant is 0.0122 on the ions' mole-fraction scale at 25 C; with their
    // activities it saturates water near 6.15 mol/kg (published), where the ideal solution would take
    // x(NA+) = x(CL-) = 0.11 (7.9 mol/kg).
    QX_COMPONENTLISTNAME* brine = List({"WATER", "NA+", "CL-", "NACL"});
    const std::vector<double> dissolving = {0.0, 1.0, 1.0, -1.0};
    const double kSalt = std::exp(LnK({"WATER", "NA+", "CL-", "NACL"}, dissolving, 25.0));
    EXPECT_NEAR(std::sqrt(kSalt), 0.11, 0.005);
    auto saturation = [&](double molality) {
        const double ion = molality * 0.018015 / (1 + 2 * molality * 0.018015);
        return Values<QXProc_PSALTRESID>({S(25.0), S(1), V({1 - 2 * ion, ion, ion, 0.0}), T({"VLE", "Ion", "Ion", "Salt"}),
                                          V(dissolving), S(0.0), O()},
                                         brine)[0];
    };
    EXPECT_NEAR(saturation(6.15), 0.0, 0.1);   // 5% in the molality is 10% in Q
    EXPECT_LT(saturation(5.8), 0.0);
    EXPECT_GT(saturation(6.5), 0.0);
    const double q = std::sqrt(kSalt);
    EXPECT_GT(Values<QXProc_PSALTRESID>({S(25.0), S(1), V({1 - 2 * q, q, q, 0.0}), T({"VLE", "Ion", "Ion", "Salt"}),
                                         V(dissolving), S(0.0), O()},
                                        brine)[0],
              0.3);
    // Types that do not pair with the components make no salt: its fraction 0 then fails.
    EXPECT_EQ(Status<QXProc_PEQRESID>({S(t), S(1), V({0.2, 0.2, 0.0}), T({"Ion", "Salt"}), V(nu), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PEQRESID>({S(t), S(1), V({0.0, 0.2, 0.1}), types, V(nu), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PKEQ_ELEC>({S(-300), V(nu), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PKEQ_ELEC>({S(t), V({1, 1}), O()}, list), -1);
}

// The initialiser writes ln K back, so that the next request at the point does not call again; a
// non-finite value left where an input goes back fails the call, writes nothing, and the next request
// calls again.
TEST_F(Electrolyte, InitialiserWritesBackOnlyFiniteValues) {
    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    const double lnK = LnK({"BENZENE", "TOLUENE"}, {-1, 1}, 40.0);
    const std::vector<Arg> args = {S(40), S(0), S(0), V({-1, 1}), O()};
    {
        Call<QXProc_PKRXN_ELEC_INIT> c(args, list);
        EXPECT_NEAR(c.Values()[0], std::exp(lnK), 1e-12 * std::exp(lnK));
        EXPECT_NEAR(c.inputs[2]->Real(), lnK, 1e-12);
        const uint64_t calls = jqp.total;
        c.Values();
        EXPECT_EQ(jqp.total, calls);
    }
    auto bytes = [](double v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int64_t byte;
        double value;
        bool solver;   // the slot's input a solver variable
        int status;
    } cases[] = {
        {"NaN for ln K", 16, nan, true, tessel::procedures::kNotFinite},
        {"infinity in the array", 24, inf, true, tessel::procedures::kNotFinite},
        {"-infinity for T", 0, -inf, true, tessel::procedures::kNotFinite},
        {"NaN for a parameter", 16, nan, false, 0},
    };
    for (const Case& k : cases) {
        jqp.Clear();
        Call<QXProc_PKRXN_ELEC_INIT> c(args, list);
        const size_t input = size_t(k.byte / 8);
        c.inputs[input]->HostSetSolverVariable(k.solver);
        jqp.controls.pokes = {{k.byte, bytes(k.value)}};
        int status = 9;
        c.Values(&status);
        EXPECT_EQ(status, k.status) << k.what;
        const std::vector<double> start = {40, 0, 0, -1, 1};
        for (size_t i = 0; i < start.size(); ++i) {
            if (k.status < 0 || i != 2) {
                EXPECT_EQ(c.inputs[i]->Real(), start[i]) << k.what << ", input " << i;
            }
        }
        if (k.status == 0) continue;
        jqp.controls.pokes.clear();
        const uint64_t calls = jqp.total;
        c.Values(&status);
        EXPECT_EQ(status, 0) << k.what;
        EXPECT_EQ(jqp.total, calls + 1) << k.what;
        EXPECT_NEAR(c.inputs[2]->Real(), lnK, 1e-12) << k.what;
    }
}

// No speciation: the true phases are the flash's at T and P, there is no solid, the ratio is 1, and the
// true phase flows add up to the apparent flow.
TEST_F(Electrolyte, TrueCompositionsCloseOnTheFlash) {
    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    const double t = 95.0, p = 1.01325;
    const std::vector<double> z = {0.5, 0.5};
    const std::vector<double> flash =
        Values<QXProc_PFLASH>({S(t), S(p), V(z), OV(2), OV(2), O(), O(), O()}, list);   // y, x, VF
    const std::vector<double> vls =
        Values<QXProc_PTRUECMPVLS>({S(t), S(p), V({1.0, 1.0}), OV(2), OV(2), OV(2), O(), O(), O()}, list);
    const double vf = vls[6];
    EXPECT_GT(vf, 0.05);
    EXPECT_LT(vf, 0.95);
    EXPECT_NEAR(vf, flash[4], 1e-9);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(vls[i], flash[i], 1e-9) << i;
        EXPECT_NEAR(vls[2 + i], flash[2 + i], 1e-9) << i;
        EXPECT_EQ(vls[4 + i], 0.0) << i;
        const double flow = vls[8] * ((1 - vls[7] - vf) * vls[2 + i] + vf * vls[i] + vls[7] * vls[4 + i]);
        EXPECT_NEAR(flow, z[i], 1e-12) << i;
    }
    EXPECT_EQ(vls[7], 0.0);
    EXPECT_EQ(vls[8], 1.0);
    const std::vector<double> two =
        Values<QXProc_PTRUECMP2>({S(t), S(p), V({1.0, 1.0}), OV(2), OV(2), OV(2), O(), O()}, list);
    EXPECT_EQ(two, std::vector<double>(vls.begin(), vls.end() - 1));
    EXPECT_EQ(Values<QXProc_PTRUECOMP>({S(t), S(p), V({1.0, 3.0}), OV(2), O(), O()}, list),
              (std::vector<double>{0.25, 0.75, 1.0, 0.25 * 78.114 + 0.75 * 92.141}));
    EXPECT_EQ(Status<QXProc_PTRUECMPVLS>({S(t), S(p), V(z), OV(3), OV(2), OV(2), O(), O(), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PTRUECOMP>({S(t), S(p), V({0.0, 0.0}), OV(2), O(), O()}, list), -1);
}

// Each output element marks its own position and every packed input, so the values read back show the
// layout; the reaction's precall calls whatever the inputs.
TEST_F(Electrolyte, ReactionOutputsMarkTheirPositions) {
    struct Case {
        const char* what;
        std::vector<Arg> args;
        size_t texts;   // position of the text array
        std::vector<double> (*values)(const std::vector<Arg>&, QX_COMPONENTLISTNAME*);
    } cases[] = {
        {"jqiprxn",
         {S(1.5), S(-2), V({0.5, 0.25}), V({3}), VM({1, 2, 3, 4, 5, 6}, 2, 3), T({"AB", "C"}), OV(2), OV(1), OM(2, 3)},
         5, &Values<QXProc_PREACTIONP_MOL>},
        {"jqiprio",
         {S(1.5), S(-2), V({0.5}), VM({1, 2}, 1, 2), VM({1, 2, 3, 4}, 2, 1, 2), VM({7, 8}, 2, 1), T({"XYZ"}), OV(2),
          OM(1, 2), OM(1, 2, 2), OM(2, 1)},
         6, &Values<QXProc_PREACTIONPIO_MOL>},
        {"jqiprzn",
         {S(1.5), S(-2), V({0.5}), VM({1, 2}, 2, 1), VM({3, 4}, 1, 2, 1), V({5, 6, 7}), VM({8, 9}, 1, 2),
          T({"A", "BC"}), OV(1), OM(2, 1), OM(1, 1, 2), OV(2), OM(1, 2)},
         7, &Values<QXProc_PREACTIONPZN_MOL>},
    };
    for (const Case& c : cases) {
        double u = 0.0;
        int k = 0;
        for (const Arg& a : c.args)
            for (double v : a.values) u += ++k * v;
        for (size_t t = 0; t < c.args[c.texts].texts.size(); ++t) u += double(t + 1) * c.args[c.texts].texts[t].size();
        std::vector<double> expected;
        int j = 0;
        for (const Arg& a : c.args) {
            if (a.kind != Arg::OutArray) continue;
            ++j;
            for (size_t e = 1; e <= a.Elements(); ++e) expected.push_back(1000.0 * j + double(e) + u);
        }
        EXPECT_EQ(c.values(c.args, nullptr), expected) << c.what;
    }
    Call<QXProc_PREACTIONP_MOL> reaction(cases[0].args, nullptr);
    reaction.Values();
    const uint64_t calls = jqp.total;
    EXPECT_EQ((*reaction.made)->Precall(true), 0);
    EXPECT_EQ(jqp.total, calls + 1);
    EXPECT_EQ(jqp.calls.back().kind, 1);
    EXPECT_EQ((*reaction.made)->Precall(true), 0);
    EXPECT_EQ(jqp.total, calls + 1);
    Call<QXProc_PREACTIONPIO_MOL> io(cases[1].args, nullptr);
    io.Values();
    (*io.made)->Precall(true);
    EXPECT_EQ(jqp.total, calls + 2);
}

// The solid fraction and the normalised splits of the first k components, and their derivatives.
TEST_F(Electrolyte, SolidSplitsAndTheirDerivatives) {
    const std::vector<double> z = {2.0, 1.0, 3.0};
    struct Case {
        int k;
        std::vector<double> split;   // solids then liquids, then the solid fraction
    } cases[] = {{1, {1.0, 0.25, 0.75, 2.0 / 6}}, {2, {2.0 / 3, 1.0 / 3, 1.0, 0.5}}, {0, {2.0 / 6, 1.0 / 6, 0.5, 0.0}}};
    for (const Case& c : cases) {
        const size_t k = size_t(c.k);
        const std::vector<Arg> args = {V(z), I(c.k), OV(k), OV(3 - k), O()};
        const std::vector<double> got = Values<QXProc_PSOLSPLT>(args, nullptr);
        ASSERT_EQ(got.size(), 4u) << c.k;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.split[i], 1e-15) << c.k << ", " << i;
        EXPECT_NEAR(Values<QXProc_PSOLFRAC>({V(z), I(c.k), O()}, nullptr)[0], c.split[3], 1e-15) << c.k;
        ExpectDerivatives<QXProc_PSOLSPLT>("solid split", args, nullptr);
        ExpectDerivatives<QXProc_PSOLFRAC>("solid fraction", {V(z), I(c.k), O()}, nullptr);
    }
    // A Jacobian right after the residuals at the same point calls nothing.
    Call<QXProc_PSOLSPLT> c({V(z), I(1), OV(1), OV(2), O()}, nullptr);
    c.Values();
    const uint64_t calls = jqp.total;
    c.made->Jacobian();
    EXPECT_EQ(jqp.total, calls);
    EXPECT_EQ(Status<QXProc_PSOLSPLT>({V(z), I(1), OV(2), OV(1), O()}, nullptr), -1);
    EXPECT_EQ(Status<QXProc_PSOLFRAC>({V(z), I(4), O()}, nullptr), -1);
    EXPECT_EQ(Status<QXProc_PSOLSPLT>({V({0.0, 1.0}), I(1), OV(1), OV(1), O()}, nullptr), -1);
}

}  // namespace
