// The local property module's procedures against its stand-in "QXPropMod": the descriptors, the
// stage-equilibrium relations, the fits that make local-model data sets with their precall, postcall
// and write-back, and the evaluators that read the data sets, against jqp's entries where the
// single-phase fits anchor at them. The liquid-liquid and three-phase fits against the evaluated
// mutual solubilities of water and benzene at 25 C (x benzene in water 4.1e-4, x water in benzene
// 2.7e-3, IUPAC-NIST Solubility Data Series), and water with ethanol, miscible in all proportions; the
// three-phase fits of water, benzene and methane against jqp's own three-phase flash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "probes.h"
#include "replaced_new.h"
#include "tessel/frame/container.h"
#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/types/real_variables.h"
#include "test_types.h"

// The free-water stage relations asked for the derivatives their routines return, which the library's
// classes leave to differences.
QX_PROCEDURE_LOCAL(PykxWaterD, "QXPropMod", "KW55IF_spykxw", F, 1, (ReturnsDerivatives), ComponentList,
                   Marked(Real, 1), Marked(Real, 1), Marked(Real, 1), Marked(Real), Marked(Real), Out(Real, 1))
QX_PROCEDURE_LOCAL(PykxMurphreeWaterD, "QXPropMod", "KW55IF_spykx_murphreew", F, 1, (ReturnsDerivatives),
                   ComponentList, Marked(Real, 1), Marked(Real, 1), Marked(Real, 1), Marked(Real, 1), Marked(Real),
                   Marked(Real), Out(Real, 1))

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

namespace {

constexpr double kFirstHandle = 1000001.0;
constexpr double kR = 8.314462618;

double Kelvin(double t) { return t + 273.15; }
// exp(b (1/T0K - 1/TK)), temperatures in C.
double Arrhenius(double b, double t0, double t) { return std::exp(b * (1 / Kelvin(t0) - 1 / Kelvin(t))); }

template <class P>
constexpr bool kListed = std::is_constructible_v<P, bool, int, QX_COMPONENTLISTNAME*>;

// How a test hands over an input: a real variable, a real array of variables, the variable that holds
// a data-set handle, a real or integer constant, a string parameter by reference, or an array of them.
struct Handle {
    double value;
};
struct Constant {
    double value;
};
using Texts = std::vector<const char*>;
using In = std::variant<double, std::vector<double>, Handle, Constant, int, const char*, Texts>;
using Names = std::vector<const char*>;

// A procedure object of class P as JacPattern makes it, on the inputs given and on output variables of
// value 0 (arrays of n), with a component list of its own (of the names given) when the class keeps one.
template <class P>
struct Bound {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> inputs;   // every real input element, in order
    int handle = -1;                                         // the one that holds the handle
    std::vector<std::unique_ptr<QX_STRINGPARAMETER>> texts;
    std::vector<std::unique_ptr<QX_REALVARIABLE>> outputs;
    QX_COMPONENTLISTNAME list{true};
    std::unique_ptr<Made<P>> made;

    explicit Bound(const std::vector<In>& in, int n = 1, const Names& names = {}) {
        QX_SetValue listed;
        for (const char* name : names) listed += name;
        list.Components().HostSetContents(listed);
        auto text = [&](const char* s) {
            texts.push_back(std::make_unique<QX_STRINGPARAMETER>(true));
            texts.back()->SetCurrentValue(s);
        };
        for (const In& i : in) {
            if (auto* x = std::get_if<double>(&i)) inputs.push_back(Variable(*x));
            if (auto* h = std::get_if<Handle>(&i)) {
                handle = int(inputs.size());
                inputs.push_back(Variable(h->value));
            }
            if (auto* xs = std::get_if<std::vector<double>>(&i))
                for (double x : *xs) inputs.push_back(Variable(x));
            if (auto* s = std::get_if<const char*>(&i)) text(*s);
            if (auto* ss = std::get_if<Texts>(&i))
                for (const char* s : *ss) text(s);
        }
        for (int j = P::InputArgs(); j < P::TotalArgs(); ++j)
            for (int k = 0; k < (P::Dimensions(j) ? n : 1); ++k) outputs.push_back(Variable(0.0));
        auto describe = [&](QX_DynamicProcExtensions& a) {
            size_t v = 0, t = 0, o = 0;
            auto array = [&](size_t size, auto& list, size_t& next) {
                a.Argument();
                a.SetDimensionSize(int(size));
                for (size_t k = 0; k < size; ++k) a.Element(*list[next++]);
            };
            for (const In& i : in) {
                if (std::holds_alternative<double>(i) || std::holds_alternative<Handle>(i)) a.Argument(*inputs[v++]);
                if (auto* xs = std::get_if<std::vector<double>>(&i)) array(xs->size(), inputs, v);
                if (auto* c = std::get_if<Constant>(&i)) a.Argument(c->value);
                if (auto* m = std::get_if<int>(&i)) a.Argument(*m);
                if (std::holds_alternative<const char*>(i)) a.Argument(*texts[t++]);
                if (auto* ss = std::get_if<Texts>(&i)) array(ss->size(), texts, t);
            }
            for (int j = P::InputArgs(); j < P::TotalArgs(); ++j) {
                if (P::Dimensions(j) == 0) a.Argument(*outputs[o++]);
                else array(size_t(n), outputs, o);
            }
        };
        if constexpr (kListed<P>) made = std::make_unique<Made<P>>(describe, 0, &list);
        else made = std::make_unique<Made<P>>(describe);
    }
    // The routine's values: each output variable less its residual.
    std::vector<double> Values(int* status = nullptr) const {
        std::vector<double> r = made->Residuals(status);
        for (size_t k = 0; k < r.size(); ++k) r[k] = outputs[k]->Real() - r[k];
        return r;
    }
    std::vector<double> InputValues() const {
        std::vector<double> v;
        for (const auto& x : inputs) v.push_back(x->Real());
        return v;
    }
    // What the routine left in the first output slot.
    double FirstOutputSlot() const {
        return std::bit_cast<double>((*made)->HostWorkArray()[(*made)->GetOffset(P::InputArgs())]);
    }
};

template <class P>
std::vector<double> ValuesOf(const std::vector<In>& in, int n = 1, const Names& names = {}) {
    return Bound<P>(in, n, names).Values();
}

// A text input as the routine found it: 40 characters, trailing blanks dropped.
std::string TextOf(const routines::Call& c, int arg) {
    const size_t word = size_t(c.offsets[size_t(arg)] - c.offsets[0]);
    std::string s(reinterpret_cast<const char*>(c.words.data() + word), 40);
    s.erase(s.find_last_not_of(std::string(" \0", 2)) + 1);
    return s;
}

class LocalModule : public ProcedureTest {
protected:
    void SetUp() override {
        ProcedureTest::SetUp();
        module.Clear();
    }
    void TearDown() override {
        module.Clear();
        ProcedureTest::TearDown();
    }
    routines::Log& module = RoutineLog("QXPropMod");
};

// ---- descriptors --------------------------------------------------------------------------------

struct Row {
    std::string name, dll, entry;
    int inputs, outputs;
    std::vector<int> types, dims, marked;   // marked: the inputs the routine may change
    std::string options;
};

template <class P>
std::unique_ptr<P> Temporary() {
    if constexpr (kListed<P>) return std::make_unique<P>(true, 0, nullptr);
    else return std::make_unique<P>(true, 0);
}

template <class P>
Row Of(const char* name) {
    auto p = Temporary<P>();
    Row r{name, p->DLLName(), p->ProcedureName(), P::InputArgs(), P::OutputArgs(), {}, {}, {}, {}};
    for (int i = 0; i < P::TotalArgs(); ++i) {
        r.types.push_back(P::Type(i));
        r.dims.push_back(P::Dimensions(i));
    }
    for (int i = 0; i < P::InputArgs(); ++i)
        if (P::IsVariableInput(i)) r.marked.push_back(i);
    for (auto [on, word] : {std::pair{P::ReturnsDerivatives(), "derivatives"}, {P::AlwaysCall(), "always"},
                            {p->PresetOutputs(), "preset"}, {P::PostsetInputs(), "postset"}, {kListed<P>, "list"}})
        if (on) r.options += r.options.empty() ? word : std::string(" ") + word;
    return r;
}

std::vector<int> Ones(int size, std::vector<int> at) {
    std::vector<int> v(size_t(size), 0);
    for (int i : at) v[size_t(i)] = 1;
    return v;
}
std::vector<int> Upto(int n, std::vector<int> more = {}) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    v.insert(v.end(), more.begin(), more.end());
    return v;
}
std::vector<int> Codes(std::vector<std::pair<int, int>> runs) {   // (code, count) runs
    std::vector<int> v;
    for (auto [code, count] : runs) v.insert(v.end(), size_t(count), code);
    return v;
}

