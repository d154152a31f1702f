#include "cover/cover_corners_win32.h"

CornerRequest CoverCornerRequest;

namespace {
// DWMWA_WINDOW_CORNER_PREFERENCE and DWMWCP_DONOTROUND, known to Windows 11's dwmapi; older SDK
// headers lack them.
constexpr DWORD kCornerPreference = 33;
constexpr DWORD kDoNotRound = 1;
// LOAD_LIBRARY_SEARCH_SYSTEM32, which older SDK headers hide below Windows 8.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;
using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
}  // namespace

void AskSquareCorners(HWND window) {
  CoverCornerRequest = CornerRequest();
  CoverCornerRequest.Window = window;
  // From the system's folder only: a dwmapi.dll beside the exe (a downloads folder, say) is never
  // loaded. Windows 7 without its 2011 loader update refuses the flag; it would not round anyway.
  // Kept loaded for the life of the process, like the window it serves.
  HMODULE dwm = LoadLibraryExA("dwmapi.dll", nullptr, kSearchSystemFolderOnly);
  if (dwm == nullptr) return;
  const auto set = reinterpret_cast<SetWindowAttributeFn>(
      reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
  if (set == nullptr) return;
  const DWORD preference = kDoNotRound;
  CoverCornerRequest.Made = true;
  CoverCornerRequest.Result = set(window, kCornerPreference, &preference, sizeof preference);
}
