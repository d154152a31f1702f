/*
 * Ties one child process, its folder and its window together for a test. MakeFolder has to run
 * before Start, which passes dir on as the working folder and sets window; the free functions then
 * read that handle from outside the process, and Start itself leans on Framed and Frameless.
 */
#include "cover_process.h"

#include <cstdio>

#include "process_windows.h"

std::string IniText(const IniValues& v) {
  char text[512];
  std::snprintf(text, sizeof text,
                "[system]\r\nPosWindowX = %d\r\nPosWindowY = %d\r\nTailleWindowX = %d\r\nTailleWindowY = %d\r\n"
                "Offset = %s\r\nTimerOn = %d\r\nTimerOff = %d\r\nBorder = %d\r\nOffsetDimmer = %s\r\n",
                v.pos_x, v.pos_y, v.size_x, v.size_y, v.offset.c_str(), v.timer_on, v.timer_off, v.border,
                v.offset_dimmer.c_str());
  return text;
}

CoverProcess::~CoverProcess() {
  // The child goes first, because Windows refuses to delete a folder that a running process has as
  // its current one.
  child.Kill();
  wintest::RemoveTree(dir);
}

bool CoverProcess::MakeFolder(const char* tag, const std::string* ini_bytes) {
  dir = wintest::MakeTempDir(tag);
  if (dir.empty()) return false;
  return ini_bytes == nullptr || wintest::WriteFileBytes(IniPath(), *ini_bytes);
}

bool CoverProcess::Start() {
  if (!child.Start(wintest::ExeDir() + "Ombrivo.exe", "", dir)) return false;
  return wintest::WaitUntil(
      [this] {
        window = wintest::ProcessWindow(child.pid, "OmbrivoCover");
        return window != nullptr && IsWindowVisible(window) && (Framed(window) || Frameless(window));
      },
      15000);
}

bool CoverProcess::WaitExit(DWORD* code, DWORD budget_ms) { return child.WaitExit(budget_ms, code); }

DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
DWORD OwnExStyle(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)) & ~WS_EX_WINDOWEDGE; }

int LayeredAlpha(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  // The flags must be LWA_ALPHA alone, so a colour key set beside the alpha gives -1 too.
  if (!GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) || flags != LWA_ALPHA) return -1;
  return alpha;
}

std::string TitleBytes(HWND w) {
  char text[256] = {};
  int n = GetWindowTextA(w, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

RECT WindowRectOf(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  return r;
}

SIZE ClientSizeOf(HWND w) {
  RECT r = {};
  GetClientRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// Not the opposite of Frameless: a window with just caption, system menu and thick frame
// (0x00CC0000 of 0x00CF0000) is neither, and Start goes on waiting through such a state.
bool Framed(HWND w) { return (Style(w) & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW; }
bool Frameless(HWND w) { return (Style(w) & WS_OVERLAPPEDWINDOW) == 0; }

HWND OpenMenuOf(DWORD pid) { return wintest::ProcessWindow(pid, "#32768", true); }

void PressMenuKeys(HWND menu, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    // A letter other than 'v' and 'r' presses Escape.
    const WPARAM vk = *k == 'v' ? VK_DOWN : *k == 'r' ? VK_RETURN : VK_ESCAPE;
    PostMessageA(menu, WM_KEYDOWN, vk, 0);
    PostMessageA(menu, WM_KEYUP, vk, 0);
  }
}
