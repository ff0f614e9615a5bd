// The property models with their submodel arrays and the reference and replaceable members over
// them, declared before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/members/instances.h"
#include "tessel/properties/boundary.h"
#include "tessel/properties/chemistry.h"
#include "tessel/properties/electrolyte.h"
#include "tessel/properties/entropy.h"
#include "tessel/properties/flash.h"
#include "tessel/properties/flash2_entr.h"
#include "tessel/properties/flash2w.h"
#include "tessel/properties/flash2w_entr.h"
#include "tessel/properties/flash3.h"
#include "tessel/properties/flash3_entr.h"
#include "tessel/properties/flash3_ext.h"
#include "tessel/properties/flash4.h"
#include "tessel/properties/liquid_liquid.h"
#include "tessel/properties/liquid_water.h"
#include "tessel/properties/phases.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_EXTERN
#include "tessel/properties/arrays.def"

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_ARRAY_INSTANCE QX_MEMBERS_OF_ARRAY
#include "tessel/properties/arrays.def"
// The structure references are declared with their structures.
#define QX_STRUCTURE_TYPE(S)
#define QX_CONTAINER_TYPE QX_MEMBERS_OF_CONTAINER
#include "tessel/properties/containers.def"
#undef QX_MEMBER_TYPE
#undef QX_STRUCTURE_TYPE
