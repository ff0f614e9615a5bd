// The K-value, fugacity and activity-coefficient procedures against the stand-in "jqp": the
// declarations as their tables give them, the work-array layouts, one call per family, the routines'
// derivatives against finite differences, and how a routine learns the components it works on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>

#include "jqp_calls.h"
#include "probes.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/stage.h"

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class KValues : public JqpTest {};

// ---- declarations ---------------------------------------------------------------------------------

TEST_F(KValues, DeclarationsFollowTheirTables) {
    const std::vector<int> polymer = {0, 0, 1, 0, 1, 0, 1, 1};
    Declared rows[] = {
        ExpectDeclared<QXProc_PKVALUES>({"PKVALUES", "KW55IF_jqid0kx", 4, Reals(5), {0, 0, 1, 1, 1}, true}),
        ExpectDeclared<QXProc_PKVALUESP_MOL>({"PKVALUESP_MOL", "KW55IF_jqipkvl", 7, Reals(8), polymer}),
        ExpectDeclared<QXProc_PKVALUES_WAT>({"PKVALUES_WAT", "KW55IF_jqikvw", 4, Reals(6), {0, 0, 1, 1, 0, 0}}),
        ExpectDeclared<QXProc_PKVALUESP_WAT>(
            {"PKVALUESP_WAT", "KW55IF_jqipkvw", 7, Reals(9), {0, 0, 1, 0, 1, 0, 1, 0, 0}}),
        ExpectDeclared<QXProc_PKLLVALUES>({"PKLLVALUES", "KW55IF_jqidkll", 4, Reals(5), {0, 0, 1, 1, 1}, true}),
        ExpectDeclared<QXProc_PKLLVALUESP_MOL>({"PKLLVALUESP_MOL", "KW55IF_jqipkll", 7, Reals(8), polymer}),
        ExpectDeclared<QXProc_PFUGA_LIQ>({"PFUGA_LIQ", "KW55IF_jqidlfu", 3, Reals(4), {0, 0, 1, 1}, true}),
        ExpectDeclared<QXProc_PFUGA_VAP>({"PFUGA_VAP", "KW55IF_jqidvfu", 3, Reals(4), {0, 0, 1, 1}, true}),
        ExpectDeclared<QXProc_PACT_COEFF_LIQ>({"PACT_COEFF_LIQ", "KW55IF_jqilax", 3, Reals(4), {0, 0, 1, 1}}),
        ExpectDeclared<QXProc_PKLWVALUES>({"PKLWVALUES", "KW55IF_jqiklw", 3, Reals(4), {0, 0, 1, 0}}),
        ExpectDeclared<QXProc_PKLWVALUESP>({"PKLWVALUESP", "KW55IF_jqipklw", 6, Reals(7), {0, 0, 1, 0, 1, 0, 0}}),
        ExpectDeclared<QXProc_PACT_COEFF_LIQ_INIT>(
            {"PACT_COEFF_LIQ_INIT", "KW55IF_jqiluaxini", 5, {4, 4, 4, 4, 5, 4}, {1, 0, 0, 1, 1, 0}, false, true}),
        ExpectDeclared<QXProc_PACT_COEFF_LIQ_UNSYMMETRIC>(
            {"PACT_COEFF_LIQ_UNSYMMETRIC", "KW55IF_jqiluax", 4, {4, 4, 4, 5, 4}, {0, 0, 1, 1, 1}}),
        ExpectDeclared<QXProc_PFUGA_MOL_LIQP>(
            {"PFUGA_MOL_LIQP", "KW55IF_jqipful", 6, Reals(7), {0, 0, 1, 0, 1, 0, 1}}),
        ExpectDeclared<QXProc_PFUGA_MOL_VAPP>(
            {"PFUGA_MOL_VAPP", "KW55IF_jqipfuv", 6, Reals(7), {0, 0, 1, 0, 1, 0, 1}}),
        ExpectDeclared<QXProc_PFUGA_SOL>({"PFUGA_SOL", "KW55IF_jqisfu", 3, Reals(4), {0, 0, 1, 1}}),
        ExpectDeclared<QXProc_PLOG_RATIO_LIQ>(
            {"PLOG_RATIO_LIQ", "KW55IF_jqiplrl", 6, Reals(8), {0, 0, 1, 0, 1, 0, 0, 0}}),
        ExpectDeclared<QXProc_PLOG_RATIO_VAP>(
            {"PLOG_RATIO_VAP", "KW55IF_jqiplrv", 6, Reals(8), {0, 0, 1, 0, 1, 0, 0, 0}}),
    };
    ExpectJqpEntries(rows);
}

