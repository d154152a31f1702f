// Test helper: what Win32 and Ombrivo hold, for a screen test that failed to print beside what the
// display shows (tests/win/cover/screen_test_lib.sh). Prints every cover window of the session, shown
// or not (its layered alpha, visibility, minimised or maximised, outline, client size, styles and
// title), the foreground window with the active and focus windows of its thread, then every visible
// top-level window in Win32's z-order, first (top) to last.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kCoverClass[] = "OmbrivoCover";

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

// " alpha N" for a layered window with a plain alpha, " layered (no alpha set)" for one without.
void PrintAlpha(HWND w) {
  if ((GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) != 0)
    std::printf(" alpha %u", static_cast<unsigned>(alpha));
  else
    std::printf(" layered (no alpha set)");
}

// One line: handle, process, top-most, outline, class, minimised or maximised, layered alpha; with
// detail, also shown or hidden, the client size and both styles; the title last.
void Describe(const char* what, HWND w, bool detail = false) {
  char title[512] = "", cls[64] = "";
  GetWindowTextA(w, title, 100);
  Ascii(title);
  GetClassNameA(w, cls, sizeof cls);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  RECT r = {};
  GetWindowRect(w, &r);
  const bool topmost = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("%s %p pid %lu %s (%ld,%ld)-(%ld,%ld) %s%s%s", what, static_cast<void*>(w),
              static_cast<unsigned long>(pid), topmost ? "topmost" : "       ", r.left, r.top, r.right, r.bottom, cls,
              IsIconic(w) ? " minimised" : "", IsZoomed(w) ? " maximised" : "");
  PrintAlpha(w);
  if (detail) {
    RECT client = {};
    GetClientRect(w, &client);
    std::printf(" %s client %ldx%ld style 0x%08lX exstyle 0x%08lX", IsWindowVisible(w) ? "shown" : "hidden",
                client.right, client.bottom, static_cast<unsigned long>(GetWindowLongA(w, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(w, GWL_EXSTYLE)));
  }
  std::printf(" \"%s\"\n", title);
}

}  // namespace

int main() {
  int n = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, kCoverClass, nullptr); w != nullptr && n < 20;
       w = FindWindowExA(nullptr, w, kCoverClass, nullptr), ++n)
    Describe("cover", w, true);
  if (n == 0) std::printf("cover none\n");
  HWND fg = GetForegroundWindow();
  if (fg != nullptr) {
    Describe("foreground", fg);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info))
      std::printf("  its thread: active %p, focus %p, capture %p%s\n", static_cast<void*>(info.hwndActive),
                  static_cast<void*>(info.hwndFocus), static_cast<void*>(info.hwndCapture),
                  (info.flags & GUI_INMOVESIZE) != 0 ? ", in a move or size loop" : "");
  } else {
    std::printf("foreground none\n");
  }
  n = 0;
  for (HWND w = GetTopWindow(nullptr); w != nullptr && n < 500; w = GetWindow(w, GW_HWNDNEXT), ++n) {
    if (IsWindowVisible(w)) Describe("z", w);
  }
  return 0;
}
