#include "tessel/frame/instances.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/frame/type_arrays.def"
#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/frame/port_arrays.def"

#define QX_PORT_TYPE QX_MULTIPORT_CLASSES_DEFINE
#include "tessel/frame/multiports.def"
