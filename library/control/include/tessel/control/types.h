// The reference and replaceable members over the control and signal models (types.def), declared
// before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/members/instances.h"

#define TESSEL_TYPES "tessel/control/types.def"
#define TESSEL_INSTANCES_DECLARE
#include "tessel/frame/instances.inc"
