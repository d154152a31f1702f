// At power-on the real Ombrivo.exe over the stand-in lets the gauge show only as far as its fade has
// reached: the fade starts opaque, so from the power-on to the fade's end the display, as it is told
// the cover's opacity change by change (x_opacity_watch_win32.h), never makes the cover opaque again
// once it has let the gauge through. A level set for an instant before the fade (the whole gauge at a
// first power-on) shows there as an opacity set, then taken away, then the fade's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ombrivo_process.h"
#include "standin_driver.h"
#include "x_opacity_watch_win32.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

// The first change that makes the cover opaque again after one that let the gauge through, or -1.
int OpaqueAgainAt(const std::vector<OpacityChange>& changes) {
  bool through = false;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].Set)
      through = true;
    else if (through)
      return static_cast<int>(i);
  }
  return -1;
}

TEST(CoverFade, PowerOnShowsNoMoreOfTheGaugeThanTheFadeHasReached) {
  OmbrivoProcess p;
  // 1 ms steps: each fade well under a second.
  ASSERT_TRUE(p.Start(IniText(60, 60, 200, 150, 0x66C0, 1, 1)));
  if (XWindowOf(p.Window) == 0) GTEST_SKIP() << "no X display: the opacity is watched where Wine hands it to X";
  standin::Standin server;
  ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid) + " --dimmer-offset 0x66C0 --dimmer 255"));
  ASSERT_TRUE(p.WaitConnected(true));
  ASSERT_TRUE(p.WaitSettledAt(255));

  struct Case {
    const char* name;
    bool borderless;
    int dimmer;  // set while the power is off
  };
  const Case cases[] = {
      {"a first power-on, framed, dimmer 255 (as without a dimmer offset: the remembered dimmer is 0)", false, 255},
      {"borderless, after the dimmer moved to 100 while the power was off", true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.borderless) {
      PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);  // "Sans Bordure"
      ASSERT_TRUE(WaitUntil([&] { return Frameless(p.Window) && IsWindowVisible(p.Window); }, 5000));
    }
    ASSERT_EQ(server.Send("dimmer " + std::to_string(c.dimmer)), "ok");
    OpacityWatch watch;
    ASSERT_TRUE(watch.Start(p.Window, 255)) << watch.Problem;
    ASSERT_EQ(server.Send("avionics 1"), "ok");
    ASSERT_EQ(server.Send("power 1"), "ok");
    const int end = 255 - c.dimmer;
    ASSERT_TRUE(p.WaitSettledAt(end)) << "alpha " << p.Alpha();
    ASSERT_TRUE(watch.StopAt(end)) << watch.Problem;

    const std::vector<OpacityChange> changes = watch.Changes();
    ASSERT_FALSE(changes.empty()) << "the display was told nothing of the fade";
    const int again = OpaqueAgainAt(changes);
    if (again >= 0) {
      int first_set = 0;
      while (!changes[first_set].Set) ++first_set;
      ADD_FAILURE() << "the gauge showed before the fade: the display was told to let it through at X time "
                    << changes[first_set].Time << " (an opacity set, change " << first_set + 1 << " of "
                    << changes.size() << ") and to make the cover opaque again "
                    << changes[again].Time - changes[first_set].Time << " ms later (change " << again + 1
                    << "), and only then the fade's " << changes.size() - again - 1
                    << " opacities; at the fade's end Ombrivo holds alpha " << p.Alpha() << " (" << end << " wanted)";
    }
    if (&c == &cases[0]) {
      ASSERT_EQ(server.Send("power 0"), "ok");
      ASSERT_TRUE(p.WaitSettledAt(255)) << "alpha " << p.Alpha();
    }
  }
  EXPECT_TRUE(p.Close());
}

}  // namespace