TEST_F(LocalModule, DescriptorRowsSpotChecked) {
    const Row expected[] = {
        {"PYKX", "QXPropMod", "KW55IF_spykxD", 7, 1, {4, 4, 4, 4, 4, 4, 5, 4}, {1, 1, 1, 0, 0, 0, 0, 1}, {0, 1, 2, 4, 5},
         "derivatives list"},
        {"PYKXP", "jqp", "KW55IF_spykxp", 10, 1, Codes({{4, 9}, {5, 1}, {4, 1}}), Ones(11, {0, 1, 2, 7, 10}),
         {0, 1, 2, 4, 5, 6, 7, 8}, "list"},
        {"PYKX_WAT", "QXPropMod", "KW55IF_spykxw", 5, 1, Codes({{4, 6}}), {1, 1, 1, 0, 0, 1}, Upto(5), "list"},
        {"PYKXL", "QXPropMod", "KW55IF_spykxl", 9, 1, {4, 4, 4, 4, 4, 4, 5, 4, 2, 4}, Ones(10, {}), {0, 1, 2, 4, 5},
         "derivatives always list"},
        {"PYKX_MURPHREE", "QXPropMod", "KW55IF_spykx_murphreeD", 8, 1, Codes({{4, 7}, {5, 1}, {4, 1}}),
         {1, 1, 1, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 4, 5, 6}, "derivatives list"},
        {"PYKX_MURPHREE_WAT", "QXPropMod", "KW55IF_spykx_murphreew", 6, 1, Codes({{4, 7}}), {1, 1, 1, 1, 0, 0, 1},
         Upto(6), "list"},
        {"PYKX_MURPHREEL", "QXPropMod", "KW55IF_spykx_murphreel", 10, 1, {4, 4, 4, 4, 4, 4, 4, 5, 4, 2, 4}, Ones(11, {}),
         {0, 1, 2, 4, 5, 6}, "derivatives always list"},
        {"PDENS_MASS_LIQL", "QXPropMod", "KW55IF_jqpldx", 3, 1, {4, 4, 2, 4}, Ones(4, {}), {0, 1}, "derivatives always"},
        {"PMOLWEIGHTL", "QXPropMod", "KW55IF_jqp0wx", 2, 1, {4, 4, 4}, {1, 0, 0}, {0, 1}, "derivatives always"},
        {"PENTH_MOL_LIQL", "QXPropMod", "KW55IF_jqplex", 4, 1, {4, 4, 4, 2, 4}, {0, 1, 0, 0, 0}, {0, 1, 2},
         "derivatives always"},
        {"PENTR_MOL_VAPL", "QXPropMod", "KW55IF_jqpvsx", 4, 1, Codes({{4, 5}}), {0, 0, 1, 0, 0}, Upto(4),
         "derivatives always"},
        {"PENTR_MOL_WATL", "QXPropMod", "KW55IF_jqpwsx", 2, 1, {4, 4, 4}, {0, 0, 0}, {0, 1}, "derivatives always"},
        {"PKVALUESL", "QXPropMod", "KW55IF_jqp0kx", 4, 1, {4, 4, 4, 2, 4}, {0, 0, 0, 0, 1}, {0, 1, 2},
         "derivatives always"},
        {"PKLLVALUESL", "QXPropMod", "KW55IF_jqpkll", 2, 1, {4, 4, 4}, {0, 0, 1}, {0, 1}, "derivatives always"},
        {"PFLASH2_PAR", "QXPropMod", "KW55IF_jql2pf", 13, 1, Codes({{4, 12}, {2, 1}, {4, 1}}), Ones(14, {2, 3, 5}),
         Upto(12), "always preset postset list"},
        {"PFLASH2W_PAR", "QXPropMod", "KW55IF_jql2pw", 18, 1, Codes({{4, 19}}), Ones(19, {2, 3, 6}), Upto(18),
         "postset list"},
        {"PFLASH3_PAR", "QXPropMod", "KW55IF_jql3pf", 21, 3, Codes({{4, 20}, {2, 1}, {4, 3}}),
         Ones(24, {2, 3, 4, 7, 8}), Upto(20), "always preset postset list"},
        {"PFLASH3KC_PAR", "QXPropMod", "KW55IF_jql3pfkc", 23, 3, Codes({{4, 20}, {2, 1}, {5, 2}, {4, 3}}),
         Ones(26, {2, 3, 4, 7, 8, 22}), Upto(20, {22}), "always preset postset list"},
        {"PLLEKC_PAR", "QXPropMod", "KW55IF_jqlllekc", 17, 3, Codes({{4, 15}, {5, 2}, {4, 3}}), Ones(20, {2, 3, 6, 16}),
         Upto(15, {16}), "always preset postset list"},
        {"PLWE_PAR", "QXPropMod", "KW55IF_jqllwe", 13, 1, Codes({{4, 14}}), Ones(14, {2}), Upto(13), "postset list"},
        {"PVAPOR_PAR", "QXPropMod", "KW55IF_jqlvpr", 3, 1, {4, 4, 4, 4}, {0, 0, 1, 0}, {0, 1, 2}, "always preset list"},
        {"PWAT_ENTR_PAR", "QXPropMod", "KW55IF_jqlwsp", 2, 1, {4, 4, 4}, {0, 0, 0}, {0, 1}, "always preset list"},
    };
    const Row got[] = {
        Of<QXProc_PYKX>("PYKX"), Of<QXProc_PYKXP>("PYKXP"), Of<QXProc_PYKX_WAT>("PYKX_WAT"),
        Of<QXProc_PYKXL>("PYKXL"), Of<QXProc_PYKX_MURPHREE>("PYKX_MURPHREE"),
        Of<QXProc_PYKX_MURPHREE_WAT>("PYKX_MURPHREE_WAT"), Of<QXProc_PYKX_MURPHREEL>("PYKX_MURPHREEL"),
        Of<QXProc_PDENS_MASS_LIQL>("PDENS_MASS_LIQL"), Of<QXProc_PMOLWEIGHTL>("PMOLWEIGHTL"),
        Of<QXProc_PENTH_MOL_LIQL>("PENTH_MOL_LIQL"), Of<QXProc_PENTR_MOL_VAPL>("PENTR_MOL_VAPL"),
        Of<QXProc_PENTR_MOL_WATL>("PENTR_MOL_WATL"), Of<QXProc_PKVALUESL>("PKVALUESL"),
        Of<QXProc_PKLLVALUESL>("PKLLVALUESL"), Of<QXProc_PFLASH2_PAR>("PFLASH2_PAR"),
        Of<QXProc_PFLASH2W_PAR>("PFLASH2W_PAR"), Of<QXProc_PFLASH3_PAR>("PFLASH3_PAR"),
        Of<QXProc_PFLASH3KC_PAR>("PFLASH3KC_PAR"), Of<QXProc_PLLEKC_PAR>("PLLEKC_PAR"),
        Of<QXProc_PLWE_PAR>("PLWE_PAR"), Of<QXProc_PVAPOR_PAR>("PVAPOR_PAR"), Of<QXProc_PWAT_ENTR_PAR>("PWAT_ENTR_PAR"),
    };
    ASSERT_EQ(std::size(got), std::size(expected));
    for (size_t k = 0; k < std::size(got); ++k) {
        const Row &e = expected[k], &g = got[k];
        EXPECT_EQ(g.dll, e.dll) << e.name;
        EXPECT_EQ(g.entry, e.entry) << e.name;
        EXPECT_EQ(g.inputs, e.inputs) << e.name;
        EXPECT_EQ(g.outputs, e.outputs) << e.name;
        EXPECT_EQ(g.types, e.types) << e.name;
        EXPECT_EQ(g.dims, e.dims) << e.name;
        EXPECT_EQ(g.marked, e.marked) << e.name;
        EXPECT_EQ(g.options, e.options) << e.name;
    }
}

template <class... P>
void ExpectModuleEntries() {
    auto one = []<class Q>(Q*) {
        auto p = Temporary<Q>();
        std::string error;
        EXPECT_STREQ(p->DLLName(), "QXPropMod") << p->ProcedureName();
        EXPECT_NE(ztv::FindRoutineSymbol(p->DLLName(), p->ProcedureName(), &error), nullptr) << error;
    };
    (one(static_cast<P*>(nullptr)), ...);
}

// Every class but the polymer stage relation (a physical-property routine) names an entry of the module.
TEST_F(LocalModule, EveryModuleEntryExists) {
    ExpectModuleEntries<QXProc_PYKX, QXProc_PYKX_WAT, QXProc_PYKXL, QXProc_PYKX_MURPHREE, QXProc_PYKX_MURPHREE_WAT,
                        QXProc_PYKX_MURPHREEL, QXProc_PDENS_MASS_LIQL, QXProc_PDENS_MASS_WATL, QXProc_PDENS_MOL_VAPL,
                        QXProc_PMOLWEIGHTL, QXProc_PENTH_MOL_LIQL, QXProc_PENTH_MOL_VAPL, QXProc_PENTH_MOL_WATL,
                        QXProc_PENTR_MOL_LIQL, QXProc_PENTR_MOL_VAPL, QXProc_PENTR_MOL_WATL, QXProc_PKVALUESL,
                        QXProc_PKVALUES_WATL, QXProc_PKLLVALUESL, QXProc_PKLWVALUEL, QXProc_PFLASH2_PAR,
                        QXProc_PFLASH2W_PAR, QXProc_PFLASH3_PAR, QXProc_PFLASH3KC_PAR, QXProc_PLLE_PAR,
                        QXProc_PLLEKC_PAR, QXProc_PLWE_PAR, QXProc_PLIQUID_PAR, QXProc_PVAPOR_PAR, QXProc_PWAT_PAR,
                        QXProc_PLIQ_ENTR_PAR, QXProc_PVAP_ENTR_PAR, QXProc_PWAT_ENTR_PAR>();
}


// ---- stage equilibrium --------------------------------------------------------------------------

// The reference K-values of the stand-in: (2 / (1 + i)) exp(3000 (1/298.15 - 1/TK)) / P.
double ReferenceK(size_t i, double t, double p) { return 2.0 / double(1 + i) * Arrhenius(3000, 25, t) / p; }

// Components whose liquid is far from ideal, so that jqp's K-values follow the composition.
const Names kMixture{"WATER", "ETHANOL", "BENZENE"};

// jqp's own K-values (its entry jqid0kx) of the mixture at t, p, x and y.
std::vector<double> JqpK(double t, double p, const std::vector<double>& x, const std::vector<double>& y) {
    return ValuesOf<QXProc_PKVALUES>({t, p, x, y}, int(x.size()), kMixture);
}

// The array forms take jqp's K-values of the list around them, under the vapour given: where that
// vapour is the one the relation makes of jqp's K-values, every residual is zero, for every
// efficiency form, the free-water forms (no lock) included.
TEST_F(LocalModule, ArrayStageRelationsHoldAtAJqpEquilibrium) {
    const std::vector<double> x{0.5, 0.3, 0.2};
    const double t = 60;
    // Near the bubble pressure: K goes nearly as 1 / P.
    const std::vector<double> atOneBar = JqpK(t, 1.0, x, x);
    double p = 0;
    for (size_t i = 0; i < 3; ++i) p += atOneBar[i] * x[i];
    struct Case {
        const char* what;
        std::vector<double> eff;
        double lock;
        std::vector<double> yin;   // empty: the vaporization form
        bool water = false;        // the free-water form
    };
    const Case cases[] = {
        {"an equilibrium stage", {1.0, 1.0, 1.0}, 0.0, {}},
        {"vaporization efficiencies and a lock", {0.9, 0.7, 0.5}, 0.2, {}},
        {"Murphree efficiencies", {0.9, 0.7, 0.5}, 0.0, {0.3, 0.5, 0.2}},
        {"Murphree efficiencies and a lock", {0.9, 0.7, 0.5}, 0.1, {0.3, 0.5, 0.2}},
        {"free water, vaporization efficiencies", {0.9, 0.7, 0.5}, 0.0, {}, true},
        {"free water, Murphree efficiencies", {0.9, 0.7, 0.5}, 0.0, {0.3, 0.5, 0.2}, true},
    };
    for (const Case& c : cases) {
        std::vector<double> y = x, yin = c.yin.empty() ? std::vector<double>(3, 0.0) : c.yin;
        for (int round = 0; round < 100; ++round) {
            const std::vector<double> k = JqpK(t, p, x, y);
            for (size_t i = 0; i < 3; ++i) y[i] = yin[i] + c.eff[i] * ((1 + c.lock) * k[i] * x[i] - yin[i]);
        }
        const std::vector<double> r =
            c.water ? (c.yin.empty() ? ValuesOf<QXProc_PYKX_WAT>({y, x, c.eff, t, p}, 3, kMixture)
                                     : ValuesOf<QXProc_PYKX_MURPHREE_WAT>({y, x, c.eff, yin, t, p}, 3, kMixture))
            : c.yin.empty() ? ValuesOf<QXProc_PYKX>({y, x, c.eff, c.lock, t, p, "Vapor-Liquid"}, 3, kMixture)
                            : ValuesOf<QXProc_PYKX_MURPHREE>({y, x, c.eff, c.lock, yin, t, p, "Vapor-Liquid"}, 3, kMixture);
        EXPECT_THAT(r, Pointwise(DoubleNear(1e-14), std::vector<double>(3, 0.0))) << c.what;
    }
}

TEST_F(LocalModule, StageRelationsOfTheArrayForms) {
    const std::vector<double> y{0.5, 0.3, 0.2}, x{0.1, 0.3, 0.6}, eff{1.0, 0.8, 0.5}, yin{0.4, 0.4, 0.2};
    const double t = 50, p = 2;
    Bound<QXProc_PYKX> vaporization({y, x, eff, Constant{0.0}, t, p, "Vapor-Liquid"}, 3, kMixture);
    vaporization.Values();
    EXPECT_EQ(module.calls.back().kind, 4);   // values and derivatives
    EXPECT_EQ(TextOf(module.calls.back(), 6), "Vapor-Liquid");
    // The phase text is passed by reference: a new value reaches the next call.
    vaporization.texts[0]->SetCurrentValue("Vapor-Liquid-Liquid");
    vaporization.made->Residuals();
    ASSERT_EQ(module.calls.size(), 2u);
    EXPECT_EQ(TextOf(module.calls.back(), 6), "Vapor-Liquid-Liquid");

    // The free-water form has no lock, takes jqp's K-values at X1 and Y and is called for values only.
    Bound<QXProc_PYKX_MURPHREE_WAT> water({y, x, eff, yin, t, p}, 3, kMixture);
    const std::vector<double> r = water.Values(), k = JqpK(t, p, x, y);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i], y[i] - yin[i] - eff[i] * (k[i] * x[i] - yin[i]), 1e-12) << i;
    EXPECT_EQ(module.calls.back().kind, 0);
}

