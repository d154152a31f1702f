#include "cover_on_display.h"

#include <gtest/gtest.h>

#include <string>

#include "process_windows.h"
#include "x_window_win32.h"

using namespace wintest;

void ExpectStandsAt(OmbrivoProcess& p, const RECT& outline) {
  XPlace shown;
  EXPECT_TRUE(WaitXShows(p.Window, outline))
      << "the display shows " << (ReadXPlace(p.Window, shown) ? RectText(shown.Outline) : std::string("nothing"))
      << (shown.Viewable ? "" : " (not mapped)") << ", want " << RectText(outline);
  ASSERT_TRUE(p.WaitEventsHandled());
  EXPECT_TRUE(SameRect(WindowRectOf(p.Window), outline)) << RectText(WindowRectOf(p.Window));
}

void ToggleFrame(OmbrivoProcess& p, bool framed) {
  PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
  ASSERT_TRUE(WaitUntil([&] { return (framed ? Framed(p.Window) : Frameless(p.Window)) && IsWindowVisible(p.Window); },
                        10000));
  // The style is seen a moment before the frame is laid out anew: the pass after the step has both.
  ASSERT_TRUE(p.WaitEventsHandled());
}
