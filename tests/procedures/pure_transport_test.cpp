// The pure-component, property-set, pH and transport-property procedures of "jqp": the declarations
// as their tables give them, and the routines against values worked out here from the component
// table's constants and the K-value routine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jqp_calls.h"
#include "probes.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/pure.h"
#include "tessel/procedures/transport.h"

using namespace procedure_tests;

namespace {

class PureAndTransport : public JqpTest {};

TEST_F(PureAndTransport, DeclarationsFollowTheirTables) {
    const std::vector<int> mixture = {0, 0, 1, 0}, polymer = {0, 0, 1, 0, 1, 0, 0};
    const std::vector<int> text = {5, 2, 4}, named = {5, 4, 4, 4, 4};
    Declared rows[] = {
        // Kind 1, the units selector an integer.
        ExpectDeclared<QXProc_PCRIT_TEMP>({"PCRIT_TEMP", "KW55IF_JQICRT", 2, {4, 2, 4}, {1, 0, 0}, false, false, 1}),
        ExpectDeclared<QXProc_PCRIT_PRESS>({"PCRIT_PRESS", "KW55IF_JQICRP", 2, {4, 2, 4}, {1, 0, 0}, false, false, 1}),
        ExpectDeclared<QXProc_PVAP_PRESSURE>({"PVAP_PRESSURE", "KW55IF_jqi0px", 2, Reals(3), {0, 1, 0}}),
        ExpectDeclared<QXProc_PVAP_PRESSURES>({"PVAP_PRESSURES", "KW55IF_jqizp0", 1, Reals(2), {0, 1}}),
        ExpectDeclared<QXProc_PVAP_PRESSURE3>({"PVAP_PRESSURE3", "KW55IF_jqi3px", 2, Reals(3), {0, 1, 0}}),
        ExpectDeclared<QXProc_PVAP_PRESSUREW>({"PVAP_PRESSUREW", "KW55IF_jqiwpx", 2, Reals(3), {0, 1, 0}}),
        // The parameters: a name and a data-set number, neither written back; results of 1 to 3 dimensions.
        ExpectDeclared<QXProc_PPARAM>({"PPARAM", "KW55IF_jqipp", 2, text, {0, 0, 1}, false, false, 2, {0, 1}}),
        ExpectDeclared<QXProc_PPARAMBIN>({"PPARAMBIN", "KW55IF_jqipb", 2, text, {0, 0, 2}, false, false, 2, {0, 1}}),
        ExpectDeclared<QXProc_PPARAMBINT>({"PPARAMBINT", "KW55IF_jqipbt", 2, text, {0, 0, 3}, false, false, 2, {0, 1}}),
        ExpectDeclared<QXProc_PPARAMT>({"PPARAMT", "KW55IF_jqippt", 2, text, {0, 0, 2}, false, false, 2, {0, 1}}),
        // The property sets: the property's name first, never written back.
        ExpectDeclared<QXProc_PPROPZ>({"PPROPZ", "KW55IF_jqipz", 2, {5, 4, 4}, {0, 1, 0}, false, false, 2, {0}}),
        ExpectDeclared<QXProc_PPROPZPCT>(
            {"PPROPZPCT", "KW55IF_jqipzu", 3, {5, 4, 4, 4}, {0, 1, 0, 0}, false, false, 2, {0}}),
        ExpectDeclared<QXProc_PPROPZPPCT>(
            {"PPROPZPPCT", "KW55IF_jqipzpu", 4, named, {0, 1, 0, 0, 0}, false, false, 2, {0}}),
        ExpectDeclared<QXProc_PPROPZTP>(
            {"PPROPZTP", "KW55IF_jqipztp", 4, named, {0, 1, 0, 0, 1}, false, false, 2, {0}}),
        ExpectDeclared<QXProc_PPH>({"PPH", "KW55IF_jqiph", 3, Reals(4), mixture}),
        // Transport: the routines' own derivatives for the plain mixtures.
        ExpectDeclared<QXProc_PCOND_LIQ>({"PCOND_LIQ", "KW55IF_jqidlkx", 3, Reals(4), mixture, true}),
        ExpectDeclared<QXProc_PCOND_VAP>({"PCOND_VAP", "KW55IF_jqidvkx", 3, Reals(4), mixture, true}),
        ExpectDeclared<QXProc_PCOND_LIQP>({"PCOND_LIQP", "KW55IF_JQIPLKX", 6, Reals(7), polymer}),
        ExpectDeclared<QXProc_PVISC_LIQ>({"PVISC_LIQ", "KW55IF_jqidlvx", 3, Reals(4), mixture, true}),
        ExpectDeclared<QXProc_PVISC_VAP>({"PVISC_VAP", "KW55IF_jqidvvx", 3, Reals(4), mixture, true}),
        ExpectDeclared<QXProc_PVISC_MOL_LIQP>({"PVISC_MOL_LIQP", "KW55IF_jqipvisc", 6, Reals(7), polymer}),
        ExpectDeclared<QXProc_PDIFFUS_LIQ>({"PDIFFUS_LIQ", "KW55IF_jqidldc", 3, Reals(4), {0, 0, 1, 1}, true}),
        ExpectDeclared<QXProc_PDIFFUS_VAP>({"PDIFFUS_VAP", "KW55IF_jqidvdc", 3, Reals(4), {0, 0, 1, 1}, true}),
        ExpectDeclared<QXProc_PDIFFUS_BIN_LIQ>(
            {"PDIFFUS_BIN_LIQ", "KW55IF_jqDiffus_bin_liq", 3, Reals(4), {0, 0, 1, 2}}),
        ExpectDeclared<QXProc_PDIFFUS_BIN_VAP>(
            {"PDIFFUS_BIN_VAP", "KW55IF_jqDiffus_bin_vap", 3, Reals(4), {0, 0, 1, 2}}),
        ExpectDeclared<QXProc_PSURF_TENS>({"PSURF_TENS", "KW55IF_jqidltx", 3, Reals(4), mixture, true}),
        ExpectDeclared<QXProc_PSURF_TENSY>({"PSURF_TENSY", "KW55IF_jqiltxy", 4, Reals(5), {0, 0, 1, 1, 0}}),
    };
    ExpectJqpEntries(rows);
}

// Word offsets and counts through the template with no list open (neutral components, none for the
// parameters, so that those calls fail and leave their rows).
TEST_F(PureAndTransport, WorkArrayLayouts) {
    const int failed = ztv::kRoutineFailed;
    ExpectLayout<QXProc_PCRIT_TEMP>("critical temperature, 3", {V({0.2, 0.3, 0.5}), I(1), O()}, {0, 3, 4}, 5, jqp);
    ExpectLayout<QXProc_PPARAM>("parameter, 4", {Tx("MW"), I(1), OV(4)}, {0, 5, 6}, 10, jqp, failed);
    ExpectLayout<QXProc_PPARAMBINT>("parameter, 2 x 2 x 3", {Tx("RSIJT"), I(1), OM(2, 2, 3)}, {0, 5, 6}, 18, jqp,
                                    failed);
    const std::vector<Arg> feed = {Tx("PSAT"), V({0.2, 0.3, 0.5}), S(25), S(1)};
    std::vector<Arg> three = feed, none = feed;
    three.push_back(OV(3));
    none.push_back(OV(0));
    ExpectLayout<QXProc_PPROPZTP>("per component, 3", three, {0, 5, 8, 9, 10}, 13, jqp);
    ExpectLayout<QXProc_PPROPZTP>("per component, none", none, {0, 5, 8, 9, 10}, 10, jqp, failed);
    ExpectLayout<QXProc_PSURF_TENSY>("surface tension, 3 and 2", {S(25), S(1), V({0.2, 0.3, 0.5}), V({0.5, 0.5}), O()},
                                     {0, 1, 2, 5, 7}, 8, jqp, failed);
    ExpectLayout<QXProc_PDIFFUS_BIN_LIQ>("binary diffusivities, 3 and 2 x 3",
                                         {S(25), S(1), V({0.2, 0.3, 0.5}), OM(2, 3)}, {0, 1, 2, 5}, 11, jqp, failed);
    ExpectLayout<QXProc_PVAP_PRESSURE>("bubble pressure, none", {S(25), V({}), O()}, {0, 1, 1}, 2, jqp);
}

// ---- routines ----------------------------------------------------------------------------------

// Kay's rule over the critical constants, in either system of units; the fractions are averaged, so
// their scale does not matter.
TEST_F(PureAndTransport, CriticalPropertiesAreMoleAverages) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "METHANE"});
    const double tc = 0.25 * 647.1 + 0.75 * 190.6, pc = 0.25 * 220.64 + 0.75 * 45.99;   // K, bar
    struct Case {
        int units;
        double t, p;
    } cases[] = {{1, tc - 273.15, pc}, {2, tc * 1.8 - 459.67, pc * 1e5 / 6894.757293168}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Values<QXProc_PCRIT_TEMP>({V({0.5, 1.5}), I(c.units), O()}, list)[0], c.t, 1e-9) << c.units;
        EXPECT_NEAR(Values<QXProc_PCRIT_PRESS>({V({0.5, 1.5}), I(c.units), O()}, list)[0], c.p, 1e-9) << c.units;
    }
    EXPECT_EQ(Status<QXProc_PCRIT_TEMP>({V({0.5, 1.5}), I(3), O()}, list), -1);
    // The selector as the sensor passes it, a parameter: a new value alone calls the routine again.
    QX_INTEGERPARAMETER units(true);
    units.SetCurrentValue(1.0);
    auto a = Variable(0.5), b = Variable(1.5), out = Variable(0.0);
    Made<QXProc_PCRIT_TEMP> made(
        [&](QX_DynamicProcExtensions& e) {
            e.Argument();
            e.SetDimensionSize(2);
            e.Element(*a);
            e.Element(*b);
            e.Argument(units);
            e.Argument(*out);
        },
        0, list);
    const uint64_t calls = jqp.total;
    EXPECT_NEAR(-made.Residuals()[0], cases[0].t, 1e-9);
    made.Residuals();
    EXPECT_EQ(jqp.total - calls, 1u);
    units.SetCurrentValue(2.0);
    EXPECT_NEAR(-made.Residuals()[0], cases[1].t, 1e-9);
    EXPECT_EQ(jqp.total - calls, 2u);
    EXPECT_EQ(Status<QXProc_PCRIT_PRESS>({V({0.0, 0.0}), I(1), O()}, list), -1);
}