// ---- layouts ----------------------------------------------------------------------------------------

TEST_F(KValues, WorkArrayLayouts) {
    ExpectLayout<QXProc_PACT_COEFF_LIQ_INIT>(
        "initialising activity, 2 + 2 reals, 3 texts",
        {V({0.5, 0.5}), S(25), S(1), V({1, 1}), T({"a", "b", "c"}), O()}, {0, 2, 3, 4, 6, 21}, 22, jqp);
    ExpectLayout<QXProc_PACT_COEFF_LIQ_UNSYMMETRIC>("unsymmetric activity, 3 reals, 3 texts, 3 out",
                                                    {S(25), S(1), V({0.2, 0.3, 0.5}), T({"x", "y", "z"}), OV(3)},
                                                    {0, 1, 2, 5, 20}, 23, jqp);
    ExpectLayout<QXProc_PFUGA_SOL>("solid fugacities, 3 in, 3 out", {S(25), S(1), V({0.2, 0.3, 0.5}), OV(3)},
                                   {0, 1, 2, 5}, 8, jqp);
    const std::vector<Arg> polymerInputs = {S(25), S(1), V({0.2, 0.3, 0.5}), S(2), V({1, 3}), S(9)};
    std::vector<Arg> ratios = polymerInputs, fugacities = polymerInputs;
    ratios.insert(ratios.end(), {O(), O()});
    fugacities.push_back(OV(3));
    ExpectLayout<QXProc_PLOG_RATIO_LIQ>("log ratios, 3 and 2", ratios, {0, 1, 2, 5, 6, 8, 9, 10}, 11, jqp);
    // No segments, no chains: the routine fails, and both rows are skipped.
    ExpectLayout<QXProc_PLOG_RATIO_VAP>("log ratios, empty arrays",
                                        {S(25), S(1), V({}), S(2), V({}), S(9), O(), O()}, {0, 1, 2, 2, 3, 3, 4, 5},
                                        6, jqp, ztv::kRoutineFailed);
    ExpectLayout<QXProc_PFUGA_MOL_LIQP>("polymer fugacities", fugacities, {0, 1, 2, 5, 6, 8, 9}, 12, jqp);
    ExpectLayout<QXProc_PFUGA_MOL_VAPP>("polymer fugacities, vapour", fugacities, {0, 1, 2, 5, 6, 8, 9}, 12, jqp);
}

// ---- what the routines compute ----------------------------------------------------------------------

constexpr double kAtm = 1.01325;   // bar

