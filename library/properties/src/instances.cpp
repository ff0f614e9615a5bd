// The exported instances over the property models: their submodel arrays, the reference and
// replaceable members over them and the structure reference over the chemistry record.
#include "tessel/properties/instances.h"

#define TESSEL_TYPES "tessel/properties/types.def"
#define TESSEL_INSTANCES_DEFINE
#include "tessel/frame/instances.inc"