// The bubble pressure is where the K-values of the liquid (under the vapour they make) sum to one;
// without activity it is Raoult's sum of the vapour pressures; the partial pressure of water is its
// share of the first.
TEST_F(PureAndTransport, VapourPressuresAgreeWithTheKValues) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "ETHANOL"});
    const double t = 70.0;
    const std::vector<double> x = {0.6, 0.4};
    const std::vector<double> psat = Values<QXProc_PVAP_PRESSURES>({S(t), OV(2)}, list);
    const double bubble = Values<QXProc_PVAP_PRESSURE>({S(t), V(x), O()}, list)[0];
    // The K-values under the vapour they make, y = K x.
    std::vector<double> y = x, k;
    for (int round = 0; round < 50; ++round) {
        k = Values<QXProc_PKVALUES>({S(t), S(bubble), V(x), V(y), OV(2)}, list);
        y = {k[0] * x[0], k[1] * x[1]};
    }
    EXPECT_NEAR(k[0] * x[0] + k[1] * x[1], 1.0, 1e-12);
    EXPECT_NEAR(Values<QXProc_PVAP_PRESSURE3>({S(t), V(x), O()}, list)[0], x[0] * psat[0] + x[1] * psat[1], 1e-12);
    EXPECT_NEAR(Values<QXProc_PVAP_PRESSUREW>({S(t), V(x), O()}, list)[0], k[0] * x[0] * bubble, 1e-12);
    // Pure water boils at 100 C at the standard atmosphere.
    EXPECT_NEAR(Values<QXProc_PVAP_PRESSURE>({S(100.0), V({1.0}), O()}, List({"WATER"}))[0], 1.01325, 0.01);
    EXPECT_EQ(Status<QXProc_PVAP_PRESSUREW>({S(t), V({0.5, 0.5}), O()}, List({"BENZENE", "TOLUENE"})), -1);
    EXPECT_EQ(Status<QXProc_PVAP_PRESSURES>({S(t), OV(3)}, list), -1);
}