// The inputs of a three-phase fit at t, p: the phases' compositions and the liquids' fractions
// (T, P, X1, X2, Y, LF1, LF2 at input values 0-1, 2-4, 5-7, 8-10, 11, 12 for three components), then
// K1, K2 (13-15, 16-18), HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV (19-29) of
// no state, the damping switch, and in the key-component form the identification method and keys.
template <class P>
std::vector<In> ThreePhaseInputs(double t, double p, const std::vector<double>& x1, const std::vector<double>& x2,
                                 const std::vector<double>& y, double lf1, double lf2, const char* method = "Density",
                                 const Texts& keys = {"WATER"}) {
    const std::vector<double> k(x1.size(), 1.0);
    std::vector<In> in{t, p, x1, x2, y, lf1, lf2, k, k, -0.03, -0.02, 0.01, 700.0, 900.0, 9.0, 40.0, 0.07, 50.0,
                       30.0, 40.0, 1};
    if constexpr (std::is_same_v<P, QXProc_PFLASH3KC_PAR>) in.insert(in.end(), {In{method}, In{keys}});
    return in;
}

std::vector<double> Slice(const std::vector<double>& v, size_t at, size_t n) {
    return std::vector<double>(v.begin() + long(at), v.begin() + long(at + n));
}

// A three-phase fit over WATER, BENZENE and METHANE at 40 C and 5 bar, handed a rough guess of the
// three phases: it splits the feed into a vapour and two liquids of different K-values, which it
// writes back.
struct ThreePhaseFit {
    static constexpr double t = 40.0, p = 5.0;
    Bound<QXProc_PFLASH3_PAR> fit{ThreePhaseInputs<QXProc_PFLASH3_PAR>(t, p, {0.1, 0.8, 0.1}, {0.8, 0.1, 0.1},
                                                                       {0.1, 0.1, 0.8}, 0.3, 0.3),
                                  3, {"WATER", "BENZENE", "METHANE"}};
    double handle = fit.Values()[0];
    std::vector<double> k1 = Slice(fit.InputValues(), 13, 3), k2 = Slice(fit.InputValues(), 16, 3);
};

// The local forms take one component and its own K in the numbered liquid of the data set, found by
// the names of the list the fit ran over, moved to T and P as the K evaluator moves it.
TEST_F(LocalModule, LocalStageRelationReadsTheNamedComponentsK) {
    ThreePhaseFit fit;
    ASSERT_GE(fit.handle, kFirstHandle);
    const double move = Arrhenius(3000, fit.t, 60) * fit.p / 1.5;
    ASSERT_GT(std::fabs(fit.k1[1] / fit.k2[1] - 1), 0.5);
    struct Case {
        const char* name;
        int liquid;
        double k;   // at the fit point
    };
    for (const Case& c : {Case{"METHANE", 1, fit.k1[2]}, {"METHANE", 2, fit.k2[2]}, {"BENZENE", 1, fit.k1[1]},
                          {"water", 2, fit.k2[0]}}) {
        const std::vector<In> in{0.5, 0.2, 0.9, Constant{0.1}, 60.0, 1.5, c.name, Handle{fit.handle}, c.liquid};
        const double expected = 0.5 - 0.9 * 1.1 * c.k * move * 0.2;
        EXPECT_NEAR(ValuesOf<QXProc_PYKXL>(in)[0], expected, 1e-12 * std::fmax(1.0, std::fabs(expected)))
            << c.name << " " << c.liquid;
    }
    // A handle that names no data set: the reference data set over the list around the call.
    const std::vector<In> reference{0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "B", Handle{1.0}, 1};
    EXPECT_NEAR(ValuesOf<QXProc_PYKXL>(reference, 1, {"A", "B", "C"})[0], 0.5 - 0.9 * ReferenceK(1, 60, 1.5) * 0.2, 1e-12);

    // A component the data set does not know fails the call, and so does a liquid it does not have.
    Bound<QXProc_PFLASH2_PAR> unnamed({80.0, 2.0, std::vector<double>{0.2, 0.8}, std::vector<double>{0.6, 0.4}, 0.4,
                                       std::vector<double>{3.0, 0.5}, -0.03, 0.01, 700.0, 0.07, 50.0, 40.0, 0});
    const Handle outsideAList{unnamed.Values()[0]};
    struct Failing {
        const char* what;
        std::vector<In> in;
        Names list;
    };
    const Failing failing[] = {
        {"a name the fit did not record",
         {0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "ETHANE", Handle{fit.handle}, 1},
         {}},
        {"a third liquid", {0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "METHANE", Handle{fit.handle}, 3}, {}},
        {"a fit outside a list of its components", {0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "A", outsideAList, 1},
         {"A", "B"}},
        {"the reference over a list without the name", {0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "B", Handle{1.0}, 1},
         {"A"}},
    };
    for (const Failing& c : failing) {
        int status = 0;
        Bound<QXProc_PYKXL>(c.in, 1, c.list).Values(&status);
        EXPECT_EQ(status, ztv::kRoutineFailed) << c.what;
    }
}

// The name is a constant copied from the component iteration, inside the list's bracket.
TEST_F(LocalModule, LocalStageRelationTakesTheIteratedName) {
    ThreePhaseFit fit;
    auto y = Variable(0.5), x = Variable(0.2), eff = Variable(0.9), yin = Variable(0.3), t = Variable(60.0),
         p = Variable(1.5), dsid = Variable(fit.handle), resid = Variable(0.0);
    QX_COMPONENTLISTNAME list(true);
    Made<QXProc_PYKX_MURPHREEL> local(
        [&](QX_DynamicProcExtensions& a) {
            QX_SetValue names;   // gone when the description ends
            names += "METHANE";
            QX_StringSetIter c(names);
            c.Next();
            for (QX_VarParam* v : {y.get(), x.get(), eff.get()}) a.Argument(*v);
            a.Argument(0.0);
            for (QX_VarParam* v : {yin.get(), t.get(), p.get()}) a.Argument(*v);
            a.Argument(c);
            a.Argument(*dsid);
            a.Argument(2);
            a.Argument(*resid);
        },
        0, &list);
    const double k = fit.k2[2] * Arrhenius(3000, fit.t, 60) * fit.p / 1.5;
    const double r = 0.5 - 0.3 - 0.9 * (k * 0.2 - 0.3);
    // RESID less it
    EXPECT_THAT(local.Residuals(), ElementsAre(DoubleNear(-r, 1e-12 * std::fmax(1.0, std::fabs(r)))));
    EXPECT_EQ(TextOf(module.calls.back(), 7), "METHANE");
    EXPECT_EQ(list.HostPropertiesCalls().begun, 1u);   // the list brackets the call
}

// ---- fits and evaluators --------------------------------------------------------------------------

// A two-phase fit at 80 C and 2 bar with the properties it is given; its evaluators give them back at
// the fit point and follow the documented local models away from it.
TEST_F(LocalModule, EvaluatorsReproduceTheFitAtItsPointAndFollowTheLocalModelsAway) {
    const std::vector<double> x{0.2, 0.3, 0.5}, y{0.5, 0.3, 0.2}, k{3.0, 1.0, 0.2};
    Bound<QXProc_PFLASH2_PAR> fit({80.0, 2.0, x, y, 0.4, k, -0.03, 0.01, 700.0, 0.07, 50.0, 40.0, 1});
    const double h = fit.Values()[0];
    ASSERT_GE(h, kFirstHandle);
    const Handle dsid{h};

    EXPECT_THAT(ValuesOf<QXProc_PENTH_MOL_LIQL>({80.0, x, dsid, 1}), ElementsAre(DoubleNear(-0.03, 1e-15)));
    EXPECT_THAT(ValuesOf<QXProc_PENTH_MOL_VAPL>({80.0, 2.0, y, dsid}), ElementsAre(DoubleNear(0.01, 1e-15)));
    EXPECT_THAT(ValuesOf<QXProc_PDENS_MASS_LIQL>({80.0, dsid, 1}), ElementsAre(700.0));
    EXPECT_THAT(ValuesOf<QXProc_PDENS_MOL_VAPL>({80.0, 2.0, dsid}), ElementsAre(DoubleNear(0.07, 1e-15)));
    EXPECT_THAT(ValuesOf<QXProc_PMOLWEIGHTL>({x, dsid}), ElementsAre(DoubleNear(50.0, 1e-12)));
    EXPECT_THAT(ValuesOf<QXProc_PKVALUESL>({80.0, 2.0, dsid, 1}, 3), Pointwise(DoubleNear(1e-14), k));

    // Away from it: 90 C, 4 bar, another composition.
    const std::vector<double> x2{0.1, 0.1, 0.8};
    const double shift = 1e-3 * (0.1 - 0.3) + 2e-3 * (0.8 - 0.5);
    EXPECT_THAT(ValuesOf<QXProc_PENTH_MOL_LIQL>({90.0, x2, dsid, 1}),
                ElementsAre(DoubleNear(-0.03 + 1.5e-4 * 10 + shift, 1e-15)));
    EXPECT_THAT(ValuesOf<QXProc_PDENS_MASS_LIQL>({90.0, dsid, 1}), ElementsAre(DoubleNear(700 * (1 - 1e-2), 1e-12)));
    EXPECT_THAT(ValuesOf<QXProc_PDENS_MOL_VAPL>({90.0, 4.0, dsid}),
                ElementsAre(DoubleNear(0.07 * 2 * Kelvin(80) / Kelvin(90), 1e-15)));
    // Molar weights 20 + 10 i, shifted alike so that liquid 1 weighs 50: 37 + 10 i.
    EXPECT_THAT(ValuesOf<QXProc_PMOLWEIGHTL>({x2, dsid}), ElementsAre(DoubleNear(37 + 10 * (0.1 + 1.6), 1e-12)));
    const double factor = Arrhenius(3000, 80, 90) * 2 / 4;
    EXPECT_THAT(ValuesOf<QXProc_PKVALUESL>({90.0, 4.0, dsid, 1}, 3),
                ElementsAre(DoubleNear(3 * factor, 1e-13), DoubleNear(factor, 1e-13), DoubleNear(0.2 * factor, 1e-13)));

    // A component count the data set does not have fails the call.
    int status = 0;
    Bound<QXProc_PKVALUESL>({80.0, 2.0, dsid, 1}, 2).Values(&status);
    EXPECT_EQ(status, ztv::kRoutineFailed);
}

TEST_F(LocalModule, WaterAndLiquidLiquidEvaluatorsReadTheirFits) {
    // Liquid-water: KLW, HL2 and RHOML2 anchor the water models.
    Bound<QXProc_PLWE_PAR> lwe({30.0, 1.0, std::vector<double>{0.5, 0.5}, 0.6, 0.4, 0.02, -0.03, -0.045, 750.0,
                                990.0, 10.0, 55.0, 40.0});
    const Handle w{lwe.Values()[0]};
    EXPECT_THAT(Bound<QXProc_PKLWVALUEL>({50.0, w}).Values(), ElementsAre(DoubleNear(0.02 * Arrhenius(500, 30, 50), 1e-15)));
    EXPECT_THAT(Bound<QXProc_PENTH_MOL_WATL>({50.0, w}).Values(), ElementsAre(DoubleNear(-0.045 + 7.5e-5 * 20, 1e-15)));
    EXPECT_THAT(Bound<QXProc_PDENS_MASS_WATL>({50.0, w}).Values(), ElementsAre(DoubleNear(990 * (1 - 3e-4 * 20), 1e-12)));
    // Liquid-liquid: K anchors the liquid-liquid K-values; the locks are 0.
    Bound<QXProc_PLLE_PAR> lle({30.0, 1.0, std::vector<double>{0.9, 0.1}, std::vector<double>{0.2, 0.8}, 0.5, 0.5,
                                std::vector<double>{4.0, 0.25}, -0.03, -0.04, 800.0, 950.0, 12.0, 45.0, 40.0, 20.0});
    const std::vector<double> out = lle.Values();
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    const double f = Arrhenius(500, 30, 40);
    EXPECT_THAT(Bound<QXProc_PKLLVALUESL>({40.0, Handle{out[0]}}, 2).Values(),
                ElementsAre(DoubleNear(4 * f, 1e-14), DoubleNear(0.25 * f, 1e-14)));
    // Free-water K of a free-water flash fit.
    Bound<QXProc_PFLASH2W_PAR> flash2w({60.0, 2.0, std::vector<double>{0.5, 0.5}, std::vector<double>{0.7, 0.3}, 0.5,
                                        0.2, std::vector<double>{2.0, 0.5}, 0.15, -0.03, -0.044, 0.01, 700.0, 980.0,
                                        9.0, 54.0, 0.07, 50.0, 40.0});
    const double kw = 0.15 * Arrhenius(5000, 60, 70) * 2 / 3;
    EXPECT_THAT(Bound<QXProc_PKVALUES_WATL>({70.0, 3.0, Handle{flash2w.Values()[0]}}).Values(),
                ElementsAre(DoubleNear(kw, 1e-14)));
}

