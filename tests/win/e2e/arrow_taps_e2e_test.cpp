// Arrow keys tapped, with the real Ombrivo.exe driven from outside: taps waiting in the cover's
// queue join in one nudge like a held key's repeats, so the cover goes by exactly the presses and
// stops as soon as the keys do, each step with its own modifiers, and a command that came between
// taps keeps its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ombrivo_process.h"

namespace {

using namespace wintest;

INPUT Key(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// One tap: the key pressed and let go, Shift held around it when asked.
std::vector<INPUT> Tap(WORD vk, bool shift) {
  std::vector<INPUT> keys;
  if (shift) keys.push_back(Key(VK_SHIFT, false));
  keys.push_back(Key(vk, false));
  keys.push_back(Key(vk, true));
  if (shift) keys.push_back(Key(VK_SHIFT, true));
  return keys;
}

void Send(std::vector<INPUT> keys) { SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)); }

struct TapCase {
  const char* name;
  WORD keys[2];   // tapped in turn
  bool shift[2];  // Shift held around the tap
  long dx, dy;    // where 20 taps take the cover
  bool stops_at_once;
};

// 20 taps, all waiting at once or at 10 a second as fingers tap, as the keyboard gives them (so the
// modifiers are in the key state the cover reads). The cover ends exactly where the presses take it.
// Without Shift changes, it stands on only a place or two after the last release: a tap it handled
// on its own would cost it three passes, more than the 100 ms between taps, and it would go on
// moving long after the keys stop. (A Shift change is a message of its own, a pass each.)
TEST(ArrowTaps, TapsMoveTheCoverByExactlyThePressesAndItStopsWithTheKeys) {
  const TapCase cases[] = {
      {"Right", {VK_RIGHT, VK_RIGHT}, {false, false}, 20, 0, true},
      {"Right and Down in turn", {VK_RIGHT, VK_DOWN}, {false, false}, 10, 10, true},
      {"Right, then Shift+Right, in turn", {VK_RIGHT, VK_RIGHT}, {false, true}, 10 + 100, 0, false},
  };
  for (bool paced : {false, true}) {
    for (const TapCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (paced ? ", 10 taps a second" : ", all waiting at once"));
      OmbrivoProcess p;
      ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "taps"));
      SetForegroundWindow(p.Window);
      ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
      ASSERT_TRUE(p.WaitEventsHandled());
      const RECT start = WindowRectOf(p.Window);
      const RECT want = {start.left + c.dx, start.top + c.dy, start.right + c.dx, start.bottom + c.dy};
      std::vector<INPUT> all;
      for (int i = 0; i < 20; ++i) {
        const std::vector<INPUT> tap = Tap(c.keys[i % 2], c.shift[i % 2]);
        if (!paced) {
          all.insert(all.end(), tap.begin(), tap.end());
          continue;
        }
        Send(tap);
        if (i < 19) PumpMessages(100);
      }
      if (!paced) Send(all);
      const ULONGLONG released = GetTickCount64();
      // Every place the cover stands on from the last release on.
      std::vector<POINT> places;
      ASSERT_TRUE(WaitUntil(
          [&] {
            const RECT r = WindowRectOf(p.Window);
            if (places.empty() || places.back().x != r.left || places.back().y != r.top)
              places.push_back({r.left, r.top});
            return SameRect(r, want);
          },
          20000, 1))
          << "at " << WindowRectOf(p.Window).left - start.left << "," << WindowRectOf(p.Window).top - start.top;
      std::printf("%s, %s: at its place %llu ms after the last release, %zu places on the way\n", c.name,
                  paced ? "10 taps a second" : "all at once", GetTickCount64() - released, places.size());
      // Paced: the place it stood on at the release, then one nudge of all that waited (two when a
      // run was being taken just then). All at once: a few places between only when a pass took
      // the keys while they were still being sent.
      if (c.stops_at_once) {
        EXPECT_LE(places.size(), paced ? 3u : 9u);
      }
      EXPECT_TRUE(p.WaitEventsHandled());
      EXPECT_TRUE(SameRect(WindowRectOf(p.Window), want)) << "it went on moving";
      ASSERT_TRUE(p.CloseAfterEvents());
    }
  }
}

// Taps, the menu's Quitter and more taps, all waiting at once: the first taps are handled, the
// command ends the program in its place, and the taps after it are not.
TEST(ArrowTaps, ACommandAfterARunOfTapsComesInItsPlace) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "taps-command"));
  ASSERT_TRUE(p.WaitEventsHandled());
  auto tap = [&](WPARAM vk) {
    PostMessageA(p.Window, WM_KEYDOWN, vk, 1);
    PostMessageA(p.Window, WM_KEYUP, vk, LPARAM{3} << 30 | 1);
  };
  for (int i = 0; i < 10; ++i) tap(VK_RIGHT);
  PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(2, 0), 0);
  for (int i = 0; i < 10; ++i) tap(VK_DOWN);
  DWORD code = 1234;
  ASSERT_TRUE(p.WaitExit(&code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(p.IniBytes(), IniText(310, 250, 200, 150, 0));
}

}  // namespace
