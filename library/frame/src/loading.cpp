// Loading: the library has no start-up logic beyond turning off thread notifications.
#include "tessel/frame/resource.h"

#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
#else
extern "C" TESSEL_API const char TesselResourceContentXml[] = TESSEL_RESOURCE_XML;
#endif
