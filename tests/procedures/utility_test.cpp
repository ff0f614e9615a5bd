// The eighteen utility procedures against the stand-in routine libraries: what each computes, the
// derivatives of those that return them, and the controller link's C conventions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

#include "probes.h"

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

namespace {

constexpr double kPi = std::numbers::pi;

class Utility : public ProcedureTest {};

// A real input goes in as a variable; integers and texts as constants.
using Input = std::variant<double, int, const char*>;

// Owns one procedure together with the variables passed to it. The variables are declared before
// made, so the procedure is destroyed first, while its arguments still exist.
template <class P>
struct Call {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> inputs, outputs;
    std::unique_ptr<Made<P>> made;
    Call(const std::vector<Input>& in, int nOutputs) {
        for (const Input& i : in)
            if (auto* x = std::get_if<double>(&i)) inputs.push_back(Variable(*x));
        for (int k = 0; k < nOutputs; ++k) outputs.push_back(Variable(0.0));
        made = std::make_unique<Made<P>>([&](QX_DynamicProcExtensions& a) {
            // v counts the real inputs only, since integers and texts have no variable; it matches
            // the order in which the loop above created them.
            size_t v = 0;
            for (const Input& i : in) {
                if (std::holds_alternative<double>(i)) a.Argument(*inputs[v++]);
                else if (auto* n = std::get_if<int>(&i)) a.Argument(*n);
                else a.Argument(std::get<const char*>(i));
            }
            for (auto& y : outputs) a.Argument(*y);
        });
    }
    // The routine's outputs: the output variables are zero, so each is minus its residual.
    std::vector<double> Values(int* status = nullptr) {
        std::vector<double> r = made->Residuals(status);
        // A residual is the output less the routine's value: for PINT at 7.9 it is 0 - 7, which
        // turns into 7 here. This holds only while the output variables stay at zero.
        for (double& x : r) x = -x;
        return r;
    }
};

template <class P>
std::vector<double> Values(const std::vector<Input>& in, int nOutputs = 1) {
    Call<P> c(in, nOutputs);
    int status = 0;
    std::vector<double> v = c.Values(&status);
    // made is a pointer to a Made, whose own arrow operator leads on to the procedure; hence the
    // operator is called by name.
    EXPECT_EQ(status, 0) << c.made->operator->()->ProcedureName();
    return v;
}

TEST_F(Utility, WhatEachRoutineComputes) {
    // The mode and the time are what PSOLMODE and PSPRMOD return below, as neither takes an input.
    ztv::SetSolutionMode(2);
    ztv::SetSimulationTime(12.5);
    EXPECT_THAT(Values<QXProc_PINT>({7.9}), ElementsAre(7.0));
    // The fraction is cut off towards zero; rounding down would give -3.
    EXPECT_THAT(Values<QXProc_PINT>({-2.5}), ElementsAre(-2.0));
    EXPECT_THAT(Values<QXProc_PSOLMODE>({}), ElementsAre(2.0));
    EXPECT_THAT(Values<QXProc_PSPRMOD>({}), ElementsAre(12.5));
    EXPECT_THAT(Values<QXProc_PPOW>({3.0, 2.0, 4.0}), ElementsAre(DoubleNear(25.0, 1e-12)));
    EXPECT_THAT(Values<QXProc_PCOPY1>({4.5}), ElementsAre(4.5));
    // 5 lies above the range 0 to 3 and comes back as its upper end; -1 below comes back as the
    // lower end.
    EXPECT_THAT(Values<QXProc_PLIMIT>({5.0, 0.0, 3.0}), ElementsAre(3.0));
    EXPECT_THAT(Values<QXProc_PLIMIT>({-1.0, 0.0, 3.0}), ElementsAre(0.0));
    // In countercurrent flow the end differences are 400 - 320 = 80 and 350 - 300 = 50, so the
    // mean is 30 / ln(80 / 50). In cocurrent flow they are 400 - 300 = 100 and 350 - 320 = 30. The
    // second text is in lower case, so case does not matter there.
    EXPECT_THAT(Values<QXProc_PLMTD>({400.0, 350.0, 300.0, 320.0, "Countercurrent"}),
                ElementsAre(DoubleNear(30.0 / std::log(1.6), 1e-9)));
    EXPECT_THAT(Values<QXProc_PLMTD>({400.0, 350.0, 300.0, 320.0, "cocurrent"}),
                ElementsAre(DoubleNear(70.0 / std::log(100.0 / 30.0), 1e-9)));
    EXPECT_THAT(Values<QXProc_PMANW>({"ab", "cde", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, "f"}, 3),
                ElementsAre(45.0, 2.0, 6.0));
    // The error 5 - 0 exceeds the band of 1 by 4; times 2 plus 10 gives 18. An error of 0.5 stays
    // inside the band and leaves just the 10.
    EXPECT_THAT(Values<QXProc_PDBAND>({5.0, 0.0, 1.0, 2.0, 10.0}), ElementsAre(18.0));
    EXPECT_THAT(Values<QXProc_PDBAND>({0.5, 0.0, 1.0, 2.0, 10.0}), ElementsAre(10.0));
    EXPECT_THAT(Values<QXProc_PPRBS>({"Off", 3.0, 1.0, 5.0, 2.0, 7.0}), ElementsAre(5.0));
    // Switched on, the signal is 5 plus or minus 1. Which of the two comes is left open, so the
    // check takes either.
    const double bit = Values<QXProc_PPRBS>({"On", 3.0, 1.0, 5.0, 2.0, 7.0})[0];
    EXPECT_TRUE(bit == 4.0 || bit == 6.0) << bit;
    // 7 pi / 3 is pi / 3 * (1 + 2 + 4), the volume of a cone frustum of height 1 with radii 1 and
    // 2. Simpson's rule is exact for a squared linear radius, so the tolerance can be tight.
    EXPECT_THAT(Values<QXProc_PAWCONESIMPSON>({1.0, 2.0, 1.0, 0.0, 1.0, 4}), ElementsAre(DoubleNear(7 * kPi / 3, 1e-12)));
    EXPECT_THAT(Values<QXProc_PAWTORUSSIMPSON>({0.0, 1.0, 1.0, 0.0, 3.0, 0.0, 0.0, 0.0, 2}),
                ElementsAre(DoubleNear(2.0, 1e-12)));
    EXPECT_THAT(Values<QXProc_PVHORIZCONE>({2.0, 3.0, 1.0, 3.0, 3.0}), ElementsAre(DoubleNear(kPi / 2 * 5, 1e-12)));
    EXPECT_THAT(Values<QXProc_PVOLHORIZTORVL>({2.0, 3.0, 2.0, 0.5, 0.5, 1.0, 400}), ElementsAre(DoubleNear(4 * kPi, 1e-2)));
}

// "ZFACTOR = 1" must hold exactly where a phase fraction and its factor are complementary and nowhere
// else, with derivatives that stay finite at the kink.
TEST_F(Utility, PhaseFactorIsOneExactlyWhereFractionAndFactorAreComplementary) {
    // The expected values follow y = f + F - r + 1 with r = sqrt(f * f + F * F), and derivatives 1
    // - f / r and 1 - F / r. For 3 and 4, r is 5, so y is 3 and the derivatives are 0.4 and 0.2.
    struct Case {
        double f, factor, y, dF, dFactor;
    };
    // With f = F > 0 the ratio f / r is sqrt(0.5) at any distance from the origin, so this is the
    // value both derivatives keep there, where f / r itself would be 0 / 0.
    const double diagonal = 1 - std::sqrt(0.5);
    const Case cases[] = {
        {0.0, 0.0, 1.0, diagonal, diagonal},   // the origin: the limit along f = F
        {0.0, 0.7, 1.0, 1.0, 0.0},
        {0.3, 0.0, 1.0, 0.0, 1.0},
        {0.0, 1e12, 1.0, 1.0, 0.0},
        {3.0, 4.0, 3.0, 0.4, 0.2},
        {1e8, 1e-8, 1.0 + 1e-8, 0.0, 1.0},   // f + F - r would cancel to exactly 1
        {-0.5, 0.0, 0.0, 2.0, 1.0},
        {0.0, -0.5, 0.0, 1.0, 2.0},
        {-3.0, -4.0, -11.0, 1.6, 1.8},
    };
    for (const Case& c : cases) {
        Call<QXProc_PPHASEFAC> call({c.f, c.factor}, 1);
        const double y = call.Values()[0];
        // Where 1 is expected it must be met to the last bit, since the equation is meant to hold
        // exactly there. The other cases get a relative tolerance plus an absolute one, as y may
        // be 0.
        if (c.y == 1.0) EXPECT_EQ(y, 1.0) << c.f << ", " << c.factor;
        else EXPECT_NEAR(y, c.y, 1e-15 * std::fabs(c.y) + 1e-15) << c.f << ", " << c.factor;
        const std::vector<double> rows = call.made->Jacobian();
        ASSERT_EQ(rows.size(), 3u);
        // Column 0 belongs to the output and the inputs follow. The residual subtracts the
        // routine's value, so an input's entry is minus the derivative.
        EXPECT_NEAR(-rows[1], c.dF, 1e-15) << c.f << ", " << c.factor;
        EXPECT_NEAR(-rows[2], c.dFactor, 1e-15) << c.f << ", " << c.factor;
    }
}

TEST_F(Utility, RoutinesRefuseWhatTheyCannotCompute) {
    struct Case {
        const char* what;
        // Each case calls a different procedure type, so the calls are wrapped in one function
        // type to fit in a single table.
        std::function<std::vector<double>(int*)> run;
        const char* words = "";   // what the failure says after the status; "" for nothing
    };
    const Case cases[] = {
        {"limits the wrong way round", [](int* s) { return Call<QXProc_PLIMIT>({1.0, 3.0, 0.0}, 1).Values(s); }},
        {"temperatures that cross", [](int* s) { return Call<QXProc_PLMTD>({300.0, 350.0, 400.0, 320.0, "Cocurrent"}, 1).Values(s); }},
        {"a period of zero", [](int* s) { return Call<QXProc_PPRBS>({"On", 3.0, 1.0, 5.0, 0.0, 7.0}, 1).Values(s); }},
        {"a negative dead band", [](int* s) { return Call<QXProc_PDBAND>({1.0, 0.0, -1.0, 1.0, 0.0}, 1).Values(s); }},
        // Texts they do not know, refused with their words rather than taken for the other choice.
        {"a flow direction of neither kind", [](int* s) { return Call<QXProc_PLMTD>({400.0, 350.0, 300.0, 320.0, "Parallel"}, 1).Values(s); },
         "routine returned status -1: the flow direction \"Parallel\" is neither \"Cocurrent\" nor \"Countercurrent\""},
        {"a mode neither on nor off", [](int* s) { return Call<QXProc_PPRBS>({"Of", 3.0, 1.0, 5.0, 2.0, 7.0}, 1).Values(s); },
         "routine returned status -1: the mode \"Of\" is neither \"On\" nor \"Off\""},
    };
    for (const Case& c : cases) {
        int status = 0;
        // Cleared for each case, so that the last message can only come from the run that follows.
        ztv::ProcedureMessages().clear();
        c.run(&status);
        EXPECT_EQ(status, ztv::kRoutineFailed) << c.what;
        // Must stop the test when it fails, because back() on an empty list is undefined.
        ASSERT_FALSE(ztv::ProcedureMessages().empty()) << c.what;
        // Empty words mean that the message has to end with the status itself, with no explanation
        // after it.
        if (*c.words) EXPECT_THAT(ztv::ProcedureMessages().back(), ::testing::EndsWith(c.words)) << c.what;
        else EXPECT_THAT(ztv::ProcedureMessages().back(), ::testing::EndsWith("routine returned status -1")) << c.what;
    }
}

TEST_F(Utility, NoiseIsAStandardNormalFixedByTheTime) {
    EXPECT_EQ(Values<QXProc_PGAUSS>({1.5}), Values<QXProc_PGAUSS>({1.5}));
    EXPECT_NE(Values<QXProc_PGAUSS>({1.5}), Values<QXProc_PGAUSS>({2.5}));
    // One call serves all 4000 samples, and only its input moves, from 0 to 39.99 in steps of
    // 0.01.
    Call<QXProc_PGAUSS> noise({0.0}, 1);
    double sum = 0, squares = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        noise.inputs[0]->SetCurrentValue(0.01 * i);
        const double z = noise.Values()[0];
        sum += z;
        squares += z * z;
    }
    // For 4000 independent samples the standard error of the mean is about 0.016 and that of the
    // mean square about 0.022, so 0.1 is several times either. The values depend on the input
    // alone, so the sums are the same in each run.
    EXPECT_NEAR(sum / n, 0.0, 0.1);
    EXPECT_NEAR(squares / n, 1.0, 0.1);
}

