// The exported replaceable members over the frame's and the types' tables.
#include "tessel/members/instances.h"

#define QX_MEMBER_TYPE(...) template class QX_Virtual<__VA_ARGS__>;
#include "tessel/members/member_types.def"
