/*
 * Runs the program as a child process in a temporary folder and watches it through its window.
 * Start has to succeed first, because the other calls use the window it finds.
 */
#include "ombrivo_process.h"

#include "process_windows.h"

namespace e2e {

Ombrivo::~Ombrivo() {
  // The process goes first: its working folder cannot be removed while it runs.
  Process.Kill();
  if (!Dir.empty()) wintest::RemoveTree(Dir);
}

bool Ombrivo::Start(const std::string& ini) {
  Dir = wintest::MakeTempDir("link-e2e");
  if (Dir.empty()) return false;
  if (!ini.empty() && !wintest::WriteFileBytes(Dir + "Ombrivo.ini", ini)) return false;
  if (!Process.Start(wintest::ExeDir() + "Ombrivo.exe", "", Dir)) return false;
  // Also stops waiting when the program ends early, which leaves Window null and makes Start fail.
  return wintest::WaitUntil(
      [&] {
        Window = wintest::ProcessWindow(Process.pid, "OmbrivoCover", true);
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
  // A window without layered alpha gives -1, which no real alpha from 0 to 255 can equal.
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
