// What the library takes from the host framework and the base library: only the classes and
// functions those give the generated code, read off the built library's undefined symbols.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32

// The lines a command prints; empty when it cannot run.
std::vector<std::string> Output(const std::string& command) {
    std::vector<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return lines;
    char buffer[4096];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe.get())) {
        line += buffer;
        if (line.back() != '\n') continue;
        line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

// The scope of a demangled name: the class or namespace before its last "::" outside brackets and
// parentheses, with "typeinfo for", "vtable for" and thunk prefixes taken off; "" for a free name.
std::string ScopeOf(std::string name) {
    for (const char* prefix : {"typeinfo for ", "typeinfo name for ", "vtable for ", "non-virtual thunk to ",
                               "virtual thunk to ", "guard variable for "})
        if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
    int depth = 0;
    size_t last = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == '(' && depth == 1) break;   // the parameters start
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') last = i;
    }
    if (last == std::string::npos) {
        // A class named alone (its type information): the class is its own scope.
        return name.find('(') == std::string::npos ? name : "";
    }
    return name.substr(0, last);
}

// The host framework's and the base library's classes and functions that the generated code
// relies on: the allocator, the object, registration, value, set, equation, expression-program,
// variable and parameter, array, multiport, reference, procedure and script bases and the
// component-list option readers, and the base library's generic bases, multi-key array bases and
// its one parameter class. The stand-in's own helpers behind the inline readers v() and fv() (ztv)
// and the common base of its array bases are how it implements those, not operations of their own.
const std::set<std::string>& Named() {
    static const std::set<std::string> named = {
        // free functions
        "MyAllocate", "MyFree", "QX_Concat",
        // objects and registration
        "IUnknown", "IDispatch", "QX_Containable", "QX_Container", "QX_Type", "QX_VarParamProp", "QX_VarParam",
        "QX_Variable", "QX_ModelType", "QX_ModelTypeEx", "QX_ModelTypeEx2", "QX_PortType", "QX_PortTypeEx",
        "QX_StructureType", "QX_StructureTypeEx", "QX_ModelExtensions", "QX_ModelExtensions2", "QX_ModelDiscontinuity",
        "QX_Matrix",
        // values, sets and iterations
        "QX_Value", "QX_Attribute", "KWValue", "QX_SetValue", "QX_StrSetValue", "QX_IntSetValue", "QX_Set",
        "QX_SetIter", "QX_StringSetIter", "QX_IntegerSetIter", "QX_ComponentListOptionArray",
        // variable and parameter classes
        "QX_REALVARIABLE", "QX_REALPARAMETER", "QX_INTEGERPARAMETER", "QX_STRINGPARAMETER", "QX_LOGICALPARAMETER",
        "QX_FalseLOGICALPARAMETER", "QX_STRINGSET", "QX_INTEGERSET", "QX_COMPONENTLISTNAME", "QX_LENGTHPARAMETER",
        // arrays, multiports, references
        "QX_BASE_S", "QX_BASE_I", "QX_BASE_SS", "QX_BASE_SI", "QX_BASE_IS", "QX_BASE_II", "QX_BASE_SIS", "QX_BASE_ISS",
        "QX_MULTIPORT_BaseType", "QX_ExternalBase", "QX_VirtualBase", "QX_GlobalBase", "QX_GlobalStructureRefBase",
        "QX_External<QX_REALPARAMETER>", "QX_External<QX_INTEGERPARAMETER>", "QX_External<QX_STRINGPARAMETER>",
        "QX_External<QX_STRINGSET>",
        // procedures and scripts
        "QX_ProcedureType", "QX_ProcedureType_C", "QX_ProcedureType_F", "QX_ProcedureEquationType", "ConstProcValue",
        "QX_DynamicProcExtensions", "QX_IncrementalUpdate", "QX_Script",
        // the base library's generic bases
        "QX_GENERICMODEL", "QX_GENERICSTREAM", "QX_GENERICPORT", "QX_GENERICSTRUCTURE",
        // the stand-in's implementation of the above
        "ztv", "ztv::UnlinkedMember", "QX_KeyedBase",
    };
    return named;
}

// The C and C++ run-time's names.
bool RunTime(const std::string& name) {
    for (const char* prefix : {"std::", "operator new", "operator delete", "__", "_Unwind", "_ITM_", "typeinfo for std::",
                               "typeinfo for __cxxabiv1", "vtable for __cxxabiv1", "typeinfo for int", "typeinfo for char",
                               "typeinfo for void", "typeinfo for double", "typeinfo for bool", "typeinfo for long"})
        if (name.rfind(prefix, 0) == 0) return true;
    if (name.find('@') != std::string::npos) return true;   // versioned: the C library's and the math library's
    // The sanitizers' interceptors stand in for these, unversioned.
    static const std::set<std::string> intercepted = {"memchr", "memcpy",  "memmove", "memset",  "snprintf", "strchr",
                                                      "strcmp", "strcspn", "strlen",  "strnlen", "strtoll"};
    return intercepted.count(name) > 0;
}

// Every symbol the library leaves undefined is the run-time's or belongs to a class or function
// the host framework and the base library give the generated code.
TEST(LibraryImports, OnlyWhatTheHostAndTheBaseLibraryGive) {
    const std::vector<std::string> lines = Output("nm -uC '" TESSEL_LIBRARY_PATH "' 2>/dev/null");
    ASSERT_GT(lines.size(), 100u) << "nm gave nothing for " << TESSEL_LIBRARY_PATH;
    std::vector<std::string> unnamed;
    for (const std::string& line : lines) {
        const size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.size() < at + 2) continue;
        const std::string name = line.substr(at + 2);   // "U name" or "w name"
        if (RunTime(name)) continue;
        if (!Named().count(ScopeOf(name)) && !Named().count(name.substr(0, name.find('(')))) unnamed.push_back(name);
    }
    EXPECT_THAT(unnamed, ::testing::IsEmpty());
}

// The library reads its members' values through the readers the passes give (v(), fv()), never
// through the stand-in's own value conveniences: none is called directly. (A virtual call leaves no
// symbol, and the tables of the library's own variable and parameter types hold the inherited
// ones: a call through the base is for review to find.)
TEST(LibraryImports, NoValueConvenienceIsCalled) {
    const std::vector<std::string> lines = Output("objdump -R --demangle '" TESSEL_LIBRARY_PATH "' 2>/dev/null");
    ASSERT_GT(lines.size(), 100u);
    std::vector<std::string> called;
    for (const std::string& line : lines) {
        if (line.find("JUMP_SLOT") == std::string::npos && line.find("GLOB_DAT") == std::string::npos) continue;
        for (const char* convenience : {"::TextValue()", "::NumericValue()", "::HostText()", "::HostValue()",
                                        "QX_VarParam::Real()", "QX_VarParam::String()"})
            if (line.find(convenience) != std::string::npos) called.push_back(line);
    }
    EXPECT_THAT(called, ::testing::IsEmpty());
}

#endif

}  // namespace
