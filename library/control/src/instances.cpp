// The exported instances over the control and signal models.
#include "tessel/control/instances.h"

#define TESSEL_TYPES "tessel/control/types.def"
#define TESSEL_INSTANCES_DEFINE
#include "tessel/frame/instances.inc"
