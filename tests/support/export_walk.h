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
            if (const std::string procedure = TemplateProcedure(name); !procedure.empty())
                m_templates[procedure].push_back(name);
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
    // The class a name of the procedure template's instance, or of its virtual table, is over.
    static std::string TemplateProcedure(const std::string& name) {
        constexpr std::string_view kTemplate = "QX_ProcedureTemplate<", kTable = "vtable for ";
        std::string_view rest = name;
        if (rest.starts_with(kTable)) rest.remove_prefix(kTable.size());
        if (!rest.starts_with(kTemplate)) return {};
        rest.remove_prefix(kTemplate.size());
        return std::string(rest.substr(0, rest.find(", ")));
    }
    // Whether a name ends with the pattern, "%" in it standing for any text (the 64-bit integer's type
    // differs between the systems).
    static bool EndsLike(std::string_view name, std::string_view pattern) {
        const size_t any = pattern.find('%');
        if (any == std::string_view::npos) return name.ends_with(pattern);
        const std::string_view head = pattern.substr(0, any), tail = pattern.substr(any + 1);
        const size_t at = name.rfind(head);
        return at != std::string_view::npos && name.size() >= at + head.size() + tail.size() && name.ends_with(tail);
    }
    // An operation of the procedure template's instance over a class ("vtable" for its virtual tables).
    void ExpectTemplate(Family& f, const std::string& procedure, const std::string& operation) {
        ++f.checked;
        const bool table = operation == "vtable";
        const std::string prefix = (table ? "vtable for " : "") + std::string("QX_ProcedureTemplate<") + procedure + ", ";
        const std::string suffix = table ? ">" : ">::" + operation;
        const auto at = m_templates.find(procedure);
        const bool found = at != m_templates.end() && std::any_of(at->second.begin(), at->second.end(), [&](const std::string& n) {
            return n.starts_with(prefix) && EndsLike(n, suffix) && (!table || n.find(">::") == std::string::npos);
        });
        if (!found) f.missing.push_back(prefix + "..." + suffix);
    }

    void Procedures() {
        const std::set<std::string_view> withoutInputs(std::begin(export_lists::kProceduresWithoutInputs),
                                                       std::end(export_lists::kProceduresWithoutInputs));
        Family& tables = Open("procedure argument tables");
        Family& accessors = Open("procedure classes");
        Family& instance = Open("procedure template instances");
        Family& options = Open("procedure overrides");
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
            // Every operation of the instance, its two virtual tables (one table) among them.
            for (const char* op : kTemplateOperations) ExpectTemplate(instance, c, op);
        }
    }

    static constexpr const char* kTemplateOperations[] = {
        "vtable", "QX_ProcedureTemplate()", "~QX_ProcedureTemplate()", "P()", "P() const",
        // the arguments' description
        "InputArgs()", "OutputArgs()", "TotalArgs()", "ByReference(int) const", "Argument()", "Argument(QX_VarParam&)",
        "Argument(double)", "Argument(QX_IntegerSetIter&)", "Argument(int)", "Argument(QX_StringSetIter&)",
        "Argument(char const*)", "LastArgument()", "SetDimensionSize(int)", "Element(QX_VarParam&)", "SetArg(bool)",
        "SetOffset(int)", "GetOffset(int) const", "GetOffsets(int) const", "GetIntegerArg(int) const",
        "GetRealArg(int) const", "GetStringArg(int) const",
        // the nine packers
        "PackVal(int)", "PackVal(double)", "PackVal(char const*)", "PackVarInteger()", "PackVarReal()", "PackVarString()",
        "PackInputVars()", "PackOutputVars()", "UnpackInputVars()",
        // the call, the requests, the registration
        "CallFn(QX_ProcedureType::CallType, bool)", "Residuals(double*, int&)", "Jacobian(double*, int&)",
        "InitializeCStrings()", "NZAndEqnContribution(QX_StructureTypeEx*, int, int&)",
        "NZAndEqnContribution(QX_ModelTypeEx*, int, int&)",
        "CreateEquationsAndSetGroup(int, int, %QX_StructureTypeEx*, char const*, int)",
        "CreateEquationsAndSetGroup(int, int, %QX_ModelTypeEx*, char const*, int)",
    };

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
    std::map<std::string, std::vector<std::string>> m_templates;   // by the class they are over
    std::deque<Family> m_families;
};

}  // namespace export_walk
