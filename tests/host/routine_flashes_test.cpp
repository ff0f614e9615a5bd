// The driver's table of what it reads of a flash (flash_roles.def) against the library: each call of
// the routines' flashes against the procedure class the row names (a renamed class or entry, or an
// argument added, dropped or changed in kind on either side, fails here), and each member the table
// names against the library's flash types (a renamed member, or a family no type calls any more,
// fails here).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flashes.h"
#include "product.h"
#include "steady.h"
#include "tessel/procedures/declare.h"
#include "ztvexp/recorder.h"

namespace {

using namespace tessel::procedures;
using host::Role;
using host::Shape;

struct ProcedureRow {
    const char *name, *library, *entry;
    std::vector<Arg> arguments;
};

#define QX_FLASH_ROW(Class, Dll, Entry, Base, Kind, Options, List, ...) {#Class, Dll, Entry, {__VA_ARGS__}},
const ProcedureRow kFlashProcedures[] = {
#define QX_PROCEDURE(...) QX_FLASH_ROW(__VA_ARGS__)
#include "tessel/procedures/flash.def"
#define QX_PROCEDURE(...) QX_FLASH_ROW(__VA_ARGS__)
#include "tessel/procedures/flash3.def"
};
#undef QX_FLASH_ROW

// The argument a member of the role stands for in the driver's call.
Arg Expected(Role role, bool output) {
    const Shape shape = host::RowOf(role).shape;
    const bool text = shape == Shape::Text || shape == Shape::KeyTexts;
    const bool array = shape == Shape::PerComponent || shape == Shape::OverSet || shape == Shape::KeyTexts;
    return {output, uint8_t(text ? Text : Real), uint8_t(array ? 1 : 0), false};
}

TEST(RoutineFlashes, EachCallIsItsProcedureClasssArguments) {
    int calls = 0;
    for (const host::RoutineFlashFamily& family : host::RoutineFlashFamilies())
        for (const host::RoutineFlashCall& call : family.calls) {
            SCOPED_TRACE(std::string(family.name) + " " + call.basis + " " + call.procedureClass);
            ++calls;
            const ProcedureRow* row = nullptr;
            for (const ProcedureRow& r : kFlashProcedures)
                if (std::strcmp(r.name, call.procedureClass) == 0) row = &r;
            ASSERT_NE(row, nullptr) << "no procedure class " << call.procedureClass;
            EXPECT_STREQ(row->entry, call.entry);
            EXPECT_STREQ(row->library, host::kFlashLibrary);
            std::vector<Arg> expected;
            for (const Role in : call.inputs) expected.push_back(Expected(in, false));
            for (const Role out : call.outputs) expected.push_back(Expected(out, true));
            ASSERT_EQ(row->arguments.size(), expected.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(row->arguments[k].output, expected[k].output);
                EXPECT_EQ(row->arguments[k].type, expected[k].type);
                EXPECT_EQ(row->arguments[k].dims, expected[k].dims);
            }
        }
    EXPECT_EQ(calls, 20);   // five families, four Procedure bases each
}

// Whether the model has the role's member, holding what the role says it holds.
bool Holds(QX_ModelType& model, Role role) {
    const char* member = host::MemberOf(role);
    QX_Containable* found = ztv::FindByPath(&model, member);
    QX_Containable* through = found ? ztv::Through(found) : nullptr;
    switch (host::RowOf(role).shape) {
    case Shape::Scalar: return host::RealAt(model, member) != nullptr;
    case Shape::PerComponent:
    case Shape::KeyTexts: return dynamic_cast<QX_KeyedBase*>(through) != nullptr;
    case Shape::OverSet: return dynamic_cast<QX_KeyedBase*>(through) && Holds(model, host::RowOf(role).over);
    case Shape::Text: return dynamic_cast<QX_STRINGPARAMETER*>(through) != nullptr;
    case Shape::Set: return dynamic_cast<QX_Set*>(through) != nullptr;
    case Shape::Any: return found != nullptr;
    }
    return false;
}

const Role kEveryRole[] = {
#define FLASH_ROLE(member, shape, over) Role::member,
#include "flash_roles.def"
};

// The roles a family's flash must have: what picks the family, and every argument of its calls.
std::set<Role> RolesOf(const host::RoutineFlashFamily& family) {
    std::set<Role> roles{family.has, family.alsoHas};
    for (const host::RoutineFlashCall& call : family.calls) {
        roles.insert(call.inputs.begin(), call.inputs.end());
        roles.insert(call.outputs.begin(), call.outputs.end());
    }
    roles.erase(Role::None);
    return roles;
}

// Every flash of the library's property types, as made and with its polymer properties: each one the
// driver takes for a family has all that family's members; every family is some type's; and every
// member of the table is some flash's, as its row says.
TEST(RoutineFlashes, EachMemberOfTheTableIsTheLibrarys) {
    const host::Product product(TESSEL_LIBRARY_PATH);
    std::map<std::string, std::string> familyTypes;   // family -> the first flash of it met
    std::set<Role> held;
    // The flashes of the type made with the sets; whether its model has polymer properties to switch.
    auto visit = [&](const std::string& type, const std::vector<std::string>& sets) {
        host::Options options;
        options.components = "WATER,BENZENE";
        options.sets = sets;
        host::SteadyState steady(product, type, options);
        const std::vector<host::TreeModel> tree = host::TreeModels(steady.Model());
        for (const host::TreeModel& m : tree) {
            if (host::FlashKindOf(m, tree) == host::FlashKind::None) continue;
            const std::string at = type + (sets.empty() ? "" : " " + sets[0]) + (m.path.empty() ? "" : " " + m.path);
            for (const Role role : kEveryRole)
                if (Holds(*m.model, role)) held.insert(role);
            // Only the routines' own flashes start from these calls.
            const host::RoutineFlashFamily* family =
                host::FlashKindOf(m, tree) == host::FlashKind::RoutineFlash ? host::RoutineFlashFamilyOf(*m.model) : nullptr;
            if (!family) continue;
            familyTypes.emplace(family->name, at);
            for (const Role role : RolesOf(*family))
                EXPECT_TRUE(Holds(*m.model, role)) << at << " (" << family->name << ") lacks " << host::MemberOf(role);
        }
        return ztv::FindByPath(&steady.Model(), host::MemberOf(Role::POLYMERPROP)) != nullptr;
    };
    const std::string polymer = host::MemberOf(Role::POLYMERPROP) + std::string("=Yes");
    for (const std::string& type : product.Types())
        if (type.rfind("PROPS_", 0) == 0 && visit(type, {})) visit(type, {polymer});
    for (const host::RoutineFlashFamily& family : host::RoutineFlashFamilies())
        EXPECT_TRUE(familyTypes.count(family.name)) << "no flash calls the " << family.name << " flashes";
    for (const Role role : kEveryRole) EXPECT_TRUE(held.count(role)) << "no flash has " << host::MemberOf(role);
}

}  // namespace