// Neutral water follows the ionic product; a hydrogen ion in water sets its molality.
TEST_F(PureAndTransport, PhOfNeutralWaterAndOfAnAcid) {
    EXPECT_NEAR(Values<QXProc_PPH>({S(25.0), S(1.0), V({1.0}), O()}, List({"WATER"}))[0], 7.00, 0.01);
    EXPECT_LT(Values<QXProc_PPH>({S(80.0), S(1.0), V({1.0}), O()}, List({"WATER"}))[0], 6.5);
    // 0.01 mol of ions per kg of water.
    const double xw = 1.0 / 18.015, xh = 0.01e-3;
    EXPECT_NEAR(Values<QXProc_PPH>({S(25.0), S(1.0), V({xw, xh}), O()}, List({"WATER", "h+"}))[0], 2.0, 1e-9);
    EXPECT_EQ(Status<QXProc_PPH>({S(25.0), S(1.0), V({0.5, 0.5}), O()}, List({"ETHANOL", "H3O+"})), -1);
    EXPECT_EQ(Status<QXProc_PPH>({S(25.0), S(0.0), V({1.0}), O()}, List({"WATER"})), -1);
}

// Viscosities and conductivities at 25 C against the handbook values the stand-in holds, their mixing
// rules worked out here, and the routines' own derivatives against differences.
TEST_F(PureAndTransport, ViscositiesAndConductivitiesMixByTheirRules) {
    QX_COMPONENTLISTNAME* water = List({"WATER"});
    EXPECT_NEAR(Values<QXProc_PVISC_LIQ>({S(25), S(1), V({1.0}), O()}, water)[0], 0.890, 1e-12);
    EXPECT_NEAR(Values<QXProc_PCOND_LIQ>({S(25), S(1), V({1.0}), O()}, water)[0], 0.607, 1e-12);
    EXPECT_NEAR(Values<QXProc_PVISC_VAP>({S(25), S(1), V({1.0}), O()}, water)[0], 0.0099, 1e-12);
    // Liquid water thins as it warms: about a third of its 25 C viscosity at 100 C.
    const double hot = Values<QXProc_PVISC_LIQ>({S(100), S(1), V({1.0}), O()}, water)[0];
    EXPECT_GT(hot, 0.2);
    EXPECT_LT(hot, 0.35);

    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    const std::vector<double> x = {0.3, 0.7};
    const double mb = 78.114, mt = 92.141;
    EXPECT_NEAR(Values<QXProc_PVISC_LIQ>({S(25), S(1), V(x), O()}, list)[0],
                std::exp(0.3 * std::log(0.604) + 0.7 * std::log(0.560)), 1e-12);
    EXPECT_NEAR(Values<QXProc_PCOND_LIQ>({S(25), S(1), V(x), O()}, list)[0],
                (0.3 * mb * 0.141 + 0.7 * mt * 0.131) / (0.3 * mb + 0.7 * mt), 1e-12);
    const double sb = std::sqrt(mb), st = std::sqrt(mt);
    EXPECT_NEAR(Values<QXProc_PVISC_VAP>({S(25), S(1), V(x), O()}, list)[0],
                (0.3 * sb * 0.0074 + 0.7 * st * 0.0069) / (0.3 * sb + 0.7 * st), 1e-12);
    // The polymer forms give the conventional liquid's value.
    const std::vector<Arg> polymer = {S(60), S(1), V(x), S(2.0), V({0.1, 0.2}), S(5.0), O()};
    const std::vector<Arg> plain = {S(60), S(1), V(x), O()};
    EXPECT_DOUBLE_EQ(Values<QXProc_PVISC_MOL_LIQP>(polymer, list)[0], Values<QXProc_PVISC_LIQ>(plain, list)[0]);
    EXPECT_DOUBLE_EQ(Values<QXProc_PCOND_LIQP>(polymer, list)[0], Values<QXProc_PCOND_LIQ>(plain, list)[0]);

    // The vapour thickens as it warms; water's vapour pressure at 25 C.
    EXPECT_GT(Values<QXProc_PVISC_VAP>({S(100), S(1), V({1.0}), O()}, water)[0], 0.0099);
    EXPECT_NEAR(Values<QXProc_PVAP_PRESSURES>({S(25), OV(1)}, water)[0], 0.0317, 0.0317 * 0.01);
    // A Jacobian right after the residuals at the same point asks the routine once more, for its
    // derivatives, and a second Jacobian not at all.
    Call<QXProc_PVISC_LIQ> c({S(60), S(1), V(x), O()}, list);
    c.Values();
    const uint64_t calls = jqp.total;
    c.made->Jacobian();
    c.made->Jacobian();
    EXPECT_LE(jqp.total - calls, 1u);

    for (auto* mixture : {list, List({"WATER", "METHANE", "ETHANOL"})}) {
        const std::vector<double> z = mixture == list ? x : std::vector<double>{0.2, 0.5, 0.3};
        ExpectDerivatives<QXProc_PVISC_LIQ>("liquid viscosity", {S(60), S(2), V(z), O()}, mixture);
        ExpectDerivatives<QXProc_PVISC_VAP>("vapour viscosity", {S(60), S(2), V(z), O()}, mixture);
        ExpectDerivatives<QXProc_PCOND_LIQ>("liquid conductivity", {S(60), S(2), V(z), O()}, mixture);
        ExpectDerivatives<QXProc_PCOND_VAP>("vapour conductivity", {S(60), S(2), V(z), O()}, mixture);
    }
    EXPECT_EQ(Status<QXProc_PVISC_VAP>({S(25), S(1), V({0.0, 0.0}), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PCOND_LIQ>({S(1100), S(1), V(x), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PVISC_LIQ>({S(25), S(1), V({1.0}), O()}, list), -1);
}

// Diffusivities: a dilute solute in its solvent, the vapour's binary pairs symmetric and the mixture
// form of two components their pair; the routines' derivatives against differences.
TEST_F(PureAndTransport, DiffusivitiesOfTheirCorrelations) {
    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    const double tk = 298.15;
    // Benzene dilute in toluene: the solvent's association factor 1, its viscosity 0.560 cP.
    const double benzene = 7.4e-8 * std::sqrt(92.141) * tk / (0.560 * std::pow(89.40, 0.6));
    const std::vector<double> binary = Values<QXProc_PDIFFUS_BIN_LIQ>({S(25), S(1), V({0.5, 0.5}), OM(2, 2)}, list);
    EXPECT_NEAR(binary[0 + 2 * 1], benzene, 1e-15);   // element (benzene, toluene)
    EXPECT_GT(benzene, 1e-5);
    EXPECT_LT(benzene, 5e-5);
    // In a mixture nearly all toluene, benzene diffuses as in pure toluene.
    const double dilute = Values<QXProc_PDIFFUS_LIQ>({S(25), S(1), V({1e-9, 1.0}), OV(2)}, list)[0];
    EXPECT_NEAR(dilute, benzene, 1e-6 * benzene);

    QX_COMPONENTLISTNAME* gases = List({"METHANE", "NITROGEN"});
    const std::vector<double> pairs =
        Values<QXProc_PDIFFUS_BIN_VAP>({S(25), S(1.01325), V({0.5, 0.5}), OM(2, 2)}, gases);
    EXPECT_DOUBLE_EQ(pairs[1], pairs[2]);
    const double volumes = std::cbrt(25.14) + std::cbrt(18.50);
    EXPECT_NEAR(pairs[1], 1e-3 * std::pow(tk, 1.75) * std::sqrt(1 / 16.043 + 1 / 28.013) / (volumes * volumes), 1e-12);
    const std::vector<double> mixture = Values<QXProc_PDIFFUS_VAP>({S(25), S(1.01325), V({0.3, 0.7}), OV(2)}, gases);
    EXPECT_NEAR(mixture[0], pairs[1], 1e-12);
    EXPECT_NEAR(mixture[1], pairs[1], 1e-12);

    QX_COMPONENTLISTNAME* three = List({"WATER", "ETHANOL", "METHANE"});
    const std::vector<double> x = {0.5, 0.3, 0.2};
    ExpectDerivatives<QXProc_PDIFFUS_LIQ>("liquid diffusivities", {S(40), S(2), V(x), OV(3)}, three);
    ExpectDerivatives<QXProc_PDIFFUS_VAP>("vapour diffusivities", {S(40), S(2), V(x), OV(3)}, three);
    EXPECT_EQ(Status<QXProc_PDIFFUS_VAP>({S(25), S(0.0), V(x), OV(3)}, three), -1);
    EXPECT_EQ(Status<QXProc_PDIFFUS_BIN_LIQ>({S(25), S(1), V(x), OM(3, 2)}, three), -1);
}

// Surface tensions of pure liquids near their handbook values at 25 C, a mixture's from the parachors
// worked out here, a vapour lowering it, and none above the critical point.
TEST_F(PureAndTransport, SurfaceTensionsFromTheParachors) {
    EXPECT_NEAR(Values<QXProc_PSURF_TENS>({S(25), S(1), V({1.0}), O()}, List({"WATER"}))[0], 0.0720, 0.001);
    EXPECT_NEAR(Values<QXProc_PSURF_TENS>({S(25), S(1), V({1.0}), O()}, List({"BENZENE"}))[0], 0.0282, 0.001);
    EXPECT_EQ(Values<QXProc_PSURF_TENS>({S(25), S(1), V({1.0}), O()}, List({"METHANE"}))[0], 0.0);

    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    const double tk = 333.15, vb = 0.08940, vt = 0.10690;
    auto parachor = [&](double s0, double tc, double v) {
        return std::pow(s0, 0.25) * std::pow(1 - tk / tc, 11.0 / 36) * v;
    };
    const double pb = parachor(0.069, 562.0, vb), pt = parachor(0.066, 591.8, vt), rho = 1 / (0.4 * vb + 0.6 * vt);
    const double liquid = std::pow(rho * (0.4 * pb + 0.6 * pt), 4);
    EXPECT_NEAR(Values<QXProc_PSURF_TENS>({S(60), S(1), V({0.4, 0.6}), O()}, list)[0], liquid, 1e-12);
    const double rhoV = 2.0e5 / (8314.462618 * tk);
    const double against = std::pow(rho * (0.4 * pb + 0.6 * pt) - rhoV * (0.7 * pb + 0.3 * pt), 4);
    EXPECT_NEAR(Values<QXProc_PSURF_TENSY>({S(60), S(2), V({0.4, 0.6}), V({0.7, 0.3}), O()}, list)[0], against, 1e-12);
    EXPECT_LT(against, liquid);
    ExpectDerivatives<QXProc_PSURF_TENS>("surface tension", {S(60), S(2), V({0.4, 0.6}), O()}, list);
    EXPECT_EQ(Status<QXProc_PSURF_TENSY>({S(60), S(2), V({0.4, 0.6}), V({1.0}), O()}, list), -1);
}

// Parameters by name against the component table, the NRTL energies against the activity
// coefficient at infinite dilution, and the names, data sets and sizes that are refused.
TEST_F(PureAndTransport, ParametersByName) {
    QX_COMPONENTLISTNAME* list = List({"WATER", "BENZENE"});
    EXPECT_EQ(Values<QXProc_PPARAM>({Tx("mw"), I(1), OV(2)}, list), (std::vector<double>{18.015, 78.114}));
    EXPECT_NEAR(Values<QXProc_PPARAM>({Tx("TC"), I(1), OV(2)}, list)[0], 647.1 - 273.15, 1e-9);
    const std::vector<double> tb = Values<QXProc_PPARAM>({Tx("TB"), I(1), OV(2)}, list);
    EXPECT_NEAR(tb[0], 100.0, 1.0);
    EXPECT_NEAR(tb[1], 80.1, 1.0);
    const std::vector<double> antoine = Values<QXProc_PPARAMT>({Tx("ANTOINE"), I(1), OM(2, 3)}, list);
    EXPECT_EQ(antoine[1 + 2 * 1], 2788.51);   // benzene's B
    const double tk = 323.15;
    const std::vector<double> energy = Values<QXProc_PPARAMBIN>({Tx("RSIJ"), I(1), OM(2, 2)}, list);
    EXPECT_EQ(energy[0], 0.0);
    EXPECT_EQ(energy[3], 0.0);
    // Benzene dilute in water on the NRTL liquid: ln gamma = tau_WB + tau_BW exp(-alpha tau_BW), the pair's
    // alpha 0.2.
    const std::vector<double> gamma = Values<QXProc_PACT_COEFF_LIQ>({S(50), S(1), V({1.0, 0.0}), OV(2)}, list);
    const double tauBW = energy[1 + 2 * 0] / (8314.462618 * tk), tauWB = energy[0 + 2 * 1] / (8314.462618 * tk);
    EXPECT_NEAR(std::log(gamma[1]), tauWB + tauBW * std::exp(-0.2 * tauBW), 1e-9);
    const std::vector<double> byT = Values<QXProc_PPARAMBINT>({Tx("RSIJT"), I(1), OM(2, 2, 2)}, list);
    EXPECT_NEAR(byT[1], energy[1] / 8314.462618, 1e-9);
    EXPECT_EQ(byT[4 + 1], 0.0);
    EXPECT_EQ(Status<QXProc_PPARAM>({Tx("MW"), I(2), OV(2)}, list), -1);
    EXPECT_EQ(Status<QXProc_PPARAM>({Tx("NOSUCH"), I(1), OV(2)}, list), -1);
    EXPECT_EQ(Status<QXProc_PPARAM>({Tx("MW"), I(1), OV(3)}, list), -1);
    EXPECT_EQ(Status<QXProc_PPARAMT>({Tx("ANTOINE"), I(1), OM(2, 4)}, list), -1);
    // A name longer than its slot is cut at 40 characters and leaves the data set's word alone; a
    // short one is padded with blanks.
    EXPECT_EQ(Status<QXProc_PPARAM>({Tx(std::string(60, 'A')), I(1), OV(2)}, list), -1);
    ASSERT_FALSE(jqp.calls.empty());
    const std::vector<int64_t>& words = jqp.calls.back().words;
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(words.data()), 40), std::string(40, 'A'));
    EXPECT_EQ(words[5], 1);
    Values<QXProc_PPARAM>({Tx("mw"), I(1), OV(2)}, list);
    const char* padded = reinterpret_cast<const char*>(jqp.calls.back().words.data());
    EXPECT_EQ(std::string(padded, 40), "mw" + std::string(38, ' '));
}

// Property sets by name against what the test works out from the component table and the other
// routines.
TEST_F(PureAndTransport, PropertySetsOfTheirDefinitions) {
    auto one = [&](const char* name, std::initializer_list<const char*> names, std::vector<double> z) {
        return Values<QXProc_PPROPZ>({Tx(name), V(z), O()}, List(names))[0];
    };
    const double water = 18.015 / 0.01807, toluene = 92.141 / 0.10690;
    EXPECT_NEAR(one("SG", {"WATER"}, {1.0}), 1.0, 1e-12);
    EXPECT_NEAR(one("SG", {"TOLUENE"}, {1.0}), toluene / water, 1e-12);
    const double tbToluene = Values<QXProc_PPARAM>({Tx("TB"), I(1), OV(1)}, List({"TOLUENE"}))[0] + 273.15;
    EXPECT_NEAR(one("WAT", {"TOLUENE"}, {1.0}), std::cbrt(1.8 * tbToluene) / (toluene / water), 1e-9);
    // Methane's heating values: about 55.5 MJ/kg with the water condensed, 50.0 without.
    EXPECT_NEAR(one("QVALGRS", {"METHANE"}, {1.0}), 55.5, 0.1);
    EXPECT_NEAR(one("QVALNET", {"METHANE"}, {1.0}), 50.0, 0.1);
    EXPECT_EQ(one("QVALGRS", {"WATER", "CO2"}, {0.5, 0.5}), 0.0);
    QX_COMPONENTLISTNAME* list = List({"BENZENE", "TOLUENE"});
    EXPECT_NEAR(Values<QXProc_PPROPZ>({Tx("REIDVP"), V({0.5, 0.5}), O()}, list)[0],
                Values<QXProc_PVAP_PRESSURE>({S(37.8), V({0.5, 0.5}), O()}, list)[0], 1e-12);

    // Equal volumes of two components: half way up the curve lies half way between their boiling points.
    const std::vector<double> tb = Values<QXProc_PPARAM>({Tx("TB"), I(1), OV(2)}, list);
    const std::vector<double> z = {1.0 / 0.08940, 1.0 / 0.10690};   // one m3 of each
    EXPECT_NEAR(Values<QXProc_PPROPZPCT>({Tx("D86T"), V(z), S(50), O()}, list)[0], 0.5 * (tb[0] + tb[1]), 1e-9);
    EXPECT_NEAR(Values<QXProc_PPROPZPCT>({Tx("D86T"), V(z), S(10), O()}, list)[0], tb[0], 1e-9);
    double last = -300;
    for (double percent : {0.0, 30.0, 45.0, 60.0, 80.0, 100.0}) {
        const double t = Values<QXProc_PPROPZPCT>({Tx("D86T"), V(z), S(percent), O()}, list)[0];
        EXPECT_GE(t, last) << percent;
        last = t;
    }
    const double vacuum = Values<QXProc_PPROPZPPCT>({Tx("D1160T"), V(z), S(0.1), S(50), O()}, list)[0];
    EXPECT_LT(vacuum, 0.5 * (tb[0] + tb[1]) - 30);
    // The cetane index of that density and mid-boiling temperature.
    const double d = (78.114 * z[0] + 92.141 * z[1]) / 2.0 / 1000.0, b = 0.5 * (tb[0] + tb[1]);
    EXPECT_NEAR(Values<QXProc_PPROPZ>({Tx("CETANENO"), V(z), O()}, list)[0],
                454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * std::pow(std::log10(b), 2), 1e-9);
    // Per component at T and P: the vapour pressures and the K-values of the other routines.
    EXPECT_EQ(Values<QXProc_PPROPZTP>({Tx("PSAT"), V({0.4, 0.6}), S(70), S(2), OV(2)}, list),
              Values<QXProc_PVAP_PRESSURES>({S(70), OV(2)}, list));
    // The K-values of the liquid under its own incipient vapour, y = K x scaled to sum 1.
    const std::vector<double> k = Values<QXProc_PPROPZTP>({Tx("KVALUE"), V({0.4, 0.6}), S(70), S(2), OV(2)}, list);
    std::vector<double> y = {0.4, 0.6}, expected;
    for (int round = 0; round < 50; ++round) {
        expected = Values<QXProc_PKVALUES>({S(70), S(2), V({0.4, 0.6}), V(y), OV(2)}, list);
        y = {expected[0] * 0.4, expected[1] * 0.6};
    }
    EXPECT_NEAR(k[0], expected[0], 1e-12);
    EXPECT_NEAR(k[1], expected[1], 1e-12);
    EXPECT_EQ(Status<QXProc_PPROPZ>({Tx("NOSUCH"), V({0.5, 0.5}), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PPROPZPCT>({Tx("D86T"), V(z), S(101), O()}, list), -1);
    EXPECT_EQ(Status<QXProc_PPROPZ>({Tx("WAT"), V({1.0}), O()}, List({"ASH"})), -1);
}

}  // namespace
