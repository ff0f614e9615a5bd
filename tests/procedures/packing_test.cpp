// Packing the inputs into the work array with change detection, presetting outputs, and writing
// back the inputs a routine changed.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "probes.h"

using namespace procedure_tests;
using ::testing::ElementsAre;

namespace {

class Packing : public ProcedureTest {};

double Real(int64_t word) { return std::bit_cast<double>(word); }
int64_t Word(double v) { return std::bit_cast<int64_t>(v); }
std::string Bytes(const routines::Call& c, int64_t word, size_t n) {
    return std::string(reinterpret_cast<const char*>(c.words.data() + word), n);
}
std::string Padded(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

TEST_F(Packing, SlotsHoldWordsRealsAndTexts) {
    QX_INTEGERPARAMETER i1(true), i2(true);
    QX_STRINGPARAMETER t1(true), t2(true);
    i1.SetCurrentValue(-1.0);
    i2.SetCurrentValue(70000.0);
    t1.SetCurrentValue("ab");
    auto x = Variable(0.25), y = Variable(0.0);
    Made<ProbeMixed> p([&](QX_DynamicProcExtensions& a) {
        a.Argument(-1);
        a.Argument(*x);
        a.Argument("Cocurrent");
        a.Argument();
        a.SetDimensionSize(2);
        a.Element(i1);
        a.Element(i2);
        a.Argument();
        a.SetDimensionSize(2);
        a.Element(t1);
        a.Element(t2);   // a null text packs as blanks
        a.Argument(-0.0);
        a.Argument(*y);
    });
    p.Residuals();
    ASSERT_EQ(log.calls.size(), 1u);
    const routines::Call& c = log.calls[0];
    EXPECT_EQ(uint64_t(c.words[0]), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Real(c.words[1]), 0.25);
    EXPECT_EQ(Bytes(c, 2, 40), Padded("Cocurrent"));
    EXPECT_THAT(std::vector<int64_t>(c.words.begin() + 7, c.words.begin() + 9), ElementsAre(-1, 70000));
    EXPECT_EQ(Bytes(c, 9, 80), Padded("ab") + Padded(""));
    EXPECT_EQ(c.words[19], 0);   // -0.0 over the +0.0 the slot held: no change, the slot keeps +0.0
    EXPECT_THAT(c.dims, ElementsAre(2, 2));
    EXPECT_EQ(c.nInputs, 6);
}

// What a second request with the same or other values does: the change test decides the call.
TEST_F(Packing, ChangeDetection) {
    struct Case {
        const char* what;
        double first, second;
        bool calls;
    };
    const Case cases[] = {
        {"same value", 2.0, 2.0, false},
        {"other value", 2.0, 3.0, true},
        {"NaN, every time", NAN, NAN, true},
        {"+0.0 to -0.0", 0.0, -0.0, false},
        {"-0.0 to +0.0", -0.0, 0.0, false},
    };
    for (const Case& k : cases) {
        log.Clear();
        auto x = Variable(k.first), y = Variable(0.0);
        Made<ProbeCount> p([&](QX_DynamicProcExtensions& a) {
            a.Argument(*x);
            a.Argument(*y);
        });
        p.Residuals();
        x->SetCurrentValue(k.second);
        p.Residuals();
        EXPECT_EQ(log.total, k.calls ? 2u : 1u) << k.what;
    }
    // Integers: -1 packed again is no change; texts compared whole.
    QX_INTEGERPARAMETER n(true);
    QX_STRINGPARAMETER t(true);
    n.SetCurrentValue(-1.0);
    t.SetCurrentValue("same");
    auto y = Variable(0.0), x = Variable(1.0);
    log.Clear();
    Made<ProbeMixed> m([&](QX_DynamicProcExtensions& a) {
        a.Argument(n);
        a.Argument(*x);
        a.Argument(t);
        a.Argument();
        a.SetDimensionSize(1);
        a.Element(n);
        a.Argument();
        a.SetDimensionSize(1);
        a.Element(t);
        a.Argument(1.0);
        a.Argument(*y);
    });
    m.Residuals();
    m.Residuals();
    EXPECT_EQ(log.total, 1u);
    t.SetCurrentValue("other");
    m.Residuals();
    EXPECT_EQ(log.total, 2u);
    EXPECT_EQ(Bytes(log.calls[1], 2, 40), Padded("other"));
}

TEST_F(Packing, CTextsFollowTheirPointerWords) {
    QX_STRINGPARAMETER a1(true), a2(true), b1(true);
    a1.SetCurrentValue("first");
    a2.SetCurrentValue("second");
    b1.SetCurrentValue(std::string(45, 'x').c_str());   // at most 39 characters and the NUL
    auto y = Variable(0.0);
    Made<ProbeCTexts> p([&](QX_DynamicProcExtensions& a) {
        a.Argument();
        a.SetDimensionSize(2);
        a.Element(a1);
        a.Element(a2);
        a.Argument();
        a.SetDimensionSize(1);
        a.Element(b1);
        a.Argument(*y);
    });
    const std::vector<double> r = p.Residuals();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_THAT(log.calls[0].texts, ElementsAre("first", "second", std::string(39, 'x')));
    EXPECT_EQ(r[0], 0.0 - (5 + 6 + 39));
    EXPECT_THAT(log.calls[0].offsets, ElementsAre(0, 12, 18));
}

TEST_F(Packing, PresetOutputsOnlyWhenTheCallGoesAhead) {
    auto x = Variable(1.0), y1 = Variable(10.0), y2 = Variable(20.0);
    Made<ProbePreset> p([&](QX_DynamicProcExtensions& a) {
        a.Argument(*x);
        a.Argument(*y1);
        a.Argument(*y2);
    });
    p.Residuals();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(Real(log.calls[0].words[1]), 10.0);
    EXPECT_EQ(Real(log.calls[0].words[2]), 20.0);
    // No call: the slots keep what the routine wrote (call number 1 and 1 + 1).
    y1->SetCurrentValue(11.0);
    EXPECT_THAT(p.Residuals(), ElementsAre(11.0 - 1.0, 20.0 - 2.0));
}

// A routine that changes its input slots, and a class that asks for the changes back.
class WriteBack : public ProcedureTest {
protected:
    struct Controller : QX_IncrementalUpdate {
        std::vector<QX_VarParam*> told;
        int VariableChanged(QX_VarParam* v, int reason) override {
            EXPECT_EQ(reason, 0);
            told.push_back(v);
            return 0;
        }
    };
    // Slots of ProbeBack: integer @0, real @1, text @2..6, unmarked real @7, real array @8..9.
    void Poke(int64_t word, int64_t value) { log.controls.pokes.emplace_back(word * 8, std::string(reinterpret_cast<char*>(&value), 8)); }
    void PokeText(const std::string& field) { log.controls.pokes.emplace_back(2 * 8, field); }
    Made<ProbeBack> Make() { return Make(t); }
    Made<ProbeBack> Make(QX_VarParam& text) { return Make({&n, x.get(), &text, unmarked.get(), z0.get(), z1.get(), y.get()}); }
    // ProbeBack on these variables, in argument order, the array's two elements fifth and sixth.
    static Made<ProbeBack> Make(std::array<QX_VarParam*, 7> v) {
        return Made<ProbeBack>([v](QX_DynamicProcExtensions& a) {
            for (int i = 0; i < 4; ++i) a.Argument(*v[size_t(i)]);
            a.Argument();
            a.SetDimensionSize(2);
            a.Element(*v[4]);
            a.Element(*v[5]);
            a.Argument(*v[6]);
        });
    }
    void SetUp() override {
        ProcedureTest::SetUp();
        n.SetCurrentValue(1.0);
        t.SetCurrentValue("old");
        ztv::SetUpdateController(&controller);
    }
    QX_INTEGERPARAMETER n{true};
    QX_STRINGPARAMETER t{true};
    std::unique_ptr<QX_REALVARIABLE> x = Variable(1.0), unmarked = Variable(3.0), z0 = Variable(4.0),
                                     z1 = Variable(5.0), y = Variable(0.0);
    Controller controller;
};

TEST_F(WriteBack, ChangedSolverInputsGoBackAndTheControllerHears) {
    Poke(1, Word(2.5));
    Poke(7, Word(9.5));
    Poke(8, Word(4.0));
    Poke(9, Word(6.5));
    QX_Value assigned(1.0, 0u, 1u, 1), assigned5(5.0, 0u, 1u, 2);   // not defaults: values go in directly
    x->Assign(&assigned);
    z1->Assign(&assigned5);
    const size_t assignments = ztv::Recorder().assignments.size();
    auto p = Make();
    p.Residuals();
    EXPECT_EQ(ztv::Recorder().assignments.size(), assignments);
    EXPECT_EQ(x->Real(), 2.5);
    EXPECT_EQ(unmarked->Real(), 3.0);   // not marked
    EXPECT_EQ(z0->Real(), 4.0);         // unchanged: nobody told
    EXPECT_EQ(z1->Real(), 6.5);
    EXPECT_EQ(controller.told, (std::vector<QX_VarParam*>{x.get(), z1.get()}));
}

TEST_F(WriteBack, OnlySolverVariablesAndOnlyAfterSuccess) {
    // The integer and the text are parameters: never written back.
    Poke(0, 42);
    PokeText(Padded("new"));
    z1->HostSetSolverVariable(false);
    Poke(9, Word(6.5));
    auto p = Make();
    p.Residuals();
    EXPECT_EQ(n.Integer(), 1);
    EXPECT_STREQ(t.String(), "old");
    EXPECT_EQ(z1->Real(), 5.0);
    EXPECT_TRUE(controller.told.empty());

    log.controls.failCalls = {2};
    Poke(1, Word(7.0));
    x->SetCurrentValue(1.5);   // a change, so the routine runs and fails
    int status = 0;
    p.Residuals(&status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(x->Real(), 1.5);
}

// The text rules on a variable that takes texts: stripped, compared exactly, empty leaves it alone.
TEST_F(WriteBack, ReturnedTexts) {
    struct TextVariable : QX_STRINGPARAMETER {
        TextVariable() : QX_STRINGPARAMETER(true) {}
        bool IsSolverVariable() const override { return true; }
    };
    struct Case {
        std::string field;   // the 40 bytes the routine leaves
        const char* expect;
    };
    const Case cases[] = {
        {Padded("ab"), "ab"},
        {Padded("  lead"), "  lead"},
        {Padded(""), "old"},
        {std::string("zz\0junk", 7) + std::string(33, ' '), "zz"},
        {std::string(40, 'q'), "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"},
        {Padded("old"), "old"},
    };
    for (const Case& k : cases) {
        log.Clear();
        controller.told.clear();
        TextVariable text;
        text.SetCurrentValue("old");
        PokeText(k.field);
        auto p = Make(text);
        p.Residuals();
        EXPECT_STREQ(text.String(), k.expect) << k.field;
        EXPECT_EQ(controller.told.size(), std::strcmp(k.expect, "old") != 0 ? 1u : 0u) << k.field;
    }
}

TEST_F(WriteBack, DefaultAssignedVariablesTakeTheValueThroughAssign) {
    Poke(1, Word(2.5));
    QX_Value initial(1.0, 0u);
    x->Assign(&initial);
    ASSERT_TRUE(x->IsDefaultAssignment());
    const size_t before = ztv::Recorder().assignments.size();
    auto p = Make();
    p.Residuals();
    EXPECT_EQ(x->Real(), 2.5);
    ASSERT_EQ(ztv::Recorder().assignments.size(), before + 1);
    EXPECT_EQ(ztv::Recorder().assignments.back().real, 2.5);
}

// A write-back whose k-th host write fails, by a value refused before it goes in or by a change the
// host throws on hearing of, for every k: the request fails, every value written goes back (texts,
// an integer input and a default-assigned element among them) with each variable assigned as it was,
// the controller hears of each taking back, the last first; the request made again ends as a clean one.
TEST_F(WriteBack, AFailedHostWriteTakesBackEveryValueWritten) {
    struct TextVariable : Tripping<QX_STRINGPARAMETER> {
        TextVariable() : Tripping<QX_STRINGPARAMETER>(true) {}
        bool IsSolverVariable() const override { return true; }
    };
    auto poke = [&] {
        Poke(0, 42);
        Poke(1, Word(2.5));
        PokeText(Padded("new"));
        Poke(8, Word(6.0));
        Poke(9, Word(6.5));
    };
    struct Life {
        bool hit = false, assignedAsBefore = false;
        int status = 0;
        std::vector<std::string> before, first, again;   // the inputs, bit for bit
        std::vector<double> firstResiduals, againResiduals;
        std::vector<QX_VarParam*> told;
    };
    auto live = [&](int64_t k) {
        auto i = Variable(1.0), x = Variable(1.0), unmarked = Variable(3.0), z0 = Variable(4.0), z1 = Variable(5.0),
             y = Variable(0.0);
        TextVariable text;
        text.SetCurrentValue("old");
        QX_Value initial(4.0, 0u), given(1.0, 0u, 1u, 1);
        z0->Assign(&initial);   // default-assigned: written back through Assign
        x->Assign(&given);      // given: written back directly
        TrippingController heard;
        ztv::SetUpdateController(&heard);
        auto p = Make({i.get(), x.get(), &text, unmarked.get(), z0.get(), z1.get(), y.get()});
        auto inputs = [&] {
            std::vector<std::string> out{text.String()};
            for (auto* v : {i.get(), x.get(), unmarked.get(), z0.get(), z1.get()})
                out.push_back(std::to_string(std::bit_cast<uint64_t>(v->Real())));
            return out;
        };
        Life life;
        life.before = inputs();
        log.Clear();
        poke();
        hostWritesUntilThrow = k;
        life.firstResiduals = p.Residuals(&life.status);
        life.hit = k > 0 && hostWritesUntilThrow == 0;
        hostWritesUntilThrow = 0;
        life.first = inputs();
        life.assignedAsBefore = z0->IsDefaultAssignment() && !x->IsDefaultAssignment();
        life.told = heard.told;
        log.Clear();
        poke();
        life.againResiduals = p.Residuals();
        life.again = inputs();
        ztv::SetUpdateController(&controller);
        return life;
    };
    const Life clean = live(0);
    ASSERT_EQ(clean.first, (std::vector<std::string>{"new", std::to_string(std::bit_cast<uint64_t>(42.0)),
                                                     std::to_string(std::bit_cast<uint64_t>(2.5)), clean.before[3],
                                                     std::to_string(std::bit_cast<uint64_t>(6.0)),
                                                     std::to_string(std::bit_cast<uint64_t>(6.5))}));
    int64_t k = 1;
    for (;; ++k) {
        SCOPED_TRACE("host write " + std::to_string(k));
        const Life life = live(k);
        if (!life.hit) break;
        EXPECT_EQ(life.status, tessel::kLibraryError);
        EXPECT_EQ(life.first, life.before);
        EXPECT_TRUE(life.assignedAsBefore);
        EXPECT_FALSE(life.told.empty());
        EXPECT_TRUE(std::equal(life.told.begin(), life.told.end(), life.told.rbegin()));
        EXPECT_EQ(life.againResiduals, clean.firstResiduals);
        EXPECT_EQ(life.again, clean.first);
        if (HasFailure()) break;
    }
    EXPECT_EQ(k - 1, 5 * 2);   // five values written back, each taken in and heard of
}

}  // namespace
