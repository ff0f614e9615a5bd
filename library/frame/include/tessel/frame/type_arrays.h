// The exported keyed-array instances over variable and parameter types and host classes. Included
// before any use of them, so that every user refers to the library's one instance.
#pragma once
#include "tessel/frame/arrays.h"
#include "tessel/types/types.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_EXTERN
#include "tessel/frame/type_arrays.def"