TEST_F(Utility, SolutionModeAndSimpsonRoutinesRunOnEveryRequest) {
    Call<QXProc_PSOLMODE> mode({}, 1);
    Call<QXProc_PAWCONESIMPSON> cone({1.0, 2.0, 1.0, 0.0, 1.0, 4}, 1);
    for (int i = 0; i < 3; ++i) {
        mode.Values();
        cone.Values();
    }
    // Three requests with unchanged inputs still make three routine calls. The cone procedure
    // further down makes one call for two requests, as its first result is used again.
    EXPECT_EQ(RoutineLog("tessel").Count("KW55IF_spsolmod"), 3u);
    EXPECT_EQ(RoutineLog("tessel").Count("ZTV13_spAWCSimpson"), 3u);
    Call<QXProc_PVHORIZCONE> plain({2.0, 3.0, 1.0, 3.0, 3.0}, 1);
    plain.Values();
    plain.Values();
    EXPECT_EQ(RoutineLog("tessel").Count("ZTV13_SPVHORIZCONE"), 1u);
    EXPECT_TRUE(RoutineLog("tessel").calls.back().indexListsNull);   // 16 arguments, no derivatives
}

// The routines that return derivatives return those of what they compute: the Jacobian rows agree
// with central differences of the outputs.
template <class P>
void ExpectExactDerivatives(const std::vector<Input>& in, const char* what) {
    Call<P> c(in, 1);
    // Taken before an input is moved, so the rows belong to the same point around which the
    // differences are formed.
    const std::vector<double> rows = c.made->Jacobian();
    // Entry 0 is the output's own and has no input to compare with.
    size_t column = 1;
    for (auto& x : c.inputs) {
        // The step grows with the input: 400 is moved by 4e-4, while 0 and 1 are moved by 1e-6.
        const double x0 = x->Real(), h = 1e-6 * std::fmax(1.0, std::fabs(x0));
        x->SetCurrentValue(x0 + h);
        const double up = c.Values()[0];
        x->SetCurrentValue(x0 - h);
        const double down = c.Values()[0];
        // Put back so that the next input is varied from the original point.
        x->SetCurrentValue(x0);
        const double slope = (up - down) / (2 * h);
        EXPECT_NEAR(-rows[column], slope, 1e-5 * std::fmax(1.0, std::fabs(slope))) << what << ", input " << column;
        ++column;
    }
    // The row must end with the last real input: texts have no column, so the LMTD calls give 1 +
    // 4 entries.
    EXPECT_EQ(column, rows.size());
}

