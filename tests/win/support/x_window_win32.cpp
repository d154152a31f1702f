#include "x_window_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "unix_side_win32.h"
#include "win_test_support.h"

namespace wintest {

namespace {

long Field(const std::string& text, const char* name) {
  const size_t at = text.find(name);
  return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + std::strlen(name), nullptr, 10);
}

}  // namespace

uintptr_t XWindowOf(HWND window) { return reinterpret_cast<uintptr_t>(GetPropA(window, "__wine_x11_whole_window")); }

bool ReadXPlace(HWND window, XPlace& place) {
  const uintptr_t x_window = XWindowOf(window);
  if (x_window == 0) return false;
  const std::string dir = MakeTempDir("xplace");
  if (dir.empty()) return false;
  const std::string file = dir + "xwininfo.txt";
  // The folder exists, so its Linux name is exact (a file not yet there may be named otherwise).
  const std::string unix_dir = UnixPathOf(dir.substr(0, dir.size() - 1));
  const std::string unix_file = unix_dir.empty() ? std::string() : unix_dir + "/xwininfo.txt";
  // A Linux program started from here runs on its own (Wine does not wait for it): the answer is
  // written aside and renamed, so a file that is there is whole.
  char args[2048];
  std::snprintf(args, sizeof args, "-c \"xwininfo -id 0x%lx >'%s.part' 2>&1; mv '%s.part' '%s'\"",
                static_cast<unsigned long>(x_window), unix_file.c_str(), unix_file.c_str(), unix_file.c_str());
  std::string text;
  const bool read = !unix_file.empty() && RunUnixProgram("sh", args) &&
                    WaitUntil([&] { return FileExists(file); }, 10000) && ReadFileBytes(file, text) &&
                    text.find("Absolute upper-left X:") != std::string::npos;
  RemoveTree(dir);
  if (!read) return false;
  place.Viewable = text.find("Map State: IsViewable") != std::string::npos;
  // The display's origin is the virtual screen's top-left corner: with a monitor left of or above the
  // primary, Win32's coordinates there are negative and the display's are not.
  const long x = Field(text, "Absolute upper-left X:") + GetSystemMetrics(SM_XVIRTUALSCREEN);
  const long y = Field(text, "Absolute upper-left Y:") + GetSystemMetrics(SM_YVIRTUALSCREEN);
  place.Outline = {x, y, x + Field(text, "Width:"), y + Field(text, "Height:")};
  return true;
}

namespace {

bool ShowsAt(HWND window, const RECT& outline) {
  XPlace place;
  return ReadXPlace(window, place) && place.Viewable && place.Outline.left == outline.left &&
         place.Outline.top == outline.top && place.Outline.right == outline.right &&
         place.Outline.bottom == outline.bottom;
}

}  // namespace

bool WaitXShows(HWND window, const RECT& outline, DWORD budget_ms) {
  return WaitUntil([&] { return ShowsAt(window, outline); }, budget_ms, 20);
}

bool WaitXAgrees(HWND window, DWORD budget_ms) {
  return WaitUntil(
      [&] {
        RECT r = {};
        return GetWindowRect(window, &r) && ShowsAt(window, r);
      },
      budget_ms, 20);
}

bool WaitXRests(HWND window, DWORD rest_ms, DWORD budget_ms) {
  ULONGLONG since = 0;
  return WaitUntil(
      [&] {
        RECT r = {};
        if (!GetWindowRect(window, &r) || !ShowsAt(window, r)) return (since = 0), false;
        if (since == 0) since = GetTickCount64();
        return GetTickCount64() - since >= rest_ms;
      },
      budget_ms, 20);
}

}  // namespace wintest
