#include "fixture.h"

#include "ztvexp/recorder.h"

namespace properties_test {

int32_t PropertyTest::Prepare(QX_ModelType& model, std::initializer_list<const char*> components) {
    LinkGlobals(model);
    auto& generic = dynamic_cast<QX_GENERICMODEL&>(model);
    ports_test::SetComponents(generic.m_ComponentList, components);
    return Settle(model);
}

void Fix(QX_VarParam& v, const char* text) {
    v.SetFromText(QX_AttributeKind::Value, text);
    v.FixAttribute(QX_AttributeKind::Value);
}

void Set(QX_VarParam& v, double value) { v.SetCurrentValue(value); }

std::vector<std::string> Equations(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        std::string line = e.name + " " + std::to_string(e.group);
        if (e.procedure) line += " " + std::to_string(e.site) + " " + std::to_string(e.torn);
        out.push_back(line);
    }
    return out;
}

}  // namespace properties_test
