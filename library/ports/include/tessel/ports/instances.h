// The material ports and composition blocks with the instances over them.
#pragma once
#include "tessel/ports/adapters.h"
#include "tessel/ports/assay.h"
#include "tessel/ports/exchange.h"
#include "tessel/ports/material.h"
#include "tessel/ports/solid.h"
#include "tessel/ports/types.h"
