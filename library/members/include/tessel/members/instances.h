// The library's member-template instances over the frame's and the types' tables, declared before
// any use, so that every user refers to the one instance the library compiles.
//
// A subsystem's tables become instances through the row macros below. With QX_MEMBER_TYPE(type)
// defined to declare or compile the reference and replaceable members over a type, and
// QX_STRUCTURE_TYPE(S) the structure reference over a structure type, define a table's row macro
// as the matching QX_MEMBERS_OF_... and include the table; member_types.def does so for the frame
// and the types, and a later subsystem does the same for its own tables after its types.
#pragma once
#include "tessel/frame/instances.h"
#include "tessel/members/members.h"

// QX_CONTAINER_TYPE(kind, type): every container type, and a structure reference over a structure.
#define QX_MEMBERS_OF_CONTAINER(KIND, T) QX_MEMBER_TYPE(T) QX_MEMBERS_OF_##KIND(T)
#define QX_MEMBERS_OF_Model(T)
#define QX_MEMBERS_OF_Port(T)
#define QX_MEMBERS_OF_Structure(T) QX_STRUCTURE_TYPE(T)
// The rows of the variable and parameter types: the type first.
#define QX_MEMBERS_OF_TYPE(T, ...) QX_MEMBER_TYPE(T)
// QX_ARRAY_INSTANCE(keys, element).
#define QX_MEMBERS_OF_ARRAY(KEYS, T) QX_MEMBER_TYPE(QX_ARRAY_##KEYS<T, T>)
// QX_PORT_TYPE(NAME): the three direction classes, not the multiport itself.
#define QX_MEMBERS_OF_PORT(NAME) \
    QX_MEMBER_TYPE(QX_QX_MI##NAME) QX_MEMBER_TYPE(QX_QX_MO##NAME) QX_MEMBER_TYPE(QX_QX_MIO##NAME)

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_STRUCTURE_TYPE QX_STRUCTURE_REFERENCE_EXTERN
#include "tessel/members/member_types.def"

#define QX_GLOBAL_TYPE QX_GLOBAL_EXTERN
#include "tessel/members/globals.def"
