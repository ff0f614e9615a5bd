// Tessel380_1.dll as the host loads it: by name at run time, each type's exports found by their
// undecorated names, the CONTENT/XML resource read through the resource functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export_walk.h"
#include "module.h"
#include "ztvexp.h"

namespace {

using windows_test::Module;

class Dll : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = std::make_unique<Module>("Tessel380_1.dll"); }
    static void TearDownTestSuite() { library.reset(); }

    // The types with a factory in the export table.
    static std::vector<std::string> FactoryTypes() {
        std::vector<std::string> types;
        for (const std::string& name : library->ExportNames())
            if (name.size() > 7 && name.ends_with("Factory") && !name.starts_with("_"))
                types.push_back(name.substr(0, name.size() - 7));
        return types;
    }

    static std::unique_ptr<Module> library;
};
std::unique_ptr<Module> Dll::library;

TEST_F(Dll, EveryTypeExportsItsFourNamesUndecorated) {
    const std::vector<std::string> types = FactoryTypes();
    EXPECT_THAT(types, ::testing::IsSupersetOf({"HEATSTREAM", "WORKSTREAM"}));
    for (const std::string& type : types)
        for (const std::string& name : {type + "Factory", type + "PropertyInfo", "_Compatibility" + type, "_JacData" + type})
            EXPECT_NE(library->Find(name), nullptr) << name;
}

// The host finds each type's pattern block right after its compatibility block.
TEST_F(Dll, EachPatternBlockLiesRightAfterItsCompatibilityBlock) {
    for (const std::string& type : FactoryTypes()) {
        const auto* compatibility = static_cast<const unsigned char*>(library->Find("_Compatibility" + type));
        const auto* pattern = static_cast<const unsigned char*>(library->Find("_JacData" + type));
        ASSERT_NE(compatibility, nullptr) << type;
        EXPECT_EQ(pattern, compatibility + 16) << type;
    }
}

// The export lists walked over the DLL's export table by demangled name, as over the native library's.
TEST_F(Dll, EveryInstanceOfTheExportListsIsExported) {
    const export_walk::Walk walk(library->ExportNames());
    EXPECT_THAT(walk.Problems(), ::testing::IsEmpty());
    RecordProperty("checked", std::to_string(walk.Checked()));
}

// The template instances' inline members reach the table through a list written at link time: the
// walk fails on a table that lacks one of them, family by family.
TEST_F(Dll, TheWalkFindsAMissingInlineMemberOfAnInstance) {
    const std::string residuals = "QX_ProcedureTemplate<QXProc_PLIMIT, ...>::Residuals(double*, int&)";
    const std::set<std::string> removed{
        "QX_External<QX_ZELRXNRATE>::operator*()",
        "QX_Virtual<QX_ARRAY_I<QX_STRMSENSOR, QX_STRMSENSOR>>::NewDefaultVirtual()",
        "QX_ARRAY_I<QX_PROPS_FLASH2, QX_PROPS_FLASH2>::NewElement()",
        "QX_MULTIPORT<QX_HEATPORT>::CreateConnectionPort(char const*, unsigned int)",
    };
    std::vector<std::string> names = library->ExportNames();
    const size_t all = names.size();
    std::erase_if(names, [&](const std::string& mangled) {
        const std::string name = export_walk::Demangle(mangled);
        return removed.contains(name) ||
               (name.starts_with("QX_ProcedureTemplate<QXProc_PLIMIT, ") && name.ends_with(">::Residuals(double*, int&)"));
    });
    ASSERT_EQ(names.size(), all - removed.size() - 1);
    std::vector<std::string> missing;
    const export_walk::Walk walk(names);
    for (const export_walk::Family& f : walk.Families()) missing.insert(missing.end(), f.missing.begin(), f.missing.end());
    std::vector<std::string> expected(removed.begin(), removed.end());
    expected.push_back(residuals);
    EXPECT_THAT(missing, ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(Dll, EveryFactoryMakesAnObjectThatReleaseFrees) {
    using Factory = QX_Containable* (*)();
    for (const std::string& type : FactoryTypes()) {
        SCOPED_TRACE(type);
        const auto factory = reinterpret_cast<Factory>(library->Find(type + "Factory"));
        ASSERT_NE(factory, nullptr);
        const uint64_t liveBefore = ztv::Allocations().liveBlocks;
        QX_Containable* object = factory();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->RefCount(), 1u);
        EXPECT_EQ(object->Release(), 0u);
        EXPECT_EQ(ztv::Allocations().liveBlocks, liveBefore);
    }
}

// An error inside the DLL stops at its edge: the equation pass of a time table whose keys name no
// point returns the library's error status instead of an exception crossing into this program, and
// the DLL's own report gives the text.
TEST_F(Dll, AnErrorInsideEndsAtTheEdgeWithItsText) {
    using Factory = QX_Containable* (*)();
    using Report = const char* (*)();
    const auto factory = reinterpret_cast<Factory>(library->Find("TIMEDATAFactory"));
    const auto report = reinterpret_cast<Report>(library->Find("TesselLastError"));
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(report, nullptr);
    QX_Containable* object = factory();
    ASSERT_NE(object, nullptr);
    auto* model = dynamic_cast<QX_ModelType*>(object);
    ASSERT_NE(model, nullptr);
    auto* keys = dynamic_cast<QX_VarParam*>(object->FindProperty("TIMESET"));
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->SetFromText(QX_AttributeKind::Value, "1,2"));
    keys->FixAttribute(QX_AttributeKind::Value);
    model->SetDims();
    model->ExecuteAssignments(1, 0);
    model->SetDims();
    QX_ModelType::m_stLastGroup = 0;
    EXPECT_EQ(model->SetUpEquations(), -20);
    EXPECT_STREQ(report(), "SetUpEquations of TIMEDATA: array X has no element (0)");
    EXPECT_STREQ(report(), "");
    object->Release();
}

TEST_F(Dll, ContentXmlIsThreeCrlfLinesInBritishEnglish) {
    constexpr uint16_t kEnglishUk = 2057;   // MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)
    EXPECT_THAT(library->ResourceLanguages("CONTENT", "XML"), ::testing::ElementsAre(kEnglishUk));
    EXPECT_EQ(library->Resource("CONTENT", "XML", kEnglishUk),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZTVExpDLLRscContent>\r\n</ZTVExpDLLRscContent>\r\n");
}

}  // namespace
