#include "tessel/frame/instances.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/frame/type_arrays.def"
#include "tessel/frame/port_arrays.def"
#undef QX_ARRAY_INSTANCE

#define QX_PORT_TYPE QX_MULTIPORT_CLASSES_DEFINE
#include "tessel/frame/multiports.def"
#undef QX_PORT_TYPE
