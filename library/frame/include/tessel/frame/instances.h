// The frame's own types with the keyed-array and multiport instances over them, compiled once in the
// library and exported.
#pragma once
#include "tessel/frame/heat.h"
#include "tessel/frame/mainport.h"
#include "tessel/frame/multiport.h"
#include "tessel/frame/type_arrays.h"
#include "tessel/frame/types.h"
#include "tessel/frame/work.h"
