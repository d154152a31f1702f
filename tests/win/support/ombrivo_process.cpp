#include "ombrivo_process.h"

#include <cstdio>

#include "link_names.h"
#include "linux_start.h"
#include "process_windows.h"

namespace wintest {

namespace {
// Longer than any gap between two steps of a fade (255 ms at most) and than a main-loop pass.
constexpr DWORD kSettledMs = 400;
constexpr DWORD kStartBudgetMs = 20000;
// A fade holds every pass, and a slow one lasts a while.
constexpr DWORD kEventsBudgetMs = 30000;
// Neither of Ombrivo's titles, so a pass puts its own back.
constexpr const char kTitleAskedFromOutside[] = "Ombrivo: are the events handled?";
// How long an ended process of the session may have run opening links, for the names it may have
// left: a screen test's Ombrivo.exe runs up to a minute or two. (Each name looked for is a round trip
// to the session's server, and every launch looks.)
constexpr ULONGLONG kLongestEndedRunMs = 2 * 60 * 1000;
}  // namespace

std::string IniText(const IniValues& v) {
  char text[512];
  std::snprintf(text, sizeof text,
                "[system]\r\nPosWindowX = %d\r\nPosWindowY = %d\r\nTailleWindowX = %d\r\nTailleWindowY = %d\r\n"
                "Offset = %s\r\nTimerOn = %d\r\nTimerOff = %d\r\nBorder = %d\r\nOffsetDimmer = %s\r\n",
                v.pos_x, v.pos_y, v.size_x, v.size_y, v.offset.c_str(), v.timer_on, v.timer_off, v.border,
                v.offset_dimmer.c_str());
  return text;
}

std::string IniText(int x, int y, int width, int height, uint32_t dimmer_offset, int timer_on, int timer_off,
                    int border) {
  IniValues v;
  v.pos_x = x;
  v.pos_y = y;
  v.size_x = width;
  v.size_y = height;
  v.timer_on = timer_on;
  v.timer_off = timer_off;
  v.border = border;
  char dimmer[16];
  std::snprintf(dimmer, sizeof dimmer, "$%X", static_cast<unsigned>(dimmer_offset));
  v.offset_dimmer = dimmer;
  return IniText(v);
}

OmbrivoProcess::~OmbrivoProcess() {
  EndAndForgetLinks();
  if (!Dir.empty()) RemoveTree(Dir);
}

void OmbrivoProcess::EndAndForgetLinks() {
  Process.Kill();
  // A killed Ombrivo, or one whose exit could not take its link back, leaves its link's atom behind.
  // Its handle is still held here, so no other process has been given its id yet.
  if (Process.pid != 0) DeleteLinkAtoms(Process.pid, LinkNameBound(GetTickCount64() - LaunchedAt));
}

bool OmbrivoProcess::MakeFolder(const char* tag, const std::string& ini) {
  Dir = MakeTempDir(tag);
  if (Dir.empty()) return false;
  return ini.empty() || WriteFileBytes(IniPath(), ini);
}

bool OmbrivoProcess::Start(const std::string& ini, const char* tag) { return MakeFolder(tag, ini) && Launch(); }

bool OmbrivoProcess::Launch() {
  Window = nullptr;
  LaunchedAt = GetTickCount64();
  if (Locale.empty() && Environment.empty()) {
    // Started suspended: the atoms an ended process of the same id left (a screen test's Ombrivo.exe,
    // ended by a signal with its link open) are taken away before this one could add its own, which
    // would otherwise outlive its exit as the leftover's second count.
    if (!Process.Start(ExeDir() + "Ombrivo.exe", "", Dir, true)) return false;
    const int left = DeleteLinkAtoms(Process.pid, LinkNameBound(kLongestEndedRunMs));
    if (left > 0)
      std::printf("(an ended process of id %lu had left %d link atoms: taken away before Ombrivo.exe ran)\n",
                  static_cast<unsigned long>(Process.pid), left);
    Process.Resume();
  } else {
    std::vector<std::string> variables = Environment;
    // LC_ALL and LC_CTYPE would outweigh LANG.
    if (!Locale.empty()) variables.insert(variables.end(), {"LANG=" + Locale, "LC_ALL=", "LC_CTYPE="});
    // Its own copy, by which its process is found.
    const std::string copy = Dir + "Ombrivo.exe";
    if (!CopyFileA((ExeDir() + "Ombrivo.exe").c_str(), copy.c_str(), FALSE) ||
        !StartThroughLinux(Process, copy, Dir, variables, kStartBudgetMs))
      return false;
  }
  const DWORD pid = Process.pid;
  return WaitUntil(
             [&] {
               Window = ProcessWindow(pid, kCoverClass);
               // The style before the visibility: the frame step of a borderless start hides the cover,
               // changes its style and shows it again, and the show lays out the new frame. Read the other
               // way round, a cover seen visible before the hide and frameless after it passed for one
               // laid out, and its client was still the framed one.
               const bool laid_out = Window != nullptr && (Framed(Window) || Frameless(Window));
               const bool ready = laid_out && IsWindowVisible(Window);
               return ready || !Process.Running();
             },
             kStartBudgetMs) &&
         Window != nullptr && Process.Running();
}

bool OmbrivoProcess::Restart() {
  EndAndForgetLinks();
  return Launch();
}

std::string OmbrivoProcess::Title() const { return TitleBytes(Window); }
bool OmbrivoProcess::ShowsTitle(const std::string& title) const {
  if (Locale.empty()) return Title() == title;
  size_t ascii = 0;
  while (ascii < title.size() && static_cast<unsigned char>(title[ascii]) < 0x80) ++ascii;
  const std::wstring shown = TitleText(Window), head(title.begin(), title.begin() + ascii);
  return shown.size() > head.size() && shown.compare(0, head.size(), head) == 0;
}
bool OmbrivoProcess::ShowsConnected() const { return ShowsTitle(kTitleConnected); }
bool OmbrivoProcess::ShowsNotConnected() const { return ShowsTitle(kTitleNotConnected); }
int OmbrivoProcess::Alpha() const { return LayeredAlpha(Window); }

bool OmbrivoProcess::WaitTitle(const std::string& title, DWORD budget_ms) const {
  return WaitUntil([&] { return ShowsTitle(title); }, budget_ms);
}

bool OmbrivoProcess::WaitConnected(bool connected, DWORD budget_ms) const {
  return WaitTitle(connected ? kTitleConnected : kTitleNotConnected, budget_ms);
}

bool OmbrivoProcess::WaitAlpha(int alpha, DWORD budget_ms) const {
  return WaitUntil([&] { return Alpha() == alpha; }, budget_ms);
}

int OmbrivoProcess::WaitSteadyAlpha(DWORD hold_ms, DWORD budget_ms) const {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  int value = Alpha();
  ULONGLONG since = GetTickCount64();
  for (;;) {
    PumpMessages(5);
    const ULONGLONG now = GetTickCount64();
    const int a = Alpha();
    if (a != value) {
      value = a;
      since = now;
    } else if (now - since >= hold_ms) {
      return value;
    }
    if (now >= end) return -1;
  }
}

bool OmbrivoProcess::WaitSettledAt(int alpha, DWORD budget_ms) const {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    if (WaitSteadyAlpha(kSettledMs, static_cast<DWORD>(end - now)) == alpha) return true;
  }
}

