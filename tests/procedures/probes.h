// What the procedure tests share: procedure classes of their own on the test routine library, a
// fixture that resets the host and the routine logs, objects made as JacPattern makes them, and a look
// inside the template.
#pragma once
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "routines/routine.h"
#include "support.h"
#include "tessel/procedures/declare.h"
#include "tessel/procedures/utility.h"

// ---- procedure classes of the tests, on "testroutines" -------------------------------------------
// Declared here and defined, their template instantiated, once in probes.cpp: every source that uses
// one would otherwise compile the whole template for each of them, most of the test build's time.
#define QX_PROBE_TEMPLATE(Class, Dll, Entry, Base, Kind, ...) QX_PROCEDURE_TEMPLATE(Class, Base, Kind)
#define QX_PROBE(...)                    \
    QX_PROCEDURE_CLASS(, __VA_ARGS__)    \
    extern template class QX_PROBE_TEMPLATE(__VA_ARGS__);
#include "probes.def"
#undef QX_PROBE

namespace procedure_tests {

// The template's working state, readable.
template <class P>
struct Peek : P {
    using P::P;
    using P::argPos;
    using P::byRef;
    using P::constValues;
    using P::countingPass;
    using P::derivCount;
    using P::derivCols;
    using P::derivRows;
    using P::dimSizes;
    using P::firstOutputDim;
    using P::inputsChanged;
    using P::nDimSizes;
    using P::savedOutputs;
    using P::slotOffsets;
    using P::wordCount;
};

// The template instance a class derives from.
struct TemplateArguments {
    bool fortran;
    int dimensions, kind;
};
template <class P, int nIn, int nOut, int nDims, class Base, int Kind>
TemplateArguments ArgumentsOf(const QX_ProcedureTemplate<P, nIn, nOut, nDims, Base, Kind>*) {
    return {std::is_same_v<Base, QX_ProcedureType_F>, nDims, Kind};
}
template <class P>
TemplateArguments ArgumentsOf() {
    return ArgumentsOf(static_cast<P*>(nullptr));
}

// A routine class of "jqp" as declared: its statics and options against the expected tables; objects
// made either way keep the list they were given. Every input but those listed unmarked may be
// written back.
struct Declared {
    std::string name;
    std::unique_ptr<QX_ProcedureType> object;
    const char* entry;
};
struct Declaration {
    const char* name;
    const char* entry;
    int inputs;
    std::vector<int> types, dims;
    bool derivatives = false;
    bool postset = false;
    int kind = 2;
    std::vector<int> unmarked = {};
};
inline std::vector<int> Reals(int n) { return std::vector<int>(size_t(n), 4); }

template <class P>
Declared ExpectDeclared(const Declaration& d) {
    std::vector<int> gotTypes, gotDims;
    for (int i = 0; i < P::TotalArgs(); ++i) {
        gotTypes.push_back(P::Type(i));
        gotDims.push_back(P::Dimensions(i));
    }
    EXPECT_EQ(P::InputArgs(), d.inputs) << d.name;
    // Fortran conventions, the entry form of the kind, and one dimension per array argument.
    const TemplateArguments args = ArgumentsOf<P>();
    EXPECT_TRUE(args.fortran) << d.name;
    EXPECT_EQ(args.kind, d.kind) << d.name;
    int dimensions = 0;
    for (int n : d.dims) dimensions += n;
    EXPECT_EQ(args.dimensions, dimensions) << d.name;
    EXPECT_EQ(gotTypes, d.types) << d.name;
    EXPECT_EQ(gotDims, d.dims) << d.name;
    for (int i = 0; i < P::InputArgs(); ++i) {
        const bool unmarked = std::find(d.unmarked.begin(), d.unmarked.end(), i) != d.unmarked.end();
        EXPECT_EQ(P::IsVariableInput(i), !unmarked) << d.name << " input " << i;
    }
    EXPECT_EQ(P::ReturnsDerivatives(), d.derivatives) << d.name;
    EXPECT_EQ(P::PostsetInputs(), d.postset) << d.name;
    EXPECT_FALSE(P::AlwaysCall()) << d.name;
    QX_COMPONENTLISTNAME list(true);
    Peek<P> onStack(true, 0, &list);
    EXPECT_EQ(onStack.ComponentListName(), &list) << d.name;
    EXPECT_EQ(std::size(onStack.constValues), size_t(d.inputs + 1)) << d.name;
    EXPECT_FALSE(onStack.PresetOutputs()) << d.name;
    auto made = std::make_unique<P>(false, 0, nullptr);
    EXPECT_EQ(made->ComponentListName(), nullptr) << d.name;
    EXPECT_FALSE(made->HostRecord().temporary) << d.name;
    return Declared{d.name, std::move(made), d.entry};
}

// A procedure object as JacPattern makes it: from the host allocator, flag false, the component list
// where its class takes one, its arguments described twice, each pass closed by LastArgument. The
// reference goes when it goes.
template <class P>
class Made {
public:
    // A class that keeps a component list takes it after the mode.
    template <class Arguments, class... List>
    explicit Made(Arguments&& arguments, int mode = 0, List... list) {
        m_p = ::new (LibraryAllocate(sizeof(Peek<P>))) Peek<P>(false, mode, list...);
        for (int pass = 0; pass < 2; ++pass) {
            arguments(static_cast<QX_DynamicProcExtensions&>(*m_p));
            m_p->LastArgument();
        }
    }
    ~Made() {
        if (m_p) m_p->Release();
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    Peek<P>* operator->() const { return m_p; }
    Peek<P>& operator*() const { return *m_p; }
    // The residuals of one request, or the status when it failed.
    std::vector<double> Residuals(int* status = nullptr) const {
        std::vector<double> r(size_t(m_p->HostOutputWords()), -777.0);
        int position = 0;
        const int s = m_p->Residuals(r.data(), position);
        if (status) *status = s;
        return r;
    }
    // The rows of one Jacobian request.
    std::vector<double> Jacobian(int* status = nullptr) const {
        std::vector<double> r(size_t(m_p->HostOutputWords()) * size_t(m_p->HostSolverInputs() + 1), -777.0);
        int position = 0;
        const int s = m_p->Jacobian(r.data(), position);
        if (status) *status = s;
        return r;
    }

private:
    Peek<P>* m_p;
};

// The arguments of a call of scalars, in argument order: variables, and real constants.
using Scalar = std::variant<QX_VarParam*, double>;
std::function<void(QX_DynamicProcExtensions&)> Scalars(std::vector<Scalar> arguments);

// The log of a routine library, reached as a test reaches it: by name through the host's loader.
routines::Log& RoutineLog(const char* library);

// Host writes that fail as a host's may, by an exception: while hostWritesUntilThrow is positive it
// counts the values given to Tripping variables (unless hostValuesCount is false) and the changes a
// TrippingController hears, and the write that brings it to 0 throws. A value throws before the
// variable takes it, a change after.
inline int64_t hostWritesUntilThrow = 0;
inline bool hostValuesCount = true;
inline void CountHostWrite() {
    if (hostWritesUntilThrow > 0 && --hostWritesUntilThrow == 0) throw std::runtime_error("the host refused a write");
}
template <class V>
struct Tripping : V {
    using V::V;
    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override {
        if (kind == QX_AttributeKind::Value && hostValuesCount) CountHostWrite();
        return V::ApplyAttribute(kind, value);
    }
};
struct TrippingController : QX_IncrementalUpdate {
    std::vector<QX_VarParam*> told;
    int VariableChanged(QX_VarParam* v, int) override {
        told.push_back(v);
        CountHostWrite();
        return 0;
    }
};

// A real variable, Tripping, with a value and, when given, bounds.
std::unique_ptr<QX_REALVARIABLE> Variable(double value, double lower = -1e20, double upper = 1e20);

// Resets the host's procedure state and the routine logs around each test.
class ProcedureTest : public testing_support::HostTest {
protected:
    void SetUp() override;
    void TearDown() override;
    routines::Log& log = RoutineLog("testroutines");
};

}  // namespace procedure_tests
