// What the library exports for the material ports and composition blocks: factories and data of the
// models, and the array, multiport, reference and replaceable-member classes over every type.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fixture.h"

namespace {

using testing_support::Exported;

// Under the Itanium C++ ABI name() gives the mangled type name, and _ZTV before it names the
// class's virtual table: a class Foo gives _ZTV3Foo. Finding that symbol shows that the class was
// instantiated and exported.
std::string VirtualTable(const std::type_info& type) { return std::string("_ZTV") + type.name(); }

// The macros below turn each row of types.def into checks and counts; the row's KIND picks
// QX_TEST_Model or QX_TEST_Port by token pasting.
TEST(PortExports, ModelsHaveFactoriesAndDataEveryTypeItsClasses) {
    int models = 0, ports = 0, arrays = 0;
#define QX_TEST_ARRAY(KEYS, T)                                                                     \
    ++arrays;                                                                                      \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_ARRAY_##KEYS<T, T>))), nullptr) << #T;              \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_External<QX_ARRAY_##KEYS<T, T>>))), nullptr) << #T;
// An empty key list yields nothing, so a type without keys gets no array check.
#define QX_TEST_KEYS(T, ...) __VA_OPT__(QX_TEST_ARRAY(__VA_ARGS__, T))
// This extra step lets the parentheses come off KEYS before QX_TEST_KEYS splits its arguments: (S)
// becomes S, and () becomes no argument.
#define QX_TEST_KEYS_(T, ...) QX_TEST_KEYS(T, __VA_ARGS__)
#define QX_TEST_UNPAREN(...) __VA_ARGS__
#define QX_TEST_Model(NAME)                                                                        \
    ++models;                                                                                      \
    for (const char* export_ : {"Factory", "PropertyInfo"})                                        \
        EXPECT_NE(Exported(#NAME + std::string(export_)), nullptr) << #NAME << export_;           \
    for (const char* data : {"_Compatibility", "_JacData"})                                        \
        EXPECT_NE(Exported(data + std::string(#NAME)), nullptr) << data << #NAME;
// A port type must have no factory of its own, but its multiport and reference classes must be
// there.
#define QX_TEST_Port(NAME)                                                                         \
    ++ports;                                                                                       \
    EXPECT_EQ(Exported(#NAME "Factory"), nullptr) << #NAME;                                        \
    for (const std::type_info* t : {&typeid(QX_MULTIPORT<QX_##NAME>), &typeid(QX_QX_MI##NAME),     \
                                    &typeid(QX_QX_MO##NAME), &typeid(QX_QX_MIO##NAME),             \
                                    &typeid(QX_External<QX_QX_MIO##NAME>),                         \
                                    &typeid(QX_Virtual<QX_QX_MI##NAME>)})                          \
        EXPECT_NE(Exported(VirtualTable(*t)), nullptr) << t->name();
#define TESSEL_TYPE(KIND, NAME, KEYS)                                                              \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_##NAME))), nullptr) << #NAME;                        \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_External<QX_##NAME>))), nullptr) << #NAME;           \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_Virtual<QX_##NAME>))), nullptr) << #NAME;            \
    QX_TEST_KEYS_(QX_##NAME, QX_TEST_UNPAREN KEYS)                                                 \
    QX_TEST_##KIND(NAME)
#include "tessel/ports/types.def"
    // The totals catch a row lost from types.def; a new row means raising them. Twelve ports and
    // two blocks give 14 arrays, so the other two models have empty key lists.
    EXPECT_EQ(models, 4);
    EXPECT_EQ(ports, 12);
    EXPECT_EQ(arrays, ports + 2);   // every port type, the assay and the blend
}

class PortElements : public ports_test::PortTest {};

TEST_F(PortElements, ArraysAndReplaceablesBuildCompletePortsWithoutOwner) {
    QX_ARRAY_S<QX_TVPORT, QX_TVPORT> array;
    std::unique_ptr<QX_Type> element(array.NewElement());
    auto* port = dynamic_cast<QX_TVPORT*>(element.get());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->ownerContainer, nullptr);
    // The same address shows that the member registered in this very element.
    EXPECT_EQ(port->FindProperty("PSD_CI"), &port->PSD_CI);
    QX_Virtual<QX_MOLEFRACTIONPORT_SI> replaceable;
    // Like NewElement, this hands the new object over to the caller.
    std::unique_ptr<QX_Type> made(replaceable.NewDefaultVirtual());
    EXPECT_NE(dynamic_cast<QX_MOLEFRACTIONPORT_SI*>(made.get()), nullptr);
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Port MOLEFRACTIONPORT_SI\tV12");
}

}  // namespace
