// The exported reference members over the frame's and the types' tables.
#include "tessel/members/instances.h"

#define QX_MEMBER_TYPE(...) template class QX_External<__VA_ARGS__>;
#include "tessel/members/member_types.def"
