// Exported C++ names found by what they mean, whatever order the export table lists them in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exports.h"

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

}  // namespace