// A liquid-liquid fit over the named components: T, P, X1, X2, LF1, LF2, K, HL1, HL2, RHOML1, RHOML2,
// RHOL1, RHOL2, MWL1, MWL2 (input values 0-1, 2-3, 4-5, 6, 7, 8-9, 10, ..., 17), the key-component form
// with "Key components" and its keys. The guess: liquids of the wrong compositions.
template <class P>
Bound<P> LiquidLiquid(const Names& names, const std::vector<double>& x1, const std::vector<double>& x2,
                      const Texts& keys = {}) {
    std::vector<In> in{25.0, 1.01325, x1, x2, 0.5, 0.5, std::vector<double>{1.0, 1.0}, -0.03, -0.04, 800.0, 950.0,
                       12.0, 45.0, 40.0, 20.0};
    if constexpr (std::is_same_v<P, QXProc_PLLEKC_PAR>) in.insert(in.end(), {In{"Key components"}, In{keys}});
    return Bound<P>(in, 2, names);
}

// Handed a wrong first guess, the liquid-liquid fits split the feed it implies (LF1 X1 + LF2 X2) into
// jqp's two liquids, write the split back and release both locks; on a liquid that the tangent-plane
// test finds stable they keep one liquid and lock the other out.
TEST_F(LocalModule, LiquidLiquidFitsSplitRigorouslyAndLockAStableLiquidsPartner) {
    const Names waterBenzene{"WATER", "BENZENE"};
    const double t = 25, p = 1.01325;
    // Under one vapour, whichever: the liquids' activities are what the K-values compare.
    const auto k = [&](const Names& names, const std::vector<double>& x) {
        return ValuesOf<QXProc_PKVALUES>({t, p, x, std::vector<double>{0.5, 0.5}}, 2, names);
    };
    const auto slice = [](const std::vector<double>& v, size_t at, size_t n) {
        return std::vector<double>(v.begin() + long(at), v.begin() + long(at + n));
    };
    {
        auto lle = LiquidLiquid<QXProc_PLLE_PAR>(waterBenzene, {0.6, 0.4}, {0.4, 0.6});
        const std::vector<double> out = lle.Values(), v = lle.InputValues();
        const std::vector<double> x1 = slice(v, 2, 2), x2 = slice(v, 4, 2);
        const double lf1 = v[6], lf2 = v[7];
        // Liquid 2 the denser, the water; each within a factor 1.5 of the published solubility.
        EXPECT_GT(x1[0], 2.7e-3 / 1.5);
        EXPECT_LT(x1[0], 2.7e-3 * 1.5);
        EXPECT_GT(x2[1], 4.1e-4 / 1.5);
        EXPECT_LT(x2[1], 4.1e-4 * 1.5);
        // The feed 0.5 / 0.5 split, the activities equal in both liquids.
        const std::vector<double> k1 = k(waterBenzene, x1), k2 = k(waterBenzene, x2);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(lf1 * x1[i] + lf2 * x2[i], 0.5, 1e-12) << i;
            EXPECT_NEAR(k1[i] * x1[i] / (k2[i] * x2[i]), 1.0, 1e-8) << i;
            EXPECT_NEAR(v[8 + i], x2[i] / x1[i], 1e-9 * v[8 + i]) << i;
        }
        EXPECT_NEAR(lf1 + lf2, 1.0, 1e-14);
        EXPECT_EQ(out[1], 0.0);
        EXPECT_EQ(out[2], 0.0);
        // The data set's liquid-liquid K are those written back, HL1 jqp's at X1, MWL1 jqp's.
        const Handle h{out[0]};
        EXPECT_THAT(Bound<QXProc_PKLLVALUESL>({t, h}, 2).Values(),
                    ElementsAre(DoubleNear(v[8], 1e-12 * v[8]), DoubleNear(v[9], 1e-12 * v[9])));
        EXPECT_DOUBLE_EQ(ValuesOf<QXProc_PENTH_MOL_LIQ>({t, p, x1}, 1, waterBenzene)[0], v[10]);
        EXPECT_DOUBLE_EQ(ValuesOf<QXProc_PMOLWEIGHT>({x2}, 1, waterBenzene)[0], v[17]);
        EXPECT_NEAR(v[15], v[13] / v[17], 1e-12 * v[15]);
    }
    {
        // The key-component form: liquid 2 is the one richer in benzene.
        auto kc = LiquidLiquid<QXProc_PLLEKC_PAR>(waterBenzene, {0.6, 0.4}, {0.4, 0.6}, {"BENZENE"});
        kc.Values();
        const std::vector<double> v = kc.InputValues();
        EXPECT_LT(v[3], 4.1e-4 * 1.5);   // benzene in liquid 1, the water
        EXPECT_LT(v[4], 2.7e-3 * 1.5);   // water in liquid 2, the benzene
    }
    {
        // Water and ethanol: one liquid, the feed; liquid 2 absent, its fractions summing to below 1
        // under the lock, and the equilibrium relation X2 (1 + LOCK2) = K X1 holding.
        auto lle = LiquidLiquid<QXProc_PLLE_PAR>({"WATER", "ETHANOL"}, {0.9, 0.1}, {0.1, 0.9});
        const std::vector<double> out = lle.Values(), v = lle.InputValues();
        EXPECT_THAT(slice(v, 2, 2), Pointwise(DoubleNear(1e-14), std::vector<double>{0.5, 0.5}));
        EXPECT_NEAR(v[6], 1.0, 1e-14);
        EXPECT_EQ(v[7], 0.0);
        EXPECT_EQ(out[1], 0.0);
        EXPECT_GT(out[2], 0.0);
        EXPECT_LE(v[4] + v[5], 0.9 + 1e-12);
        for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(v[4 + i] * (1 + out[2]), v[8 + i] * v[2 + i], 1e-12) << i;
    }
}

// The state a three-phase fit wrote back: T, P, X1, X2, Y, LF1, LF2, K1, K2, HL1, HL2, HV, RHOML1, RHOML2,
// RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV, and its outputs.
struct ThreePhaseState {
    std::vector<double> x1, x2, y, k1, k2;
    double lf1, lf2, hl1, hl2, hv, rhoml1, mwl1;
    double handle, lock1, lock2;
};
template <class P>
ThreePhaseState FitThree(const Names& names, const std::vector<In>& in) {
    const size_t n = names.size();
    Bound<P> fit(in, int(n), names);
    const std::vector<double> out = fit.Values(), v = fit.InputValues();
    const size_t tail = 2 + 5 * n;
    return {Slice(v, 2, n), Slice(v, 2 + n, n), Slice(v, 2 + 2 * n, n), Slice(v, 4 + 3 * n, n), Slice(v, 4 + 4 * n, n),
            v[2 + 3 * n], v[3 + 3 * n], v[tail + 2], v[tail + 3], v[tail + 4], v[tail + 5], v[tail + 10],
            out[0], out[1], out[2]};
}

// Water, benzene and methane at 40 C and 5 bar, feed 0.3, 0.3, 0.4: a vapour over a benzene-rich and a
// water-rich liquid. Both three-phase fits, handed guesses near and far of that feed, split it as
// jqp's own three-phase flash does, write the split and jqp's properties of it back and release both
// locks. Liquids the guess tells apart keep their slots; else liquid 2 is the denser, the water. The
// phases come at the scale of the feed the guess makes.
template <class P>
void ExpectThreePhaseFitSplitsAsJqpsFlash(const char* entry) {
    const Names names{"WATER", "BENZENE", "METHANE"};
    const double t = 40, p = 5;
    const std::vector<double> z{0.3, 0.3, 0.4};
    const std::vector<double> flash = ValuesOf<QXProc_PFLASH3>({t, p, z, "FULL"}, 3, names);
    const std::vector<double> y = Slice(flash, 0, 3), organic = Slice(flash, 3, 3), aqueous = Slice(flash, 6, 3);
    const double vf = flash[9], lf2 = flash[10];
    ASSERT_NEAR(vf, 0.427, 1e-3);
    ASSERT_NEAR(1 - vf - lf2, 0.281, 1e-3);
    ASSERT_NEAR(lf2, 0.293, 1e-3);
    ASSERT_GT(aqueous[0], 0.99);
    // The guesses' phases make the feed z: LF1 X1 + LF2 X2 + (1 - LF1 - LF2) Y.
    const std::vector<double> water{0.98, 0.01, 0.01}, benzene{0.01, 0.98, 0.01}, gas{0.105, 0.105, 0.79};
    struct Guess {
        const char* what;
        std::vector<double> x1, x2, y;
        double lf1, lf2;
        bool waterFirst;   // the water-rich liquid in liquid 1
        double scale = 1;  // of every composition
    };
    const auto scaled = [](std::vector<double> x, double by) {
        for (double& v : x) v *= by;
        return x;
    };
    const Guess guesses[] = {
        {"every phase of the feed's composition", z, z, z, 1.0 / 3, 1.0 / 3, false},
        {"the liquids on their sides", benzene, water, gas, 0.25, 0.25, false},
        {"the liquids the other way round", water, benzene, gas, 0.25, 0.25, true},
        {"one liquid of the feed's composition", z, z, {0.0, 0.0, 1.0}, 1.0, 0.0, false},
        {"all vapour, pure liquids apart", {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, z, 0.0, 0.0, false},
        {"compositions that sum to 0.99", scaled(benzene, 0.99), scaled(water, 0.99), scaled(gas, 0.99), 0.25, 0.25,
         false, 0.99},
    };
    for (const Guess& g : guesses) {
        SCOPED_TRACE(std::string(entry) + ": " + g.what);
        const ThreePhaseState s = FitThree<P>(names, ThreePhaseInputs<P>(t, p, g.x1, g.x2, g.y, g.lf1, g.lf2));
        const std::vector<double> x1 = scaled(g.waterFirst ? aqueous : organic, g.scale);
        const std::vector<double> x2 = scaled(g.waterFirst ? organic : aqueous, g.scale);
        EXPECT_THAT(s.x1, Pointwise(DoubleNear(1e-9), x1));
        EXPECT_THAT(s.x2, Pointwise(DoubleNear(1e-9), x2));
        EXPECT_THAT(s.y, Pointwise(DoubleNear(1e-9), scaled(y, g.scale)));
        EXPECT_NEAR(s.lf1, g.waterFirst ? lf2 : 1 - vf - lf2, 1e-9);
        EXPECT_NEAR(s.lf2, g.waterFirst ? 1 - vf - lf2 : lf2, 1e-9);
        EXPECT_EQ(s.lock1, 0.0);
        EXPECT_EQ(s.lock2, 0.0);
        // jqp's K-values of each liquid and properties, also from the data set's evaluators.
        const std::vector<double> k1 = ValuesOf<QXProc_PKVALUES>({t, p, s.x1, s.y}, 3, names),
                                  k2 = ValuesOf<QXProc_PKVALUES>({t, p, s.x2, s.y}, 3, names);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.k1[i] / k1[i], 1.0, 1e-12) << i;
            EXPECT_NEAR(s.k2[i] / k2[i], 1.0, 1e-12) << i;
            EXPECT_NEAR(k1[i] * s.x1[i] / (k2[i] * s.x2[i]), 1.0, 1e-8) << i;
            EXPECT_NEAR(k1[i] * s.x1[i] / s.y[i], 1.0, 1e-8) << i;
        }
        EXPECT_DOUBLE_EQ(s.hl2, ValuesOf<QXProc_PENTH_MOL_LIQ>({t, p, s.x2}, 1, names)[0]);
        EXPECT_DOUBLE_EQ(s.hv, ValuesOf<QXProc_PENTH_MOL_VAP>({t, p, s.y}, 1, names)[0]);
        // MWL1 = sum X1_i M_i, jqp's molar weight of the liquid at the phases' scale.
        EXPECT_NEAR(s.mwl1, g.scale * ValuesOf<QXProc_PMOLWEIGHT>({s.x1}, 1, names)[0], 1e-12 * s.mwl1);
        EXPECT_THAT(ValuesOf<QXProc_PKVALUESL>({t, p, Handle{s.handle}, 2}, 3),
                    Pointwise(DoubleNear(1e-9), s.k2));   // K of the water-rich liquid: tens of thousands
        EXPECT_NEAR(ValuesOf<QXProc_PDENS_MASS_LIQL>({t, Handle{s.handle}, 1})[0], s.rhoml1, 1e-9);
    }
}

