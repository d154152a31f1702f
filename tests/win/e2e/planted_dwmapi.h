// What the corner test and the dwmapi.dll it plants beside Ombrivo share.
#pragma once

#include <windows.h>

// Named shared memory, formatted with the id of the process the library was loaded in: how often its
// DwmSetWindowAttribute was called there. Its absence says the library was never called.
inline constexpr const char* kPlantedDwmapiCalls = "OmbrivoTestPlantedDwmapi:%lu";
// Built as planted_dwmapi.dll; the test copies it beside Ombrivo.exe as dwmapi.dll.
inline constexpr const char* kPlantedDwmapiLibrary = "planted_dwmapi.dll";
