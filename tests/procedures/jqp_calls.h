// Calls of the physical-property routines "jqp" through procedure objects made as JacPattern makes
// them, their arguments given as a list of values: every input a variable, every output a variable
// at 0, so that the routine's values are minus the residuals.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "probes.h"

namespace procedure_tests {

// A text variable that the solver owns, so that texts a routine writes back reach it.
struct TextVariable : QX_STRINGPARAMETER {
    TextVariable() : QX_STRINGPARAMETER(true) {}
    bool IsSolverVariable() const override { return true; }
};

// One argument of a call, in argument order: a real scalar, a real array, a text array, a text, a real
// output, a real output array of `size` elements (an input array in more dimensions likewise) (size x columns x depth in more dimensions), or an
// integer constant.
struct Arg {
    enum Kind { Scalar, Array, Texts, Text, Out, OutArray, Integer } kind;
    std::vector<double> values;
    std::vector<std::string> texts;
    size_t size = 0, columns = 0, depth = 0;
    size_t Elements() const { return size * std::max<size_t>(columns, 1) * std::max<size_t>(depth, 1); }
};
inline Arg S(double v) { return {Arg::Scalar, {v}, {}}; }
inline Arg V(std::vector<double> v) { return {Arg::Array, std::move(v), {}}; }
// A real array of m x columns (x depth) elements, the first index fastest.
inline Arg VM(std::vector<double> v, size_t m, size_t columns, size_t depth = 0) {
    return {Arg::Array, std::move(v), {}, m, columns, depth};
}
inline Arg T(std::vector<std::string> t) { return {Arg::Texts, {}, std::move(t)}; }
inline Arg Tx(std::string t) { return {Arg::Text, {}, {std::move(t)}}; }
inline Arg O() { return {Arg::Out, {}, {}}; }
inline Arg OV(size_t m) { return {Arg::OutArray, {}, {}, m}; }
inline Arg OM(size_t m, size_t columns, size_t depth = 0) { return {Arg::OutArray, {}, {}, m, columns, depth}; }
inline Arg I(int v) { return {Arg::Integer, {}, {}, size_t(v)}; }

// A procedure made as JacPattern makes it, every input a variable, every output a variable at 0.
template <class P>
struct Call {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> inputs, outputs;   // every real element, in order
    std::vector<std::unique_ptr<TextVariable>> texts;
    std::unique_ptr<Made<P>> made;

