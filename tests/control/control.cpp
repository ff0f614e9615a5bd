#include "control.h"

#include <stdexcept>

namespace control_tests {

void LinkGlobals(QX_Containable& top, QX_Containable& global) {
    for (QX_Containable* child : top.HostChildren())
        if (auto* g = dynamic_cast<QX_GlobalBase*>(child)) g->HostLink(&global);
}

std::vector<std::string> Conditions(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::Condition& c : ztv::ReadPrograms(m.HostEquations()).conditions)
        out.push_back(c.name + " d" + std::to_string(c.depth) + " " + std::to_string(c.first) + ".." +
                      std::to_string(c.index));
    return out;
}

const ztv::Program& Equation(const ztv::Programs& programs, const std::string& name) {
    for (auto e = programs.equations.rbegin(); e != programs.equations.rend(); ++e)
        if (e->name == name) return e->program;
    throw std::out_of_range("no equation " + name);
}

const ztv::Program& Condition(const ztv::Programs& programs, const std::string& name) {
    for (auto c = programs.conditions.rbegin(); c != programs.conditions.rend(); ++c)
        if (c->name == name) return c->program;
    throw std::out_of_range("no condition " + name);
}

std::vector<std::string> Members() {
    std::vector<std::string> out;
    for (const ztv::Registration& r : ztv::Recorder().registrations)
        out.push_back(r.name + "|" + (r.description ? *r.description : "~") + "|" + (r.followed ? *r.followed : "~"));
    return out;
}

void Set(QX_VarParam& v, const char* value) {
    if (!v.SetFromText(QX_AttributeKind::Value, value)) throw std::invalid_argument(value);
}

}  // namespace control_tests
