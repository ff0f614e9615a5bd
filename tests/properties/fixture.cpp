#include "fixture.h"

#include <functional>
#include <stdexcept>

#include "ztvexp/recorder.h"

namespace properties_test {

int32_t PropertyTest::Prepare(QX_ModelType& model, const std::vector<const char*>& components) {
    LinkGlobals(model);
    auto& generic = dynamic_cast<QX_GENERICMODEL&>(model);
    ports_test::SetComponents(generic.m_ComponentList, components);
    return Settle(model);
}

void LinkReferences(QX_Containable& model, QX_Containable& enclosing) {
    for (QX_Containable* child : model.HostChildren())
        if (auto* reference = dynamic_cast<QX_ExternalBase*>(child); reference && !reference->ExternalLink())
            for (QX_Containable* member : enclosing.HostChildren())
                if (member->HostName() == reference->HostName()) reference->HostLink(member);
}

void Fix(QX_VarParam& v, const char* text) {
    v.SetFromText(QX_AttributeKind::Value, text);
    v.FixAttribute(QX_AttributeKind::Value);
}

void Set(QX_VarParam& v, double value) { v.SetCurrentValue(value); }

std::vector<std::string> Equations(const QX_ModelType& m, bool labels) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        std::string line = e.name + " " + std::to_string(e.group);
        if (e.procedure) line += " " + std::to_string(e.site) + " " + std::to_string(e.torn) + (labels ? " " + e.label : "");
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> EquationsWithRoutines(const QX_ModelType& m) {
    std::vector<std::string> out = Equations(m);
    size_t k = 0;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        if (e.procedure)
            out[k] += " " + std::to_string(e.call->HostRecord().mode) + " " + e.call->ProcedureName();
        ++k;
    }
    return out;
}

QX_Containable& Child(QX_Containable& m, const std::string& name) {
    for (QX_Containable* child : m.HostChildren())
        if (child->HostName() == name) return *child;
    throw std::invalid_argument(name);
}

QX_VarParam& Member(QX_Containable& m, const std::string& name) { return dynamic_cast<QX_VarParam&>(Child(m, name)); }

QX_REALVARIABLE& Output(const ztv::Equation& e) {
    return const_cast<QX_REALVARIABLE&>(dynamic_cast<const QX_REALVARIABLE&>(*e.program.tokens.at(0)->var()));
}

std::map<std::string, double> Values(QX_Containable& top) {
    std::map<std::string, double> out;
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& o) {
        if (auto* v = dynamic_cast<QX_REALVARIABLE*>(&o)) out[ztv::PathOf(v)] = v->v();
        for (QX_Containable* child : o.HostChildren()) walk(*child);
    };
    walk(top);
    return out;
}

int FitUnmoved(QX_Containable& top, const ztv::Programs& programs) {
    int fits = 0;
    for (const ztv::Equation& e : programs.equations)
        if (e.procedure && e.torn) {
            ++fits;
            Set(Output(e), Output(e).v() - ztv::Residual(e));
            const std::map<std::string, double> before = Values(top);
            std::vector<double> rows(4096);
            int position = 0;
            EXPECT_EQ(const_cast<QX_ProcedureType*>(e.call)->Jacobian(rows.data(), position), 0) << e.label;
            EXPECT_EQ(Values(top), before) << e.label;
        }
    return fits;
}

}  // namespace properties_test
