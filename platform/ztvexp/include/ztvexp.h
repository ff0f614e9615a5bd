// The host framework, as the library sees it.
#pragma once
#include "ztvexp/alloc.h"
#include "ztvexp/arrays.h"
#include "ztvexp/members.h"
#include "ztvexp/model.h"
#include "ztvexp/objects.h"
#include "ztvexp/procedure.h"
#include "ztvexp/script.h"
#include "ztvexp/values.h"
