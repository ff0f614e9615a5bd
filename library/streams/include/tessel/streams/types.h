// The keyed-array, reference and replaceable-member instances over the streams and the stream
// sensor (types.def), declared before them, so that the streams holding sensors use the instances
// the library compiles.
#pragma once
#include "tessel/members/instances.h"

#define TESSEL_TYPES "tessel/streams/types.def"
#define TESSEL_INSTANCES_DECLARE
#include "tessel/frame/instances.inc"
