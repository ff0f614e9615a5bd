// The stream sensor's equations: the property temperature and composition over the options, the ties
// to the active submodel in every phase case with their groups and nonzeros, the components the ties
// run over, and the builds refused when the options call for a submodel that is not there.
#include <string>
#include <vector>

#include "fixture.h"

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Groups 1 and 2 over the options that choose them; with DOFLASH off and no property requested,
// nothing else is written.
TEST_F(SensorTest, TemperatureAndCompositionFollowTheOptions) {
    struct Case {
        const char* calc;
        const char* phases;
        const char* phase;
        std::vector<std::string> equations;   // besides group 1's
    } cases[] = {
        {"No", "Vapor-Liquid", "Total", {"QX_Eqn3 2", "QX_Eqn3 2", "QX_Eqn3 2"}},
        {"No", "Liquid-Only", "Vapor", {"QX_Eqn3 2", "QX_Eqn3 2", "QX_Eqn3 2"}},
        {"No", "Vapor-Only", "2nd liquid", {"QX_Eqn3 2", "QX_Eqn3 2", "QX_Eqn3 2"}},
        {"No", "Vapor-Liquid", "Vapor", {"QX_Eqn4 2", "QX_Eqn4 2", "QX_Eqn4 2"}},
        {"No", "Liquid-FreeWater", "1st liquid", {"QX_Eqn5 2", "QX_Eqn5 2", "QX_Eqn5 2"}},
        {"No", "Vapor-Liquid-Liquid", "2nd liquid", {"QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn6 2"}},
        {"No", "Vapor-Liquid", "Liquid", {"QX_Eqn7 2", "QX_Eqn7 2", "QX_Eqn7 2"}},
        {"No", "Vapor-Liquid-FreeWater", "Liquid", {"QX_Eqn8 2", "QX_Eqn8 2", "QX_Eqn8 2"}},
        {"No", "Vapor-Liquid", "1st liquid", {}},
        {"No", "Solid-Only", "Liquid", {}},
        {"No", "Solid-Only", "2nd liquid", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phases) + " / " + c.phase);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        Option(s.CALCPHASEPROPS, c.calc);
        Option(s.VALIDPHASES, c.phases);
        Option(s.PROPPHASE, c.phase);
        ASSERT_EQ(Settle(s, {"A", "B", "C"}), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        std::vector<std::string> expected = {"QX_Eqn2 1"};
        expected.insert(expected.end(), c.equations.begin(), c.equations.end());
        EXPECT_THAT(Groups(s, 1, 1000), ElementsAreArray(expected));
        testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
    }
}

// The liquid mean of the two liquids: seven nonzeros per component, the liquid fractions twice.
TEST_F(SensorTest, LiquidOfTwoLiquidsIsTheirWeightedMean) {
    QX_STRMSENSOR& s = Make();
    Option(s.VALIDPHASES, "Vapor-Liquid-FreeWater");
    Option(s.PROPPHASE, "Liquid");
    ASSERT_EQ(Settle(s, {"A"}), 0);
    testing_support::RunEquations(s);
    EXPECT_THAT(testing_support::ProgramTexts(s),
                ElementsAre("QX_Eqn2@0: Subtract T TSTREAM",
                            "QX_Eqn8@1: Subtract Multiply Add LF1 LF2 ZPROPS(\"A\") Add Multiply LF1 X1(\"A\") "
                            "Multiply LF2 X2(\"A\")"));
    EXPECT_THAT(testing_support::RegistrationCalls(s),
                ElementsAre("G1", "NZ T", "NZ TSTREAM", "G2", "NZ LF1", "NZ LF2", "NZ ZPROPS(\"A\")", "NZ LF1",
                            "NZ X1(\"A\")", "NZ LF2", "NZ X2(\"A\")"));
}

