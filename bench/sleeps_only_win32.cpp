// bench_sleeps_only.exe: Ombrivo's waits and nothing else, the floor its idle processor time is
// measured against. A 10 ms loop thread and a 1000 ms loop thread (the two link workers) and a
// 50 ms loop that peeks at the message queue (the main loop), each wait Ombrivo's own PreciseSleep.
// Runs until it is killed.
//   bench_sleeps_only.exe [--polls | --calls]
// --polls adds what Ombrivo's polls make, against a peer that costs nothing to answer: every 10 ms
// a bare round trip to the echo window. --calls adds that and the calls of Ombrivo's idle passes:
// every pass the title read back from a layered window like the cover and compared (set only when
// it differs, so once), the foreground window and the window above it read, and a zero wait on the
// poll thread.
#include <windows.h>

#include <cstring>
#include <string>

#include "bench_names.h"
#include "common/precise_sleep.h"
#include "ombrivo_process.h"

namespace {

bool gPolls = false;
HWND gEcho = nullptr;
UINT gEchoMessage = 0;

DWORD WINAPI Every(LPVOID ms) {
  const unsigned period = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(ms));
  for (;;) {
    if (gPolls && period == 10 && gEcho) {
      DWORD_PTR reply = 0;
      SetLastError(0);
      SendMessageTimeoutA(gEcho, gEchoMessage, 0, 0, SMTO_BLOCK, 2000, &reply);
    }
    PreciseSleep(period);
  }
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND OpenCoverLike(HINSTANCE instance) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = PlainProc;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  cls.lpszClassName = "OmbrivoBenchCoverLike";
  RegisterClassA(&cls);
  RECT outer = {0, 0, 200, 150};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND window = CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPEDWINDOW, 600, 400, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return window;
}

// What Ombrivo's pass does with the title: read it back, compare it byte for byte, set it only
// when it differs.
void MakeSureOfTitle(HWND window, const std::string& title) {
  char shown[128];
  const int length = GetWindowTextA(window, shown, sizeof shown);
  if (length >= 0 && static_cast<size_t>(length) == title.size() && title.compare(0, title.size(), shown, length) == 0)
    return;
  SetWindowTextA(window, title.c_str());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  const bool calls = std::strstr(command_line, "--calls") != nullptr;
  gPolls = calls || std::strstr(command_line, "--polls") != nullptr;
  if (gPolls) {
    gEcho = FindWindowExA(nullptr, nullptr, kEchoClassName, nullptr);
    gEchoMessage = RegisterWindowMessageA(kEchoMessageName);
  }
  HWND window = calls ? OpenCoverLike(instance) : nullptr;
  HANDLE poll = CreateThread(nullptr, 4096, Every, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(10)), 0, nullptr);
  CreateThread(nullptr, 4096, Every, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(1000)), 0, nullptr);
  for (;;) {
    if (window) {
      MakeSureOfTitle(window, wintest::kTitleConnected);
      // The look at the foreground, and at what lies above the cover while nothing needs a restack.
      GetForegroundWindow();
      GetWindow(window, GW_HWNDPREV);
      WaitForSingleObject(poll, 0);
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    PreciseSleep(50);
  }
}
