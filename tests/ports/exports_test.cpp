// What the library exports for the material ports and composition blocks: factories and data of the
// models, and the array, multiport, reference and replaceable-member classes over every type.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fixture.h"

namespace {

using testing_support::Exported;

std::string VirtualTable(const std::type_info& type) { return std::string("_ZTV") + type.name(); }

TEST(PortExports, ModelsHaveFactoriesAndDataEveryTypeItsClasses) {
    int models = 0, ports = 0;
#define QX_CONTAINER_TYPE(KIND, T)                                                                 \
    EXPECT_NE(Exported(VirtualTable(typeid(T))), nullptr) << #T;                                   \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_External<T>))), nullptr) << #T;                      \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_Virtual<T>))), nullptr) << #T;                       \
    if (std::string(#KIND) == "Model") {                                                           \
        ++models;                                                                                  \
        const std::string name = std::string(#T).substr(3);                                        \
        for (const char* export_ : {"Factory", "PropertyInfo"})                                    \
            EXPECT_NE(Exported(name + export_), nullptr) << name << export_;                       \
        for (const char* data : {"_Compatibility", "_JacData"})                                    \
            EXPECT_NE(Exported(data + name), nullptr) << data << name;                             \
    } else {                                                                                       \
        ++ports;                                                                                   \
        EXPECT_EQ(Exported(std::string(#T).substr(3) + "Factory"), nullptr) << #T;                 \
    }
#include "tessel/ports/containers.def"
    EXPECT_EQ(models, 4);
    EXPECT_EQ(ports, 12);
    int arrays = 0;
#define QX_ARRAY_INSTANCE(KEYS, T)                                                                 \
    ++arrays;                                                                                      \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_ARRAY_##KEYS<T, T>))), nullptr) << #T;              \
    EXPECT_NE(Exported(VirtualTable(typeid(QX_External<QX_ARRAY_##KEYS<T, T>>))), nullptr) << #T;
#include "tessel/ports/port_arrays.def"
    EXPECT_EQ(arrays, ports + 2);   // every port type, the assay and the blend
    int multiports = 0;
#define QX_PORT_TYPE(NAME)                                                                         \
    ++multiports;                                                                                  \
    for (const std::type_info* t : {&typeid(QX_MULTIPORT<QX_##NAME>), &typeid(QX_QX_MI##NAME),     \
                                    &typeid(QX_QX_MO##NAME), &typeid(QX_QX_MIO##NAME),             \
                                    &typeid(QX_External<QX_QX_MIO##NAME>),                         \
                                    &typeid(QX_Virtual<QX_QX_MI##NAME>)})                          \
        EXPECT_NE(Exported(VirtualTable(*t)), nullptr) << t->name();
#include "tessel/ports/multiports.def"
    EXPECT_EQ(multiports, ports);
}

class PortElements : public ports_test::PortTest {};

TEST_F(PortElements, ArraysAndReplaceablesBuildCompletePortsWithoutOwner) {
    QX_ARRAY_S<QX_TVPORT, QX_TVPORT> array;
    std::unique_ptr<QX_Type> element(array.NewElement());
    auto* port = dynamic_cast<QX_TVPORT*>(element.get());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->ownerContainer, nullptr);
    EXPECT_EQ(port->FindProperty("PSD_CI"), &port->PSD_CI);
    QX_Virtual<QX_MOLEFRACTIONPORT_SI> replaceable;
    std::unique_ptr<QX_Type> made(replaceable.NewDefaultVirtual());
    EXPECT_NE(dynamic_cast<QX_MOLEFRACTIONPORT_SI*>(made.get()), nullptr);
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Port MOLEFRACTIONPORT_SI\tV12");
}

}  // namespace
