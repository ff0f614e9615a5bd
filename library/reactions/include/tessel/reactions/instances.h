// The reaction structures and models with the instances over them.
#pragma once
#include "tessel/reactions/entry.h"
#include "tessel/reactions/types.h"
