// The density, molecular-weight, enthalpy, heat-capacity, entropy and Gibbs-energy procedures on the
// physical-property routines "jqp": their descriptors, the work array each call hands its routine,
// values at the reference state, derivatives, one coherent thermodynamic model, and how a routine
// learns the components it works on.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "probes.h"
#include "test_types.h"
#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"

using namespace procedure_tests;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr double kR = 8.314462618;   // kJ/kmol/K

// The argument forms of the classes.
enum class Form {
    Mixture,          // t, p, x[n] -> y
    Water,            // t, p -> y
    Polymer,          // t, p, x[n], zeroth moment, segment flows[s], second moment -> y
    Nonconventional,  // t, p, w[n], four (components x attributes) tables -> y
    Weight,           // x[n] -> y
    Weights,          // -> y[n]
    Segments,         // -> y[s]
    IdealGas,         // t, x[n] -> y[n]
};

using Variables = std::vector<std::unique_ptr<QX_REALVARIABLE>>;

// One evaluation point: a component list, the variables of every argument form, outputs at 0 (so a
// residual is minus the routine's value).
struct Point {
    QX_COMPONENTLISTNAME list{true};
    std::unique_ptr<QX_REALVARIABLE> t, p, zmom = Variable(2.0), smom = Variable(5.0);
    Variables x, sflow, out;
    // The nonconventional tables (components, attributes), elements with the component fastest.
    std::vector<std::pair<int, int>> sizes = {{2, 4}, {1, 2}, {0, 3}, {2, 1}};
    std::vector<Variables> tables;
    static constexpr int kSegments = 3;

    Point(std::vector<const char*> names, double tC, double pBar, std::vector<double> fractions)
        : t(Variable(tC)), p(Variable(pBar)) {
        QX_SetValue set;
        for (const char* n : names) set += n;
        list.Components().HostSetContents(set);
        // The segment weights come by the list's segments: two of the table's repeat units and one other.
        QX_SetValue segments;
        for (const char* n : {"ETHYLENE", "propylene", "SEG3"}) segments += n;
        list.Options().HostSetOption("Segments", segments);
        for (double f : fractions) x.push_back(Variable(f));
        for (int k = 0; k < kSegments; ++k) sflow.push_back(Variable(0.1 * (k + 1)));
        for (size_t k = 0; k < std::max<size_t>(fractions.size(), kSegments); ++k) out.push_back(Variable(0.0));
        for (size_t k = 0; k < sizes.size(); ++k) {
            tables.emplace_back();
            for (int a = 1; a <= sizes[k].second; ++a)
                for (int c = 1; c <= sizes[k].first; ++c) tables.back().push_back(Variable(100.0 * double(k) + 10 * a + c));
        }
    }

    static void Array(QX_DynamicProcExtensions& a, const Variables& v, size_t n) {
        a.Argument();
        a.SetDimensionSize(int(n));
        for (size_t k = 0; k < n; ++k) a.Element(*v[k]);
    }

    void Describe(Form f, QX_DynamicProcExtensions& a) const {
        switch (f) {
        case Form::Mixture: a.Argument(*t), a.Argument(*p), Array(a, x, x.size()), a.Argument(*out[0]); break;
        case Form::Water: a.Argument(*t), a.Argument(*p), a.Argument(*out[0]); break;
        case Form::Polymer:
            a.Argument(*t), a.Argument(*p), Array(a, x, x.size()), a.Argument(*zmom);
            Array(a, sflow, sflow.size()), a.Argument(*smom), a.Argument(*out[0]);
            break;
        case Form::Nonconventional:
            a.Argument(*t), a.Argument(*p), Array(a, x, x.size());
            for (size_t k = 0; k < tables.size(); ++k) {
                a.Argument();
                a.SetDimensionSize(sizes[k].first);
                a.SetDimensionSize(sizes[k].second);
                for (auto& v : tables[k]) a.Element(*v);
            }
            a.Argument(*out[0]);
            break;
        case Form::Weight: Array(a, x, x.size()), a.Argument(*out[0]); break;
        case Form::Weights: Array(a, out, x.size()); break;
        case Form::Segments: Array(a, out, kSegments); break;
        case Form::IdealGas: a.Argument(*t), Array(a, x, x.size()), Array(a, out, x.size()); break;
        }
    }