TEST_F(KValues, VapourLiquidKValuesAreRatiosOfFugacityCoefficients) {
    auto* list = List({"WATER", "BENZENE"});
    // Pure water boils at 100 C under one atmosphere: its K-value is one.
    const std::vector<Arg> boiling = {S(100), S(kAtm), V({1, 0}), V({1, 0}), OV(2)};
    const std::vector<double> k = Values<QXProc_PKVALUES>(boiling, list);
    EXPECT_NEAR(k[0], 1.0, 0.02);
    EXPECT_GT(k[1], 1.0);   // benzene, dilute in water, leaves the liquid
    // K is the liquid's fugacity coefficient over the vapour's, at the vapour given; the polymer form
    // gives the same numbers.
    for (const auto& [p, y] : {std::pair{kAtm, std::vector<double>{1, 0}}, {2 * kAtm, {0.3, 0.7}}, {20.0, {0.6, 0.4}}}) {
        const std::vector<double> kv = Values<QXProc_PKVALUES>({S(150), S(p), V({0.9, 0.1}), V(y), OV(2)}, list);
        const std::vector<double> liquid = Values<QXProc_PFUGA_LIQ>({S(150), S(p), V({0.9, 0.1}), OV(2)}, list);
        const std::vector<double> vapour = Values<QXProc_PFUGA_VAP>({S(150), S(p), V(y), OV(2)}, list);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(kv[i] / (liquid[i] / vapour[i]), 1.0, 1e-12) << p << " bar, " << i;
            EXPECT_GT(vapour[i], 0.6) << p << " bar, " << i;
            EXPECT_LT(vapour[i], 1.0) << p << " bar, " << i;   // attraction at these densities
        }
        EXPECT_EQ(Values<QXProc_PKVALUESP_MOL>({S(150), S(p), V({0.9, 0.1}), S(2), V({1, 3}), S(9), V(y), OV(2)}, list), kv);
    }
    // At a low pressure the vapour is an ideal gas: its coefficients are one, K goes as 1 / P.
    const std::vector<double> dilute = Values<QXProc_PFUGA_VAP>({S(100), S(1e-3), V({0.3, 0.7}), OV(2)}, list);
    EXPECT_THAT(dilute, Each(DoubleNear(1.0, 1e-4)));
    const std::vector<double> k1 = Values<QXProc_PKVALUES>({S(100), S(1e-3), V({1, 0}), V({0.3, 0.7}), OV(2)}, list),
                              k2 = Values<QXProc_PKVALUES>({S(100), S(2e-3), V({1, 0}), V({0.3, 0.7}), OV(2)}, list);
    EXPECT_NEAR(k1[0] / k2[0], 2.0, 1e-4);
}

// The table's vapour pressures against published ones: a pure liquid's K-value is Psat / P, so a
// component boils at one atmosphere between its published normal boiling point less and plus 1 K.
// Carbon dioxide has no liquid at one atmosphere: its vapour pressure at 0 C instead, within 1%.
TEST_F(KValues, PureComponentsBoilWhereTheyArePublishedToBoil) {
    struct Case {
        const char* name;
        double boilsAt;   // K
    };
    const Case cases[] = {{"WATER", 373.15},  {"METHANE", 111.67}, {"ETHANE", 184.57},  {"PROPANE", 231.04},
                          {"NITROGEN", 77.36}, {"OXYGEN", 90.19},   {"BENZENE", 353.24}, {"TOLUENE", 383.75},
                          {"ETHANOL", 351.44}};
    auto k = [&](const char* name, double kelvin, double bar) {
        return Values<QXProc_PKVALUES>({S(kelvin - 273.15), S(bar), V({1}), V({1}), OV(1)}, List({name}))[0];
    };
    for (const Case& c : cases) {
        EXPECT_LT(k(c.name, c.boilsAt - 1, kAtm), 1.0) << c.name;
        EXPECT_GT(k(c.name, c.boilsAt + 1, kAtm), 1.0) << c.name;
    }
    EXPECT_NEAR(k("CO2", 273.15, 34.85), 1.0, 0.01);
}

// The polymer flash's stage relation: zero where the vapour is in equilibrium with the liquid at the
// given efficiency; the lock term scales the liquid side.
TEST_F(KValues, PolymerStageRelationIsZeroAtEquilibrium) {
    auto* list = List({"WATER", "BENZENE"});
    const std::vector<double> x = {0.9, 0.1}, eff = {1.0, 0.5};
    // y = eff K(x, y) x: the K-values follow the vapour they are taken under.
    std::vector<double> y = x;
    for (int round = 0; round < 50; ++round) {
        const std::vector<double> k = Values<QXProc_PKVALUES>({S(80), S(kAtm), V(x), V(y), OV(2)}, list);
        y = {eff[0] * k[0] * x[0], eff[1] * k[1] * x[1]};
    }
    auto relation = [&](double lock) {
        return Values<QXProc_PYKXP>({V(y), V(x), V(eff), S(lock), S(80), S(kAtm), S(2), V({1, 3, 5}), S(9),
                                     Tx("Vapor-Liquid"), OV(2)},
                                    list);
    };
    // Values() gives the routine's outputs; the residuals are y - eff (1 + L) K x.
    EXPECT_THAT(relation(0.0), ElementsAre(DoubleNear(0, 1e-12), DoubleNear(0, 1e-12)));
    EXPECT_THAT(relation(1.0), ElementsAre(DoubleNear(-y[0], 1e-12), DoubleNear(-y[1], 1e-12)));
    EXPECT_EQ(jqp.Count("KW55IF_spykxp"), 2u);
    // A composition that is not over the list's components is refused.
    EXPECT_LT(Status<QXProc_PYKXP>({V({0.5}), V({1}), V({1}), S(0), S(80), S(kAtm), S(2), V({1}), S(9),
                                    Tx("Vapor-Liquid"), OV(1)},
                                   list),
              0);
}

