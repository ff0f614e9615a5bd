#include "tessel/ports/instances.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/ports/port_arrays.def"

#define QX_PORT_TYPE QX_MULTIPORT_CLASSES_DEFINE
#include "tessel/ports/multiports.def"

#define QX_MEMBER_TYPE(...) template class QX_External<__VA_ARGS__>; template class QX_Virtual<__VA_ARGS__>;
#define QX_STRUCTURE_TYPE(S) template class QX_GLOBALSTRUCTUREREFNAME<S>;
#include "tessel/ports/member_types.def"
