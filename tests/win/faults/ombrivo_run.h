// The real Ombrivo.exe seen from outside, for the fault and soak suites: started in a folder of its
// own with a given Ombrivo.ini, its window found by class and process, its title bytes and alpha
// read, asked to close; and what a process holds, counted from outside, so leaks show.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win_test_support.h"

namespace faults {

// The settings file for a run: framed window at x, y with the given client size, default step
// times, power offset 0x9000 and the dimmer offset given (0: none).
std::string IniText(int x, int y, int width, int height, uint32_t dimmer_offset, int timer_on = 3, int timer_off = 1,
                    int border = 1);

struct OmbrivoRun {
  wintest::ChildProcess Process;
  std::string Dir;  // its current folder, with a trailing '\'
  HWND Window = nullptr;

  OmbrivoRun() = default;
  OmbrivoRun(const OmbrivoRun&) = delete;
  OmbrivoRun& operator=(const OmbrivoRun&) = delete;
  ~OmbrivoRun();

  // Makes a new folder, writes ini there as Ombrivo.ini (none when empty), starts the exe in it and
  // waits (bounded) for its visible cover window.
  bool Start(const std::string& ini);
  // Starts again in the same folder, with whatever Ombrivo.ini it holds now.
  bool Restart();

  std::string Title() const;
  bool ShowsConnected() const;
  bool ShowsNotConnected() const;
  // The layered alpha, or -1 when the window has none (or is gone).
  int Alpha() const;

  bool WaitConnected(bool connected, DWORD budget_ms = 20000) const;
  bool WaitAlpha(int alpha, DWORD budget_ms = 20000) const;
  // Waits until the alpha has held one value for hold_ms; that value, or -1 when it never settled.
  int WaitSteadyAlpha(DWORD hold_ms, DWORD budget_ms) const;
  // Waits until the alpha has held alpha for a good while: a fade passing through it does not count
  // (a fade drops every window event, a close request included, so tests settle before they act).
  bool WaitSettledAt(int alpha, DWORD budget_ms = 20000) const;

  // A close request, as the close button gives it.
  bool RequestClose() const;
  std::string IniPath() const { return Dir + "Ombrivo.ini"; }
  std::string IniBytes() const;
};

// What a process holds, counted from outside.
struct Holdings {
  DWORD Handles = 0;
  DWORD GdiObjects = 0;   // 0 where the system does not count them (Wine)
  DWORD UserObjects = 0;  // likewise
  int TopLevelWindows = 0;
  SIZE_T WorkingSet = 0;
  SIZE_T PeakWorkingSet = 0;
  SIZE_T PrivateBytes = 0;  // commit charge
};
Holdings HoldingsOf(HANDLE process, DWORD pid);
inline unsigned long long KiB(SIZE_T bytes) { return bytes / 1024; }
// Whether the GDI and USER counts mean anything: Wine answers 0 for every process, even one with a window.
inline bool GuiCountsMeaningful(const Holdings& h) { return h.UserObjects != 0 || h.GdiObjects != 0; }

// The shared-memory name of a process's link number counter: "FsasmLib:IPC:<pid hex>:<counter hex>".
std::string LinkName(DWORD pid, uint32_t counter);
// Counters n in 1..upto for which "FsasmLib:IPC:<pid hex>:<n hex>" still names a global atom or
// a file mapping.
std::vector<uint32_t> LiveLinkNames(DWORD pid, uint32_t upto);
// Highest counter worth checking for a process that has run for ms milliseconds: one open attempt
// a second at most, with room to spare.
uint32_t LinkNameBound(ULONGLONG ms);

}  // namespace faults
