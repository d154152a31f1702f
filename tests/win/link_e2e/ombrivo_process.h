// The real Ombrivo.exe run in a fresh folder of its own, read from outside: its window's title
// bytes and layered alpha; closed the way a user closes it.
#pragma once

#include <windows.h>

#include <string>

#include "win_test_support.h"

namespace e2e {

inline const std::string kTitleConnected = "Ombrivo 1.012 - FSUIPC connect\xE9";
inline const std::string kTitleNotConnected = "Ombrivo 1.012 - FSUIPC Non connect\xE9";

struct Ombrivo {
  wintest::ChildProcess Process;
  std::string Dir;
  HWND Window = nullptr;

  Ombrivo() = default;
  Ombrivo(const Ombrivo&) = delete;
  Ombrivo& operator=(const Ombrivo&) = delete;
  ~Ombrivo();

  // Writes ini as Ombrivo.ini (none when empty), starts the exe there and waits for its window.
  bool Start(const std::string& ini);
  std::string Title() const;
  // The window's layered alpha, or -1 when it has none.
  int Alpha() const;
  bool WaitTitle(const std::string& title, DWORD budget_ms = 20000) const;
  bool WaitAlpha(int alpha, DWORD budget_ms = 20000) const;
  // Close requests, as the close button gives, until the process ends; true when it ended with exit code 0.
  bool Close();
};

}  // namespace e2e