TEST_F(LocalModule, ThreePhaseFitsSplitAsJqpsFlashFromNearAndFarGuesses) {
    ExpectThreePhaseFitSplitsAsJqpsFlash<QXProc_PFLASH3_PAR>("jql3pf");
    ExpectThreePhaseFitSplitsAsJqpsFlash<QXProc_PFLASH3KC_PAR>("jql3pfkc");
}

// Water and benzene at 25 C and 1 atm, below the boiling point of the two liquids: the three-phase
// fits find no vapour (its incipient composition, K X1, sums to less than 1) and the two liquids of
// the published mutual solubilities, within a factor 1.5.
TEST_F(LocalModule, ThreePhaseFitsSplitWaterAndBenzeneAsPublished) {
    const Names names{"WATER", "BENZENE"};
    const std::vector<double> z{0.5, 0.5};
    const auto check = [&](const ThreePhaseState& s) {
        EXPECT_GT(s.x1[0], 2.7e-3 / 1.5);   // water in benzene, liquid 1 the lighter
        EXPECT_LT(s.x1[0], 2.7e-3 * 1.5);
        EXPECT_GT(s.x2[1], 4.1e-4 / 1.5);   // benzene in water
        EXPECT_LT(s.x2[1], 4.1e-4 * 1.5);
        EXPECT_NEAR(s.lf1 + s.lf2, 1.0, 1e-14);
        EXPECT_LT(s.y[0] + s.y[1], 1.0);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(s.lf1 * s.x1[i] + s.lf2 * s.x2[i], z[i], 1e-12) << i;
            EXPECT_NEAR(s.k1[i] * s.x1[i] / s.y[i], 1.0, 1e-12) << i;
            EXPECT_NEAR(s.k2[i] * s.x2[i] / s.y[i], 1.0, 1e-8) << i;
        }
        EXPECT_EQ(s.lock1, 0.0);
        EXPECT_EQ(s.lock2, 0.0);
    };
    const double t = 25, p = 1.01325;
    check(FitThree<QXProc_PFLASH3_PAR>(names, ThreePhaseInputs<QXProc_PFLASH3_PAR>(t, p, z, z, z, 0.5, 0.5)));
    check(FitThree<QXProc_PFLASH3KC_PAR>(
        names, ThreePhaseInputs<QXProc_PFLASH3KC_PAR>(t, p, z, z, z, 0.5, 0.5, "Key components", {"WATER"})));
}

// Water and benzene at 60 C at their three-phase pressure P* (where the liquids' vapour sums to 1; the
// liquids do not depend on P), handed their own three phases, the water-rich in liquid 1 at X1_w = 0.99
// (a scale other than 1), and P within rounding of P*: a binary's three phases lie at one P, where the
// feed does not determine the phases' amounts, and on either side of it jqp's split has one liquid or
// no vapour. A state that already is the split stands: the fits write back the phases and amounts
// given, both locks 0, and MWL1 what the local model's molar weight gives of X1.
template <class P>
void ExpectThreePhaseFitKeepsABinarysThreePhases(const char* entry) {
    const Names names{"WATER", "BENZENE"};
    const double t = 60;
    const std::vector<double> flash = ValuesOf<QXProc_PFLASH3>({t, 1.01325, std::vector<double>{0.5, 0.5}, "FULL"}, 2, names);
    const std::vector<double> organic = Slice(flash, 2, 2), aqueous = Slice(flash, 4, 2);
    ASSERT_EQ(flash[6], 0.0);   // no vapour at 1 atm
    ASSERT_GT(aqueous[0], 0.99);
    // P*: the bubble pressure of the organic liquid under the vapour it makes, y = K x.
    double star = 1.01325;
    std::vector<double> k, vapour = organic;
    for (int round = 0; round < 100; ++round) {
        k = ValuesOf<QXProc_PKVALUES>({t, star, organic, vapour}, 2, names);
        const double sum = k[0] * organic[0] + k[1] * organic[1];
        vapour = {k[0] * organic[0] / sum, k[1] * organic[1] / sum};
        star *= sum;
    }
    ASSERT_NEAR(star, 0.72, 0.02);   // about the sum of the pure vapour pressures
    const double scale = 0.99 / aqueous[0];
    std::vector<double> x1(2), x2(2), y(2);
    for (size_t i = 0; i < 2; ++i) {
        x1[i] = scale * aqueous[i];
        x2[i] = scale * organic[i];
        y[i] = scale * vapour[i];
    }
    for (const double p : {star, star * (1 + 1e-13), star * (1 - 1e-13)}) {
        SCOPED_TRACE(std::string(entry) + " at P* " + (p == star ? "" : p > star ? "+ 1e-13" : "- 1e-13"));
        const ThreePhaseState s = FitThree<P>(names, ThreePhaseInputs<P>(t, p, x1, x2, y, 0.4, 0.4));
        EXPECT_THAT(s.x1, Pointwise(DoubleNear(1e-10), x1));
        EXPECT_THAT(s.x2, Pointwise(DoubleNear(1e-10), x2));
        EXPECT_THAT(s.y, Pointwise(DoubleNear(1e-10), y));
        EXPECT_NEAR(s.lf1, 0.4, 1e-12);
        EXPECT_NEAR(s.lf2, 0.4, 1e-12);
        EXPECT_EQ(s.lock1, 0.0);
        EXPECT_EQ(s.lock2, 0.0);
        EXPECT_NEAR(s.mwl1, ValuesOf<QXProc_PMOLWEIGHTL>({s.x1, Handle{s.handle}})[0], 1e-12 * s.mwl1);
    }
}

TEST_F(LocalModule, ThreePhaseFitsKeepABinarysThreePhasesAtItsThreePhasePressure) {
    ExpectThreePhaseFitKeepsABinarysThreePhases<QXProc_PFLASH3_PAR>("jql3pf");
    ExpectThreePhaseFitKeepsABinarysThreePhases<QXProc_PFLASH3KC_PAR>("jql3pfkc");
}

// Where the three-phase fits find one liquid they test it for stability: a stable one (water with
// ethanol, with or without its vapour) stays in the slot of the liquid the guess holds the more of and
// locks out its partner, which is absent of the incipient composition that the stage relation
// Y = (1 + LOCK) K X gives, summing to at most 0.9; benzene with more water than it dissolves splits
// into two liquids, and two liquids present stay split, with both locks 0; a vapour alone leaves both
// liquids absent.
template <class P>
void ExpectThreePhaseFitLocksOutAStableLiquidsPartner(const char* entry) {
    const Names waterEthanol{"WATER", "ETHANOL"}, waterBenzene{"WATER", "BENZENE"};
    struct Case {
        const char* what;
        const Names& names;
        double t;
        std::vector<double> x1, x2;
        double lf1, lf2;
        int locked;   // the liquid held absent, 0 for none
    };
    const Case cases[] = {
        {"water with ethanol, liquid 2 absent", waterEthanol, 25, {0.5, 0.5}, {0.5, 0.5}, 0.8, 0.0, 2},
        {"water with ethanol, liquid 1 absent", waterEthanol, 25, {0.5, 0.5}, {0.5, 0.5}, 0.0, 0.8, 1},
        {"water with ethanol over its vapour", waterEthanol, 80, {0.5, 0.5}, {0.5, 0.5}, 0.5, 0.0, 2},
        {"benzene with more water than it dissolves", waterBenzene, 25, {0.3, 0.7}, {0.3, 0.7}, 0.8, 0.0, 0},
        {"water and benzene, both liquids", waterBenzene, 25, {0.003, 0.997}, {0.9995, 0.0005}, 0.4, 0.4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(entry) + ": " + c.what);
        const ThreePhaseState s =
            FitThree<P>(c.names, ThreePhaseInputs<P>(c.t, 1.01325, c.x1, c.x2, {0.3, 0.7}, c.lf1, c.lf2));
        const double locks[2] = {s.lock1, s.lock2}, lfs[2] = {s.lf1, s.lf2};
        const std::vector<double>* xs[2] = {&s.x1, &s.x2};
        const std::vector<double>* ks[2] = {&s.k1, &s.k2};
        if (!c.locked) {
            EXPECT_EQ(s.lock1, 0.0);
            EXPECT_EQ(s.lock2, 0.0);
            EXPECT_GT(s.lf1, 0.0);
            EXPECT_GT(s.lf2, 0.0);
            continue;
        }
        const size_t absent = size_t(c.locked - 1), present = 1 - absent;
        EXPECT_EQ(locks[present], 0.0);
        EXPECT_GT(locks[absent], 0.0);
        EXPECT_LE(locks[absent], 1 / 0.9 - 1 + 1e-12);
        EXPECT_EQ(lfs[absent], 0.0);
        EXPECT_GT(lfs[present], 0.0);
        EXPECT_LE((*xs[absent])[0] + (*xs[absent])[1], 0.9 + 1e-12);
        EXPECT_NEAR((*xs[present])[0] + (*xs[present])[1], 1.0, 1e-12);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR((*ks[present])[i] * (*xs[present])[i] / s.y[i], 1.0, 1e-12) << i;
            EXPECT_NEAR((1 + locks[absent]) * (*ks[absent])[i] * (*xs[absent])[i] / s.y[i], 1.0, 1e-8) << i;
        }
    }
    // Water and benzene as vapour above its dew point: no liquid, each of the two absent of its own
    // incipient composition in equilibrium with the vapour, the benzene-rich one and the water-rich
    // one the test finds, both summing to less than 1.
    SCOPED_TRACE(std::string(entry) + ": water and benzene vapour");
    const ThreePhaseState s =
        FitThree<P>(waterBenzene, ThreePhaseInputs<P>(90, 1.01325, {0.5, 0.5}, {0.5, 0.5}, {0.3, 0.7}, 0.0, 0.0));
    EXPECT_EQ(s.lf1, 0.0);
    EXPECT_EQ(s.lf2, 0.0);
    EXPECT_THAT(s.y, Pointwise(DoubleNear(1e-14), std::vector<double>{0.3, 0.7}));
    EXPECT_GT(s.x1[1], 0.99 * (s.x1[0] + s.x1[1]));
    EXPECT_GT(s.x2[0], 0.99 * (s.x2[0] + s.x2[1]));
    for (const std::vector<double>* x : {&s.x1, &s.x2}) EXPECT_LT((*x)[0] + (*x)[1], 0.9);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR((1 + s.lock1) * s.k1[i] * s.x1[i] / s.y[i], 1.0, 1e-12) << i;
        EXPECT_NEAR((1 + s.lock2) * s.k2[i] * s.x2[i] / s.y[i], 1.0, 1e-8) << i;
    }
}

TEST_F(LocalModule, ThreePhaseFitsLockOutTheLiquidAStableLiquidDoesNotForm) {
    ExpectThreePhaseFitLocksOutAStableLiquidsPartner<QXProc_PFLASH3_PAR>("jql3pf");
    ExpectThreePhaseFitLocksOutAStableLiquidsPartner<QXProc_PFLASH3KC_PAR>("jql3pfkc");
}

