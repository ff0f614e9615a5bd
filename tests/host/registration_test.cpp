// Every type the library exports against the folders' tables of types (tessel/FOLDER/types.def):
// the host's list of model and port types is the tables' rows, and each row's instances (its arrays,
// a port's multiport and direction classes, the members over them, a structure's reference) are in
// the export table, so that a type registered by hand or left out of its table fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "build.h"
#include "exports.h"
#include "loader.h"
#include "support.h"
#include "tessel/control/instances.h"
#include "tessel/frame/instances.h"
#include "tessel/ports/instances.h"
#include "tessel/properties/instances.h"
#include "tessel/reactions/instances.h"
#include "tessel/streams/instances.h"

namespace {

using ::testing::UnorderedElementsAreArray;
using testing_support::Exported;

struct Row {
    std::string folder;
    std::string kind;
    std::string name;
    // The identity text's first word, from the class itself.
    std::string identity;
    // The virtual tables the row's instances have, by their classes' mangled names.
    std::vector<std::string> classes;
};

template <class T>
void MembersOver(std::vector<std::string>& classes) {
    classes.push_back(typeid(QX_External<T>).name());
    classes.push_back(typeid(QX_Virtual<T>).name());
}

// The multiport over a port and its direction classes, and the members over these; nothing for a
// model or a structure.
#define TEST_MULTIPORT_Model(NAME)
#define TEST_MULTIPORT_Structure(NAME)
#define TEST_MULTIPORT_Port(NAME)                                                                  \
    row.classes.push_back(typeid(QX_MULTIPORT<QX_##NAME>).name());                               \
    for (const std::type_info* t : {&typeid(QX_QX_MI##NAME), &typeid(QX_QX_MO##NAME), &typeid(QX_QX_MIO##NAME)}) \
        row.classes.push_back(t->name());                                                          \
    MembersOver<QX_QX_MI##NAME>(row.classes);                                                      \
    MembersOver<QX_QX_MO##NAME>(row.classes);                                                      \
    MembersOver<QX_QX_MIO##NAME>(row.classes);
#define TEST_STRUCTURE_Model(NAME)
#define TEST_STRUCTURE_Port(NAME)
#define TEST_STRUCTURE_Structure(NAME) row.classes.push_back(typeid(QX_GLOBALSTRUCTUREREFNAME<QX_##NAME>).name());
#define TEST_ARRAY(K, T)                                        \
    row.classes.push_back(typeid(QX_ARRAY_##K<T, T>).name());  \
    MembersOver<QX_ARRAY_##K<T, T>>(row.classes);
#define TEST_KEYS(T, ...) __VA_OPT__(TEST_KEY1(T, __VA_ARGS__))
#define TEST_KEY1(T, K, ...) TEST_ARRAY(K, T) __VA_OPT__(TEST_KEY2(T, __VA_ARGS__))
#define TEST_KEY2(T, K) TEST_ARRAY(K, T)
#define TEST_UNPAREN(...) __VA_ARGS__
#define TEST_KEYS_(T, ...) TEST_KEYS(T, __VA_ARGS__)

#define TEST_ROW(KIND, NAME, KEYS)                                                             \
    {                                                                                          \
        Row row{folder, #KIND, #NAME, QX_##NAME::QX_ContainerId(), {typeid(QX_##NAME).name()}}; \
        row.identity = row.identity.substr(0, row.identity.find(' '));                          \
        MembersOver<QX_##NAME>(row.classes);                                                   \
        TEST_KEYS_(QX_##NAME, TEST_UNPAREN KEYS)                                               \
        TEST_MULTIPORT_##KIND(NAME)                                                            \
        TEST_STRUCTURE_##KIND(NAME)                                                            \
        rows.push_back(row);                                                                   \
    }

// Every folder's rows, in the order the library's folders build.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    const char* folder = nullptr;
#define TESSEL_TYPE TEST_ROW
    folder = "frame";
#include "tessel/frame/types.def"
#define TESSEL_TYPE TEST_ROW
    folder = "control";
#include "tessel/control/types.def"
#define TESSEL_TYPE TEST_ROW
    folder = "ports";
#include "tessel/ports/types.def"
#define TESSEL_TYPE TEST_ROW
    folder = "properties";
#include "tessel/properties/types.def"
#define TESSEL_TYPE TEST_ROW
    folder = "reactions";
#include "tessel/reactions/types.def"
#define TESSEL_TYPE TEST_ROW
    folder = "streams";
#include "tessel/streams/types.def"
    return rows;
}

class TypeTables : public testing_support::HostTest {};

// The host's lists, factories and port types alike, are the tables' rows, each once, and a row's
// kind is its class's.
TEST_F(TypeTables, TheHostListsEveryRowAndNothingElse) {
    const std::vector<Row> rows = Rows();
    std::vector<std::string> models, ports;
    for (const Row& row : rows) {
        EXPECT_EQ(row.kind, row.identity) << row.folder << " " << row.name;
        (row.kind == "Port" ? ports : models).push_back(row.name);
    }
    EXPECT_THAT(host::ListFactoryTypes(TESSEL_LIBRARY_PATH), UnorderedElementsAreArray(models));
    const std::unique_ptr<host::Library> library = host::Library::Open(TESSEL_LIBRARY_PATH);
    const host::Exports exports{host::ExportTable(TESSEL_LIBRARY_PATH)};
    EXPECT_THAT(host::ListPortTypes(*library, exports), UnorderedElementsAreArray(ports));
}

// Each row's instances are exported, and a model or structure has its factory, a port none.
TEST_F(TypeTables, EveryRowsInstancesAreExported) {
    for (const Row& row : Rows()) {
        for (const std::string& name : row.classes)
            EXPECT_NE(Exported("_ZTV" + name), nullptr) << row.folder << " " << row.name << ": " << name;
        EXPECT_EQ(Exported(row.name + "Factory") != nullptr, row.kind != "Port") << row.name;
    }
}

}  // namespace
