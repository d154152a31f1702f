#include "ombrivo_process.h"

namespace e2e {

namespace {

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindCover(HWND hwnd, LPARAM lparam) {
  Search* search = reinterpret_cast<Search*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char title[64] = {};
  GetWindowTextA(hwnd, title, sizeof title);
  if (pid != search->pid || !IsWindowVisible(hwnd) || std::string(title).rfind("Ombrivo ", 0) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

Ombrivo::~Ombrivo() {
  Process.Kill();
  if (!Dir.empty()) wintest::RemoveTree(Dir);
}

bool Ombrivo::Start(const std::string& ini) {
  Dir = wintest::MakeTempDir("link-e2e");
  if (Dir.empty()) return false;
  if (!ini.empty() && !wintest::WriteFileBytes(Dir + "Ombrivo.ini", ini)) return false;
  if (!Process.Start(wintest::ExeDir() + "Ombrivo.exe", "", Dir)) return false;
  return wintest::WaitUntil(
      [&] {
        Search search{Process.pid, nullptr};
        EnumWindows(FindCover, reinterpret_cast<LPARAM>(&search));
        Window = search.found;
        return Window != nullptr || !Process.Running();
      },
      20000) && Window != nullptr;
}

std::string Ombrivo::Title() const {
  char title[128] = {};
  const int n = GetWindowTextA(Window, title, sizeof title);
  return std::string(title, n > 0 ? static_cast<size_t>(n) : 0);
}

int Ombrivo::Alpha() const {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(Window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
  return alpha;
}

bool Ombrivo::WaitTitle(const std::string& title, DWORD budget_ms) const {
  return wintest::WaitUntil([&] { return Title() == title; }, budget_ms);
}

bool Ombrivo::WaitAlpha(int alpha, DWORD budget_ms) const {
  return wintest::WaitUntil([&] { return Alpha() == alpha; }, budget_ms);
}

bool Ombrivo::Close() {
  // A fade drops the events that arrive while it runs, a close request included: ask again.
  DWORD code = 1;
  for (int attempt = 0; attempt < 10; ++attempt) {
    PostMessageA(Window, WM_CLOSE, 0, 0);
    if (Process.WaitExit(2000, &code)) return code == 0;
  }
  return false;
}

}  // namespace e2e