// The liquid is a regular solution: a pure liquid is ideal, unlike liquids deviate upwards, and the
// coefficients satisfy Gibbs-Duhem (x1 dln g1 + x2 dln g2 = 0 along the composition).
TEST_F(KValues, ActivityCoefficientsAreThermodynamicallyConsistent) {
    auto* list = List({"WATER", "ETHANOL"});
    auto lnGamma = [&](double x1) {
        std::vector<double> g = Values<QXProc_PACT_COEFF_LIQ>({S(60), S(1), V({x1, 1 - x1}), OV(2)}, list);
        return std::vector<double>{std::log(g[0]), std::log(g[1])};
    };
    EXPECT_EQ(lnGamma(1.0)[0], 0.0);
    EXPECT_EQ(lnGamma(0.0)[1], 0.0);
    for (double x1 : {0.2, 0.5, 0.8}) {
        const double h = 1e-5;
        const std::vector<double> up = lnGamma(x1 + h), down = lnGamma(x1 - h), here = lnGamma(x1);
        EXPECT_GT(here[0], 0.0);
        EXPECT_GT(here[1], 0.0);
        const double dg1 = (up[0] - down[0]) / (2 * h), dg2 = (up[1] - down[1]) / (2 * h);
        EXPECT_NEAR(x1 * dg1 + (1 - x1) * dg2, 0.0, 1e-6 * (std::fabs(dg1) + std::fabs(dg2))) << x1;
    }
}

// Liquid-liquid, free-water and liquid-water K-values follow from the activity coefficients.
TEST_F(KValues, LiquidKValuesAreRatiosOfActivityCoefficients) {
    auto* list = List({"WATER", "BENZENE"});
    const std::vector<double> waterRich = {0.99, 0.01}, organic = {0.02, 0.98};
    const std::vector<double> g1 = Values<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V(waterRich), OV(2)}, list);
    const std::vector<double> g2 = Values<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V(organic), OV(2)}, list);
    // X2 = K X1: water stays in the water-rich liquid, benzene goes to the other.
    const std::vector<double> k = Values<QXProc_PKLLVALUES>({S(25), S(1), V(waterRich), V(organic), OV(2)}, list);
    EXPECT_THAT(k, ElementsAre(DoubleNear(g1[0] / g2[0], 1e-9 * k[0]), DoubleNear(g1[1] / g2[1], 1e-9 * k[1])));
    EXPECT_LT(k[0], 1.0);
    EXPECT_GT(k[1], 1.0);
    EXPECT_EQ(Values<QXProc_PKLLVALUESP_MOL>({S(25), S(1), V(waterRich), S(2), V({1}), S(9), V(organic), OV(2)}, list),
              k);
    EXPECT_THAT(Values<QXProc_PKLLVALUES>({S(25), S(1), V(organic), V(organic), OV(2)}, list), Each(1.0));

    // Water between the vapour and the organic liquid, and between the vapour and pure free water.
    // Pure water's own K-value under the same vapour.
    const std::vector<double> pure = Values<QXProc_PKVALUES>({S(25), S(1), V({1, 0}), V({0.5, 0.5}), OV(2)}, list);
    const std::vector<double> kw = Values<QXProc_PKVALUES_WAT>({S(25), S(1), V(organic), V({0.5, 0.5}), O(), O()}, list);
    EXPECT_THAT(kw, ElementsAre(DoubleNear(g2[0] * pure[0], 1e-9 * kw[0]), DoubleNear(pure[0], 1e-14)));
    EXPECT_EQ(Values<QXProc_PKVALUESP_WAT>(
                  {S(25), S(1), V(organic), S(2), V({1}), S(9), V({0.5, 0.5}), O(), O()}, list),
              kw);
    // X2(W) = KLW X1(W) against pure free water.
    EXPECT_THAT(Values<QXProc_PKLWVALUES>({S(25), S(1), V(organic), O()}, list), ElementsAre(DoubleNear(g2[0], 1e-9 * g2[0])));
    EXPECT_THAT(Values<QXProc_PKLWVALUESP>({S(25), S(1), V(organic), S(2), V({}), S(9), O()}, list),
                ElementsAre(DoubleNear(g2[0], 1e-9 * g2[0])));
}

