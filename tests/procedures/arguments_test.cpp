// Describing a call's arguments: the work array's layout, the dimension sizes, the counts and the
// variable list, in the counting and the storing pass; and descriptions that break the protocol.
#include <gtest/gtest.h>

#include "probes.h"

using namespace procedure_tests;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class Arguments : public ProcedureTest {};

std::vector<int64_t> Offsets(const int64_t* offsets, int n) { return {offsets, offsets + n}; }

TEST_F(Arguments, ConstantInputAndScalarOutput) {
    auto y = Variable(0.0);
    Peek<QXProc_PGAUSS> p(false, 0);
    p.Argument(2.5);
    EXPECT_EQ(p.nDimSizes, 0);
    p.Argument(*y);
    EXPECT_THAT(Offsets(p.slotOffsets, 2), ElementsAre(1, 2));   // word offsets 0 and 1, base 1
    EXPECT_EQ(p.wordCount, 2);
    EXPECT_EQ(p.HostInputValues(), 1);
    EXPECT_EQ(p.HostInputVars(), 0);
    EXPECT_EQ(p.HostSolverInputs(), 0);
    EXPECT_EQ(p.HostOutputValues(), 1);
    p.LastArgument();
    EXPECT_EQ(p.HostRecord().finalizedOutput, 1);
    EXPECT_EQ(p.HostRecord().finalizedWords, 2);
    EXPECT_EQ(p.argPos, -1);
    EXPECT_FALSE(p.countingPass);
    EXPECT_EQ(p.HostOutputValues(), 0);

    p.Argument(7.0);   // the storing pass: the constant given now is the one that stays
    p.Argument(*y);
    p.LastArgument();
    EXPECT_EQ(p.GetRealArg(0), 7.0);
    EXPECT_EQ(p.HostVarList()[0], y.get());
    EXPECT_EQ(p.HostInputValues(), 1);
    EXPECT_EQ(p.HostOutputValues(), 1);
    EXPECT_EQ(p.argPos, 1);   // LastArgument in storing mode resets nothing
    EXPECT_FALSE(p.byRef[0]);
    EXPECT_TRUE(p.byRef[1]);
    EXPECT_EQ(p.Status(), 0);
}

// An input array and an output array of n elements each.
TEST_F(Arguments, ArraysRecordTheirSizesAndReserveTheirWords) {
    constexpr int n = 4;
    std::vector<std::unique_ptr<QX_REALVARIABLE>> in, out;
    for (int k = 0; k < n; ++k) {
        in.push_back(Variable(k));
        out.push_back(Variable(0));
    }
    in[2]->HostSetSolverVariable(false);
    Made<QXProc_PCOPYZ> p([&](QX_DynamicProcExtensions& a) {
        a.Argument();
        a.SetDimensionSize(n);
        for (auto& v : in) a.Element(*v);
        a.Argument();
        a.SetDimensionSize(n);
        for (auto& v : out) a.Element(*v);
    });
    EXPECT_THAT(Offsets(p->slotOffsets, 2), ElementsAre(1, n + 1));
    EXPECT_THAT(Offsets(p->dimSizes, 2), ElementsAre(n, n));
    EXPECT_EQ(p->firstOutputDim, 1);
    EXPECT_EQ(p->HostRecord().finalizedOutput, n);
    EXPECT_EQ(p->HostRecord().finalizedWords, 2 * n);
    EXPECT_EQ(p->HostInputVars(), n);
    EXPECT_EQ(p->HostSolverInputs(), n - 1);
    EXPECT_EQ(p->HostOutputValues(), n);
    EXPECT_EQ(p->HostVarList()[n + 3], out[3].get());
}

TEST_F(Arguments, NoInputsPutTheOutputAtWordZero) {
    auto y = Variable(0.0);
    Made<QXProc_PSOLMODE> p([&](QX_DynamicProcExtensions& a) { a.Argument(*y); });
    EXPECT_EQ(p->HostRecord().finalizedOutput, 0);
    EXPECT_EQ(p->HostRecord().finalizedWords, 1);
    EXPECT_EQ(p->firstOutputDim, 0);
}

// Words of each kind of slot, on both bases: texts are 40 bytes, string arrays on the C base get
// one pointer word per element first.
TEST_F(Arguments, SlotSizesByTypeAndConvention) {
    auto y = Variable(0.0);
    QX_STRINGPARAMETER t1(true), t2(true), t3(true);
    QX_INTEGERPARAMETER i1(true), i2(true);
    Made<ProbeMixed> f([&](QX_DynamicProcExtensions& a) {
        a.Argument(3);              // integer: 1 word
        a.Argument(0.5);            // real: 1 word
        a.Argument("text");         // text: 5 words
        a.Argument();               // 2 integers: 2 words
        a.SetDimensionSize(2);
        a.Element(i1);
        a.Element(i2);
        a.Argument();               // 3 texts: 15 words
        a.SetDimensionSize(3);
        a.Element(t1);
        a.Element(t2);
        a.Element(t3);
        a.Argument(1.0);            // real: 1 word
        a.Argument(*y);
    });
    EXPECT_THAT(Offsets(f->slotOffsets, 7), ElementsAre(1, 2, 3, 8, 10, 25, 26));
    EXPECT_EQ(f->HostRecord().finalizedWords, 26);

    Made<ProbeMixedC> c([&](QX_DynamicProcExtensions& a) {
        a.Argument("scalar");       // a scalar text has no pointer word: 5 words
        a.Argument();               // 3 texts: 3 pointer words and 15
        a.SetDimensionSize(3);
        a.Element(t1);
        a.Element(t2);
        a.Element(t3);
        a.Argument(2.0);
        a.Argument(*y);
    });
    EXPECT_THAT(Offsets(c->slotOffsets, 4), ElementsAre(0, 5, 23, 24));   // base 0 on the C base
    EXPECT_EQ(c->HostRecord().finalizedWords, 25);
}

