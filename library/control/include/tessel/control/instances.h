// The control and signal models with the reference and replaceable members over them, declared
// before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/control/logiccompare.h"
#include "tessel/control/logicgate.h"
#include "tessel/control/onoffcontrol.h"
#include "tessel/control/sensor.h"
#include "tessel/control/signalselector.h"
#include "tessel/control/timedata.h"
#include "tessel/members/instances.h"

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_STRUCTURE_TYPE QX_STRUCTURE_REFERENCE_EXTERN
#define QX_CONTAINER_TYPE QX_MEMBERS_OF_CONTAINER
#include "tessel/control/containers.def"
#undef QX_MEMBER_TYPE
#undef QX_STRUCTURE_TYPE
