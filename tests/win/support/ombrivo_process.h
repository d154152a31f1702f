// The real Ombrivo.exe run from outside, for every suite and the bench that drive it: started from the
// build's bin folder in a fresh folder of its own (with or without a settings file; with variables of
// its own in its environment or under another Linux locale, from a copy in that folder), its cover window
// found by process id and read across processes (title bytes, styles, rectangles, layered alpha),
// driven with posted messages, and closed the way a user closes it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ombrivo_version.h"
#include "win_test_support.h"

namespace wintest {

inline constexpr const char* kCoverClass = "OmbrivoCover";
inline const std::string kTitleConnected = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC connect\xE9";
inline const std::string kTitleNotConnected = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9";

// The nine settings, at their defaults.
struct IniValues {
  int pos_x = 0, pos_y = 0, size_x = 290, size_y = 290;
  std::string offset = "$9000";
  int timer_on = 3, timer_off = 1, border = 1;
  std::string offset_dimmer = "$0";
};

// The settings file exactly as the program writes it for these values.
std::string IniText(const IniValues& v);
// A framed window at x, y with the given client size, power offset $9000 and the dimmer offset given
// (0: none), in the program's own form.
std::string IniText(int x, int y, int width, int height, uint32_t dimmer_offset, int timer_on = 3, int timer_off = 1,
                    int border = 1);

// A Linux locale whose code page for non-Unicode programs reads e acute as other bytes (932).
inline constexpr const char* kJapaneseLocale = "ja_JP.UTF-8";

struct OmbrivoProcess {
  ChildProcess Process;
  std::string Dir;  // its current folder, with a trailing '\'; removed by the destructor unless emptied
  HWND Window = nullptr;
  ULONGLONG LaunchedAt = 0;  // GetTickCount64 at the last Launch
  // Set before Launch. The Linux locale its process runs under, which sets its code page for
  // non-Unicode programs; empty: the session's. Under another locale a title is told by what its
  // code page keeps of it (see ShowsTitle).
  std::string Locale;
  // NAME=value put into its environment, e.g. WINEDLLOVERRIDES=dwmapi=d (a DLL Wine then lacks).
  // With either, a copy of the exe in Dir is started through Linux's wine (see linux_start.h).
  std::vector<std::string> Environment;

  OmbrivoProcess() = default;
  OmbrivoProcess(const OmbrivoProcess&) = delete;
  OmbrivoProcess& operator=(const OmbrivoProcess&) = delete;
  ~OmbrivoProcess();

  // A fresh folder named after tag; ini, when not empty, becomes its Ombrivo.ini.
  bool MakeFolder(const char* tag, const std::string& ini = "");
  // MakeFolder, then Launch.
  bool Start(const std::string& ini, const char* tag = "run");
  // Starts the exe in Dir with whatever Ombrivo.ini it holds, and waits (bounded) until its window is
  // visible with start-up's frame step applied; false when the process ended first.
  bool Launch();
  // Ends a running process (killed) and launches again in the same folder.
  bool Restart();
  // Ends the process if it runs (killed) and takes away the link atoms it left in the session.
  void EndAndForgetLinks();

  std::string Title() const;
  // Whether the window shows title (one of Ombrivo's). Under the session's locale: byte for byte.
  // Under another, the title's bytes from its first one past ASCII on (e acute) read as that code page
  // makes them, so the title shows it when it reads as its ASCII head and at least one character more.
  bool ShowsTitle(const std::string& title) const;
  bool ShowsConnected() const;
  bool ShowsNotConnected() const;
  // The layered alpha, or -1 when the window has none (or is gone).
  int Alpha() const;

  bool WaitTitle(const std::string& title, DWORD budget_ms = 20000) const;
  bool WaitConnected(bool connected, DWORD budget_ms = 20000) const;
  bool WaitAlpha(int alpha, DWORD budget_ms = 20000) const;
  // Waits until the alpha has held one value for hold_ms; that value, or -1 when it never settled.
  int WaitSteadyAlpha(DWORD hold_ms, DWORD budget_ms) const;
  // Waits until the alpha has held alpha for a good while: a fade passing through it does not count
  // (a fade drops every window event, a close request included, so tests settle before they act).
  bool WaitSettledAt(int alpha, DWORD budget_ms = 20000) const;

  // Waits (bounded) until every event made before this call has been handled by a pass, as the title
  // shows: a title set from here twice, each put back by a pass. False when a pass never came.
  bool WaitEventsHandled() const;
  // Waits (bounded) until done() holds, and counts the passes Ombrivo begins meanwhile as its title
  // shows them: a title set from here, put back by the next pass, then set again. A pass that begins
  // while this has not set the title again goes uncounted, so the count is never more than the passes.
  // -1 when done() did not hold within budget_ms.
  int PassesUntil(const std::function<bool()>& done, DWORD budget_ms = 20000) const;
  // One close request, as the close button gives it.
  bool RequestClose() const;
  // A close request once every earlier event has been handled (a posted close fetched together with
  // pending moves would end the loop before their events are handled); true when the process then
  // ended with exit code 0.
  bool CloseAfterEvents();
  // Close requests until the process ends (a fade drops one made while it runs); true when it ended
  // with exit code 0.
  bool Close();
  // Waits for the process to end; true with its exit code.
  bool WaitExit(DWORD* code, DWORD budget_ms = 15000);

  std::string IniPath() const { return Dir + "Ombrivo.ini"; }
  // The settings file's bytes; empty when there is none.
  std::string IniBytes() const;
  bool ReadIni(std::string& bytes) const { return ReadFileBytes(IniPath(), bytes); }
};

// Reading any window from outside.
bool SameRect(const RECT& a, const RECT& b);
DWORD Style(HWND w);
// The extended style without WS_EX_WINDOWEDGE, which the system adds and removes with the frame.
DWORD OwnExStyle(HWND w);
// The layered alpha, or -1 when the window has no plain alpha attribute.
int LayeredAlpha(HWND w);
std::string TitleBytes(HWND w);
// The title as the window holds it, whatever the reader's code page.
std::wstring TitleText(HWND w);
RECT WindowRectOf(HWND w);
SIZE ClientSizeOf(HWND w);
// Full frame bits all set (framed) or all clear (borderless), as the frame step leaves them.
bool Framed(HWND w);
bool Frameless(HWND w);

// The frame the system draws around the cover's client here: what AdjustWindowRectEx adds to a client
// for the style the cover is created with (its full frame adds the same).
SIZE CoverFrameSize();
// Whether the thread of w is in the system's move or size loop.
bool InMoveSizeLoop(HWND w);

// The visible popup menu window of the given process, or null.
HWND OpenMenuOf(DWORD pid);
// Presses keys in an open menu: 'v' down, 'r' return, 'e' escape.
void PressMenuKeys(HWND menu, const char* keys);

}  // namespace wintest
