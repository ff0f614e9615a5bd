// The keyed-array, reference, replaceable-member and structure-reference instances over the
// reaction structures and models (types.def), declared before any of them, so that the models
// holding one another use the instances the library compiles.
#pragma once
#include "tessel/members/instances.h"

#define TESSEL_TYPES "tessel/reactions/types.def"
#define TESSEL_INSTANCES_DECLARE
#include "tessel/frame/instances.inc"
