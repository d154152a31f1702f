// Test helper: another program's window, as a gauge panel popped out of the simulator and kept on
// top would be, or the simulator's own window. Shows one captioned window of class
// "OmbrivoTestPanel", filled blue, at the outline given, and runs until it is closed or killed.
//   topmost_panel.exe X Y WIDTH HEIGHT [OPTION...]
//   --plain                 an ordinary window, not top-most
//   --noactivate            shown without activation (SW_SHOWNOACTIVATE)
//   --no-caption            no caption nor frame (WS_POPUP), as a borderless full-screen program
//   --reassert MS           puts itself on top of the top-most band again every MS, without activation,
//                           as a program that keeps its panel above everything does
//   --turns N               with --reassert: N such windows at the same outline, put on top in turn
//   --move-after MS X Y     MS after the show, moved to X Y without activation
//   --minimise-restore MS   MS after the show minimised, MS later restored
//   --popup-after MS X Y W H  MS after the show, a top-most popup without a caption of its own, shown
//                           there without activation (class "OmbrivoTestPopup", blue)
//   --hidden-before N       N hidden top-most windows of this program (as tooltip and tray programs
//                           keep), made before the window, which is then shown without activation: in
//                           Win32's order they lie between it and the windows that were first before
// After each step the window's title says it: "Popped-out panel moved", "... minimised",
// "... restored", "... popup shown".
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

LRESULT CALLBACK PanelProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(w, m, wp, lp);
}

constexpr UINT_PTR kMoveTimer = 1, kMinimiseTimer = 2, kRestoreTimer = 3, kPopupTimer = 4, kReassertTimer = 5;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int v[4] = {600, 300, 240, 160};
  int i = 1;
  for (int k = 0; k < 4 && i < __argc; ++k, ++i) v[k] = std::atoi(__argv[i]);
  bool plain = false, noactivate = false, no_caption = false;
  int reassert_ms = 0, hidden_before = 0, turns = 1;
  int move_ms = 0, move_to[2] = {}, minimise_ms = 0, popup_ms = 0, popup[4] = {};
  for (; i < __argc; ++i) {
    const char* a = __argv[i];
    if (std::strcmp(a, "--plain") == 0) {
      plain = true;
    } else if (std::strcmp(a, "--noactivate") == 0) {
      noactivate = true;
    } else if (std::strcmp(a, "--no-caption") == 0) {
      no_caption = true;
    } else if (std::strcmp(a, "--turns") == 0 && i + 1 < __argc) {
      turns = std::atoi(__argv[++i]);
    } else if (std::strcmp(a, "--hidden-before") == 0 && i + 1 < __argc) {
      hidden_before = std::atoi(__argv[++i]);
    } else if (std::strcmp(a, "--reassert") == 0 && i + 1 < __argc) {
      reassert_ms = std::atoi(__argv[++i]);
    } else if (std::strcmp(a, "--move-after") == 0 && i + 3 < __argc) {
      move_ms = std::atoi(__argv[++i]);
      move_to[0] = std::atoi(__argv[++i]);
      move_to[1] = std::atoi(__argv[++i]);
    } else if (std::strcmp(a, "--minimise-restore") == 0 && i + 1 < __argc) {
      minimise_ms = std::atoi(__argv[++i]);
    } else if (std::strcmp(a, "--popup-after") == 0 && i + 5 < __argc) {
      popup_ms = std::atoi(__argv[++i]);
      for (int& p : popup) p = std::atoi(__argv[++i]);
    } else {
      return 2;
    }
  }
  WNDCLASSA cls = {};
  cls.lpfnWndProc = PanelProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  cls.hbrBackground = CreateSolidBrush(RGB(40, 120, 200));
  cls.lpszClassName = "OmbrivoTestPanel";
  RegisterClassA(&cls);
  WNDCLASSA popup_cls = cls;
  popup_cls.lpfnWndProc = DefWindowProcA;
  popup_cls.lpszClassName = "OmbrivoTestPopup";
  RegisterClassA(&popup_cls);
  // Each new top-most window goes first in the top-most band: these lie between the cover and the
  // panel made after them.
  for (int k = 0; k < hidden_before; ++k) {
    CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, popup_cls.lpszClassName, "", WS_POPUP, v[0], v[1], 8, 8, nullptr,
                    nullptr, instance, nullptr);
  }
  HWND w = CreateWindowExA(plain ? 0 : WS_EX_TOPMOST, cls.lpszClassName, "Popped-out panel",
                           no_caption ? WS_POPUP : WS_OVERLAPPEDWINDOW,
                           v[0], v[1], v[2], v[3], nullptr, nullptr, instance, nullptr);
  if (w == nullptr) return 1;
  if (hidden_before > 0) {
    // First in the top-most band, before the hidden windows, and never the foreground (Wine activates
    // a window shown with SW_SHOWNOACTIVATE when its thread has no active window).
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(w, noactivate ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
  }
  constexpr int kMostTurns = 64;
  HWND turn[kMostTurns] = {w};
  turns = turns < 1 ? 1 : (turns > kMostTurns ? kMostTurns : turns);
  for (int k = 1; k < turns; ++k) {
    turn[k] = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "Popped-out panel", WS_OVERLAPPEDWINDOW, v[0], v[1], v[2],
                              v[3], nullptr, nullptr, instance, nullptr);
    if (turn[k] != nullptr) ShowWindow(turn[k], SW_SHOWNOACTIVATE);
  }
  int next_turn = 0;
  if (move_ms > 0) SetTimer(w, kMoveTimer, static_cast<UINT>(move_ms), nullptr);
  if (minimise_ms > 0) SetTimer(w, kMinimiseTimer, static_cast<UINT>(minimise_ms), nullptr);
  if (popup_ms > 0) SetTimer(w, kPopupTimer, static_cast<UINT>(popup_ms), nullptr);
  if (reassert_ms > 0) SetTimer(w, kReassertTimer, static_cast<UINT>(reassert_ms), nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == w && msg.wParam == kReassertTimer) {
      HWND t = turn[next_turn];
      next_turn = (next_turn + 1) % turns;
      if (t != nullptr) SetWindowPos(t, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == w) {
      KillTimer(w, msg.wParam);
      switch (msg.wParam) {
        case kMoveTimer:
          SetWindowPos(w, nullptr, move_to[0], move_to[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          SetWindowTextA(w, "Popped-out panel moved");
          break;
        case kMinimiseTimer:
          ShowWindow(w, SW_MINIMIZE);
          SetWindowTextA(w, "Popped-out panel minimised");
          SetTimer(w, kRestoreTimer, static_cast<UINT>(minimise_ms), nullptr);
          break;
        case kRestoreTimer:
          ShowWindow(w, SW_RESTORE);
          SetWindowTextA(w, "Popped-out panel restored");
          break;
        case kPopupTimer: {
          HWND p = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, popup_cls.lpszClassName, "Popup over the cover",
                                   WS_POPUP, popup[0], popup[1], popup[2], popup[3], w, nullptr, instance, nullptr);
          if (p != nullptr) ShowWindow(p, SW_SHOWNOACTIVATE);
          SetWindowTextA(w, "Popped-out panel popup shown");
          break;
        }
        default:
          break;
      }
      continue;
    }
    DispatchMessageA(&msg);
  }
  return 0;
}