TEST_F(Utility, RoutineDerivativesAreExact) {
    ExpectExactDerivatives<QXProc_PPHASEFAC>({0.25, 2.0}, "phase factor");
    ExpectExactDerivatives<QXProc_PPOW>({3.0, 1.7, 0.4}, "power");
    // The points lie well inside or below the range, because a difference taken across a limit
    // would mix the slopes of both sides.
    ExpectExactDerivatives<QXProc_PLIMIT>({2.0, 0.0, 3.0}, "limit, inside");
    ExpectExactDerivatives<QXProc_PLIMIT>({-2.0, 0.0, 3.0}, "limit, below");
    ExpectExactDerivatives<QXProc_PLMTD>({400.0, 350.0, 300.0, 320.0, "Countercurrent"}, "LMTD, countercurrent");
    ExpectExactDerivatives<QXProc_PLMTD>({400.0, 350.0, 300.0, 320.0, "Cocurrent"}, "LMTD, cocurrent");
    // Both end differences are 50, where the plain formula would be 0 / ln(1); value and
    // derivatives must come out as the limit there.
    ExpectExactDerivatives<QXProc_PLMTD>({400.0, 350.0, 300.0, 350.0, "Countercurrent"}, "LMTD, equal ends");
}

TEST_F(Utility, CopiesOfArrays) {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> z, out;
    for (int k = 0; k < 5; ++k) {
        z.push_back(Variable(0.1 * k));
        out.push_back(Variable(1.0));
    }
    Made<QXProc_PCOPYZ> p([&](QX_DynamicProcExtensions& a) {
        for (auto* list : {&z, &out}) {
            a.Argument();
            a.SetDimensionSize(5);
            for (auto& v : *list) a.Element(*v);
        }
    });
    // The outputs are all 1, so each residual is 1 - 0.1 * k. The entry for k = 3 gets a tolerance
    // because 0.1 * 3 is not exact in binary.
    EXPECT_THAT(p.Residuals(), ElementsAre(1.0, 0.9, 0.8, DoubleNear(0.7, 1e-15), 0.6));
}

