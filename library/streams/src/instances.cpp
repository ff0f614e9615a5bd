// The exported instances over the streams and the stream sensor.
#include "tessel/streams/instances.h"

#define TESSEL_TYPES "tessel/streams/types.def"
#define TESSEL_INSTANCES_DEFINE
#include "tessel/frame/instances.inc"
