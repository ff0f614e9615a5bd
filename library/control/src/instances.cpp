// The exported reference and replaceable members over the control and signal models.
#include "tessel/control/instances.h"

#define QX_MEMBER_TYPE(...) template class QX_External<__VA_ARGS__>; template class QX_Virtual<__VA_ARGS__>;
#define QX_STRUCTURE_TYPE(S)
#define QX_CONTAINER_TYPE QX_MEMBERS_OF_CONTAINER
#include "tessel/control/containers.def"
