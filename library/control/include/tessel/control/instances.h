// The control and signal models with the instances over them.
#pragma once
#include "tessel/control/logiccompare.h"
#include "tessel/control/logicgate.h"
#include "tessel/control/onoffcontrol.h"
#include "tessel/control/sensor.h"
#include "tessel/control/signalselector.h"
#include "tessel/control/timedata.h"
#include "tessel/control/types.h"
