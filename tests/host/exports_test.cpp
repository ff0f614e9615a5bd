// Exported C++ names found by what they mean, whatever order the export table lists them in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "export_walk.h"
#include "exports.h"
#include "loader.h"

namespace {

using ::testing::ElementsAre;

TEST(HostExports, ConstructorsResolveToTheCompleteObjectVariantInEitherOrder) {
    for (const std::vector<std::string>& names : {std::vector<std::string>{"_ZN8QX_POWERC1Eb", "_ZN8QX_POWERC2Eb"},
                                                  std::vector<std::string>{"_ZN8QX_POWERC2Eb", "_ZN8QX_POWERC1Eb"}}) {
        const host::Exports exports(names);
        EXPECT_EQ(exports.Find("QX_POWER::QX_POWER(bool)"), "_ZN8QX_POWERC1Eb") << names[0];
    }
}

TEST(HostExports, NamesFindTheirExportOrNothing) {
    const host::Exports exports({"_ZTI8QX_POWER", "_ZN8QX_POWERC2Eb", "WORKSTREAMFactory"});
    struct Case {
        const char* name;
        const char* exported;
    } cases[] = {
        {"typeinfo for QX_POWER", "_ZTI8QX_POWER"},
        {"QX_POWER::QX_POWER(bool)", "_ZN8QX_POWERC2Eb"},   // only the base-object variant exported
        {"WORKSTREAMFactory", "WORKSTREAMFactory"},
        {"QX_POWER::QX_POWER(int)", ""},
        {"_ZTI8QX_POWER", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(exports.Find(c.name), c.exported) << c.name;
}

TEST(HostExports, KeyedArrayElementsAreThoseOfOneClassArraysWithADefaultConstructor) {
    const host::Exports exports({
        "_ZN10QX_ARRAY_SI11QX_WORKPORTS0_EC2Ev",
        "_ZN10QX_ARRAY_SI11QX_MAINPORTS0_EC1Ev",
        "_ZN10QX_ARRAY_SI11QX_MAINPORTS0_EC2Ev",
        "_ZN10QX_ARRAY_SI11QX_MAINPORT11QX_HEATPORTEC1Ev",   // two classes
        "_ZN10QX_ARRAY_SI11QX_HEATPORTS0_E10NewElementEv",   // no constructor
        "_ZN10QX_ARRAY_II11QX_HEATPORTS0_EC1Ev",             // integer keys
    });
    EXPECT_THAT(exports.KeyedArrayElements(), ElementsAre("QX_MAINPORT", "QX_WORKPORT"));
    EXPECT_EQ(exports.Find(host::KeyedArrayConstructor("QX_MAINPORT")), "_ZN10QX_ARRAY_SI11QX_MAINPORTS0_EC1Ev");
}

// Over the product's own table: every lookup the driver makes finds what demangling every exported
// name would find, whether or not the keyed arrays were listed first.
TEST(HostExports, LookupsFindWhatDemanglingTheWholeTableFinds) {
    const std::vector<std::string> names = host::ListExports(TESSEL_LIBRARY_PATH);
    std::map<std::string, std::string> all;   // sorted names in, the complete-object constructor kept
    for (const std::string& mangled : names) {
        auto [at, added] = all.emplace(host::Demangle(mangled), mangled);
        if (!added && mangled.find("C1E") != std::string::npos && at->second.find("C1E") == std::string::npos)
            at->second = mangled;
    }
    auto expected = [&](const std::string& name) {
        auto at = all.find(name);
        return at == all.end() ? std::string() : at->second;
    };

    // The classes the driver builds: factory types, keyed-array elements, variable and parameter types.
    const std::string prefix = "QX_ARRAY_S<", suffix = ">::QX_ARRAY_S()";
    std::set<std::string> classes{"QX_NOSUCHTYPE"};
    std::vector<std::string> elements;
    for (const std::string& type : host::ListFactoryTypes(TESSEL_LIBRARY_PATH)) classes.insert({type, "QX_" + type});
    for (const auto& [name, mangled] : all) {
        if (const size_t colons = name.find("::"); name.ends_with("(bool)") && colons != std::string::npos &&
                                                   name.substr(colons + 2) == name.substr(0, colons) + "(bool)")
            classes.insert(name.substr(0, colons));
        if (name.starts_with(prefix) && name.ends_with(suffix)) {
            const std::string keys = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            const std::string element = keys.substr(0, keys.size() / 2 - 1);
            if (keys == element + ", " + element) elements.push_back(element), classes.insert(element);
        }
    }
    ASSERT_GT(elements.size(), 10u);
    ASSERT_GT(classes.size(), 100u);

    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "keyed arrays listed first" : "keyed arrays listed last");
        const host::Exports exports{host::ExportTable(TESSEL_LIBRARY_PATH)};
        if (listFirst) {
            EXPECT_EQ(exports.KeyedArrayElements(), elements);
        }
        for (const std::string& c : classes)
            for (const std::string& name : {c + "::" + c + "(bool)", "typeinfo for " + c, host::KeyedArrayConstructor(c),
                                            c + "Factory", c + "::" + c + "()"})
                EXPECT_EQ(exports.Find(name), expected(name)) << name;
        if (!listFirst) {
            EXPECT_EQ(exports.KeyedArrayElements(), elements);
        }
    }

    // Names of any other shape, found through the names that spell their longest word.
    const host::Exports exports{host::ExportTable(TESSEL_LIBRARY_PATH)};
    size_t i = 0;
    for (const auto& [name, mangled] : all)
        if (i++ % 97 == 0) {
            EXPECT_EQ(exports.Find(name), mangled) << name;
        }
}

#if !defined(_WIN32)
// The export lists walked over the product's own table: each family names what is missing. The
// Windows test walks the DLL's table alike.
// The host finds each type's pattern block right after its compatibility block.
TEST(HostExports, EachPatternBlockLiesRightAfterItsCompatibilityBlock) {
    const std::unique_ptr<host::Library> library = host::Library::Open(TESSEL_LIBRARY_PATH);
    const std::vector<std::string> types = host::ListFactoryTypes(TESSEL_LIBRARY_PATH);
    EXPECT_THAT(types, ::testing::IsSupersetOf({"HEATSTREAM", "WORKSTREAM", "ZELRXNCFG"}));
    for (const std::string& type : types) {
        const auto* compatibility = static_cast<const unsigned char*>(library->FindData("_Compatibility" + type));
        const auto* pattern = static_cast<const unsigned char*>(library->FindData("_JacData" + type));
        ASSERT_NE(compatibility, nullptr) << type;
        EXPECT_EQ(pattern, compatibility + 16) << type;
    }
}

TEST(HostExports, EveryInstanceOfTheExportListsIsExported) {
    const export_walk::Walk walk(host::ListExports(TESSEL_LIBRARY_PATH));
    EXPECT_THAT(walk.Problems(), ::testing::IsEmpty());
    RecordProperty("checked", std::to_string(walk.Checked()));
}

// The walk fails on a table that lacks one instance of a list, on a table without inputs' tables that
// holds one, and on a procedure template instance that lacks one of its operations or its tables.
TEST(HostExports, TheWalkFindsAMissingInstance) {
    std::vector<std::string> names = host::ListExports(TESSEL_LIBRARY_PATH);
    const size_t all = names.size();
    const std::string instance = "QX_ProcedureTemplate<QXProc_PGAUSS, 1, 1, 0, QX_ProcedureType_F, 2>";
    std::erase_if(names, [&](const std::string& n) {
        const std::string name = export_walk::Demangle(n);
        return n == "_ZTV11QX_ExternalI13QX_ZELRXNRATEE" || name == instance + "::CallFn(QX_ProcedureType::CallType, bool)" ||
               name == "vtable for " + instance;
    });
    names.push_back("_ZZN15QXProc_PSOLMODE15IsVariableInputEiE6bIsVar");
    ASSERT_EQ(names.size(), all - 2);
    std::vector<std::string> missing;
    const export_walk::Walk walk(names);
    for (const export_walk::Family& f : walk.Families())
        missing.insert(missing.end(), f.missing.begin(), f.missing.end());
    EXPECT_THAT(missing, ::testing::UnorderedElementsAre(
                             "vtable for QX_External<QX_ZELRXNRATE>",
                             "(must not be exported) QXProc_PSOLMODE::IsVariableInput(int)::bIsVar",
                             "QX_ProcedureTemplate<QXProc_PGAUSS, ...>::CallFn(QX_ProcedureType::CallType, bool)",
                             "vtable for QX_ProcedureTemplate<QXProc_PGAUSS, ...>"));
}
#endif

}  // namespace
