// The exported instances over the reaction structures and models.
#include "tessel/reactions/instances.h"

#define TESSEL_TYPES "tessel/reactions/types.def"
#define TESSEL_INSTANCES_DEFINE
#include "tessel/frame/instances.inc"
