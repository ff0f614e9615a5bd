// What the library exports of the member templates: the reference and replaceable members over
// every row of the tables, and nothing of the simulation globals.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "support.h"
#include "tessel/members/instances.h"

namespace {

using testing_support::Exported;

// Symbols of a class from its mangled name ("11QX_ExternalI8QX_POWERE").
std::string MemberFunction(const std::type_info& type, const char* function) {
    return std::string("_ZN") + type.name() + function;
}

// The mangled class names of the members over every row of the tables, each family listed apart.
std::vector<std::string> MemberClasses() {
    std::vector<std::string> names;
#define QX_TEST_MEMBERS(...)                                 \
    names.push_back(typeid(QX_External<__VA_ARGS__>).name()); \
    names.push_back(typeid(QX_Virtual<__VA_ARGS__>).name());
#define TESSEL_TYPES "tessel/frame/types.def"
#define TESSEL_MEMBERS QX_TEST_MEMBERS
#include "tessel/frame/instances.inc"
#define QX_REALVAR(T, ...) QX_TEST_MEMBERS(T)
#define QX_REALPARAM(T, ...) QX_TEST_MEMBERS(T)
#define QX_INTEGERPARAM(T, ...) QX_TEST_MEMBERS(T)
#define QX_STRINGPARAM(T, ...) QX_TEST_MEMBERS(T)
#include "tessel/types/parameters.def"
#include "tessel/types/real_variables.def"
#include "tessel/types/string_parameters.def"
#define QX_ARRAY_INSTANCE(KEYS, T) QX_TEST_MEMBERS(QX_ARRAY_##KEYS<T, T>)
#include "tessel/frame/type_arrays.def"
#undef QX_TEST_MEMBERS
    return names;
}

TEST(MemberExports, ReferencesAndReplaceablesOverEveryRow) {
    for (const std::string& name : MemberClasses()) EXPECT_NE(Exported("_ZTV" + name), nullptr) << name;
}

TEST(MemberExports, NothingOfTheGlobals) {
    ASSERT_NE(Exported(std::string("_ZTV") + typeid(QX_External<QX_POWER>).name()), nullptr) << "exports are found at all";
    const std::vector<const std::type_info*> globals = {
#define QX_GLOBAL_TYPE(T) &typeid(QX_Global<T>),
#include "tessel/members/globals.def"
    };
    EXPECT_EQ(globals.size(), 14u);
    for (const std::type_info* g : globals) {
        for (const std::string& symbol :
             {std::string("_ZTV") + g->name(), std::string("_ZTI") + g->name(), std::string("_ZTS") + g->name(),
              MemberFunction(*g, "C1Ev"), MemberFunction(*g, "C2Ev"), MemberFunction(*g, "D0Ev"),
              MemberFunction(*g, "D1Ev"), MemberFunction(*g, "D2Ev"), MemberFunction(*g, "deEv"),
              MemberFunction(*g, "aSERKS1_"), MemberFunction(*g, "21CreateDefaultInstanceEv")})
            EXPECT_EQ(Exported(symbol), nullptr) << symbol;
    }
}

}  // namespace
