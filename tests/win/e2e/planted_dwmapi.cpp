// planted_dwmapi.dll: a dwmapi.dll that the corner test lays beside a copy of Ombrivo.exe, as a stranger
// might leave one in a downloads folder. Ombrivo must take dwmapi from the system's folder only, so
// this one is never called there; if it were, it would count the call in named shared memory that the
// test reads, and refuse it, as Windows 10's does for an attribute it does not know.
#include "planted_dwmapi.h"

#include <cstdio>

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD, LPCVOID, DWORD) {
  char name[64];
  std::snprintf(name, sizeof name, kPlantedDwmapiCalls, static_cast<unsigned long>(GetCurrentProcessId()));
  // Kept open for the life of the process, so the test can read it afterwards.
  static HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
  if (void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG)) : nullptr) {
    InterlockedIncrement(static_cast<volatile LONG*>(view));
    UnmapViewOfFile(view);
  }
  return E_INVALIDARG;
}
