/*
 * Compiles the array and multiport instances by including the tables with the defining macros.
 */
#include "tessel/frame/instances.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/frame/type_arrays.def"

#define TESSEL_TYPES "tessel/frame/types.def"
#define TESSEL_ARRAY QX_ARRAY_DEFINE
#define TESSEL_MULTIPORT QX_MULTIPORT_CLASSES_DEFINE
#include "tessel/frame/instances.inc"