    // The input variables of a form, in argument order.
    std::vector<QX_REALVARIABLE*> Inputs(Form f) const {
        std::vector<QX_REALVARIABLE*> in;
        auto add = [&](const Variables& v) {
            for (auto& e : v) in.push_back(e.get());
        };
        if (f == Form::Weights || f == Form::Segments) return in;
        if (f != Form::Weight) in.push_back(t.get());
        if (f != Form::Weight && f != Form::IdealGas) in.push_back(p.get());
        if (f == Form::Water) return in;
        add(x);
        if (f == Form::Polymer) {
            in.push_back(zmom.get());
            add(sflow);
            in.push_back(smom.get());
        }
        if (f == Form::Nonconventional)
            for (auto& table : tables) add(table);
        return in;
    }
};

// What one residual request did.
struct Outcome {
    int status = 0;
    std::vector<double> values;   // the routine's values
    std::vector<double> rows;     // one Jacobian request after it
    routines::Call call;          // the routine's call of the residual request
    size_t calls = 0;             // routine calls of the whole
};

routines::Log& Jqp() { return RoutineLog("jqp"); }

// What a call registers on an owner: the counting object's equations and nonzeros, and the labels of
// the registered object's equations.
struct Registered {
    int equations = 0, nonzeros = 0;
    std::vector<std::string> labels;
};

// A class as its descriptor statics answer, one residual and one Jacobian request at a point, and its
// registration.
struct Probe {
    const char* dll;
    const char* entry;
    int in, total;
    std::vector<int> dims, types, marks;
    bool derivatives;
    Outcome (*run)(Point&, Form, QX_COMPONENTLISTNAME*);
    Registered (*registered)(Point&, Form, QX_TESTPROCS&);
    int kind = 0;
    bool fortran = false;
    bool otherOptions = false;   // AlwaysCall, PresetOutputs or PostsetInputs
    bool keepsList = false;
    std::vector<int> outputMarks;  // IsVariableInput at the output positions
};

// The interface kind a class's template instance was given.
template <class T, int I, int O, int D, class B, int K>
constexpr int KindOf(const QX_ProcedureTemplate<T, I, O, D, B, K>*) {
    return K;
}

template <class P>
Outcome Evaluate(Point& point, Form form, QX_COMPONENTLISTNAME* list) {
    Made<P> made([&](QX_DynamicProcExtensions& a) { point.Describe(form, a); }, 0, list);
    const size_t before = Jqp().calls.size();
    Outcome o;
    o.values = made.Residuals(&o.status);
    for (double& v : o.values) v = -v;
    if (Jqp().calls.size() > before) o.call = Jqp().calls.back();
    if (o.status >= 0) o.rows = made.Jacobian();
    o.calls = Jqp().calls.size() - before;
    return o;
}

// As SetUpEquations and JacPattern do: a counting object with one pass, then the registered object.
template <class P>
Registered Register(Point& point, Form form, QX_TESTPROCS& owner) {
    Registered r;
    {
        P counting(true, 0, &point.list);
        point.Describe(form, counting);
        r.nonzeros = counting.NZAndEqnContribution(&owner, 7, r.equations);
    }
    Made<P> made([&](QX_DynamicProcExtensions& a) { point.Describe(form, a); }, 0, &point.list);
    std::vector<int64_t> pattern(size_t(r.nonzeros) + 1);
    int64_t* cursor = pattern.data();
    int64_t* cursor2 = nullptr;
    int written = 0;
    ztv::SetPatternLimit(pattern.data() + pattern.size());   // writes stop at the buffer's end
    made->CreateEquationsAndSetGroup(7, 99, cursor, cursor2, written, &owner, "Call", 0);
    ztv::SetPatternLimit(nullptr);
    EXPECT_EQ(written, r.equations);
    EXPECT_EQ(cursor - pattern.data(), r.nonzeros);
    for (const ztv::Equation& e : ztv::ReadPrograms(owner.HostEquations()).equations) r.labels.push_back(e.label);
    owner.ResetExpressions();
    return r;
}

