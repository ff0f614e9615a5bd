// The stream sensor with the array the streams hold it in and the reference and replaceable members
// over it, declared before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/streams/sensor.h"

QX_ARRAY_EXTERN(I, QX_STRMSENSOR)
QX_MEMBERS_EXTERN(QX_STRMSENSOR)
