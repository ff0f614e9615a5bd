// The keyed-array, multiport, reference and replaceable-member instances over the material ports and
// composition blocks (types.def), declared before any use so that every user refers to the one
// instance the library compiles.
#pragma once
#include "tessel/frame/multiport.h"
#include "tessel/members/instances.h"

#define TESSEL_TYPES "tessel/ports/types.def"
#define TESSEL_INSTANCES_DECLARE
#include "tessel/frame/instances.inc"
