// The streams and the stream sensor with the instances over them.
#pragma once
#include "tessel/streams/material.h"
#include "tessel/streams/polymer.h"
#include "tessel/streams/sensor.h"
#include "tessel/streams/types.h"