TEST_F(KValues, FugacitiesOfTheOtherForms) {
    auto* list = List({"WATER", "ETHANOL"});
    const std::vector<double> x = {0.3, 0.7};
    const std::vector<double> phi = Values<QXProc_PFUGA_LIQ>({S(70), S(2), V(x), OV(2)}, list);
    EXPECT_THAT(Values<QXProc_PFUGA_MOL_LIQP>({S(70), S(2), V(x), S(2), V({1, 3}), S(9), OV(2)}, list),
                ElementsAre(DoubleNear(x[0] * phi[0] * 2, 1e-12), DoubleNear(x[1] * phi[1] * 2, 1e-12)));
    const std::vector<double> phiV = Values<QXProc_PFUGA_VAP>({S(70), S(2), V(x), OV(2)}, list);
    EXPECT_THAT(Values<QXProc_PFUGA_MOL_VAPP>({S(70), S(2), V(x), S(2), V({1, 3}), S(9), OV(2)}, list),
                ElementsAre(DoubleNear(0.6 * phiV[0], 1e-14), DoubleNear(1.4 * phiV[1], 1e-14)));
    // An ideal solid solution on the vapour pressures: a pure ethanol liquid's fugacity, times x.
    auto* ethanol = List({"ETHANOL"});
    const double phi1 = Values<QXProc_PFUGA_LIQ>({S(70), S(2), V({1}), OV(1)}, ethanol)[0];
    EXPECT_THAT(Values<QXProc_PFUGA_SOL>({S(70), S(2), V({0.25}), OV(1)}, ethanol),
                ElementsAre(DoubleNear(0.25 * phi1 * 2, 1e-12)));
    // Logs of the chain-length averages: first moment 1 + 3 over 2, second moment 16 over 4.
    for (auto values : {Values<QXProc_PLOG_RATIO_LIQ>({S(70), S(2), V(x), S(2), V({1, 3}), S(16), O(), O()}, list),
                        Values<QXProc_PLOG_RATIO_VAP>({S(70), S(2), V(x), S(2), V({1, 3}), S(16), O(), O()}, list)})
        EXPECT_THAT(values, ElementsAre(DoubleNear(std::log(2.0), 1e-15), DoubleNear(std::log(4.0), 1e-15)));
}

// Solutes are normalised at infinite dilution in the other components; the others keep gamma.
TEST_F(KValues, UnsymmetricActivityCoefficients) {
    auto* list = List({"WATER", "BENZENE", "ETHANOL"});
    const std::vector<double> x = {0.85, 0.05, 0.1};
    const std::vector<double> g = Values<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V(x), OV(3)}, list);
    // Benzene infinitely dilute in water and ethanol at their proportions.
    const std::vector<double> gInfinite =
        Values<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V({0.85, 0.0, 0.1}), OV(3)}, list);
    const std::vector<double> u =
        Values<QXProc_PACT_COEFF_LIQ_UNSYMMETRIC>({S(25), S(1), V(x), T({"benzene"}), OV(3)}, list);
    EXPECT_THAT(u, ElementsAre(DoubleNear(g[0], 1e-12 * g[0]), DoubleNear(g[1] / gInfinite[1], 1e-9),
                               DoubleNear(g[2], 1e-12 * g[2])));
    EXPECT_THAT(Values<QXProc_PACT_COEFF_LIQ_UNSYMMETRIC>({S(25), S(1), V({0.9, 0.0, 0.1}), T({"BENZENE"}), OV(3)}, list)[1],
                DoubleNear(1.0, 1e-12));
    // Every component a solute: no solvent to be dilute in.
    EXPECT_EQ(Status<QXProc_PACT_COEFF_LIQ_UNSYMMETRIC>(
                  {S(25), S(1), V(x), T({"water", "benzene", "ethanol"}), OV(3)}, list),
              ztv::kRoutineFailed);
}

