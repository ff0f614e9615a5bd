// The submodel-array, reference, replaceable-member and structure-reference instances over the
// property models (types.def), declared before the models so that every user refers to the one
// instance the library compiles.
#pragma once
#include "tessel/members/instances.h"

#define TESSEL_TYPES "tessel/properties/types.def"
#define TESSEL_INSTANCES_DECLARE
#include "tessel/frame/instances.inc"
