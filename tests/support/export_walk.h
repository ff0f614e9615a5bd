// The walk over a library's export table: every name the export lists call for, by its C++ name,
// whichever table (ELF dynamic symbols, PE export names) the mangled names come from.
#pragma once
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export_lists.h"

namespace export_walk {

// The C++ name, with "> >" closed up so that nested template arguments read as they are written.
inline std::string Demangle(const std::string& mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && text ? text : mangled;
    std::free(text);
    for (size_t at; (at = name.find("> >")) != std::string::npos;) name.erase(at + 1, 1);
    return name;
}

// What one family of the lists must export, and what the walk found missing.
struct Family {
    std::string name;
    size_t checked = 0;
    std::vector<std::string> missing;   // or, for names that must not be there, present
};

class Walk {
public:
    explicit Walk(const std::vector<std::string>& mangled) {
        for (const std::string& m : mangled) {
            std::string name = Demangle(m);
            if (name.starts_with("QX_ProcedureTemplate<")) m_templates.push_back(name);
            m_names.insert(std::move(name));
        }
        Procedures();
        Containers();
        Types();
        Multiports();
        Members();
    }

    const std::deque<Family>& Families() const { return m_families; }
    // One line per family that checked nothing or found names missing, naming the first and last.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const Family& f : m_families) {
            if (f.checked == 0) out.push_back(f.name + ": nothing checked");
            if (f.missing.empty()) continue;
            out.push_back(f.name + ": " + std::to_string(f.missing.size()) + " of " + std::to_string(f.checked) +
                          " names missing, among them " + f.missing.front() +
                          (f.missing.size() > 1 ? ", " + f.missing.back() : ""));
        }
        return out;
    }
    size_t Checked() const {
        size_t n = 0;
        for (const Family& f : m_families) n += f.checked;
        return n;
    }

