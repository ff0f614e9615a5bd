#include "probes.h"

// The definitions compile the template instance too.
#define QX_PROBE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "probes.def"
#undef QX_PROBE

namespace procedure_tests {

routines::Log& RoutineLog(const char* library) {
    std::string error;
    void* symbol = ztv::FindRoutineSymbol(library, "RoutineCallLog", &error);
    if (!symbol) throw std::runtime_error(error);
    return *reinterpret_cast<routines::Log* (*)()>(symbol)();
}

std::function<void(QX_DynamicProcExtensions&)> Scalars(std::vector<Scalar> arguments) {
    return [arguments = std::move(arguments)](QX_DynamicProcExtensions& a) {
        for (const Scalar& s : arguments) {
            if (auto* v = std::get_if<QX_VarParam*>(&s)) a.Argument(**v);
            else a.Argument(std::get<double>(s));
        }
    };
}

std::unique_ptr<QX_REALVARIABLE> Variable(double value, double lower, double upper) {
    std::unique_ptr<QX_REALVARIABLE> v = std::make_unique<Tripping<QX_REALVARIABLE>>(true);
    v->SetCurrentValue(value);
    v->ApplyAttribute(QX_AttributeKind::Lower, QX_Value(lower, 0u));
    v->ApplyAttribute(QX_AttributeKind::Upper, QX_Value(upper, 0u));
    return v;
}

namespace {
void Reset() {
    for (const char* library : {"testroutines", "tessel", "Vantorif"}) RoutineLog(library).Clear();
    ztv::ProcedureMessages().clear();
    ztv::SetUpdateController(nullptr);
    hostWritesUntilThrow = 0;
    hostValuesCount = true;
    ztv::SetSolutionMode(1);
    ztv::SetSimulationTime(0.0);
}
}  // namespace

void ProcedureTest::SetUp() {
    HostTest::SetUp();
    Reset();
}

void ProcedureTest::TearDown() {
    Reset();
    HostTest::TearDown();
}

}  // namespace procedure_tests