template <class P>
Probe ProbeOf() {
    P object(true, 0, nullptr);
    Probe r{object.DLLName(), object.ProcedureName(), P::InputArgs(), P::TotalArgs(), {}, {}, {},
            P::ReturnsDerivatives(), &Evaluate<P>, &Register<P>, 0, false, false, false, {}};
    for (int i = 0; i < P::TotalArgs(); ++i) {
        r.dims.push_back(P::Dimensions(i));
        r.types.push_back(P::Type(i));
    }
    for (int i = 0; i < P::InputArgs(); ++i) r.marks.push_back(P::IsVariableInput(i));
    for (int i = P::InputArgs(); i < P::TotalArgs(); ++i) r.outputMarks.push_back(P::IsVariableInput(i));
    r.kind = KindOf(static_cast<P*>(nullptr));
    r.fortran = std::is_base_of_v<QX_ProcedureType_F, P>;
    r.otherOptions = P::AlwaysCall() || object.PresetOutputs() || P::PostsetInputs();
    QX_COMPONENTLISTNAME list(true);
    r.keepsList = P(true, 0, &list).ComponentListName() == &list && object.ComponentListName() == nullptr;
    return r;
}

// Each class as typed from its description: entry, counts, interface kind, whether the routine
// returns derivatives, nDims, bIsVar (one per input), its argument form, and its values at 25 C and
// 1.01325 bar for WATER and METHANE half and half (COAL and ASH for the nonconventional solid, whose
// enthalpy is taken at 125 C).
struct Row {
    const char* name;
    Probe probe;
    const char* entry;
    int in, out, dims, kind;
    bool derivatives;
    std::vector<int> nDims, bIsVar;
    Form form;
    std::vector<double> values;
    double tC = 25.0;
};

#define ROW(Class, ...) Row{#Class, ProbeOf<Class>(), __VA_ARGS__}