// The initialising form writes back the normalised composition, the activity coefficients and the
// components' names, as far as there are components; the rest stays.
TEST_F(KValues, InitialisingActivityWritesItsInputsBack) {
    auto* list = List({"WATER", "ETHANOL"});
    Call<QXProc_PACT_COEFF_LIQ_INIT> c({V({2, 6}), S(25), S(1), V({7, 7, 7}), T({"old", "old", "old"}), O()}, list);
    const std::vector<double> g = Values<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V({0.25, 0.75}), OV(2)}, list);
    EXPECT_THAT(c.Values(), ElementsAre(DoubleNear(0.25 * std::log(g[0]) + 0.75 * std::log(g[1]), 1e-12)));
    std::vector<double> in;
    for (auto& v : c.inputs) in.push_back(v->Real());
    EXPECT_THAT(in, ElementsAre(0.25, 0.75, 25, 1, DoubleNear(g[0], 1e-12), DoubleNear(g[1], 1e-12), 7));
    EXPECT_STREQ(c.texts[0]->String(), "WATER");
    EXPECT_STREQ(c.texts[1]->String(), "ETHANOL");
    EXPECT_STREQ(c.texts[2]->String(), "old");
}

// ---- derivatives ------------------------------------------------------------------------------------

TEST_F(KValues, ReturnedDerivativesAgreeWithFiniteDifferences) {
    auto* list = List({"WATER", "BENZENE", "ETHANOL"});
    const std::vector<double> x = {0.4, 0.3, 0.3}, x2 = {0.1, 0.6, 0.3};
    ExpectDerivatives<QXProc_PKVALUES>("vapour-liquid K", {S(60), S(1.5), V(x), V({0.2, 0.5, 0.3}), OV(3)}, list);
    ExpectDerivatives<QXProc_PKLLVALUES>("liquid-liquid K", {S(60), S(1.5), V(x), V(x2), OV(3)}, list);
    ExpectDerivatives<QXProc_PFUGA_LIQ>("liquid fugacity coefficients", {S(60), S(1.5), V(x), OV(3)}, list);
    ExpectDerivatives<QXProc_PFUGA_VAP>("vapour fugacity coefficients", {S(60), S(1.5), V(x), OV(3)}, list);
    // Every call was one that returns derivatives.
    ASSERT_FALSE(jqp.calls.empty());
    for (const routines::Call& call : jqp.calls) EXPECT_EQ(call.kind, 4) << call.entry;
}

// Classes that do not return derivatives: the routine sees only residual calls, at the base point and
// once per perturbed solver input.
TEST_F(KValues, OtherClassesAreDifferentiatedByTheTemplate) {
    auto* list = List({"WATER", "BENZENE"});
    Call<QXProc_PKVALUESP_MOL> c({S(60), S(1.5), V({0.5, 0.5}), S(2), V({1, 3}), S(9), V({0.2, 0.8}), OV(2)}, list);
    c.Values();
    const std::vector<double> rows = c.made->Jacobian();
    EXPECT_EQ(jqp.calls.size(), 1 + c.inputs.size());
    for (const routines::Call& call : jqp.calls) EXPECT_EQ(call.kind, 0);
    // dK/dP and dK/dy, from the template's forward difference, are the plain form's exact ones.
    const std::vector<double> k = c.Values();
    const size_t columns = c.inputs.size() + 1;
    Call<QXProc_PKVALUES> plain({S(60), S(1.5), V({0.5, 0.5}), V({0.2, 0.8}), OV(2)}, list);
    plain.Values();
    const std::vector<double> exact = plain.made->Jacobian();
    const size_t plainColumns = plain.inputs.size() + 1;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(rows[i * columns + 2], exact[i * plainColumns + 2], 1e-5 * k[i]) << i;
        EXPECT_NEAR(rows[i * columns + 9], exact[i * plainColumns + 5], 1e-5 * k[i]) << i;
    }
}

