// The reaction structures with the reference, replaceable and structure-reference members over
// them, declared before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/reactions/configuration.h"

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_ARRAY_INSTANCE QX_MEMBERS_OF_ARRAY
#include "tessel/reactions/arrays.def"
#define QX_STRUCTURE_TYPE QX_STRUCTURE_REFERENCE_EXTERN
#define QX_CONTAINER_TYPE QX_MEMBERS_OF_CONTAINER
#include "tessel/reactions/containers.def"
#undef QX_MEMBER_TYPE
#undef QX_STRUCTURE_TYPE