bool OmbrivoProcess::WaitEventsHandled() const {
  // Each pass begins by putting its own title back; a title set from here (a sent message, taken
  // while Ombrivo looks for messages, which it does only once its event queue is empty) is so put
  // back by the pass after one that found the queue empty. The first put-back may still come before
  // the handling of events queued together with the title; the second, asked for only once the first
  // is seen, comes from a pass that began after they were all handled.
  for (int round = 0; round < 2; ++round) {
    if (!SetWindowTextA(Window, kTitleAskedFromOutside)) return false;
    if (!WaitUntil([&] { return ShowsConnected() || ShowsNotConnected(); }, kEventsBudgetMs)) return false;
  }
  return true;
}

int OmbrivoProcess::PassesUntil(const std::function<bool()>& done, DWORD budget_ms) const {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  for (int passes = 0;; ++passes) {
    if (done()) return passes;
    if (!SetWindowTextA(Window, kTitleAskedFromOutside)) return -1;
    bool finished = false;
    const ULONGLONG now = GetTickCount64();
    if (now >= end || !WaitUntil([&] { return (finished = done()) || ShowsConnected() || ShowsNotConnected(); },
                                 static_cast<DWORD>(end - now), 1))
      return -1;
    if (finished) return passes;
  }
}

bool OmbrivoProcess::RequestClose() const { return PostMessageA(Window, WM_CLOSE, 0, 0) != 0; }

bool OmbrivoProcess::CloseAfterEvents() {
  DWORD code = 1234;
  return WaitEventsHandled() && RequestClose() && WaitExit(&code) && code == 0;
}

bool OmbrivoProcess::Close() {
  DWORD code = 1;
  for (int attempt = 0; attempt < 10; ++attempt) {
    RequestClose();
    if (Process.WaitExit(2000, &code)) return code == 0;
  }
  return false;
}

bool OmbrivoProcess::WaitExit(DWORD* code, DWORD budget_ms) { return Process.WaitExit(budget_ms, code); }

std::string OmbrivoProcess::IniBytes() const {
  std::string bytes;
  ReadFileBytes(IniPath(), bytes);
  return bytes;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
DWORD OwnExStyle(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)) & ~WS_EX_WINDOWEDGE; }

int LayeredAlpha(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) || flags != LWA_ALPHA) return -1;
  return alpha;
}

std::string TitleBytes(HWND w) {
  char text[256] = {};
  const int n = GetWindowTextA(w, text, sizeof text);
  return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

std::wstring TitleText(HWND w) {
  WCHAR text[256] = {};
  const int n = GetWindowTextW(w, text, 256);
  return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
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

bool Framed(HWND w) { return (Style(w) & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW; }
bool Frameless(HWND w) { return (Style(w) & WS_OVERLAPPEDWINDOW) == 0; }

SIZE CoverFrameSize() {
  RECT r = {0, 0, 0, 0};
  AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

bool InMoveSizeLoop(HWND w) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

HWND OpenMenuOf(DWORD pid) { return ProcessWindow(pid, "#32768", true); }

void PressMenuKeys(HWND menu, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    const WPARAM vk = *k == 'v' ? VK_DOWN : *k == 'r' ? VK_RETURN : VK_ESCAPE;
    PostMessageA(menu, WM_KEYDOWN, vk, 0);
    PostMessageA(menu, WM_KEYUP, vk, 0);
  }
}

}  // namespace wintest
