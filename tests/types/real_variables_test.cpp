// Real variable types: the rows as the host reads them, and where each answer comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "support.h"
#include "type_tables.h"

namespace {

using testing_support::HostTest;
using type_tables::MakeAs;

class RealVariables : public HostTest {};

constexpr std::nullopt_t kHost = std::nullopt;   // a number the host answers (null)
const char* const kHostText = nullptr;           // a text the host answers (null)

struct Row {
    const char* type;
    type_tables::RealAnswers answers;
    std::optional<double> scale = kHost;
};

void ExpectAnswers(const Row& r) {
    SCOPED_TRACE(r.type);
    auto v = MakeAs<QX_REALVARIABLE>(r.type);
    type_tables::ExpectRealAnswers(*v, r.answers);
    type_tables::ExpectNumber(v->QX_DefaultSCALE(), r.scale, "scale");
}

// ---- rows of the types directly on the host class --------------------------------------------

const Row kDirectRows[] = {
    {"QX_POWER", {10, -100000000, 100000000, "Power", "kW", 19, 3}},
    {"QX_VEL_ANGULAR", {5000, 0, 100000, "AngularVelocityRPM", "rpm", 28, 2}},
    {"QX_ENTHFLOW", {1, -100000, 100000, "HeatFlow", "GJ/hr", 13, 5}},
    {"QX_ACT_COEFF", {1, 0, 30, kHostText, kHostText, 0, 0}},
    {"QX_COMPONENTATTRIBUTE", {1e35, kHost, kHost, kHostText, kHostText, 0, 0}},
    {"QX_NEGATIVE", {-1, -1e9, -1e-9, kHostText, kHostText, 0, 0}},
    {"QX_FRACTION", {0.5, 0, 1, kHostText, kHostText, 0, 0}},
    {"QX_FRICFACTOR", {0.05, 1e-5, 2000, kHostText, kHostText, 0, 0}},
    {"QX_RATIO_", {1, 0, 1000, kHostText, kHostText, 0, 0}},
    {"QX_POLATTRATES", {1000, -1e15, 1e15, kHostText, kHostText, 0, 0}, 1000},
    {"QX_MOLWEIGHT", {75, 1e-5, 1e10, "MolarWeight", "kg/kmol", 0, 0}},
    {"QX_PRESS_DROP_COEFF", {1, 0, 1e30, "PressureDropCoeff", "m1.5 kg0.5/hr/bar0.5", 0, 0}},
    {"QX_MOMENTUM", {1, -1e6, 1e6, "Momentum", "tonne m/s", 0, 0}},
    {"QX_TEMPERATURE", {25, -246, 5000, "Temperature", "C", 22, 4}},
    {"QX_TEMPERATURE_ABS", {300, 27, 5273, "AbsoluteTemperature", "K", 22, 1}},
    {"QX_CAPACITYFACTORTPSR", {1e35, 0, 2e35, "Velocity", "m/s", 25, 1}},
    {"QX_GIBB_MOL_SOL", {0, -1000, 1000, "MolarGibbs", "kJ/kmol", 39, 10}},
    {"QX_TIME_", {0.0001, 0, 1e8, "Time", "hr", 24, 2}},
    {"QX_TIMEMIN", {1, 0, 1e6, "TimeMin", "min", 24, 5}},
    {"QX_VOL_MASS", {0.1, 2e-8, 1e30, "MassSpecificVolume", "m3/kg", 115, 1}},
    {"QX_SCALE_RESISTANCE", {1, 0, 1000, "ScaleResistance", "m2 K/kW", 87, 7}},
    {"QX_HOOKES_CONST", {100000, 1, 1e10, "HookesConstant", "N/m", 21, 1}},
    {"QX_SURF_TENS", {0.05, 0, 1, "SurfaceTension", "N/m", 21, 1}},
    {"QX_ENTR_MOL", {0, -10000, 10000, "MolarEntropy", "kJ/kmol/K", 15, 7}},
    {"QX_DENS_MASS", {1000, 1e-30, 5e7, "MassDensity", "kg/m3", 3, 1}},
    {"QX_PERCENT", {50, 0, 100, "Percent", "%", 85, 2}},
    {"QX_ZMOM_MASS", {0.01, 0, 100000, kHostText, kHostText, 0, 0}},
};

TEST_F(RealVariables, DirectTypesAnswerTheirRows) {
    for (const Row& r : kDirectRows) ExpectAnswers(r);
}

// ---- rows of the types derived from a generated type: own and inherited answers -----------------

const Row kDerivedRows[] = {
    {"QX_MOLEFRACTION_WIDE", {0.5, 0, 1e30, "MoleFraction", "kmol/kmol", 85, 1}},
    {"QX_MASSFRACTION_WIDE", {0.5, 0, 1e30, "MassFraction", "kg/kg", 85, 1}},
    {"QX_VAPFRACTION_WIDE", {0.5, -1, 1001, "MoleFraction", "kmol/kmol", 85, 1}},
    {"QX_LIQMASSFRACTION", {0.5, 0, 1, "MassFraction", "kg/kg", 85, 1}},
    {"QX_FRACTIONPOSNEG", {0.5, -1, 1, kHostText, kHostText, 0, 0}},
    {"QX_MOLE_PERCENT", {50, 0, 100, "MolePercent", "%", 0, 0}},
    {"QX_WT_PERCENT", {50, 0, 100, "WeightPercent", "%", 0, 0}},
    {"QX_PERCENTU", {1, -1e9, 1e9, "Percent", "%", 85, 2}},
    {"QX_POWER_ELECTRIC", {10, -1e8, 1e8, "ElectricPower", "kW", 47, 2}},
    {"QX_REFTEMP", {1e6, 27, 1e6, "AbsoluteTemperature", "K", 22, 1}},
    {"QX_HOLDUP_HEAT_LIQ", {-1, -1e10, 1e10, "Energy", "GJ", 5, 7}},
    {"QX_HOLDUP_HEAT_VAP", {1, -1e10, 1e10, "Energy", "GJ", 5, 7}},
    {"QX_FLOW_MOL_", {10, -1e30, 1e30, "MoleFlow", "kmol/hr", 11, 3}},
    {"QX_FLOW_MASS_", {1000, -1e10, 1e10, "MassFlow", "kg/hr", 10, 3}},
    {"QX_FLOW_MOL_LIQ_REV", {10, -1e10, 1e10, "MoleFlow", "kmol/hr", 11, 3}},
    {"QX_FLOW_VOL_LIQ", {1, 0, 1e12, "VolumetricFlow", "m3/hr", 12, 7}},
    {"QX_DIFFUS_LIQ", {1.5e-5, 0, 0.01, "Diffusivity", "cm2/s", 4, 3}},
    {"QX_DENS_MASS_SOL", {2000, 250, 5e7, "MassDensity", "kg/m3", 3, 1}},
    {"QX_DENS_MOL_VAP", {0.01, 1e-30, 250, "MolarDensity", "kmol/m3", 37, 1}},
    {"QX_GIBBS_MOL_VAP", {0.05, -1000, 1000, "MolarEnthalpy", "GJ/kmol", 39, 11}},
    {"QX_ENTH_MOL_SOL", {0.025, -10, 10, "MolarEnthalpy", "GJ/kmol", 39, 11}},
    {"QX_NEG_SMALL", {-1, -500, 0, kHostText, kHostText, 0, 0}},
    {"QX_POS_LARGE", {1, 0, 1e30, kHostText, kHostText, 0, 0}},
    {"QX_NOTYPE_SMALL", {1, -500, 500, kHostText, kHostText, 0, 0}},
    {"QX_ACT_COEFF_LIQ", {1, 0, 30, kHostText, kHostText, 0, 0}},
    {"QX_ANGLE_RAD", {0, -7, 7, "Angle", "rad", 32, 1}},
    {"QX_VOL_MOL_VAP", {100, 0.004, 1e30, "MolarVolume", "m3/kmol", 43, 1}},
    {"QX_VOL_ACT", {0, -1e6, 1e6, "MolarVolume", "m3/kmol", 43, 1}},
    {"QX_PRESSURE_BS", {1, 1e-10, 5e6, "Pressure", "bar", 20, 5}},
    {"QX_PRESS_RISE", {0.01, 0, 500, "PressureDifference", "bar", 75, 5}},
    {"QX_TEMP_DROP", {10, 0, 1000, "TemperatureDifference", "C", 31, 4}},
    {"QX_VISC_VAP", {0.01, 1e-30, 100000, "Viscosity", "cP", 26, 2}},
};

TEST_F(RealVariables, DerivedTypesAnswerTheirRowsWithInheritedCells) {
    for (const Row& r : kDerivedRows) ExpectAnswers(r);
}

// Where a derived type's default comes from: its own static, a generated ancestor's, or the host.
const char* const kOwn = "own";
const char* const kFromHost = "host";
struct Source {
    const char* type;
    const char* operation;
    const char* from;   // kOwn, kFromHost or the ancestor whose static is returned
};

const Source kSources[] = {
    {"QX_MOLEFRACTION_WIDE", "VALUE", "QX_FRACTION"},
    {"QX_MOLEFRACTION_WIDE", "LOWER", "QX_FRACTION"},
    {"QX_MOLEFRACTION_WIDE", "PHYSICALQUANTITY", "QX_MOLEFRACTION"},
    {"QX_MOLEFRACTION_WIDE", "BASEUOMNAME", "QX_MOLEFRACTION"},
    {"QX_MOLEFRACTION_WIDE", "UPPER", kOwn},
    {"QX_MASSFRACTION_WIDE", "BASEUOMNAME", "QX_MASSFRACTION"},
    {"QX_VAPFRACTION", "VALUE", "QX_FRACTION"},
    {"QX_VAPFRACTION_WIDE", "PHYSICALQUANTITY", kOwn},
    {"QX_VAPFRACTION_WIDE", "VALUE", kOwn},
    {"QX_FRACTIONPOSNEG", "LOWER", kOwn},
    {"QX_FRACTIONPOSNEG", "UPPER", "QX_FRACTION"},
    {"QX_FRACTIONPOSNEG", "PHYSICALQUANTITY", kFromHost},
    {"QX_FRACTIONPOSNEG", "BASEUOMNAME", kFromHost},
    {"QX_ANGLE_RAD", "VALUE", "QX_ANGLE"},
    {"QX_ANGLE_RAD", "UPPER", "QX_ANGLE"},
    {"QX_ANGLE_RAD", "BASEUOMNAME", "QX_ANGLE"},
    {"QX_ENTR_MOL_VAP", "PHYSICALQUANTITY", "QX_ENTR_MOL"},
    {"QX_MOLE_PERCENT", "PHYSICALQUANTITY", kOwn},
    {"QX_MOLE_PERCENT", "BASEUOMNAME", "QX_PERCENT"},
    {"QX_VOL_PERCENT", "VALUE", "QX_PERCENT"},
    {"QX_FLOW_MASS_", "LOWER", kOwn},
    {"QX_FLOW_MASS_", "UPPER", "QX_FLOW_MASS"},
    {"QX_FLOW_MOL_LIQ_REV", "VALUE", kOwn},
    {"QX_FLOW_MOL_LIQ_REV", "PHYSICALQUANTITY", "QX_FLOW_MOL"},
    {"QX_FLOW_MASS_VAP_REV", "BASEUOMNAME", "QX_FLOW_MASS"},
    {"QX_CP_MASS_LIQ", "VALUE", kOwn},   // equal to the parent's 1, an override all the same
    {"QX_CP_MASS_LIQ", "UPPER", kOwn},
    {"QX_GIBBS_MOL_LIQ", "PHYSICALQUANTITY", kOwn},
    {"QX_POWER_ELECTRIC", "BASEUOMNAME", kOwn},
    {"QX_ACT_COEFF_LIQ", "PHYSICALQUANTITY", kFromHost},
    {"QX_NEG_LARGE", "VALUE", "QX_NEGATIVE"},
    {"QX_REFTEMP", "LOWER", "QX_TEMPERATURE_ABS"},
    {"QX_DENS_MASS_SOL", "UPPER", "QX_DENS_MASS"},
};

TEST_F(RealVariables, DerivedTypesTakeTheNearestOverride) {
    const type_tables::Kind& kind = type_tables::RealVariable();
    for (const Source& s : kSources) {
        SCOPED_TRACE(std::string(s.type) + " " + s.operation);
        const type_tables::Operation& op = type_tables::OperationOf(kind, s.operation);
        type_tables::Object object = type_tables::Make(s.type);
        QX_Value* got = op.call(*object);
        if (s.from == kFromHost) {
            EXPECT_EQ(got, nullptr);
        } else if (s.from == kOwn) {
            type_tables::Object parent = type_tables::Make(type_tables::Find(s.type)->parent);
            ASSERT_NE(got, nullptr);
            EXPECT_NE(got, op.call(*parent)) << "an override has a static of its own";
        } else {
            type_tables::Object ancestor = type_tables::Make(s.from);
            EXPECT_EQ(got, op.call(*ancestor));
        }
    }
}

TEST_F(RealVariables, DerivedTypesAreOneOrTwoGeneratedLevelsDeep) {
    std::set<std::string> parentsOnHost, depthTwo;
    int derived = 0;
    for (const type_tables::Type* t : type_tables::TypesOf(type_tables::RealVariable())) {
        if (std::string(t->parent) == "QX_REALVARIABLE") continue;
        ++derived;
        const type_tables::Type* parent = type_tables::Find(t->parent);
        ASSERT_NE(parent, nullptr) << t->name;
        if (std::string(parent->parent) == "QX_REALVARIABLE") {
            parentsOnHost.insert(parent->name);
        } else {
            depthTwo.insert(t->name);
            EXPECT_EQ(std::string(type_tables::Find(parent->parent)->parent), "QX_REALVARIABLE") << t->name;
        }
    }
    EXPECT_EQ(derived, 87);
    EXPECT_EQ(parentsOnHost.size(), 33u);
    EXPECT_EQ(depthTwo, (std::set<std::string>{"QX_FLOW_MASS_LIQ_REV", "QX_FLOW_MASS_VAP_REV", "QX_FLOW_MOL_LIQ_REV",
                                               "QX_FLOW_MOL_VAP_REV", "QX_MASSFRACTION_WIDE",
                                               "QX_MOLEFRACTION_WIDE"}));
    EXPECT_STREQ(type_tables::Find("QX_VAPFRACTION_WIDE")->parent, "QX_FRACTION");
}

// ---- which defaults the types override -----------------------------------------------------------

// The overridden statics of a type as letters: V value, L lower, U upper, Q quantity, B base unit,
// S scale. Directly on the host an answer is an override; below a generated parent, an answer
// that is not the parent's static is.
std::string Overrides(const type_tables::Type& t) {
    static const char* const kOps[] = {"VALUE", "LOWER", "UPPER", "PHYSICALQUANTITY", "BASEUOMNAME", "SCALE"};
    static const char kLetters[] = "VLUQBS";
    const type_tables::Kind& kind = type_tables::RealVariable();
    type_tables::Object object = type_tables::Make(t.name);
    type_tables::Object parent;
    if (std::string(t.parent) != "QX_REALVARIABLE") parent = type_tables::Make(t.parent);
    std::string letters;
    for (int i = 0; i < 6; ++i) {
        const type_tables::Operation& op = type_tables::OperationOf(kind, kOps[i]);
        QX_Value* got = op.call(*object);
        if (got && (!parent || got != op.call(*parent))) letters += kLetters[i];
    }
    return letters;
}

std::map<std::string, std::set<std::string>> OverrideGroups(bool direct) {
    std::map<std::string, std::set<std::string>> groups;
    for (const type_tables::Type* t : type_tables::TypesOf(type_tables::RealVariable()))
        if ((std::string(t->parent) == "QX_REALVARIABLE") == direct) groups[Overrides(*t)].insert(t->name);
    return groups;
}

std::map<std::string, size_t> Sizes(const std::map<std::string, std::set<std::string>>& groups) {
    std::map<std::string, size_t> sizes;
    for (const auto& [letters, names] : groups) sizes[letters] = names.size();
    return sizes;
}

TEST_F(RealVariables, DirectTypesOverrideAllOrTheNumbersOnly) {
    auto groups = OverrideGroups(true);
    EXPECT_EQ(Sizes(groups), (std::map<std::string, size_t>{{"VLUQB", 79}, {"VLU", 21}, {"VLUS", 1}, {"V", 1}}));
    EXPECT_EQ(groups["VLU"],
              (std::set<std::string>{"QX_ACT_COEFF", "QX_CAT_FRACTION", "QX_COEFFICIENT", "QX_CONSTANT",
                                     "QX_CONTROL_SIGNAL", "QX_FRACTION", "QX_FRICFACTOR", "QX_FUGACITY", "QX_GTE_ONE",
                                     "QX_K_VALUE", "QX_NEGATIVE", "QX_NOTYPE", "QX_PH", "QX_PHASEFACTOR",
                                     "QX_POLATTRIBUTES", "QX_POSITIVE", "QX_RATIO_", "QX_SEG_MASS", "QX_SMOM_MASS",
                                     "QX_TMOM_MASS", "QX_ZMOM_MASS"}));
    EXPECT_EQ(groups["VLUS"], (std::set<std::string>{"QX_POLATTRATES"}));
    EXPECT_EQ(groups["V"], (std::set<std::string>{"QX_COMPONENTATTRIBUTE"}));
}

TEST_F(RealVariables, DerivedTypesOverrideTheirOwnCellsOnly) {
    auto groups = OverrideGroups(false);
    EXPECT_EQ(Sizes(groups), (std::map<std::string, size_t>{{"VLU", 40},
                                                            {"LU", 9},
                                                            {"QB", 8},
                                                            {"L", 6},
                                                            {"VU", 5},
                                                            {"V", 3},
                                                            {"U", 2},
                                                            {"VL", 1},
                                                            {"VLUQB", 5},
                                                            {"Q", 3},
                                                            {"", 5}}));
    EXPECT_EQ(groups["LU"], (std::set<std::string>{"QX_FLOW_MOL_", "QX_NEG_LARGE", "QX_NEG_SMALL", "QX_NOTYPE_SMALL",
                                                   "QX_POS_LARGE", "QX_POS_SMALL", "QX_PRESS_RISE", "QX_TEMP_DROP",
                                                   "QX_TEMP_RISE"}));
    EXPECT_EQ(groups["VLUQB"], (std::set<std::string>{"QX_GIBBS_MOL_LIQ", "QX_GIBBS_MOL_SOL", "QX_GIBBS_MOL_VAP",
                                                      "QX_POWER_ELECTRIC", "QX_VAPFRACTION_WIDE"}));
    EXPECT_EQ(groups["Q"], (std::set<std::string>{"QX_MOLE_PERCENT", "QX_VOL_PERCENT", "QX_WT_PERCENT"}));
    EXPECT_EQ(groups[""], (std::set<std::string>{"QX_ANGLE_RAD", "QX_DENS_MASS_LIQ", "QX_ENTR_MOL_LIQ",
                                                 "QX_ENTR_MOL_SOL", "QX_ENTR_MOL_VAP"}));
    EXPECT_EQ(groups["U"], (std::set<std::string>{"QX_MASSFRACTION_WIDE", "QX_MOLEFRACTION_WIDE"}));
    EXPECT_EQ(groups["VL"], (std::set<std::string>{"QX_DENS_MASS_SOL"}));
}

TEST_F(RealVariables, OnlyThreeDirectTypesStartOnABound) {
    std::set<std::string> onLower;
    for (const type_tables::Type* t : type_tables::TypesOf(type_tables::RealVariable())) {
        if (std::string(t->parent) != "QX_REALVARIABLE") continue;
        auto v = MakeAs<QX_REALVARIABLE>(t->name);
        if (!v->QX_DefaultLOWER() || !v->QX_DefaultUPPER()) continue;
        double value = v->QX_DefaultVALUE()->real(), lower = v->QX_DefaultLOWER()->real(),
               upper = v->QX_DefaultUPPER()->real();
        EXPECT_LT(lower, upper) << t->name;
        EXPECT_LT(value, upper) << t->name;
        EXPECT_GE(value, lower) << t->name;
        if (value == lower) onLower.insert(t->name);
    }
    EXPECT_EQ(onLower, (std::set<std::string>{"QX_CAT_FRACTION", "QX_PHASEFACTOR", "QX_GTE_ONE"}));
}

// ---- the class shape -----------------------------------------------------------------------------

TEST_F(RealVariables, ZeroBoundIsANumberNotAnAbsentDefault) {
    QX_VEL_ANGULAR v;
    ASSERT_NE(v.QX_DefaultLOWER(), nullptr);
    EXPECT_EQ(v.QX_DefaultLOWER()->real(), 0.0);
    EXPECT_FALSE(std::signbit(v.QX_DefaultLOWER()->real()));
}

TEST_F(RealVariables, HostInitialisationRunsOnceAndOnlyWithTheFlag) {
    { QX_POWER p(true); }
    ASSERT_EQ(ztv::Recorder().initialisations.size(), 1u);
    EXPECT_EQ(ztv::Recorder().initialisations[0].initialiser, "QX_Variable");
    ztv::ClearLog();
    QX_POWER bare(false);
    EXPECT_TRUE(ztv::Recorder().initialisations.empty());
    EXPECT_EQ(bare.v(), 0.0);   // the host's own value: nothing adopted
    EXPECT_EQ(bare.QX_DefaultVALUE()->real(), 10.0);
}

TEST_F(RealVariables, TheHostAdoptsTheMostDerivedDefaults) {
    QX_MOLEFRACTION_WIDE z;
    EXPECT_EQ(z.v(), 0.5);
    EXPECT_EQ(z.Lower(), 0.0);
    EXPECT_EQ(z.Upper(), 1e30);
    EXPECT_EQ(z.PhysicalQuantity(), "MoleFraction");
    EXPECT_EQ(z.BaseUnit(), "kmol/kmol");
    QX_POLATTRATES rates;
    EXPECT_EQ(rates.Scale(), 1000.0);
}

TEST_F(RealVariables, TypesHaveTheHostIdentity) {
    EXPECT_STREQ(QX_POWER::QX_ContainerId(), QX_REALVARIABLE::QX_ContainerId());
    EXPECT_STREQ(QX_MOLEFRACTION_WIDE::QX_ContainerId(), QX_REALVARIABLE::QX_ContainerId());
}

}  // namespace