private:
    // A deque: the families opened earlier stay where they are.
    Family& Open(const std::string& name) { return m_families.emplace_back(Family{name, 0, {}}); }
    void Expect(Family& f, const std::string& name) {
        ++f.checked;
        if (!m_names.contains(name)) f.missing.push_back(name);
    }
    void Absent(Family& f, const std::string& name) {
        ++f.checked;
        if (m_names.contains(name)) f.missing.push_back("(must not be exported) " + name);
    }
    // An operation of the procedure template's instance over a class.
    void ExpectTemplate(Family& f, const std::string& procedure, const std::string& operation) {
        ++f.checked;
        const std::string prefix = "QX_ProcedureTemplate<" + procedure + ", ";
        const std::string suffix = ">::" + operation;
        const bool found = std::any_of(m_templates.begin(), m_templates.end(), [&](const std::string& n) {
            return n.starts_with(prefix) && n.ends_with(suffix);
        });
        if (!found) f.missing.push_back(prefix + "...>::" + operation);
    }
    void AbsentTemplate(Family& f, const std::string& procedure, const std::string& operation) {
        ++f.checked;
        const std::string prefix = "QX_ProcedureTemplate<" + procedure + ", ";
        const std::string suffix = ">::" + operation;
        for (const std::string& n : m_templates)
            if (n.starts_with(prefix) && n.ends_with(suffix)) return f.missing.push_back("(must not be exported) " + n);
    }

    void Procedures() {
        const std::set<std::string_view> withoutInputs(std::begin(export_lists::kProceduresWithoutInputs),
                                                       std::end(export_lists::kProceduresWithoutInputs));
        Family& tables = Open("procedure argument tables");
        Family& accessors = Open("procedure classes");
        Family& instance = Open("procedure template instances");
        Family& options = Open("procedure overrides");
        Family& helpers = Open("procedure template helpers");
        for (const std::string c : export_lists::kFittingProcedures)
            for (const char* op : {"::ComponentListName() const", "::Precall(bool)", "::Postcall(bool)"}) Expect(options, c + op);
        for (const std::string c : export_lists::kPropertyProcedures) Expect(options, c + "::ComponentListName() const");
        for (const std::string c : export_lists::kProcedures) {
            Expect(tables, c + "::Dimensions(int)::nDims");
            Expect(tables, c + "::Type(int)::iTypes");
            if (withoutInputs.contains(c)) Absent(tables, c + "::IsVariableInput(int)::bIsVar");
            else Expect(tables, c + "::IsVariableInput(int)::bIsVar");
            for (const char* op : {"::Dimensions(int)", "::Type(int)", "::IsVariableInput(int)", "::DLLName() const",
                                   "::ProcedureName() const"})
                Expect(accessors, c + op);
            Expect(accessors, c + "::~" + c + "()");
            Expect(accessors, "vtable for " + c);
            for (const char* op : {"Residuals(double*, int&)", "Jacobian(double*, int&)", "LastArgument()",
                                   "Argument(QX_VarParam&)", "InputArgs()", "TotalArgs()", "ByReference(int) const"})
                ExpectTemplate(instance, c, op);
            // The template's own helpers, which no list names, stay inside the library.
            for (const char* op : {"CallFn(QX_ProcedureType::CallType, bool)", "PackInputVars()", "GetOffset(int) const",
                                   "Status() const"})
                AbsentTemplate(helpers, c, op);
        }
    }

    template <class... Lists>
    static std::vector<std::string> Joined(const Lists&... lists) {
        std::vector<std::string> all;
        (all.insert(all.end(), std::begin(lists), std::end(lists)), ...);
        return all;
    }
    static std::vector<std::string> ContainerTypes() {
        return Joined(export_lists::kModels, export_lists::kPorts, export_lists::kStructures);
    }
    static std::vector<std::string> VariableTypes() {
        return Joined(export_lists::kRealVariables, export_lists::kDerivedRealVariables, export_lists::kNumberParameters,
                      export_lists::kStringParameters);
    }
    static std::vector<std::string> KeyedArrays() {
        std::vector<std::string> all;
        for (const auto& a : export_lists::kKeyedArrays)
            all.push_back(std::string("QX_ARRAY_") + a.keys + "<" + a.element + ", " + a.element + ">");
        return all;
    }
    static std::vector<std::string> DirectionClasses() {
        std::vector<std::string> all;
        for (const std::string p : export_lists::kPorts)
            for (const char* d : {"QX_QX_MI", "QX_QX_MO", "QX_QX_MIO"}) all.push_back(d + p.substr(3));
        return all;
    }

    void Containers() {
        Family& f = Open("container types");
        for (const std::string& t : ContainerTypes()) {
            Expect(f, t + "::operator*()");
            Expect(f, t + "::~" + t + "()");
            Expect(f, t + "::QX_ContainerId()");
            Expect(f, "vtable for " + t);
        }
    }

    void Types() {
        Family& f = Open("variable and parameter types");
        for (const std::string& t : VariableTypes()) {
            Expect(f, t + "::operator*()");
            Expect(f, t + "::" + t + "(bool)");
            Expect(f, t + "::~" + t + "()");
            Expect(f, "vtable for " + t);
        }
    }

    void Multiports() {
        Family& f = Open("multiports and direction classes");
        for (const std::string p : export_lists::kPorts) {
            const std::string m = "QX_MULTIPORT<" + p + ">";
            Expect(f, m + "::~QX_MULTIPORT()");
            Expect(f, "vtable for " + m);
            Expect(f, m + "::operator*()");
            Expect(f, m + "::CreateConnectionPort(char const*, unsigned int)");
        }
        for (const std::string& d : DirectionClasses()) {
            Expect(f, d + "::" + d + "()");
            Expect(f, d + "::~" + d + "()");
            Expect(f, d + "::operator*()");
            Expect(f, "vtable for " + d);
        }
    }

    // The reference and replaceable members over every container type, variable and parameter type,
    // keyed array and direction class.
    void Members() {
        std::vector<std::string> all = ContainerTypes();
        for (const auto& more : {VariableTypes(), KeyedArrays(), DirectionClasses()}) all.insert(all.end(), more.begin(), more.end());
        Family& external = Open("QX_External instances");
        Family& replaceable = Open("QX_Virtual instances");
        Family& arrays = Open("keyed arrays");
        for (const std::string& t : all) {
            Expect(external, "vtable for QX_External<" + t + ">");
            Expect(replaceable, "vtable for QX_Virtual<" + t + ">");
            Expect(external, "QX_External<" + t + ">::ExternalTypeName()");
            Expect(external, "QX_External<" + t + ">::operator*()");
            Expect(replaceable, "QX_Virtual<" + t + ">::NewDefaultVirtual()");
            Expect(replaceable, "QX_Virtual<" + t + ">::VirtualBaseType()");
            Expect(replaceable, "QX_Virtual<" + t + ">::operator*()");
        }
        for (const std::string& a : KeyedArrays()) {
            Expect(arrays, "vtable for " + a);
            Expect(arrays, a + "::NewElement()");
        }
    }

    std::set<std::string> m_names;
    std::vector<std::string> m_templates;
    std::deque<Family> m_families;
};

}  // namespace export_walk