// Handed a wrong first guess, the liquid-water fit puts into liquid 1 the water it dissolves at
// activity 1 and the rest into free water, and writes that back; KLW = X2_w / X1_w. Water with
// ethanol forms no free water: all in liquid 1, and KLW X1_w < 1 keeps the free water absent.
TEST_F(LocalModule, LiquidWaterFitSplitsOffTheFreeWaterRigorously) {
    const double t = 25, p = 1.01325;
    // T, P, X1, LF1, LF2, KLW, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1: feed 0.7 water, 0.3 other
    const auto fit = [&](const Names& names) {
        Bound<QXProc_PLWE_PAR> lwe({t, p, std::vector<double>{0.5, 0.5}, 0.6, 0.4, 0.02, -0.03, -0.045, 750.0, 990.0,
                                    10.0, 55.0, 40.0},
                                   1, names);
        lwe.Values();
        return lwe.InputValues();
    };
    const Names waterBenzene{"WATER", "BENZENE"};
    const std::vector<double> v = fit(waterBenzene);
    EXPECT_GT(v[2], 2.7e-3 / 1.5);
    EXPECT_LT(v[2], 2.7e-3 * 1.5);
    // Water's activity 1 in liquid 1: K_w(X1) X1_w is pure water's K, under one vapour.
    const std::vector<double> x1{v[2], v[3]}, pure{1.0, 0.0};
    EXPECT_NEAR(ValuesOf<QXProc_PKVALUES>({t, p, x1, pure}, 2, waterBenzene)[0] * x1[0],
                ValuesOf<QXProc_PKVALUES>({t, p, pure, pure}, 2, waterBenzene)[0], 1e-9);
    EXPECT_NEAR(v[4] * x1[1], 0.3, 1e-12);
    EXPECT_NEAR(v[4] + v[5], 1.0, 1e-14);
    EXPECT_NEAR(v[6] * x1[0], 1.0, 1e-9);
    EXPECT_NEAR(v[11], v[9] / v[13], 1e-12 * v[11]);

    const std::vector<double> miscible = fit({"WATER", "ETHANOL"});
    EXPECT_NEAR(miscible[2], 0.7, 1e-14);
    EXPECT_NEAR(miscible[4], 1.0, 1e-14);
    EXPECT_EQ(miscible[5], 0.0);
    EXPECT_LT(miscible[6] * miscible[2], 1.0);
}

// The handle of a single-phase fit at t, p and composition z (none: the water form) over the named
// components.
template <class Fit>
Handle FitOn(const Names& names, double t, double p, const std::vector<double>& z = {}) {
    return Handle{ValuesOf<Fit>(z.empty() ? std::vector<In>{t, p} : std::vector<In>{t, p, z}, 1, names)[0]};
}

// The single-phase fits anchor at jqp's own values for their state and the components of the list
// around them: there each evaluator of the data set gives what jqp's entry gives, and at another T and
// P the local model moves that value by its own slopes.
TEST_F(LocalModule, SinglePhaseFitsAnchorAtJqpsValues) {
    const Names names{"WATER", "METHANE", "ETHANE"};
    const std::vector<double> z{0.2, 0.3, 0.5};
    const double t0 = 80, p0 = 3, t1 = 95, p1 = 1.5;
    const double lnT = std::log(Kelvin(t1) / Kelvin(t0)), lnP = std::log(p1 / p0);
    const Handle liquid = FitOn<QXProc_PLIQUID_PAR>(names, t0, p0, z);
    const Handle vapour = FitOn<QXProc_PVAPOR_PAR>(names, t0, p0, z);
    const Handle liquidS = FitOn<QXProc_PLIQ_ENTR_PAR>(names, t0, p0, z);
    const Handle vapourS = FitOn<QXProc_PVAP_ENTR_PAR>(names, t0, p0, z);
    const Handle water = FitOn<QXProc_PWAT_ENTR_PAR>(names, t0, p0);
    struct Case {
        const char* what;
        std::function<double(double t, double p)> local;
        double jqp;                                  // jqp's entry at t0, p0
        std::function<double(double at0)> moved;     // the local model at t1, p1
    };
    const auto same = [](double v) { return v; };
    const Case cases[] = {
        {"liquid: HL", [&](double t, double) { return ValuesOf<QXProc_PENTH_MOL_LIQL>({t, z, liquid, 1})[0]; },
         ValuesOf<QXProc_PENTH_MOL_LIQ>({t0, p0, z}, 1, names)[0], [&](double v) { return v + 1.5e-4 * (t1 - t0); }},
        {"liquid: mass density of liquid 2",
         [&](double t, double) { return ValuesOf<QXProc_PDENS_MASS_LIQL>({t, liquid, 2})[0]; },
         ValuesOf<QXProc_PDENS_MASS_LIQ>({t0, p0, z}, 1, names)[0], [&](double v) { return v * (1 - 1e-3 * (t1 - t0)); }},
        {"liquid: MW", [&](double, double) { return ValuesOf<QXProc_PMOLWEIGHTL>({z, liquid})[0]; },
         ValuesOf<QXProc_PMOLWEIGHT>({z}, 1, names)[0], same},
        {"liquid entropy: SL", [&](double t, double) { return ValuesOf<QXProc_PENTR_MOL_LIQL>({t, z, liquidS})[0]; },
         ValuesOf<QXProc_PENTR_MOL_LIQ>({t0, p0, z}, 1, names)[0], [&](double v) { return v + 150 * lnT; }},
        {"vapour: HV", [&](double t, double p) { return ValuesOf<QXProc_PENTH_MOL_VAPL>({t, p, z, vapour})[0]; },
         ValuesOf<QXProc_PENTH_MOL_VAP>({t0, p0, z}, 1, names)[0], [&](double v) { return v + 4e-5 * (t1 - t0); }},
        {"vapour: molar density", [&](double t, double p) { return ValuesOf<QXProc_PDENS_MOL_VAPL>({t, p, vapour})[0]; },
         ValuesOf<QXProc_PDENS_MOL_VAP>({t0, p0, z}, 1, names)[0],
         [&](double v) { return v * (p1 / p0) * Kelvin(t0) / Kelvin(t1); }},
        {"vapour: MW", [&](double, double) { return ValuesOf<QXProc_PMOLWEIGHTL>({z, vapour})[0]; },
         ValuesOf<QXProc_PMOLWEIGHT>({z}, 1, names)[0], same},
        {"vapour entropy: SV",
         [&](double t, double p) { return ValuesOf<QXProc_PENTR_MOL_VAPL>({t, p, z, vapourS})[0]; },
         ValuesOf<QXProc_PENTR_MOL_VAP>({t0, p0, z}, 1, names)[0], [&](double v) { return v + 40 * lnT - kR * lnP; }},
        {"water entropy: SW", [&](double t, double) { return ValuesOf<QXProc_PENTR_MOL_WATL>({t, water})[0]; },
         ValuesOf<QXProc_PENTR_MOL_WAT>({t0, p0}, 1, names)[0], [&](double v) { return v + 75 * lnT; }},
    };
    for (const Case& c : cases) {
        const double at0 = c.local(t0, p0);
        EXPECT_DOUBLE_EQ(at0, c.jqp) << c.what;
        EXPECT_NEAR(c.local(t1, p1), c.moved(at0), 1e-12 * std::fmax(1.0, std::fabs(at0))) << c.what;
    }
    // The molar weights are jqp's component by component: another composition weighs as in jqp too.
    const std::vector<double> other{0.7, 0.1, 0.2};
    EXPECT_DOUBLE_EQ(ValuesOf<QXProc_PMOLWEIGHTL>({other, vapour})[0],
                     ValuesOf<QXProc_PMOLWEIGHT>({other}, 1, names)[0]);
    // Each fit made a data set of its own; a handle that names none reads the reference data set.
    EXPECT_EQ((std::set{liquid.value, vapour.value, liquidS.value, vapourS.value, water.value}.size()), 5u);
    EXPECT_THAT(ValuesOf<QXProc_PENTR_MOL_WATL>({100.0, Handle{1.0}}),
                ElementsAre(DoubleNear(-160 + 75 * std::log(Kelvin(100) / 298.15), 1e-12)));
}

TEST_F(LocalModule, ModuleRefusesWhatItCannotEvaluate) {
    ThreePhaseFit fit;
    const Handle d{fit.handle};
    struct Case {
        const char* what;
        std::function<void(int*)> run;
    };
    const std::vector<double> three{0.2, 0.3, 0.5}, two{0.5, 0.5};
    const Case cases[] = {
        {"a third liquid", [&](int* s) { Bound<QXProc_PDENS_MASS_LIQL>({70.0, d, 3}).Values(s); }},
        {"no pressure", [&](int* s) { Bound<QXProc_PDENS_MOL_VAPL>({70.0, 0.0, d}).Values(s); }},
        {"below absolute zero", [&](int* s) { Bound<QXProc_PENTH_MOL_WATL>({-300.0, d}).Values(s); }},
        {"a composition of other size", [&](int* s) { Bound<QXProc_PMOLWEIGHTL>({two, d}).Values(s); }},
        {"arrays of other sizes", [&](int* s) {
             Bound<QXProc_PYKX>({three, two, three, Constant{0.0}, 60.0, 1.5, "Vapor-Liquid"}, 3).Values(s);
         }},
        {"a stage relation over a list of another size", [&](int* s) {
             Bound<QXProc_PYKX>({three, three, three, Constant{0.0}, 60.0, 1.5, "Vapor-Liquid"}, 3, {"WATER"}).Values(s);
         }},
        {"a single-phase fit over a list of another size",
         [&](int* s) { Bound<QXProc_PVAPOR_PAR>({80.0, 3.0, three}, 1, {"WATER", "METHANE"}).Values(s); }},
        {"a liquid fit of no volume", [&](int* s) {
             Bound<QXProc_PLIQUID_PAR>({80.0, 3.0, std::vector<double>{0.0, 0.0}}, 1, {"WATER", "METHANE"}).Values(s);
         }},
        {"a fit of mixed sizes", [&](int* s) { Bound<QXProc_PLLE_PAR>({30.0, 1.0, three, two, 0.5, 0.5, three, -0.03,
                                                                     -0.04, 800.0, 950.0, 12.0, 45.0, 40.0, 20.0}).Values(s); }},
    };
    for (const Case& c : cases) {
        int status = 0;
        c.run(&status);
        EXPECT_EQ(status, ztv::kRoutineFailed) << c.what;
    }
}

// ---- derivatives ----------------------------------------------------------------------------------

// The rows of a class whose routine returns its derivatives come from one call of the routine and
// agree with central differences of its residuals; the handle's column is 0.
template <class P>
void ExpectDerivativesAgree(const std::vector<In>& in, int n = 1, const Names& names = {}) {
    Bound<P> b(in, n, names);
    const char* what = (*b.made)->ProcedureName();
    routines::Log& module = RoutineLog("QXPropMod");
    const uint64_t calls = module.total;
    int status = 0;
    const std::vector<double> rows = b.made->Jacobian(&status);
    ASSERT_EQ(status, 0) << what;
    EXPECT_EQ(module.total, calls + 1) << what;
    EXPECT_EQ(module.calls.back().kind, 4) << what;
    const size_t outs = b.outputs.size(), width = b.inputs.size() + 1;
    ASSERT_EQ(rows.size(), outs * width) << what;
    for (size_t v = 0; v < b.inputs.size(); ++v) {
        QX_REALVARIABLE& x = *b.inputs[v];
        std::vector<double> slope(outs, 0.0);
        if (int(v) != b.handle) {
            const double x0 = x.Real(), h = 1e-6 * std::fmax(1.0, std::fabs(x0));
            x.SetCurrentValue(x0 + h);
            const std::vector<double> up = b.made->Residuals();
            x.SetCurrentValue(x0 - h);
            const std::vector<double> down = b.made->Residuals();
            x.SetCurrentValue(x0);
            for (size_t o = 0; o < outs; ++o) slope[o] = (up[o] - down[o]) / (2 * h);
        }
        for (size_t o = 0; o < outs; ++o)
            EXPECT_NEAR(rows[o * width + 1 + v], slope[o], 1e-6 * std::fmax(1.0, std::fabs(slope[o])))
                << what << ", output " << o << ", input " << v;
    }
    for (size_t o = 0; o < outs; ++o) EXPECT_EQ(rows[o * width], 1.0) << what;
}

