// On-screen demo for the screenshot check: a red window, and the real cover above it. The cover
// starts opaque; the demo switches its alpha when the driving script asks, through files in the
// current folder, and tells where to look:
//   writes "state" = "<alpha> <cover x> <cover y> <red x> <red y>" (screen points to sample)
//   "alpha-<n>" appearing: SetCoverAlpha(n), then "state" is rewritten; "quit" ends the demo.
// It keeps both windows where it put them: under a window manager, on a busy machine, Wine may move a
// window it has just shown to where the window manager's new frame stood before it was placed (the
// top-left corner), and take it there at its next change (an alpha). Each such move is put back and
// told, one line in "moved", for the script to print.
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

// Puts w back at its place, and says so, when something else moved it.
void KeepInPlace(HWND w, const char* what, const RECT& place) {
  RECT now;
  if (!GetWindowRect(w, &now) || EqualRect(&now, &place)) return;
  if (FILE* f = std::fopen("moved", "ab")) {
    std::fprintf(f, "the %s was moved from (%ld,%ld) to (%ld,%ld) by the system, and put back\n", what, place.left,
                 place.top, now.left, now.top);
    std::fclose(f);
  }
  SetWindowPos(w, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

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
  RECT red_place, cover_place;
  GetWindowRect(red, &red_place);
  GetWindowRect(CoverWindow, &cover_place);

  const ULONGLONG end = GetTickCount64() + 60000;
  while (!Exists("quit") && GetTickCount64() < end) {
    while (FetchWindowEvent() != EventNone) {
    }
    KeepInPlace(red, "red window", red_place);
    KeepInPlace(CoverWindow, "cover", cover_place);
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
