// What the X display is told of a window's opacity, change by change, for the suites under Wine.
// Wine hands a layered window's alpha to the display as the property _NET_WM_WINDOW_OPACITY of its
// X window (alpha x 0x01010101, taken away at 255), which the compositor draws it with. xev, a Linux
// program, is sent one event for each change of that property, queued by the X server in the order
// it made them, however late xev reads them: a change made and undone within a millisecond is in its
// log as surely as a slow one, on a busy machine too, where a sampler of the alpha would have to
// read within that millisecond to see it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wintest {

struct OpacityChange {
  unsigned long Time = 0;  // the X server's time, in milliseconds
  bool Set = false;        // an opacity set (what lies below shows through); else taken away (opaque)
};

struct OpacityWatch {
  OpacityWatch() = default;
  OpacityWatch(const OpacityWatch&) = delete;
  OpacityWatch& operator=(const OpacityWatch&) = delete;
  // Ends xev and removes its folder.
  ~OpacityWatch();

  // Starts watching the X window of window, once the display holds the opacity of alpha for it; the
  // changes counted begin there. False when there is no X window (not under Wine) or xev did not start.
  bool Start(HWND window, int alpha);
  // Waits (bounded) until the display holds the opacity of alpha for the window, and ends the
  // changes counted there; false when it never did.
  bool StopAt(int alpha);
  // The changes between Start and StopAt, in the display's order.
  std::vector<OpacityChange> Changes() const;
  // Why Start or StopAt failed, in a few words.
  std::string Problem;

 private:
  bool RunScript(const std::string& args);
  bool WaitMark(const std::string& mark, DWORD budget_ms);
  std::string Log() const;

  std::string dir_;       // with a trailing '\'
  std::string unix_dir_;  // its Linux name
  std::string x_window_;  // "0x..."
};

}  // namespace wintest