const std::vector<Row>& Rows() {
    using F = Form;
    static const std::vector<Row> rows = {
        // densities, kmol/m3 or kg/m3
        ROW(QXProc_PDENS_MOL_LIQ, "KW55IF_jqidlmx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {15.55816}),
        ROW(QXProc_PDENS_MOL_VAP, "KW55IF_jqidvmx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {0.0413935}),
        ROW(QXProc_PDENS_MOL_WAT, "KW55IF_jqidlmw", 2, 1, 0, 2, true, {0, 0, 0}, {1, 1}, F::Water, {55.34522}),
        ROW(QXProc_PDENS_MASS_LIQ, "KW55IF_jqidldx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {264.9398}),
        ROW(QXProc_PDENS_MASS_VAP, "KW55IF_jqidvdx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {0.7048899}),
        ROW(QXProc_PDENS_MOL_LIQP, "KW55IF_jqipden", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {15.55816}),
        ROW(QXProc_PDENS_MOL_VAPP, "KW55IF_jqipdenv", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {0.0413935}),
        ROW(QXProc_PDENS_MOL_SOL_PK, "KW55IF_jqismx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {0, 0, 1}, F::Mixture, {38.66110}),
        ROW(QXProc_PDENS_MOL_SOL, "KW55IF_jqismxci", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {38.66110}),
        ROW(QXProc_PDENS_MOL_CISOL, "KW55IF_jqismxci", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {38.66110}),
        ROW(QXProc_PDENS_MASS_SOL, "KW55IF_jqisdx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {658.3599}),
        ROW(QXProc_PDENS_MASS_NCSOLID, "ZTV13_jqdens_mass_ncsolid", 7, 1, 9, 4, false, {0, 0, 1, 2, 2, 2, 2, 0},
            {1, 1, 1, 1, 1, 1, 1}, F::Nonconventional, {1.744304}),
        // molecular weights, kg/kmol
        ROW(QXProc_PMOLWEIGHT, "KW55IF_jqi0wx", 1, 1, 1, 2, false, {1, 0}, {1}, F::Weight, {17.029}),
        ROW(QXProc_PMOLWEIGHTS, "KW55IF_jqizw0", 0, 1, 1, 2, false, {1}, {}, F::Weights, {18.015, 16.043}),
        ROW(QXProc_PMOLWEIGHTS_SEG, "KW55IF_jqizsp", 0, 1, 1, 2, false, {1}, {}, F::Segments, {28.054, 42.081, 14.027}),
        // enthalpies, GJ/kmol (MJ/kg for the nonconventional solid); heat capacities, kJ/kmol/K
        ROW(QXProc_PENTH_MOL_LIQ, "KW55IF_jqidlhx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1808126}),
        ROW(QXProc_PENTH_MOL_VAP, "KW55IF_jqidvhx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1584257}),
        ROW(QXProc_PENTH_MOL_WAT, "KW55IF_jqidlhw", 2, 1, 0, 2, true, {0, 0, 0}, {1, 1}, F::Water, {-0.2857363}),
        ROW(QXProc_PENTH_MOL, "KW55IF_jqi2ex", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1802770}),
        ROW(QXProc_PCP_MOL_LIQ, "KW55IF_jqidlcp", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {51.97370}),
        ROW(QXProc_PCP_MOL_VAP, "KW55IF_jqidvcp", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {35.50290}),
        ROW(QXProc_PCV_MOL_LIQ, "KW55IF_jqidlcv", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {51.97370}),
        ROW(QXProc_PCV_MOL_VAP, "KW55IF_jqidvcv", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {26.53255}),
        ROW(QXProc_PENTH_MOL_LIQP, "KW55IF_jqipenth", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {-0.1808126}),
        ROW(QXProc_PENTH_MOL_VAPP, "KW55IF_jqipenthv", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {-0.1584257}),
        ROW(QXProc_PCP_MOL_LIQP, "KW55IF_jqipcp", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {51.97370}),
        ROW(QXProc_PENTH_MOL_SOL, "KW55IF_jqisexci", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1844}),
        ROW(QXProc_PENTH_MOL_SOL_PK, "KW55IF_jqisex", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1844}),
        ROW(QXProc_PENTH_MOL_CISOL, "KW55IF_jqisexci", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.1844}),
        ROW(QXProc_PENTH_MASS_NCSOLID, "ZTV13_jqenth_mass_ncsolid", 7, 1, 9, 4, false, {0, 0, 1, 2, 2, 2, 2, 0},
            {1, 1, 1, 1, 1, 1, 1}, F::Nonconventional, {0.1020552}, 125.0),
        // entropies, kJ/kmol/K; Gibbs energies, GJ/kmol
        ROW(QXProc_PENTR_MOL_LIQ, "KW55IF_jqidlsx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {112.9545}),
        ROW(QXProc_PENTR_MOL_VAP, "KW55IF_jqidvsx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {192.9952}),
        ROW(QXProc_PENTR_MOL_WAT, "KW55IF_jqidlsw", 2, 1, 0, 2, true, {0, 0, 0}, {1, 1}, F::Water, {70.14093}),
        ROW(QXProc_PENTR_MOL_SOL, "KW55IF_jqissx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {100.0102}),
        ROW(QXProc_PENTR_MOL_LIQP, "KW55IF_jqipent", 6, 1, 2, 2, false, {0, 0, 1, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}, F::Polymer, {112.9545}),
        ROW(QXProc_PENTR_MOL, "KW55IF_jqi2sx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {133.9640}),
        ROW(QXProc_PGIBBS_MOL_IDLGAS, "KW55IF_jqizgx_idlgas", 2, 1, 2, 2, false, {0, 1, 1}, {1, 1}, F::IdealGas, {-0.2286, -0.0508}),
        ROW(QXProc_PGIBBS_MOL_LIQ, "KW55IF_jqidlgx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.2144910}),
        ROW(QXProc_PGIBBS_MOL_VAP, "KW55IF_jqidvgx", 3, 1, 1, 2, true, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.2159673}),
        ROW(QXProc_PGIBBS_MOL_SOL, "KW55IF_jqisgx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.2142180}),
        ROW(QXProc_PGIBB_MOL_SOL, "KW55IF_jqisgx", 3, 1, 1, 2, false, {0, 0, 1, 0}, {1, 1, 1}, F::Mixture, {-0.2142180}),
    };
    return rows;
}

std::unique_ptr<Point> PointFor(const Row& r, double tC, double pBar, std::vector<double> x) {
    if (r.form == Form::Nonconventional) return std::make_unique<Point>(std::vector<const char*>{"COAL", "ASH"}, tC, pBar, x);
    return std::make_unique<Point>(std::vector<const char*>{"WATER", "METHANE"}, tC, pBar, x);
}

class Properties : public ProcedureTest {
protected:
    void SetUp() override {
        ProcedureTest::SetUp();
        Jqp().Clear();
    }
    void TearDown() override {
        Jqp().Clear();
        ProcedureTest::TearDown();
    }
};

TEST_F(Properties, DescriptorsAreAsDescribed) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(r.probe.dll, "jqp");
        EXPECT_STREQ(r.probe.entry, r.entry);
        EXPECT_EQ(r.probe.in, r.in);
        EXPECT_EQ(r.probe.total, r.in + r.out);
        EXPECT_EQ(r.probe.dims, r.nDims);
        int sum = 0;
        for (int d : r.nDims) sum += d;
        EXPECT_EQ(sum, r.dims);
        EXPECT_EQ(r.probe.types, std::vector<int>(size_t(r.in + r.out), 4));
        EXPECT_EQ(r.probe.marks, r.bIsVar);
        EXPECT_EQ(r.probe.outputMarks, std::vector<int>(size_t(r.out), 0));   // no input past the inputs
        EXPECT_EQ(r.probe.derivatives, r.derivatives);
        EXPECT_EQ(r.probe.kind, r.kind);
        EXPECT_TRUE(r.probe.fortran);
        EXPECT_FALSE(r.probe.otherOptions);
        EXPECT_TRUE(r.probe.keepsList);
        std::string error;
        EXPECT_NE(ztv::FindRoutineSymbol("jqp", r.entry, &error), nullptr) << error;
    }
    EXPECT_EQ(Rows().size(), 41u);
}

// Slot offsets (1-based), the dimension-size list, the counts and the words: inputs in argument
// order, arrays element by element, the outputs after them.
struct Layout {
    std::vector<int64_t> offsets, dims;
    int64_t inputs, outputs;
};
Layout LayoutOf(Form f) {
    switch (f) {
    case Form::Mixture: return {{1, 2, 3, 5}, {2}, 4, 1};
    case Form::Water: return {{1, 2, 3}, {}, 2, 1};
    case Form::Polymer: return {{1, 2, 3, 5, 6, 9, 10}, {2, 3}, 9, 1};
    case Form::Nonconventional: return {{1, 2, 3, 5, 13, 15, 15, 17}, {2, 2, 4, 1, 2, 0, 3, 2, 1}, 16, 1};
    case Form::Weight: return {{1, 3}, {2}, 2, 1};
    case Form::Weights: return {{1}, {2}, 0, 2};
    case Form::Segments: return {{1}, {3}, 0, 3};
    case Form::IdealGas: return {{1, 2, 4}, {2, 2}, 3, 2};
    }
    return {};
}

TEST_F(Properties, EachClassCallsItsRoutineWithItsLayoutAndGetsItsValue) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        auto point = PointFor(r, r.tC, 1.01325, {0.5, 0.5});
        const Outcome o = r.probe.run(*point, r.form, &point->list);
        ASSERT_EQ(o.status, 0);
        const routines::Call& c = o.call;
        EXPECT_EQ(c.entry, r.entry);
        EXPECT_EQ(c.form, r.kind == 4 ? 16 : 14);
        EXPECT_EQ(c.kind, r.derivatives ? 4 : 0);
        EXPECT_EQ(c.status, 1);
        EXPECT_TRUE(c.oneWorkArray);
        const Layout l = LayoutOf(r.form);
        EXPECT_EQ(c.offsets, l.offsets);
        EXPECT_EQ(c.dims, l.dims);
        EXPECT_EQ(c.nOutputValues, l.outputs);
        if (c.form == 14) {
            EXPECT_EQ(c.nInputValues, l.inputs);
        } else {
            EXPECT_TRUE(c.indexListsNull);   // no derivatives asked: no index lists
        }
        ASSERT_EQ(c.words.size(), size_t(l.inputs + l.outputs));
        std::vector<double> packed;
        for (int64_t w = 0; w < l.inputs; ++w) packed.push_back(std::bit_cast<double>(c.words[size_t(w)]));
        std::vector<double> given;
        for (QX_REALVARIABLE* v : point->Inputs(r.form)) given.push_back(v->Real());
        EXPECT_EQ(packed, given);
        ASSERT_EQ(o.values.size(), r.values.size());
        for (size_t k = 0; k < r.values.size(); ++k)
            EXPECT_NEAR(o.values[k], r.values[k], 2e-6 * std::fmax(1.0, std::fabs(r.values[k]))) << "value " << k;
    }
}

// One equation per output element, labelled by output and element, with the output and every
// solver-variable input element as its nonzeros.
TEST_F(Properties, CallsRegisterOneEquationPerOutputElement) {
    QX_TESTPROCS owner;
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        auto point = PointFor(r, 25.0, 1.0, {0.5, 0.5});
        const Registered got = r.probe.registered(*point, r.form, owner);
        const Layout l = LayoutOf(r.form);
        EXPECT_EQ(got.equations, l.outputs);
        EXPECT_EQ(got.nonzeros, l.outputs * (l.inputs + 1));
        if (r.nDims.back() == 0) {
            EXPECT_THAT(got.labels, ElementsAre("[1]"));
        } else {
            std::vector<std::string> labels;
            for (int64_t e = 1; e <= l.outputs; ++e) labels.push_back("[1_" + std::to_string(e) + "]");
            EXPECT_EQ(got.labels, labels);
        }
    }
}

// The segment weights answer one element per segment of the open list's "Segments"; any other count,
// or no open list, is refused rather than answered by position.
TEST_F(Properties, SegmentWeightsNeedOneOutputPerSegment) {
    const Row* r = nullptr;
    for (const Row& row : Rows())
        if (std::string(row.name) == "QXProc_PMOLWEIGHTS_SEG") r = &row;
    ASSERT_NE(r, nullptr);
    for (const std::vector<const char*>& segments : {std::vector<const char*>{}, {"ETHYLENE", "STYRENE"},
                                                     {"A", "B", "C", "D"}}) {
        Point point({"WATER", "METHANE"}, 25.0, 1.0, {0.5, 0.5});
        QX_SetValue set;
        for (const char* n : segments) set += n;
        point.list.Options().HostSetOption("Segments", set);
        EXPECT_LT(r->probe.run(point, Form::Segments, &point.list).status, 0) << segments.size();
    }
    Point point({"WATER", "METHANE"}, 25.0, 1.0, {0.5, 0.5});
    EXPECT_LT(r->probe.run(point, Form::Segments, nullptr).status, 0);
}

// The nonconventional tables reach the routine with the component fastest.
TEST_F(Properties, AttributeTablesRunComponentFastest) {
    const Row& r = Rows()[11];
    ASSERT_STREQ(r.name, "QXProc_PDENS_MASS_NCSOLID");
    Point point({"COAL", "ASH"}, 25.0, 1.0, {0.5, 0.5});
    const routines::Call c = r.probe.run(point, Form::Nonconventional, &point.list).call;
    std::vector<double> first;
    for (size_t w = 4; w < 12; ++w) first.push_back(std::bit_cast<double>(c.words[w]));
    EXPECT_THAT(first, ElementsAre(11, 12, 21, 22, 31, 32, 41, 42));
}

// An empty segment set: size 0, no segment words, the second moment right after the zeroth.
TEST_F(Properties, EmptySegmentSetLeavesNoSegmentWords) {
    Point point({"WATER", "METHANE"}, 25.0, 1.01325, {0.5, 0.5});
    point.sflow.clear();
    const Outcome o = Evaluate<QXProc_PENTR_MOL_LIQP>(point, Form::Polymer, &point.list);
    ASSERT_EQ(o.status, 0);
    EXPECT_THAT(o.call.offsets, ElementsAre(1, 2, 3, 5, 6, 6, 7));
    EXPECT_THAT(o.call.dims, ElementsAre(2, 0));
    EXPECT_EQ(o.call.nInputValues, 6);
    ASSERT_EQ(o.call.words.size(), 7u);
    EXPECT_EQ(std::bit_cast<double>(o.call.words[4]), 2.0);   // zeroth moment
    EXPECT_EQ(std::bit_cast<double>(o.call.words[5]), 5.0);   // second moment
    EXPECT_EQ(o.rows.size(), 7u);                             // 1 + six solver-variable inputs
}

// Every Jacobian row agrees with central differences of the routine's values: the derivatives the
// routine returns (no further call) and the template's finite differences (one call per input).
TEST_F(Properties, DerivativesAgreeWithDifferencesOfTheValues) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        auto point = PointFor(r, 80.0, 3.0, {0.3, 0.7});
        const std::vector<QX_REALVARIABLE*> inputs = point->Inputs(r.form);
        const Outcome o = r.probe.run(*point, r.form, &point->list);
        ASSERT_EQ(o.status, 0);
        // Routine derivatives: one call for both requests; differences: one more per input; no inputs:
        // a call on every request.
        EXPECT_EQ(o.calls, r.derivatives ? 1u : inputs.empty() ? 2u : 1u + inputs.size());
        const size_t width = inputs.size() + 1;
        ASSERT_EQ(o.rows.size(), o.values.size() * width);
        for (size_t k = 0; k < inputs.size(); ++k) {
            QX_REALVARIABLE& v = *inputs[k];
            const double x0 = v.Real(), h = 1e-5 * std::fmax(1.0, std::fabs(x0));
            v.SetCurrentValue(x0 + h);
            const std::vector<double> up = r.probe.run(*point, r.form, &point->list).values;
            v.SetCurrentValue(x0 - h);
            const std::vector<double> down = r.probe.run(*point, r.form, &point->list).values;
            v.SetCurrentValue(x0);
            for (size_t o2 = 0; o2 < o.values.size(); ++o2) {
                EXPECT_EQ(o.rows[o2 * width], 1.0);
                const double slope = (up[o2] - down[o2]) / (2 * h);
                EXPECT_NEAR(-o.rows[o2 * width + 1 + k], slope, 1e-4 * std::fmax(1e-3, std::fabs(slope)))
                    << "output " << o2 << ", input " << k;
            }
        }
    }
}

// The entries form one model: heat capacity = dH/dT, dS/dT = Cp/T, G = H - T S, the gas's Cp - Cv
// from its density's slopes, and the liquid lies one heat of vaporisation below the vapour.
template <class P>
Outcome At(Point& point, Form form = Form::Mixture) {
    return Evaluate<P>(point, form, &point.list);
}

TEST_F(Properties, EntriesFormOneThermodynamicModel) {
    Point point({"WATER", "METHANE"}, 80.0, 3.0, {0.3, 0.7});
    const double T = 80.0 + 273.15;
    const Outcome hl = At<QXProc_PENTH_MOL_LIQ>(point), hv = At<QXProc_PENTH_MOL_VAP>(point);
    const Outcome sl = At<QXProc_PENTR_MOL_LIQ>(point), sv = At<QXProc_PENTR_MOL_VAP>(point);
    const Outcome gl = At<QXProc_PGIBBS_MOL_LIQ>(point), gv = At<QXProc_PGIBBS_MOL_VAP>(point);
    const Outcome cpl = At<QXProc_PCP_MOL_LIQ>(point), cpv = At<QXProc_PCP_MOL_VAP>(point);
    const Outcome cvv = At<QXProc_PCV_MOL_VAP>(point), rhov = At<QXProc_PDENS_MOL_VAP>(point);
    // Row entries are minus the derivatives; input 1 is the temperature.
    EXPECT_NEAR(-hl.rows[1] * 1e6, cpl.values[0], 1e-9);
    EXPECT_NEAR(-hv.rows[1] * 1e6, cpv.values[0], 1e-9);
    EXPECT_NEAR(-sl.rows[1], cpl.values[0] / T, 1e-12);
    EXPECT_NEAR(-sv.rows[1], cpv.values[0] / T, 1e-12);
    EXPECT_NEAR(gl.values[0], hl.values[0] - T * sl.values[0] * 1e-6, 1e-12);
    EXPECT_NEAR(gv.values[0], hv.values[0] - T * sv.values[0] * 1e-6, 1e-12);
    // Cp - Cv = -T (dV/dT)^2 / (dV/dP) of the density's own slopes (kmol/m3, bar: 100 kJ/kmol/K per
    // bar m3/kmol/K); the ideal gas's R only at zero pressure.
    const double rho = rhov.values[0], rhoT = -rhov.rows[1], rhoP = -rhov.rows[2];
    EXPECT_NEAR(cpv.values[0] - cvv.values[0], 100 * T * rhoT * rhoT / (rho * rho * rhoP), 1e-6);
    EXPECT_GT(cpv.values[0] - cvv.values[0], kR);

    // At water's vapour pressure at 25 C (3.1699 kPa, the steam tables), where its vapour exists.
    Point water({"WATER"}, 25.0, 0.031699, {1.0});
    const double hvap = At<QXProc_PENTH_MOL_VAP>(water).values[0] - At<QXProc_PENTH_MOL_LIQ>(water).values[0];
    // Published 43.99 kJ/mol; the liquid follows its published heat capacity from the boiling point,
    // and the ideal vapour leaves the steam's departure out: 0.5% low.
    EXPECT_NEAR(hvap, 0.04399, 0.01 * 0.04399);
    // The free-water entries are those of pure WATER, whatever the list holds.
    Point hotWater({"WATER"}, 80.0, 3.0, {1.0});
    EXPECT_DOUBLE_EQ(At<QXProc_PENTH_MOL_WAT>(point, Form::Water).values[0], At<QXProc_PENTH_MOL_LIQ>(hotWater).values[0]);
    EXPECT_DOUBLE_EQ(At<QXProc_PENTR_MOL_WAT>(point, Form::Water).values[0], At<QXProc_PENTR_MOL_LIQ>(hotWater).values[0]);
}

// A routine works on the components of the list whose properties call is open around it, in the
// list's order; unknown names get the neutral entry; fractions that do not match the list fail.
TEST_F(Properties, RoutinesWorkOnTheComponentsOfTheBracketingList) {
    Point forward({"WATER", "METHANE"}, 25.0, 1.0, {1.0, 0.0});
    Point backward({"METHANE", "WATER"}, 25.0, 1.0, {1.0, 0.0});
    EXPECT_THAT(At<QXProc_PMOLWEIGHT>(forward, Form::Weight).values, ElementsAre(18.015));
    EXPECT_THAT(At<QXProc_PMOLWEIGHT>(backward, Form::Weight).values, ElementsAre(16.043));
    EXPECT_THAT(At<QXProc_PMOLWEIGHTS>(backward, Form::Weights).values, ElementsAre(16.043, 18.015));

    Point unknown({"water", "NOSUCH"}, 25.0, 1.0, {0.5, 0.5});
    EXPECT_THAT(At<QXProc_PMOLWEIGHTS>(unknown, Form::Weights).values, ElementsAre(18.015, 1.0));
    EXPECT_EQ(ztv::PropertiesComponentCount(), -1);   // closed again after the call

    Point none({}, 25.0, 1.0, {});
    const Outcome nothing = At<QXProc_PMOLWEIGHT>(none, Form::Weight);
    EXPECT_THAT(nothing.values, ElementsAre(0.0));
    EXPECT_THAT(nothing.rows, ElementsAre(1.0));

    Point three({"WATER", "METHANE", "ETHANE"}, 25.0, 1.0, {0.5, 0.5, 0.0});
    Made<QXProc_PENTH_MOL_VAP> shortArray(
        [&](QX_DynamicProcExtensions& a) {
            a.Argument(*three.t), a.Argument(*three.p), Point::Array(a, three.x, 2), a.Argument(*three.out[0]);
        },
        0, &three.list);
    int status = 0;
    shortArray.Residuals(&status);
    EXPECT_EQ(status, ztv::kRoutineFailed);
    const Outcome noList = Evaluate<QXProc_PENTH_MOL_VAP>(forward, Form::Mixture, nullptr);
    EXPECT_EQ(noList.status, ztv::kRoutineFailed);
    EXPECT_EQ(Evaluate<QXProc_PENTH_MOL_WAT>(forward, Form::Water, nullptr).status, 0);   // no fractions to match
    EXPECT_EQ(forward.list.HostPropertiesCalls().begun, forward.list.HostPropertiesCalls().ended);
}

// Temperatures at or below absolute zero, and pressures whose logarithm the gas entropy needs, fail;
// so does a liquid with no volume.
TEST_F(Properties, RoutinesRefuseWhatTheyCannotCompute) {
    Point cold({"WATER", "METHANE"}, -273.15, 1.0, {0.5, 0.5});
    Point vacuum({"WATER", "METHANE"}, 25.0, 0.0, {0.5, 0.5});
    Point empty({"WATER", "METHANE"}, 25.0, 1.0, {0.0, 0.0});
    EXPECT_EQ(At<QXProc_PENTH_MOL_LIQ>(cold).status, ztv::kRoutineFailed);
    EXPECT_EQ(At<QXProc_PENTR_MOL_VAP>(vacuum).status, ztv::kRoutineFailed);
    EXPECT_EQ(At<QXProc_PENTR_MOL_LIQ>(vacuum).status, 0);
    EXPECT_EQ(At<QXProc_PDENS_MOL_LIQ>(empty).status, ztv::kRoutineFailed);
    EXPECT_EQ(At<QXProc_PDENS_MOL_VAP>(vacuum).values, std::vector<double>{0.0});
}

}  // namespace
