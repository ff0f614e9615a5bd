// The streams with the arrays they are held in and the reference and replaceable members over them,
// declared before any use so that every user refers to the one instance the library compiles.
#pragma once
#include "tessel/streams/material.h"
#include "tessel/streams/polymer.h"
#include "tessel/streams/sensor.h"

QX_MEMBERS_EXTERN(QX_MATERIALSTREAM)
QX_MEMBERS_EXTERN(QX_POLYMERSTREAM)
