#include "pointer_input.h"

#include <string>

#include "unix_side_win32.h"

namespace wintest {

// Not --sync: it waits about 15 s for a motion when the pointer is there already. The server takes
// the events in order either way.
std::string PointerMoveWords(POINT at) {
  return " mousemove " + std::to_string(at.x - GetSystemMetrics(SM_XVIRTUALSCREEN)) + " " +
         std::to_string(at.y - GetSystemMetrics(SM_YVIRTUALSCREEN));
}

bool DragPointer(POINT from, POINT to) {
  std::string args = PointerMoveWords(from) + " mousedown 1";
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    const POINT on = {from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
    args += " sleep 0.05" + PointerMoveWords(on);
  }
  return RunUnixProgram("xdotool", args + " sleep 0.05 mouseup 1");
}

bool MovePointer(POINT at) { return RunUnixProgram("xdotool", PointerMoveWords(at)); }

bool ClickPointer(POINT at, int button) {
  return RunUnixProgram("xdotool", PointerMoveWords(at) + " click " + std::to_string(button));
}

bool PressPointer(POINT at) { return RunUnixProgram("xdotool", PointerMoveWords(at) + " mousedown 1"); }

bool ReleasePointer() { return RunUnixProgram("xdotool", "mouseup 1"); }

}  // namespace wintest