// The controller link: C conventions, texts through pointer words, precall and postcall, preset
// outputs. Arrays of different sizes show that each finds its own sizes.
TEST_F(Utility, ControllerLinkReadsItsArraysTheCWay) {
    std::vector<std::unique_ptr<QX_STRINGPARAMETER>> texts;
    std::vector<std::unique_ptr<QX_REALVARIABLE>> reals, out;
    // Gives out plain pointers while the vector keeps ownership; they stay valid as the vector
    // grows, because the objects themselves do not move.
    auto text = [&](const char* s) {
        texts.push_back(std::make_unique<QX_STRINGPARAMETER>(true));
        texts.back()->SetCurrentValue(s);
        return texts.back().get();
    };
    auto real = [&](double x) {
        reals.push_back(Variable(x));
        return reals.back().get();
    };
    for (int k = 0; k < 2; ++k) out.push_back(Variable(-5.0 - k));
    const std::vector<std::vector<QX_STRINGPARAMETER*>> textArrays = {
        {text("a1")}, {text("b1"), text("b2")}, {text("c1"), text("c2"), text("c3")}, {text("d1")}, {text("e1")}, {text("f1")}};
    // The first array has a third element, 9.0, that the two outputs do not use, so a routine
    // reading with the wrong size or start would show up in the sums.
    const std::vector<std::vector<QX_REALVARIABLE*>> realArrays = {
        {real(1.0), real(2.0), real(9.0)}, {real(3.0), real(4.0)}, {real(5.0), real(6.0)}};
    Made<QXProc_PVANTOR> p([&](QX_DynamicProcExtensions& a) {
        a.Argument("TAG");
        for (const auto& list : textArrays) {
            a.Argument();
            a.SetDimensionSize(int(list.size()));
            for (auto* t : list) a.Element(*t);
        }
        for (const auto& list : realArrays) {
            a.Argument();
            a.SetDimensionSize(int(list.size()));
            for (auto* x : list) a.Element(*x);
        }
        a.Argument(10);
        a.Argument(2.0);
        a.Argument();
        a.SetDimensionSize(2);
        for (auto& y : out) a.Element(*y);
    });
    routines::Log& vantorif = RoutineLog("Vantorif");
    EXPECT_EQ(p->Precall(true), 0);
    ASSERT_EQ(vantorif.calls.size(), 1u);
    // Refers into the log, so the checks on it come before further routine calls add entries.
    const routines::Call& c = vantorif.calls[0];
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.offsets[0], 0);   // 0-based under C conventions
    EXPECT_THAT(c.texts, ElementsAre("a1", "b1", "b2", "c1", "c2", "c3", "d1", "e1", "f1"));
    // One size per array argument: six of texts, three of reals, then the output array. The
    // scalars between them have none.
    EXPECT_THAT(c.dims, ElementsAre(1, 2, 3, 1, 1, 1, 3, 2, 2, 2));
    // y = g * (a + b * c) + m, the routine's values; the outputs were preset from their variables.
    EXPECT_EQ(std::bit_cast<double>(c.words[size_t(c.offsets.back())]), -5.0);
    // With g = 2 and m = 10 the routine gives 2 * 16 + 10 = 42 and 2 * 26 + 10 = 62, so the
    // residuals are -47 and -68.
    EXPECT_THAT(p.Residuals(), ElementsAre(-5.0 - (2 * (1 + 3 * 5) + 10), -6.0 - (2 * (2 + 4 * 6) + 10)));
    // Changed before the postcall so that the value found below can only be a fresh preset,
    // neither the old -5 nor the computed 42.
    out[0]->SetCurrentValue(0.5);
    p->Postcall(true);
    EXPECT_EQ(vantorif.calls.back().kind, 2);
    // A postcall leaves the preset outputs: the output variables' own values.
    const int64_t first = p->GetOffset(12);
    EXPECT_EQ(std::bit_cast<double>(p->HostWorkArray()[first]), 0.5);
}

}  // namespace
