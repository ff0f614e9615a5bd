// The library's one resource, CONTENT/XML. Windows builds carry it as a resource; other builds
// export its text so that tests can read it.
#pragma once
#include "tessel/export.h"

#define TESSEL_RESOURCE_XML \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZTVExpDLLRscContent>\r\n</ZTVExpDLLRscContent>\r\n"

#if !defined(_WIN32)
extern "C" TESSEL_API const char TesselResourceContentXml[];
#endif
