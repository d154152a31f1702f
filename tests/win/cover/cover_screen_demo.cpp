// On-screen demo for the screenshot check: a red window, and the real cover above it. The cover
// starts opaque; the demo switches its alpha when the driving script asks, through files in the
// current folder, and tells where to look:
//   writes "state" = "<alpha> <cover x> <cover y> <red x> <red y>" (screen points to sample)
//   "alpha-<n>" appearing: SetCoverAlpha(n), then "state" is rewritten; "quit" ends the demo.
#include <windows.h>

#include <cstdio>
#include <string>

#include "cover/cover_events.h"
#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"
#include "settings/settings.h"

namespace {

LRESULT CALLBACK RedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(w, &r);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(reinterpret_cast<HDC>(wp), &r, red);
    DeleteObject(red);
    return 1;
  }
  return DefWindowProcA(w, m, wp, lp);
}

void WriteState(int alpha, POINT cover, POINT red) {
  FILE* f = std::fopen("state.tmp", "wb");
  if (f == nullptr) return;
  std::fprintf(f, "%d %ld %ld %ld %ld\n", alpha, cover.x, cover.y, red.x, red.y);
  std::fclose(f);
  MoveFileExA("state.tmp", "state", MOVEFILE_REPLACE_EXISTING);
}

bool Exists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = RedProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.lpszClassName = "OmbrivoDemoGauge";
  RegisterClassA(&cls);
  HWND red = CreateWindowExA(0, cls.lpszClassName, "gauge", WS_POPUP | WS_VISIBLE, 100, 100, 400, 400, nullptr,
                             nullptr, instance, nullptr);
  if (red == nullptr) return 2;

  SetDefaultSettings();
  Settings.PosWindowX = 150;
  Settings.PosWindowY = 150;
  Settings.TailleWindowX = 200;
  Settings.TailleWindowY = 200;
  if (!OpenCover()) return 3;
  SetCoverAlpha(255);
  ShowCover();
  SetCoverTopmost();
  SetCoverFrame(true);

  RECT client;
  GetClientRect(CoverWindow, &client);
  POINT cover_centre = {client.right / 2, client.bottom / 2};
  ClientToScreen(CoverWindow, &cover_centre);
  const POINT red_only = {120, 480};  // inside the red window, below the cover
  WriteState(255, cover_centre, red_only);

  const ULONGLONG end = GetTickCount64() + 60000;
  while (!Exists("quit") && GetTickCount64() < end) {
    while (FetchWindowEvent() != EventNone) {
    }
    for (int alpha : {0, 128, 255}) {
      const std::string ask = "alpha-" + std::to_string(alpha);
      if (Exists(ask.c_str())) {
        DeleteFileA(ask.c_str());
        SetCoverAlpha(static_cast<uint8_t>(alpha));
        WriteState(alpha, cover_centre, red_only);
      }
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  CloseCover();
  DestroyWindow(red);
  return 0;
}
