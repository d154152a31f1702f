/*
 * Walks the desktop's top-level windows and matches each one's owning process id, to find or count
 * them.
 */
#include "process_windows.h"

#include <cstdio>

namespace wintest {

HWND ProcessWindow(DWORD pid, const char* cls, bool visible_only) {
  HWND w = nullptr;
  // Passing the last window back in resumes the search after it; null starts from the first.
  while ((w = FindWindowExA(nullptr, w, cls, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid && (!visible_only || IsWindowVisible(w))) return w;
  }
  return nullptr;
}

int ProcessWindowCount(DWORD pid) {
  int count = 0;
  HWND w = nullptr;
  while ((w = FindWindowExA(nullptr, w, nullptr, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    char cls[8] = {};
    // Eight bytes are enough: a longer class name is cut to 7 characters, so its length cannot be
    // 3 and the window counts.
    if (owner == pid && !(GetClassNameA(w, cls, sizeof cls) == 3 && lstrcmpiA(cls, "IME") == 0)) ++count;
  }
  return count;
}

std::string RectText(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

}  // namespace wintest