TEST_F(Arguments, ParametersCountAsInputsButNotAsSolverInputs) {
    QX_REALPARAMETER c(true);
    auto x = Variable(1.0), y = Variable(0.0), w = Variable(0.0);
    Made<ProbeQuad> p([&](QX_DynamicProcExtensions& a) {
        a.Argument(c);
        a.Argument(*x);
        a.Argument(4.0);
        a.Argument(*y);
        a.Argument(*w);
    });
    EXPECT_EQ(p->HostInputVars(), 2);
    EXPECT_EQ(p->HostInputValues(), 3);
    EXPECT_EQ(p->HostSolverInputs(), 1);
    EXPECT_EQ(p->Status(), 0);
}

TEST_F(Arguments, ConstantsAreCopiedIntoTheirHolders) {
    QX_SetValue numbers, names;
    numbers += 12;
    names += "Cocurrent";
    QX_IntegerSetIter n(numbers);
    QX_StringSetIter text(names);
    n.Next();
    text.Next();
    Peek<ProbeMixed> p(true, 0);
    p.Argument(n);
    p.Argument(3);   // an integer where a real goes reads back as a real
    {
        std::string temporary = "Countercurrent";
        p.Argument(temporary.c_str());
    }
    EXPECT_EQ(p.GetIntegerArg(0), 12);
    EXPECT_EQ(p.GetRealArg(1), 3.0);
    EXPECT_STREQ(p.GetStringArg(2), "Countercurrent");   // its own copy: the temporary is gone

    Peek<ProbeMixed> q(true, 0);
    q.Argument(1);
    q.Argument(0.5);
    q.Argument(text);
    EXPECT_STREQ(q.GetStringArg(2), "Cocurrent");
    q.Argument();
    EXPECT_EQ(q.GetStringArg(3), nullptr);   // a holder never assigned holds no text
}

// Descriptions that break the protocol are refused instead of writing past the object's lists: the
// object registers nothing and every request fails.
TEST_F(Arguments, BrokenProtocolIsRefused) {
    auto x = Variable(1.0), y = Variable(0.0), z = Variable(0.0);
    struct Case {
        const char* what;
        std::function<void(QX_DynamicProcExtensions&)> describe;
    };
    const Case cases[] = {
        {"an argument too many", [&](auto& a) { a.Argument(*x); a.Argument(*y); a.Argument(*z); }},
        {"an argument too few", [&](auto& a) { a.Argument(*x); }},
        {"a constant at the output", [&](auto& a) { a.Argument(*x); a.Argument(1.0); }},
        {"a size for a scalar", [&](auto& a) { a.Argument(*x); a.SetDimensionSize(3); a.Argument(*y); }},
        {"two variables for one scalar", [&](auto& a) { a.Argument(*x); a.Element(*z); a.Argument(*y); }},
    };
    for (const Case& c : cases) {
        Made<QXProc_PINT> p(c.describe);
        EXPECT_EQ(p->Status(), tessel::procedures::kProtocol) << c.what;
        int status = 0;
        p.Residuals(&status);
        EXPECT_LT(status, 0) << c.what;
    }
    EXPECT_EQ(log.total, 0u);

    std::vector<std::unique_ptr<QX_REALVARIABLE>> in;
    for (int k = 0; k < 3; ++k) in.push_back(Variable(k));
    const Case arrays[] = {
        {"fewer elements than the sizes", [&](auto& a) { a.Argument(); a.SetDimensionSize(3); a.Element(*in[0]);
                                                          a.Argument(); a.SetDimensionSize(1); a.Element(*y); }},
        {"more elements than the sizes", [&](auto& a) { a.Argument(); a.SetDimensionSize(1); a.Element(*in[0]);
                                                         a.Element(*in[1]); a.Argument(); a.SetDimensionSize(1);
                                                         a.Element(*y); }},
        {"an array given as a scalar", [&](auto& a) { a.Argument(*in[0]); a.Argument(); a.SetDimensionSize(1);
                                                       a.Element(*y); }},
        {"a negative size", [&](auto& a) { a.Argument(); a.SetDimensionSize(-1); a.Argument(); a.SetDimensionSize(1);
                                            a.Element(*y); }},
    };
    for (const Case& c : arrays) {
        Made<QXProc_PCOPYZ> p(c.describe);
        EXPECT_EQ(p->Status(), tessel::procedures::kProtocol) << c.what;
    }
}

// A storing pass that gives other variables than the counting pass counted is refused as well.
TEST_F(Arguments, StoringPassMustRepeatTheCountingPass) {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> v;
    for (int k = 0; k < 4; ++k) v.push_back(Variable(k));
    int pass = 0;
    Made<QXProc_PCOPYZ> p([&](QX_DynamicProcExtensions& a) {
        const int n = pass++ == 0 ? 2 : 1;
        a.Argument();
        a.SetDimensionSize(n);
        for (int k = 0; k < n; ++k) a.Element(*v[size_t(k)]);
        a.Argument();
        a.SetDimensionSize(2);
        a.Element(*v[2]);
        a.Element(*v[3]);
    });
    int status = 0;
    p.Residuals(&status);
    EXPECT_EQ(status, tessel::procedures::kProtocol);
    EXPECT_EQ(log.total, 0u);
}

}  // namespace
