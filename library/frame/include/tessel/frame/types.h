// The keyed-array and multiport instances over the frame's table of types (types.def), declared
// before any use so that every user refers to the one instance the library compiles; the reference
// and replaceable members over them come with the member templates (tessel/members/instances.h).
#pragma once
#include "tessel/frame/arrays.h"
#include "tessel/frame/multiport.h"

#define TESSEL_TYPES "tessel/frame/types.def"
#define TESSEL_CLASS(T) class T;
#define TESSEL_ARRAY QX_ARRAY_EXTERN
#define TESSEL_MULTIPORT QX_MULTIPORT_CLASSES
#include "tessel/frame/instances.inc"
