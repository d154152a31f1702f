// Test helper: what Win32 says about the top-level windows, for a screen test that failed to print
// beside the display's own stacking (xwininfo -root -children). Prints the foreground window, then
// every visible top-level window in Win32's z-order, first (top) to last: handle, process, top-most,
// outline, class and title.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Bytes past ASCII (a title's e acute in the program's code page) as \xNN: Wine's console drops a
// line that is not valid in the terminal's encoding.
void Ascii(char* text) {
  static char out[512];
  int n = 0;
  for (const char* p = text; *p != 0 && n < 500; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F) {
      out[n++] = static_cast<char>(c);
    } else {
      n += std::snprintf(out + n, sizeof out - n, "\\x%02X", c);
    }
  }
  out[n] = 0;
  std::strcpy(text, out);
}

void Describe(const char* what, HWND w) {
  char title[512] = "", cls[64] = "";
  GetWindowTextA(w, title, 100);
  Ascii(title);
  GetClassNameA(w, cls, sizeof cls);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  RECT r = {};
  GetWindowRect(w, &r);
  const bool topmost = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("%s %p pid %lu %s (%ld,%ld)-(%ld,%ld) %s%s \"%s\"\n", what, static_cast<void*>(w),
              static_cast<unsigned long>(pid), topmost ? "topmost" : "       ", r.left, r.top, r.right, r.bottom, cls,
              IsIconic(w) ? " minimised" : "", title);
}

}  // namespace

int main() {
  HWND fg = GetForegroundWindow();
  if (fg != nullptr)
    Describe("foreground", fg);
  else
    std::printf("foreground none\n");
  int n = 0;
  for (HWND w = GetTopWindow(nullptr); w != nullptr && n < 500; w = GetWindow(w, GW_HWNDNEXT), ++n) {
    if (IsWindowVisible(w)) Describe("z", w);
  }
  return 0;
}
