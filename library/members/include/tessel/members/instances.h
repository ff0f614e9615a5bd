// The library's member-template instances over the frame's and the types' tables, declared before
// any use, so that every user refers to the one instance the library compiles.
//
// A later folder's table (types.def) becomes instances through tessel/frame/instances.inc.
#pragma once
#include "tessel/frame/instances.h"
#include "tessel/members/members.h"

// The rows of the variable and parameter types: the type first.
#define QX_MEMBERS_OF_TYPE(T, ...) QX_MEMBER_TYPE(T)
// QX_ARRAY_INSTANCE(keys, element).
#define QX_MEMBERS_OF_ARRAY(KEYS, T) QX_MEMBER_TYPE(QX_ARRAY_##KEYS<T, T>)

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_STRUCTURE_TYPE QX_STRUCTURE_REFERENCE_EXTERN
#include "tessel/members/member_types.def"

#define QX_GLOBAL_TYPE QX_GLOBAL_EXTERN
#include "tessel/members/globals.def"