// Every phase case with a flash: the ties' names and groups in order, two nonzeros each, the
// submodel's variable first.
TEST_F(SensorTest, TiesOfEveryPhaseCase) {
    auto names = [](std::vector<std::pair<int, int>> rows, std::vector<int> perComponent, int components) {
        std::vector<std::string> out;
        for (auto [n, g] : rows) {
            const bool each = std::ranges::count(perComponent, n) > 0;
            for (int k = 0; k < (each ? components : 1); ++k)
                out.push_back("QX_Eqn" + std::to_string(n) + " " + std::to_string(g));
        }
        return out;
    };
    auto run = [](int n0, int g0, int count) {
        std::vector<std::pair<int, int>> rows;
        for (int k = 0; k < count; ++k) rows.emplace_back(n0 + k, g0 + k);
        return rows;
    };
    struct Case {
        const char* phases;
        std::vector<std::string> ties;
        size_t count;   // for three components
        const char* first;
    } cases[] = {
        {"Vapor-Only", names(run(9, 3, 6), {11}, 3), 5 + 3, "Subtract PVAP(1).T TFLASH"},
        {"Liquid-Only", names(run(15, 9, 6), {17}, 3), 5 + 3, "Subtract PLIQ(1).T TFLASH"},
        {"Liquid-FreeWater", names(run(21, 15, 14), {23, 24, 25}, 3), 11 + 9, "Subtract PLIQW(1).T TFLASH"},
        {"Vapor-Liquid", names(run(35, 29, 14), {37, 38, 39}, 3), 11 + 9, "Subtract PFLASH2(1).T TFLASH"},
        {"VAPOR-LIQUID-FREEWATER", names(run(49, 43, 19), {51, 52, 53, 54}, 3), 15 + 12,
         "Subtract PFLASH2W(1).T TFLASH"},
        {"Vapor-Liquid-Liquid", names(run(68, 62, 19), {70, 71, 72, 73}, 3), 15 + 12, "Subtract PFLASH3(1).T TFLASH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phases);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        s.VALIDPHASES.SetFromText(QX_AttributeKind::Value, c.phases);
        s.VALIDPHASES.FixAttribute(QX_AttributeKind::Value);
        Option(s.DOFLASH, "true");
        ASSERT_EQ(Settle(s, {"A", "B", "C"}), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(c.ties.size(), c.count);
        testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
        EXPECT_THAT(Groups(s, 3, 80), ElementsAreArray(c.ties));
        const std::vector<std::string> programs = testing_support::ProgramTexts(s);
        // Group 1's equation and group 2's three come first.
        ASSERT_EQ(programs.size(), 4 + c.count);
        EXPECT_EQ(programs[4].substr(programs[4].find(": ") + 2), c.first);
        std::vector<std::string> registration = testing_support::RegistrationCalls(s);
        // G, NZ submodel, NZ sensor for every tie, after group 1's and group 2's entries.
        ASSERT_EQ(registration.size(), 3 + 3 * 3 + 3 * c.count);
        for (size_t k = 12; k < registration.size(); k += 3) {
            EXPECT_TRUE(registration[k].starts_with("G")) << registration[k];
            EXPECT_NE(registration[k + 1].find("(1)."), std::string::npos) << registration[k + 1];
            EXPECT_EQ(registration[k + 2].find("(1)."), std::string::npos) << registration[k + 2];
        }
    }
}

// Composition ties run over the components the submodel and the sensor have in common.
TEST_F(SensorTest, CompositionTiesOverTheCommonComponents) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Entropy");
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    QX_PROPS_FLASH2& flash = s.PFLASH2(1);
    ports_test::SetComponents(flash.m_ComponentList, {"B", "C"});
    flash.SetDims();
    testing_support::RunEquations(s);
    std::vector<std::string> composition;
    for (const std::string& p : testing_support::ProgramTexts(s))
        if (p.starts_with("QX_Eqn37") || p.starts_with("QX_Eqn38") || p.starts_with("QX_Eqn39")) composition.push_back(p);
    EXPECT_THAT(composition, ElementsAre("QX_Eqn37@5: Subtract PFLASH2(1).Z(\"B\") Z(\"B\")",
                                         "QX_Eqn38@6: Subtract PFLASH2(1).X(\"B\") X(\"B\")",
                                         "QX_Eqn39@7: Subtract PFLASH2(1).Y(\"B\") Y(\"B\")"));

    ports_test::SetComponents(flash.m_ComponentList, {"C"});
    flash.SetDims();
    testing_support::RunEquations(s);
    for (const std::string& p : testing_support::ProgramTexts(s)) EXPECT_FALSE(p.starts_with("QX_Eqn37")) << p;
}

// Options changed after the last assignments may call for a submodel its array does not hold, or
// name a component the submodel's arrays lack: both passes refuse with a negative status, before any
// tie of that case and without touching what is missing.
TEST_F(SensorTest, TiesToAMissingSubmodelAreRefused) {
    QX_STRMSENSOR& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    ASSERT_FALSE(s.DOFLASH.v());
    s.DOFLASH.SetFromText(QX_AttributeKind::Value, "true");
    const testing_support::Pass missing = testing_support::RunEquations(s);
    EXPECT_EQ(missing.registered, tessel::ports::kMissingSubmodel);
    EXPECT_EQ(missing.written, tessel::ports::kMissingSubmodel);
    EXPECT_THAT(Groups(s, 3, 100), IsEmpty());

    ztv::ClearLog();
    QX_STRMSENSOR& t = Make();
    Option(t.PROPERTYLIST, "Entropy");
    ASSERT_EQ(Settle(t, {"A", "B"}), 0);
    // The submodel told of a component its arrays were not keyed over.
    ports_test::SetComponents(t.PFLASH2(1).m_ComponentList, {"A", "B", "C"});
    ports_test::SetComponents(t.m_ComponentList, {"A", "B", "C"});
    t.SetDims();
    stream_->Size({"A", "B", "C"});
    const testing_support::Pass lacking = testing_support::RunEquations(t);
    EXPECT_EQ(lacking.registered, tessel::ports::kUnresolvedReference);
    EXPECT_EQ(lacking.written, tessel::ports::kUnresolvedReference);
    EXPECT_THAT(Groups(t, 3, 100), IsEmpty());
}

// The driver's description: the flash switched on by a viscosity request, its own flash basis
// recorded and outranked by the sensor's, the ties on the run's components.
TEST_F(SensorTest, TheSensorsFlashBasisPrevailsOverTheSubmodels) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Dynamic Viscosity");
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    EXPECT_STREQ(s.PFLASH2(1).FLASHBASIS.v(), "ProcedurePH");
    int own = 0;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.target == &s.PFLASH2(1).FLASHBASIS) {
            EXPECT_EQ(a.applied, a.ordinal == 54) << a.ordinal;
            EXPECT_EQ(a.outranked, a.ordinal != 54) << a.ordinal;
            own += a.ordinal != 54;
        }
    EXPECT_EQ(own, 1);
}

}  // namespace
