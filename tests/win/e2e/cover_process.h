// Ombrivo.exe run from outside: started from the build's bin folder in a fresh folder of its own
// (with or without a settings file), its cover window found by process id and read across
// processes (title bytes, styles, rectangles, layered alpha), driven with posted messages.
#pragma once

#include <windows.h>

#include <string>

#include "win_test_support.h"

struct IniValues {
  int pos_x = 0, pos_y = 0, size_x = 290, size_y = 290;
  std::string offset = "$9000";
  int timer_on = 3, timer_off = 1, border = 1;
  std::string offset_dimmer = "$0";
};

// The settings file exactly as the program writes it for these values.
std::string IniText(const IniValues& v);

struct CoverProcess {
  std::string dir;  // the program's current folder, with a trailing '\'
  wintest::ChildProcess child;
  HWND window = nullptr;

  CoverProcess() = default;
  CoverProcess(const CoverProcess&) = delete;
  CoverProcess& operator=(const CoverProcess&) = delete;
  ~CoverProcess();

  // A fresh folder; ini_bytes, when given, becomes its Ombrivo.ini.
  bool MakeFolder(const char* tag, const std::string* ini_bytes = nullptr);
  // Starts the program in dir and waits until its start-up has applied the frame.
  bool Start();
  // Waits for the process to end; true with its exit code.
  bool WaitExit(DWORD* code, DWORD budget_ms = 15000);
  std::string IniPath() const { return dir + "Ombrivo.ini"; }
  bool ReadIni(std::string& bytes) const { return wintest::ReadFileBytes(IniPath(), bytes); }
};

DWORD Style(HWND w);
// The extended style without WS_EX_WINDOWEDGE, which the system adds and removes with the frame.
DWORD OwnExStyle(HWND w);
// The layered alpha, or -1 when the window has no plain alpha attribute.
int LayeredAlpha(HWND w);
std::string TitleBytes(HWND w);
RECT WindowRectOf(HWND w);
SIZE ClientSizeOf(HWND w);
// Full frame bits all set (framed) or all clear (borderless), as the frame step leaves them.
bool Framed(HWND w);
bool Frameless(HWND w);

// The visible popup menu window of the given process, or null.
HWND OpenMenuOf(DWORD pid);
// Presses keys in an open menu: 'v' down, 'r' return, 'e' escape.
void PressMenuKeys(HWND menu, const char* keys);
