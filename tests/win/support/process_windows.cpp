#include "process_windows.h"

#include <cstdio>

namespace wintest {

namespace {

// The top-level windows of process pid, top first, from one list of the desktop's: a walk with
// FindWindowEx ends early when the window it stands on is destroyed meanwhile (another program's
// top-most window coming and going above them, as the in-process tests' covers do) and misses every
// window after it; a fault test so counted one window of two. visit returns false to stop.
struct WindowsOf {
  DWORD pid;
  bool (*visit)(HWND, void*);
  void* context;
};

BOOL CALLBACK VisitIfOwned(HWND w, LPARAM p) {
  const WindowsOf& of = *reinterpret_cast<const WindowsOf*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  return owner != of.pid || of.visit(w, of.context) ? TRUE : FALSE;
}

void VisitWindowsOf(DWORD pid, bool (*visit)(HWND, void*), void* context) {
  WindowsOf of = {pid, visit, context};
  EnumWindows(VisitIfOwned, reinterpret_cast<LPARAM>(&of));
}

bool HasClass(HWND w, const char* cls) {
  char name[256] = {};
  return GetClassNameA(w, name, sizeof name) > 0 && lstrcmpiA(name, cls) == 0;
}

}  // namespace

HWND ProcessWindow(DWORD pid, const char* cls, bool visible_only) {
  struct Find {
    const char* cls;
    bool visible_only;
    HWND found;
  } find = {cls, visible_only, nullptr};
  VisitWindowsOf(
      pid,
      [](HWND w, void* p) {
        Find& f = *static_cast<Find*>(p);
        if (!HasClass(w, f.cls) || (f.visible_only && !IsWindowVisible(w))) return true;
        f.found = w;
        return false;
      },
      &find);
  return find.found;
}

int ProcessWindowCount(DWORD pid) {
  int count = 0;
  VisitWindowsOf(
      pid,
      [](HWND w, void* p) {
        if (!HasClass(w, "IME")) ++*static_cast<int*>(p);
        return true;
      },
      &count);
  return count;
}

std::string RectText(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

}  // namespace wintest