TEST_F(LocalModule, RoutineDerivativesAgreeWithFiniteDifferences) {
    ThreePhaseFit fit;
    const Handle d{fit.handle};
    const std::vector<double> y{0.5, 0.3, 0.2}, x{0.1, 0.3, 0.6}, eff{1.0, 0.8, 0.5}, yin{0.4, 0.4, 0.2};
    ExpectDerivativesAgree<QXProc_PYKX>({y, x, eff, 0.2, 60.0, 1.5, "Vapor-Liquid"}, 3, kMixture);
    ExpectDerivativesAgree<QXProc_PYKX_MURPHREE>({y, x, eff, 0.2, yin, 60.0, 1.5, "Vapor-Liquid"}, 3, kMixture);
    ExpectDerivativesAgree<PykxWaterD>({y, x, eff, 60.0, 1.5}, 3, kMixture);
    ExpectDerivativesAgree<PykxMurphreeWaterD>({y, x, eff, yin, 60.0, 1.5}, 3, kMixture);
    ExpectDerivativesAgree<QXProc_PYKXL>({0.5, 0.2, 0.9, 0.1, 60.0, 1.5, "METHANE", d, 2});
    ExpectDerivativesAgree<QXProc_PYKX_MURPHREEL>({0.5, 0.2, 0.9, 0.1, 0.3, 60.0, 1.5, "METHANE", d, 1});
    ExpectDerivativesAgree<QXProc_PDENS_MASS_LIQL>({70.0, d, 2});
    ExpectDerivativesAgree<QXProc_PDENS_MASS_WATL>({70.0, d});
    ExpectDerivativesAgree<QXProc_PDENS_MOL_VAPL>({70.0, 1.5, d});
    ExpectDerivativesAgree<QXProc_PMOLWEIGHTL>({x, d});
    ExpectDerivativesAgree<QXProc_PENTH_MOL_LIQL>({70.0, x, d, 2});
    ExpectDerivativesAgree<QXProc_PENTH_MOL_VAPL>({70.0, 1.5, y, d});
    ExpectDerivativesAgree<QXProc_PENTH_MOL_WATL>({70.0, d});
    ExpectDerivativesAgree<QXProc_PENTR_MOL_LIQL>({70.0, x, d});
    ExpectDerivativesAgree<QXProc_PENTR_MOL_VAPL>({70.0, 1.5, y, d});
    ExpectDerivativesAgree<QXProc_PENTR_MOL_WATL>({70.0, d});
    ExpectDerivativesAgree<QXProc_PKVALUESL>({70.0, 1.5, d, 2}, 3);
    ExpectDerivativesAgree<QXProc_PKVALUES_WATL>({70.0, 1.5, d});
    ExpectDerivativesAgree<QXProc_PKLLVALUESL>({70.0, d}, 3);
    ExpectDerivativesAgree<QXProc_PKLWVALUEL>({70.0, d});
}

// ---- the fitting family ---------------------------------------------------------------------------

TEST_F(LocalModule, FitRunsItsPrecallAndPostcall) {
    // T, P, X, Y, LF, K, HL, HV, RHOML, RHOV, MWL, MWV, damping off
    Bound<QXProc_PFLASH2_PAR> fit({80.0, 2.0, std::vector<double>{0.2, 0.3, 0.5}, std::vector<double>{0.5, 0.3, 0.2},
                                   0.4, std::vector<double>{3.0, 1.0, 0.2}, -0.03, 0.01, 700.0, 0.07, 50.0, 40.0, 0});
    const Made<QXProc_PFLASH2_PAR>& p = *fit.made;
    fit.outputs[0]->SetCurrentValue(1.0);   // the handle variable's default
    EXPECT_EQ(p->Precall(true), 0);
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(module.calls[0].kind, 1);
    // The outputs are preset: the routine found the handle variable's value in its slot.
    const routines::Call& first = module.calls[0];
    EXPECT_EQ(std::bit_cast<double>(first.words[size_t(first.offsets[13] - first.offsets[0])]), 1.0);
    EXPECT_EQ(p->Precall(true), 0);
    EXPECT_EQ(module.calls.size(), 1u);   // a precall after a precall calls nothing
    const double h = fit.FirstOutputSlot();
    ASSERT_GE(h, kFirstHandle);
    fit.outputs[0]->SetCurrentValue(h);   // as the solver would

    // A residual call keeps the data set.
    EXPECT_THAT(p.Residuals(), ElementsAre(0.0));
    EXPECT_EQ(module.calls.back().kind, 0);
    p.Residuals();   // identical inputs: called all the same
    EXPECT_EQ(module.calls.size(), 3u);

    // At 90 C the residual calls keep the fit of 80 C; a precall refits the same data set there.
    const auto enthalpy = [&] {
        return ValuesOf<QXProc_PENTH_MOL_LIQL>({90.0, std::vector<double>{0.2, 0.3, 0.5}, Handle{h}, 1})[0];
    };
    fit.inputs[0]->SetCurrentValue(90.0);
    EXPECT_THAT(p.Residuals(), ElementsAre(0.0));
    EXPECT_NEAR(enthalpy(), -0.03 + 1.5e-4 * 10, 1e-15);
    EXPECT_EQ(p->Precall(true), 0);
    EXPECT_EQ(module.calls.back().kind, 1);
    EXPECT_EQ(fit.FirstOutputSlot(), h);
    EXPECT_NEAR(enthalpy(), -0.03, 1e-15);

    EXPECT_EQ(p->Postcall(true), 0);
    EXPECT_EQ(module.calls.back().kind, 2);
    const size_t calls = module.calls.size();
    EXPECT_EQ(p->Postcall(true), 0);
    EXPECT_EQ(module.calls.size(), calls);   // a postcall after a postcall calls nothing

    // The fits without AlwaysCall call once on identical inputs; the other classes have the host's
    // precall, which calls nothing.
    Bound<QXProc_PLWE_PAR> lwe({30.0, 1.0, std::vector<double>{0.5, 0.5}, 0.6, 0.4, 0.02, -0.03, -0.045, 750.0, 990.0,
                                10.0, 55.0, 40.0});
    lwe.Values();
    lwe.Values();
    EXPECT_EQ(module.Count("KW55IF_jqllwe"), 1u);
    Bound<QXProc_PYKXL> local({0.5, 0.2, 0.9, Constant{0.0}, 60.0, 1.5, "METHANE", Handle{h}, 1});
    EXPECT_EQ((*local.made)->Precall(true), 0);
    EXPECT_EQ(module.Count("KW55IF_spykxl"), 0u);
}

// Inputs of class P by its descriptor: reals from 0.5 up (arrays of three that do not sum to 1),
// integers 1, the identification method "Density" and the key components "A", "B", "C".
template <class P>
std::vector<In> Generic() {
    std::vector<In> in;
    double next = 0.5;
    for (int i = 0; i < P::InputArgs(); ++i) {
        const bool array = P::Dimensions(i) > 0;
        if (P::Type(i) == 2) in.push_back(1);
        else if (P::Type(i) == 5 && array) in.push_back(Texts{"A", "B", "C"});
        else if (P::Type(i) == 5) in.push_back("Density");
        else if (array) in.push_back(std::vector<double>{next, next + 0.1, next + 0.2});
        else in.push_back(next);
        next += 0.1;
    }
    return in;
}

// A Jacobian request on a class that writes its inputs back: each perturbed call is an ordinary
// residual call, the scaling fits' writing their compositions scaled at the perturbed point back, and
// the request sets back each perturbed input alone. So the inputs it leaves are what the last
// perturbed call, made again, leaves, within a difference step of those before; the flashes' fits
// scale nothing and leave every input as it was. The handle moves under no perturbation, and the next
// residuals, which call the routine again where the inputs moved, are those before the request.
template <class P>
void ExpectJacobianWritesBackAsItsCallsDo(bool scales = true) {
    Bound<P> fit(Generic<P>());
    const char* what = (*fit.made)->ProcedureName();
    SCOPED_TRACE(what);
    const std::vector<double> given = fit.InputValues();
    const std::vector<double> first = fit.Values();
    if (scales) EXPECT_NE(fit.InputValues(), given) << "the first call wrote its scaled compositions back";
    else EXPECT_EQ(fit.InputValues(), given);
    fit.outputs[0]->SetCurrentValue(first[0]);   // the solver keeps the handle
    const std::vector<double> before = fit.InputValues(), residuals = fit.made->Residuals();
    std::vector<QX_REALVARIABLE*> state;
    for (const auto& v : fit.inputs) state.push_back(v.get());
    testing_support::PerturbedCalls heard(state);
    routines::Log& module = RoutineLog("QXPropMod");
    const uint64_t calls = module.total;
    ztv::SetUpdateController(&heard);
    int status = 0;
    const std::vector<double> rows = fit.made->Jacobian(&status);
    ztv::SetUpdateController(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_GE(module.total, calls + fit.inputs.size()) << "one perturbed call per input";
    const std::vector<double> after = fit.InputValues();
    if (scales) {
        EXPECT_NE(after, before) << "the perturbed calls wrote their scaled compositions back";
        for (size_t k = 0; k < after.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 10 * tessel::procedures::kStepFactor * std::max(1.0, std::fabs(before[k]))) << k;
        heard.ExpectTheLastCallAgainLeavesTheState(**fit.made);
        EXPECT_FALSE(heard.changed.empty());
    } else {
        EXPECT_EQ(after, before);
        EXPECT_THAT(heard.changed, ::testing::IsEmpty());
    }
    const size_t width = fit.inputs.size() + 1;
    for (size_t o = 0; o < fit.outputs.size(); ++o)
        for (size_t c = 0; c < width; ++c) EXPECT_EQ(rows[o * width + c], c == 0 ? 1.0 : 0.0) << o;
    EXPECT_EQ(fit.made->Residuals(), residuals);
}

// The fits hand the model their scaled compositions through the solver variables among their inputs,
// all but the two-phase flashes: an absent phase keeps the incipient composition the equilibrium gives
// it, which need not sum to 1, and the data set is anchored at that composition as given.
TEST_F(LocalModule, FitsWriteScaledCompositionsBackAllButTheTwoPhaseFlashes) {
    const std::vector<double> x{0.4, 0.6, 1.0};   // sums to 2
    Bound<QXProc_PLWE_PAR> lwe({30.0, 1.0, x, 0.6, 0.4, 0.02, -0.03, -0.045, 750.0, 990.0, 10.0, 55.0, 40.0});
    lwe.inputs[2]->HostSetSolverVariable(false);   // X(1) fixed: not written
    lwe.Values();
    const std::vector<double> scaled = lwe.InputValues();
    EXPECT_THAT(std::vector<double>(scaled.begin() + 2, scaled.begin() + 5), ElementsAre(0.4, 0.3, 0.5));

    // Each two-phase fit leaves its inputs as given and anchors HL and HV at the X and Y given.
    const auto anchoredAsGiven = [&](auto& fit) {
        const std::vector<double> given = fit.InputValues();
        const Handle h{fit.Values()[0]};
        EXPECT_EQ(fit.InputValues(), given);
        EXPECT_THAT(ValuesOf<QXProc_PENTH_MOL_LIQL>({80.0, x, h, 1}), ElementsAre(DoubleNear(-0.03, 1e-15)));
        EXPECT_THAT(ValuesOf<QXProc_PENTH_MOL_VAPL>({80.0, 2.0, std::vector<double>{0.5, 0.3, 0.4}, h}),
                    ElementsAre(DoubleNear(0.01, 1e-15)));
        return h;
    };
    Bound<QXProc_PFLASH2_PAR> flash({80.0, 2.0, x, std::vector<double>{0.5, 0.3, 0.4}, 0.4,
                                     std::vector<double>{3.0, 1.0, 0.2}, -0.03, 0.01, 700.0, 0.07, 50.0, 40.0, 0});
    EXPECT_THAT(ValuesOf<QXProc_PMOLWEIGHTL>({x, anchoredAsGiven(flash)}), ElementsAre(DoubleNear(50.0, 1e-12)));
    // T, P, X1, Y, LF1, LF2, K1, K2W, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWV
    Bound<QXProc_PFLASH2W_PAR> water({80.0, 2.0, x, std::vector<double>{0.5, 0.3, 0.4}, 0.4, 0.2,
                                      std::vector<double>{3.0, 1.0, 0.2}, 0.5, -0.03, -0.045, 0.01, 700.0, 950.0, 9.0,
                                      55.0, 0.07, 50.0, 40.0});
    anchoredAsGiven(water);
}

TEST_F(LocalModule, JacobianOfAWriteBackFitWritesBackAsItsPerturbedCallsDo) {
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PFLASH2_PAR>(false);
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PFLASH2W_PAR>(false);
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PFLASH3_PAR>(false);
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PFLASH3KC_PAR>(false);
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PLLE_PAR>();
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PLLEKC_PAR>();
    ExpectJacobianWritesBackAsItsCallsDo<QXProc_PLWE_PAR>();
}

// A program's replaced operator new does not reach the DLLs of a Windows process: native only.
#if !defined(_WIN32)
// The fit's precall, then its postcall after a precall, while the k-th operator new of the process
// throws, for k = 1, 2, ... until the call completes: no exception leaves the call, which ends with
// the library's error status and its text (or the routine's own failed status), and the call that
// completes answers as the call made without a fault. Returns the number of faults made.
template <class P>
int SweepFitCalls() {
    using testing_support::g_newsUntilThrow;
    int faults = 0;
    for (const bool post : {false, true}) {
        const auto call = [&](Bound<P>& fit) { return post ? (*fit.made)->Postcall(true) : (*fit.made)->Precall(true); };
        const auto made = [&] {
            auto fit = std::make_unique<Bound<P>>(Generic<P>());
            if (post) (*fit->made)->Precall(true);
            return fit;
        };
        const std::unique_ptr<Bound<P>> first = made();
        const std::string name = (*first->made)->ProcedureName();
        const int clean = call(*first);
        for (int64_t k = 0;; ++k) {
            SCOPED_TRACE(name + (post ? " postcall" : " precall") + ", new " + std::to_string(k) + " throws");
            const std::unique_ptr<Bound<P>> fit = made();
            TesselLastError();
            int status = 0;
            bool escaped = false;
            g_newsUntilThrow = k;
            try {
                status = call(*fit);
            } catch (...) {
                escaped = true;
            }
            const bool fired = g_newsUntilThrow < 0;
            g_newsUntilThrow = -1;
            EXPECT_FALSE(escaped);
            if (!fired) {
                EXPECT_EQ(status, clean);
                break;
            }
            ++faults;
            EXPECT_LT(status, 0);
            if (status == tessel::kLibraryError) {
                EXPECT_STRNE(TesselLastError(), "");
            }
            if (::testing::Test::HasFailure()) break;
        }
    }
    return faults;
}

TEST_F(LocalModule, NoErrorLeavesAFitsPrecallOrPostcall) {
    const int faults = SweepFitCalls<QXProc_PFLASH2_PAR>() + SweepFitCalls<QXProc_PFLASH2W_PAR>() +
                       SweepFitCalls<QXProc_PFLASH3_PAR>() + SweepFitCalls<QXProc_PFLASH3KC_PAR>() +
                       SweepFitCalls<QXProc_PLLE_PAR>() + SweepFitCalls<QXProc_PLLEKC_PAR>() +
                       SweepFitCalls<QXProc_PLWE_PAR>() + SweepFitCalls<QXProc_PLIQUID_PAR>() +
                       SweepFitCalls<QXProc_PVAPOR_PAR>() + SweepFitCalls<QXProc_PWAT_PAR>() +
                       SweepFitCalls<QXProc_PLIQ_ENTR_PAR>() + SweepFitCalls<QXProc_PVAP_ENTR_PAR>() +
                       SweepFitCalls<QXProc_PWAT_ENTR_PAR>();
    EXPECT_GT(faults, 0);
    RecordProperty("faults", faults);
}
#endif


}  // namespace

