// The exported instances over the material ports and composition blocks.
#include "tessel/ports/instances.h"

#define TESSEL_TYPES "tessel/ports/types.def"
#define TESSEL_INSTANCES_DEFINE
#include "tessel/frame/instances.inc"
