// Every variable and parameter type of the library.
#pragma once
#include "tessel/types/parameters.h"
#include "tessel/types/real_variables.h"
#include "tessel/types/string_parameters.h"
