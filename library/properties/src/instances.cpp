// The exported submodel arrays, and the reference and replaceable members over the property models.
#include "tessel/properties/instances.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_DEFINE
#include "tessel/properties/arrays.def"

#define QX_MEMBER_TYPE(...) template class QX_External<__VA_ARGS__>; template class QX_Virtual<__VA_ARGS__>;
#define QX_STRUCTURE_TYPE(S) template class QX_GLOBALSTRUCTUREREFNAME<S>;
#define QX_ARRAY_INSTANCE QX_MEMBERS_OF_ARRAY
#include "tessel/properties/arrays.def"
#define QX_CONTAINER_TYPE QX_MEMBERS_OF_CONTAINER
#include "tessel/properties/containers.def"
#undef QX_MEMBER_TYPE
#undef QX_STRUCTURE_TYPE
