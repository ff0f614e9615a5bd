// The members the driver reads of a flash model, by role, and the rows of flash_roles.def over them:
// the phases, the kinds of flash, and the routines' flashes each family calls on its Procedure bases.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace host {

enum class Role : uint8_t {
    None,
#define FLASH_ROLE(member, shape, over) member,
#include "flash_roles.def"
};

// What a role's member holds (flash_roles.def).
enum class Shape : uint8_t { Scalar, PerComponent, OverSet, Text, KeyTexts, Set, Any };

struct RoleRow {
    const char* member;   // its name in the types
    Shape shape;
    Role over;   // the set whose keys an OverSet or KeyTexts member's elements are at
};
inline constexpr RoleRow kRoles[] = {
    {"", Shape::Any, Role::None},
#define FLASH_ROLE(member, shape, over) {#member, Shape::shape, Role::over},
#include "flash_roles.def"
};
constexpr const RoleRow& RowOf(Role role) { return kRoles[size_t(role)]; }
constexpr const char* MemberOf(Role role) { return RowOf(role).member; }

// The phases a flash's members describe: each one's words, and the members of its fraction, its
// composition and its factor; the vapour first.
struct FlashPhase {
    const char *name, *fraction, *composition, *factor;
    bool vapour;
};
inline constexpr FlashPhase kFlashPhases[] = {
#define FLASH_PHASE(words, fraction, composition, factor, vapour) \
    {words, MemberOf(Role::fraction), MemberOf(Role::composition), MemberOf(Role::factor), vapour},
#include "flash_roles.def"
};

// The routines' own flash that a flash calls on one of its Procedure bases: the library's procedure
// class of that call, its entry, and the members it reads and gives in its arguments' order.
struct RoutineFlashCall {
    const char *basis, *procedureClass, *entry;
    std::span<const Role> inputs, outputs;
};
inline constexpr const char* kFlashLibrary = "jqp";
// The flashes of one family (FLASH_FAMILY), one call per Procedure basis.
struct RoutineFlashFamily {
    const char* name;
    bool polymer;
    Role has, alsoHas, lacks;
    std::span<const RoutineFlashCall> calls;
};
std::span<const RoutineFlashFamily> RoutineFlashFamilies();

}  // namespace host