// ---- the components of a call -----------------------------------------------------------------------

// Element k of every per-component array belongs to member k of the list in whose bracket the routine
// runs; an unknown name, and every element when no list is given, is the neutral component (no
// solubility parameter, Psat = 1 Pa).
TEST_F(KValues, ARoutineWorksOnTheListItIsCalledWithin) {
    const std::vector<double> forward =
        Values<QXProc_PKVALUES>({S(40), S(1), V({0.3, 0.7}), V({0.5, 0.5}), OV(2)}, List({"WATER", "TOLUENE"}));
    const std::vector<double> reversed =
        Values<QXProc_PKVALUES>({S(40), S(1), V({0.7, 0.3}), V({0.5, 0.5}), OV(2)}, List({"toluene", " Water "}));
    EXPECT_THAT(reversed, ElementsAre(forward[1], forward[0]));
    EXPECT_EQ(ztv::PropertiesComponentCount(), -1);   // no bracket left open

    // Its vapour pressure of 1 Pa, under the real vapour of the others.
    const double phi = Values<QXProc_PFUGA_VAP>({S(40), S(2), V({0.5, 0.5}), OV(2)}, List({"WATER", "NO SUCH"}))[1];
    EXPECT_THAT(Values<QXProc_PKVALUES>({S(40), S(2), V({0, 1}), V({0.5, 0.5}), OV(2)}, List({"WATER", "NO SUCH"}))[1],
                DoubleNear(1.0 / (2e5 * phi), 1e-20));
    EXPECT_THAT(Values<QXProc_PKVALUES>({S(40), S(2), V({0.5, 0.5}), V({0.5, 0.5}), OV(2)}, nullptr),
                ElementsAre(DoubleNear(1.0 / 2e5, 1e-20), DoubleNear(1.0 / 2e5, 1e-20)));
    // An empty list, arrays of no element: nothing to compute, nothing fails.
    EXPECT_TRUE(Values<QXProc_PKVALUES>({S(40), S(2), V({}), V({}), OV(0)}, List({})).empty());
}

TEST_F(KValues, RoutinesRefuseWhatTheyCannotCompute) {
    struct Case {
        const char* what;
        std::function<int()> status;
    };
    auto* list = List({"WATER", "BENZENE"});
    auto* dry = List({"BENZENE", "TOLUENE"});
    const std::vector<double> x = {0.5, 0.5};
    const Case cases[] = {
        {"arrays longer than the list",
         [&] { return Status<QXProc_PKVALUES>({S(25), S(1), V({0.2, 0.3, 0.5}), V({0.2, 0.3, 0.5}), OV(3)}, list); }},
        {"an output array shorter than the list",
         [&] { return Status<QXProc_PACT_COEFF_LIQ>({S(25), S(1), V(x), OV(1)}, list); }},
        {"a vapour array shorter than the list",
         [&] { return Status<QXProc_PKVALUES_WAT>({S(25), S(1), V(x), V({1}), O(), O()}, list); }},
        {"no pressure", [&] { return Status<QXProc_PFUGA_LIQ>({S(25), S(0), V(x), OV(2)}, list); }},
        {"below absolute zero", [&] { return Status<QXProc_PKLLVALUES>({S(-300), S(1), V(x), V(x), OV(2)}, list); }},
        {"free water without water",
         [&] { return Status<QXProc_PKVALUES_WAT>({S(25), S(1), V(x), V(x), O(), O()}, dry); }},
        {"liquid water without water", [&] { return Status<QXProc_PKLWVALUES>({S(25), S(1), V(x), O()}, dry); }},
        {"no chains", [&] { return Status<QXProc_PLOG_RATIO_LIQ>({S(25), S(1), V(x), S(0), V({1}), S(1), O(), O()}, list); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status(), ztv::kRoutineFailed) << c.what;
}

}  // namespace
