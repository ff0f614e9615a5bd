#include "type_tables.h"

#include <sstream>
#include <stdexcept>

namespace type_tables {
namespace {

template <class Base, QX_Value* (Base::*F)() const>
QX_Value* Call(const QX_VarParam& object) {
    return (static_cast<const Base&>(object).*F)();
}

template <class T>
QX_VarParam* New(bool initialise) {
    return new T(initialise);
}

template <class T>
QX_VarParam* Dereference(QX_VarParam& object) {
    return &*static_cast<T&>(object);
}

#define TYPE_ENTRY(T, PARENT, KIND) {#T, #PARENT, &KIND(), &New<T>, &T::QX_ContainerId, &Dereference<T>},

std::vector<Type> Collect() {
    return {
#define QX_REALVAR(T, PARENT, ...) TYPE_ENTRY(T, PARENT, RealVariable)
#include "tessel/types/real_variables.def"
#define QX_REALPARAM(T, ...) TYPE_ENTRY(T, QX_REALPARAMETER, RealParameter)
#define QX_INTEGERPARAM(T, ...) TYPE_ENTRY(T, QX_INTEGERPARAMETER, IntegerParameter)
#include "tessel/types/parameters.def"
#define QX_STRINGPARAM(T, ...) TYPE_ENTRY(T, QX_STRINGPARAMETER, StringParameter)
#include "tessel/types/string_parameters.def"
    };
}

// The defaults real variables and real parameters have in common.
template <class B>
std::vector<Operation> RealOperations() {
    return {{"VALUE", &Call<B, &B::QX_DefaultVALUE>, QX_ValueKind::Real},
            {"LOWER", &Call<B, &B::QX_DefaultLOWER>, QX_ValueKind::Real},
            {"UPPER", &Call<B, &B::QX_DefaultUPPER>, QX_ValueKind::Real},
            {"PHYSICALQUANTITY", &Call<B, &B::QX_DefaultPHYSICALQUANTITY>, QX_ValueKind::Text},
            {"BASEUOMNAME", &Call<B, &B::QX_DefaultBASEUOMNAME>, QX_ValueKind::Text}};
}

Kind MakeRealVariable() {
    using B = QX_REALVARIABLE;
    Kind kind{"real variable", "QX_Variable", &B::QX_ContainerId, RealOperations<B>()};
    kind.operations.push_back({"SCALE", &Call<B, &B::QX_DefaultSCALE>, QX_ValueKind::Real});
    return kind;
}

}  // namespace

const Kind& RealVariable() {
    static const Kind kind = MakeRealVariable();
    return kind;
}

const Kind& RealParameter() {
    using B = QX_REALPARAMETER;
    static const Kind kind{"real parameter", "QX_REALPARAMETER", &B::QX_ContainerId, RealOperations<B>()};
    return kind;
}

const Kind& IntegerParameter() {
    using B = QX_INTEGERPARAMETER;
    static const Kind kind{"integer parameter", "QX_INTEGERPARAMETER", &B::QX_ContainerId,
                           {{"VALUE", &Call<B, &B::QX_DefaultVALUE>, QX_ValueKind::Integer},
                            {"LOWER", &Call<B, &B::QX_DefaultLOWER>, QX_ValueKind::Integer},
                            {"UPPER", &Call<B, &B::QX_DefaultUPPER>, QX_ValueKind::Integer}}};
    return kind;
}

const Kind& StringParameter() {
    using B = QX_STRINGPARAMETER;
    static const Kind kind{"string parameter", "QX_STRINGPARAMETER", &B::QX_ContainerId,
                           {{"VALUE", &Call<B, &B::QX_DefaultVALUE>, QX_ValueKind::Text},
                            {"VALID", &Call<B, &B::QX_DefaultVALID>, QX_ValueKind::Set}}};
    return kind;
}

const std::vector<Type>& AllTypes() {
    static const std::vector<Type> all = Collect();
    return all;
}

std::vector<const Type*> TypesOf(const Kind& kind) {
    std::vector<const Type*> out;
    for (const Type& t : AllTypes())
        if (t.kind == &kind) out.push_back(&t);
    return out;
}

const Type* Find(const std::string& name) {
    for (const Type& t : AllTypes())
        if (name == t.name) return &t;
    return nullptr;
}

Object Make(const std::string& name, bool initialise) {
    const Type* t = Find(name);
    if (!t) throw std::invalid_argument("no type " + name);
    return Object(t->make(initialise));
}

const Operation& OperationOf(const Kind& kind, const std::string& name) {
    for (const Operation& op : kind.operations)
        if (name == op.name) return op;
    throw std::invalid_argument(std::string("no operation ") + name + " of a " + kind.name);
}

namespace {
// True when a default is there to compare: the host's null where nothing is wanted, else a value
// of the wanted kind.
bool Present(const QX_Value* got, bool wanted, QX_ValueKind kind) {
    if (!wanted) {
        EXPECT_EQ(got, nullptr) << Describe(got);
        return false;
    }
    EXPECT_NE(got, nullptr);
    if (!got) return false;
    EXPECT_EQ(got->kind(), kind) << Describe(got);
    return got->kind() == kind;
}
}  // namespace

void ExpectNumber(const QX_Value* got, std::optional<double> want, const char* what) {
    SCOPED_TRACE(what);
    if (Present(got, want.has_value(), QX_ValueKind::Real)) {
        EXPECT_EQ(got->real(), *want);
    }
}

void ExpectText(const QX_Value* got, const char* want, const char* what) {
    SCOPED_TRACE(what);
    if (Present(got, want != nullptr, QX_ValueKind::Text)) {
        EXPECT_STREQ(got->text(), want);
    }
}

std::string Describe(const QX_Value* value) {
    if (!value) return "null";
    std::ostringstream s;
    switch (value->kind()) {
    case QX_ValueKind::Integer: s << "int " << value->integer(); break;
    case QX_ValueKind::Real: s << value->real(); break;
    case QX_ValueKind::Text: s << (value->text() ? "\"" + std::string(value->text()) + "\"" : "null text"); break;
    case QX_ValueKind::Set: {
        s << "{";
        const char* sep = "";
        for (const KWValue::Member& m : value->set()->members()) s << sep << '"' << m.text << '"', sep = ",";
        s << "}";
        break;
    }
    default: s << "kind " << int(value->kind());
    }
    return s.str();
}

}  // namespace type_tables