    Call(const std::vector<Arg>& args, QX_COMPONENTLISTNAME* list) {
        for (const Arg& a : args) {
            for (double v : a.values) inputs.push_back(Variable(v));
            for (const std::string& t : a.texts) {
                texts.push_back(std::make_unique<TextVariable>());
                texts.back()->SetCurrentValue(t.c_str());
            }
            const size_t n = a.kind == Arg::Out ? 1 : a.kind == Arg::OutArray ? a.Elements() : 0;
            for (size_t k = 0; k < n; ++k) outputs.push_back(Variable(0.0));
        }
        made = std::make_unique<Made<P>>([&](QX_DynamicProcExtensions& e) { Describe(args, e); }, 0, list);
    }
    // The arguments, described once, with this call's variables.
    void Describe(const std::vector<Arg>& args, QX_DynamicProcExtensions& e) const {
        size_t in = 0, text = 0, out = 0;
        for (const Arg& a : args) {
            switch (a.kind) {
            case Arg::Scalar: e.Argument(*inputs[in++]); break;
            case Arg::Out: e.Argument(*outputs[out++]); break;
            case Arg::Text: e.Argument(*texts[text++]); break;
            case Arg::Integer: e.Argument(int(a.size)); break;
            case Arg::Array:
                e.Argument();
                e.SetDimensionSize(int(a.columns ? a.size : a.values.size()));
                if (a.columns) e.SetDimensionSize(int(a.columns));
                if (a.depth) e.SetDimensionSize(int(a.depth));
                for (size_t k = 0; k < a.values.size(); ++k) e.Element(*inputs[in++]);
                break;
            case Arg::Texts:
                e.Argument();
                e.SetDimensionSize(int(a.texts.size()));
                for (size_t k = 0; k < a.texts.size(); ++k) e.Element(*texts[text++]);
                break;
            case Arg::OutArray:
                e.Argument();
                e.SetDimensionSize(int(a.size));
                if (a.columns) e.SetDimensionSize(int(a.columns));
                if (a.depth) e.SetDimensionSize(int(a.depth));
                for (size_t k = 0; k < a.Elements(); ++k) e.Element(*outputs[out++]);
                break;
            }
        }
    }
    // The routine's outputs: the output variables are 0, so each is minus its residual.
    std::vector<double> Values(int* status = nullptr) const {
        std::vector<double> r = made->Residuals(status);
        for (double& x : r) x = -x;
        return r;
    }
};

template <class P>
std::vector<double> Values(const std::vector<Arg>& args, QX_COMPONENTLISTNAME* list) {
    Call<P> c(args, list);
    int status = 0;
    std::vector<double> v = c.Values(&status);
    EXPECT_EQ(status, 0) << (*c.made)->ProcedureName();
    return v;
}

template <class P>
int Status(const std::vector<Arg>& args, QX_COMPONENTLISTNAME* list) {
    int status = 0;
    Call<P>(args, list).Values(&status);
    return status;
}

// The Jacobian rows against central differences of the routine's values, column by column.
template <class P>
void ExpectDerivatives(const char* what, const std::vector<Arg>& args, QX_COMPONENTLISTNAME* list) {
    Call<P> c(args, list);
    const std::vector<double> rows = c.made->Jacobian();
    const size_t columns = c.inputs.size() + 1, outputs = c.outputs.size();
    ASSERT_EQ(rows.size(), outputs * columns) << what;
    for (size_t j = 0; j < c.inputs.size(); ++j) {
        QX_REALVARIABLE& x = *c.inputs[j];
        const double x0 = x.Real(), h = 1e-6 * std::fmax(1.0, std::fabs(x0));
        x.SetCurrentValue(x0 + h);
        const std::vector<double> up = c.Values();
        x.SetCurrentValue(x0 - h);
        const std::vector<double> down = c.Values();
        x.SetCurrentValue(x0);
        for (size_t o = 0; o < outputs; ++o) {
            const double slope = (up[o] - down[o]) / (2 * h);
            EXPECT_NEAR(-rows[o * columns + 1 + j], slope, 1e-6 * std::fmax(std::fabs(up[o]), std::fabs(slope)))
                << what << ": output " << o << ", input " << j;
        }
    }
}

// Word offsets of every argument and the word count, with arrays of the sizes the arguments give;
// the routine receives the same offsets, 1-based, and accepts the call.
template <class P>
void ExpectLayout(const char* what, const std::vector<Arg>& args, std::vector<int64_t> offsets, int words,
                  routines::Log& log, int expectStatus = 0) {
    Call<P> c(args, nullptr);
    std::vector<int64_t> got;
    for (int i = 0; i < P::TotalArgs(); ++i) got.push_back((*c.made)->GetOffset(i));
    EXPECT_EQ(got, offsets) << what;
    EXPECT_EQ((*c.made)->HostRecord().finalizedOutput, offsets[size_t(P::InputArgs())]) << what;
    EXPECT_EQ((*c.made)->HostRecord().finalizedWords, words) << what;
    int status = -9;
    const std::vector<double> values = c.Values(&status);
    EXPECT_EQ(status, expectStatus) << what;
    if (status < 0) {
        EXPECT_THAT(values, ::testing::Each(777.0)) << what;   // the rows stay as they were
    }
    ASSERT_FALSE(log.calls.empty()) << what;
    for (int64_t& o : offsets) ++o;
    EXPECT_EQ(log.calls.back().offsets, offsets) << what;
}

// Declared classes of "jqp" name the library and their entries, and the stand-in exports them.
template <size_t N>
void ExpectJqpEntries(const Declared (&rows)[N]) {
    for (const Declared& r : rows) {
        EXPECT_STREQ(r.object->DLLName(), "jqp") << r.name;
        EXPECT_STREQ(r.object->ProcedureName(), r.entry) << r.name;
        std::string error;
        EXPECT_NE(ztv::FindRoutineSymbol("jqp", r.entry, &error), nullptr) << r.name << ": " << error;
    }
}

// Calls of the routines of "jqp", each within a component list of its own.
class JqpTest : public ProcedureTest {
protected:
    void SetUp() override {
        ProcedureTest::SetUp();
        jqp.Clear();
    }
    void TearDown() override {
        jqp.Clear();
        ProcedureTest::TearDown();
    }
    // A component list of these names, in this order.
    QX_COMPONENTLISTNAME* List(std::initializer_list<const char*> names) {
        QX_SetValue members;
        for (const char* n : names) members += n;
        lists.push_back(std::make_unique<QX_COMPONENTLISTNAME>(true));
        lists.back()->Components().HostSetContents(members);
        return lists.back().get();
    }
    routines::Log& jqp = RoutineLog("jqp");
    std::vector<std::unique_ptr<QX_COMPONENTLISTNAME>> lists;
};

}  // namespace procedure_tests