// ---- a local branch as a model writes it ----------------------------------------------------------

#define LOCALFLASH_MEMBERS(M)                                                                               \
    M(QX_TEMPERATURE,                 T,           "Temperature",          0)                               \
    M(QX_PRESSURE,                    P,           "Pressure",             0)                               \
    M(procedure_tests::FractionArray, X,           "Liquid fractions",     0, QX_SizedBy(X.SetDim(m_ComponentList)))   \
    M(procedure_tests::FractionArray, Y,           "Vapour fractions",     0, QX_SizedBy(Y.SetDim(m_ComponentList)))   \
    M(procedure_tests::FractionArray, K,           "K-values",             0, QX_SizedBy(K.SetDim(m_ComponentList)))   \
    M(procedure_tests::FractionArray, EFF,         "Efficiencies",         0, QX_SizedBy(EFF.SetDim(m_ComponentList))) \
    M(procedure_tests::FractionArray, RESID,       "Residuals",            0, QX_SizedBy(RESID.SetDim(m_ComponentList)))\
    M(QX_NOTYPE,                      LF,          "Liquid fraction",      0)                               \
    M(QX_NOTYPE,                      HL,          "Liquid enthalpy",      0)                               \
    M(QX_NOTYPE,                      HV,          "Vapour enthalpy",      0)                               \
    M(QX_NOTYPE,                      RHOML,       "Liquid density",       0)                               \
    M(QX_NOTYPE,                      RHOV,        "Vapour density",       0)                               \
    M(QX_NOTYPE,                      MWL,         "Liquid weight",        0)                               \
    M(QX_NOTYPE,                      MWV,         "Vapour weight",        0)                               \
    M(QX_NOTYPE,                      DSID,        "Local model",          0)

// The fit of a two-phase flash, an evaluator of its data set and the local stage relation of every
// component, in one group as the flashes write them.
class QX_TESTLOCALFLASH : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTLOCALFLASH, QX_GENERICMODEL, LOCALFLASH_MEMBERS)
    void Equations(tessel::frame::EquationWriter& e) {
        const QX_SetValue& components = e.val(m_ComponentList.Components());
        auto array = [&](QX_DynamicProcExtensions& a, procedure_tests::FractionArray& z) {
            a.Argument();
            a.SetDimensionSize(SetSizeOf(components));
            e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) { a.Element(z(e.val(c))); });
        };
        e.call<QXProc_PFLASH2_PAR>("Loc_flash2_par", 3, {.statement = 11, .mode = 10, .flag = 1, .list = &m_ComponentList},
                                   [&](QX_DynamicProcExtensions& a) {
                                       a.Argument(T);
                                       a.Argument(P);
                                       array(a, X);
                                       array(a, Y);
                                       a.Argument(LF);
                                       array(a, K);
                                       for (QX_NOTYPE* v : {&HL, &HV, &RHOML, &RHOV, &MWL, &MWV}) a.Argument(*v);
                                       a.Argument(1);
                                       a.Argument(DSID);
                                   });
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq", 3, {.statement = 12}, [&](QX_DynamicProcExtensions& a) {
            a.Argument(T);
            array(a, X);
            a.Argument(DSID);
            a.Argument(1);
            a.Argument(HL);
        });
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
            e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 3, {.statement = 13, .list = &m_ComponentList},
                                 [&](QX_DynamicProcExtensions& a) {
                                     a.Argument(Y(e.val(c)));
                                     a.Argument(X(e.val(c)));
                                     a.Argument(EFF(e.val(c)));
                                     a.Argument(0.0);
                                     a.Argument(T);
                                     a.Argument(P);
                                     a.Argument(c);
                                     a.Argument(DSID);
                                     a.Argument(1);
                                     a.Argument(RESID(e.val(c)));
                                 });
        });
    }
};
QX_CONTAINER_DEFINE(QX_TESTLOCALFLASH, "Model", "TESTLOCALFLASH", LOCALFLASH_MEMBERS)

namespace {

TEST_F(LocalModule, ALocalBranchRegistersAndEvaluatesThroughTheHost) {
    QX_TESTLOCALFLASH m;
    QX_SetValue names;
    for (const char* n : {"A", "B"}) names += n;
    m.m_ComponentList.Components().HostSetContents(names);
    m.SetDims();
    m.T.SetCurrentValue(80.0);
    m.P.SetCurrentValue(2.0);
    for (auto [key, x, y, k] : {std::tuple{"A", 0.25, 0.6, 2.4}, std::tuple{"B", 0.75, 0.4, 0.5}}) {
        m.X(key).SetCurrentValue(x);
        m.Y(key).SetCurrentValue(y);
        m.K(key).SetCurrentValue(k);
        m.EFF(key).SetCurrentValue(1.0);
        m.RESID(key).SetCurrentValue(0.0);
    }
    m.HL.SetCurrentValue(-0.03);
    m.DSID.SetCurrentValue(1.0);
    auto pass = testing_support::RunEquations(m, 40);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 4);

    std::vector<std::string> equations;
    for (const ztv::HostCall& c : m.HostEquations().writing)
        if (auto* q = dynamic_cast<const QX_ProcedureEquationType*>(c.equation()))
            equations.push_back(q->EquationName() + " " + q->Label() + " flag " + std::to_string(q->Torn()));
    EXPECT_THAT(equations, ElementsAre("Loc_flash2_par [1] flag 1", "Loc_enth_mol_liq [1] flag 0",
                                       "Loc_Equilibrium1a [1] flag 0", "Loc_Equilibrium1a [1] flag 0"));

    // The host evaluates the fit, takes its handle, and the fit, inside the list of its components,
    // anchors at jqp's values there and writes them back: the evaluator gives back that enthalpy, and
    // the stage relation of each component reads that component's K (for names the table does not
    // know, an ideal liquid whose vapour pressure is 1 Pa: K = 1 Pa / P).
    const auto programs = ztv::ReadPrograms(m.HostEquations());
    ASSERT_EQ(programs.equations.size(), 4u);
    const double handle = 1.0 - ztv::Residual(programs.equations[0]);
    ASSERT_GE(handle, kFirstHandle);
    m.DSID.SetCurrentValue(handle);
    const double k = 1.0 / 2e5;
    EXPECT_NEAR(m.K("A").v(), k, 1e-18);
    EXPECT_NEAR(m.K("B").v(), k, 1e-18);
    EXPECT_NE(m.HL.v(), -0.03);
    EXPECT_NEAR(ztv::Residual(programs.equations[1]), 0.0, 1e-15);
    EXPECT_NEAR(ztv::Residual(programs.equations[2]), -(0.6 - k * 0.25), 1e-12);
    EXPECT_NEAR(ztv::Residual(programs.equations[3]), -(0.4 - k * 0.75), 1e-12);
    EXPECT_EQ(TextOf(module.calls.back(), 6), "B");   // the name, copied when the iteration stood on it
}

// What a host releases between invocations: the module's calls, and its data sets, so that a handle
// given before names none afterwards (it reads the reference data set) and no later fit is handed it.
TEST_F(LocalModule, ReleasedDataSetsAreNamedByNoHandleAgain) {
    const Names names{"WATER", "METHANE", "ETHANE"};
    const std::vector<double> z{0.2, 0.3, 0.5};
    const Handle before = FitOn<QXProc_PLIQUID_PAR>(names, 80, 3, z);
    auto enthalpy = [&](Handle h) { return ValuesOf<QXProc_PENTH_MOL_LIQL>({95.0, z, h, 1})[0]; };
    const double fitted = enthalpy(before), reference = enthalpy(Handle{0});
    ASSERT_NE(fitted, reference);
    ASSERT_FALSE(module.calls.empty());
    ztv::ReleaseRoutineRecords();
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(module.calls.capacity(), 0u);
    EXPECT_EQ(enthalpy(before), reference);
    const Handle after = FitOn<QXProc_PLIQUID_PAR>(names, 80, 3, z);
    EXPECT_GT(after.value, before.value);
    EXPECT_EQ(enthalpy(after), fitted);
}

}  // namespace
