// Arrow keys tapped, with the real Ombrivo.exe driven from outside: taps waiting in the cover's
// queue join in one nudge like a held key's repeats, Shift and Ctrl taps and chords between them
// included, so the cover goes by exactly the presses and stops as soon as the keys do, each step with
// its own modifiers (Shift and Ctrl of either side, sent by a program or typed) and its own stop at a
// black area of 1 px, and a command that came between taps keeps its place; an arrow pressed while a
// key repeats (Shift, Ctrl or a letter held) comes at once, not behind the repeats.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cover_on_display.h"
#include "key_input.h"
#include "ombrivo_process.h"
#include "process_windows.h"
#include "unix_side_win32.h"

namespace {

using namespace wintest;

INPUT Key(WORD vk, bool up) { return KeyEvent(vk, up); }

// One tap: the key pressed and let go, with the modifiers (VK_SHIFT, VK_CONTROL, or 0) held around it.
std::vector<INPUT> Tap(WORD vk, WORD modifier = 0, WORD second_modifier = 0) {
  std::vector<INPUT> keys;
  for (WORD m : {modifier, second_modifier})
    if (m != 0) keys.push_back(Key(m, false));
  keys.push_back(Key(vk, false));
  keys.push_back(Key(vk, true));
  for (WORD m : {second_modifier, modifier})
    if (m != 0) keys.push_back(Key(m, true));
  return keys;
}

struct TapCase {
  const char* name;
  int taps;
  DWORD pace_ms;                       // between taps, as fingers tap them
  std::vector<INPUT> (*tap)(int i);   // the i-th tap
  long dx, dy, dw, dh;                 // where all the taps take the cover
};

// Taps all waiting at once, or paced as fingers tap them, as the keyboard gives them (so the
// modifiers are in the key state the cover reads), with Shift or Ctrl taps between them or held
// around them as chords. The cover ends exactly where the presses take it, each with its own
// modifiers, and paced, it stands on only a place or two after the last release: a tap it handled on
// its own would cost it three passes, more than the time between taps, and it would go on moving
// long after the keys stop. Shift and Ctrl messages waiting between the arrows join the run too, and
// Ctrl+Shift chords sizing past a black area of 1 px stop there press by press, as one by one.
TEST(ArrowTaps, TapsMoveTheCoverByExactlyThePressesAndItStopsWithTheKeys) {
  const TapCase cases[] = {
      {"Right", 20, 100, [](int) { return Tap(VK_RIGHT); }, 20, 0, 0, 0},
      {"Right and Down in turn", 20, 100, [](int i) { return Tap(i % 2 ? VK_DOWN : VK_RIGHT); }, 10, 10, 0, 0},
      {"Right, then Shift+Right, in turn", 20, 100, [](int i) { return Tap(VK_RIGHT, i % 2 ? VK_SHIFT : 0); },
       10 + 100, 0, 0, 0},
      {"Right, with a Shift tap between each two", 20, 100,
       [](int i) {
         std::vector<INPUT> keys = Tap(VK_RIGHT);
         if (i % 2 == 1) {
           const std::vector<INPUT> shift = {Key(VK_SHIFT, false), Key(VK_SHIFT, true)};
           keys.insert(keys.end(), shift.begin(), shift.end());
         }
         return keys;
       },
       20, 0, 0, 0},
      {"Shift+Left chords", 6, 60, [](int) { return Tap(VK_LEFT, VK_SHIFT); }, -60, 0, 0, 0},
      {"Ctrl+Right chords", 6, 60, [](int) { return Tap(VK_RIGHT, VK_CONTROL); }, 0, 0, 6, 0},
      {"Ctrl+Down chords and Left taps in turn", 12, 60,
       [](int i) { return i % 2 ? Tap(VK_LEFT) : Tap(VK_DOWN, VK_CONTROL); }, -6, 0, 0, 6},
      // Each press stops at a black area of 1 px in its turn: 11 px wide at the end, not 1.
      {"30 Ctrl+Shift+Left chords past the 200 px black area, then a Ctrl+Shift+Right", 31, 60,
       [](int i) { return Tap(i < 30 ? VK_LEFT : VK_RIGHT, VK_CONTROL, VK_SHIFT); }, 0, 0, 11 - 200, 0},
  };
  for (bool paced : {false, true}) {
    for (const TapCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (paced ? ", paced" : ", all waiting at once"));
      OmbrivoProcess p;
      ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "taps"));
      SetForegroundWindow(p.Window);
      ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
      ASSERT_TRUE(p.WaitEventsHandled());
      const RECT start = WindowRectOf(p.Window);
      const RECT want = {start.left + c.dx, start.top + c.dy, start.right + c.dx + c.dw, start.bottom + c.dy + c.dh};
      std::vector<INPUT> all;
      for (int i = 0; i < c.taps; ++i) {
        const std::vector<INPUT> tap = c.tap(i);
        if (!paced) {
          all.insert(all.end(), tap.begin(), tap.end());
          continue;
        }
        SendKeys(tap);
        if (i + 1 < c.taps) PumpMessages(c.pace_ms);
      }
      if (!paced) SendKeys(all);
      const ULONGLONG released = GetTickCount64();
      // Every outline the cover stands at from the last release on.
      std::vector<RECT> places;
      ASSERT_TRUE(WaitUntil(
          [&] {
            const RECT r = WindowRectOf(p.Window);
            if (places.empty() || !SameRect(places.back(), r)) places.push_back(r);
            return SameRect(r, want);
          },
          20000, 1))
          << "at " << RectText(WindowRectOf(p.Window)) << ", want " << RectText(want);
      std::printf("%s, %s: at its place %llu ms after the last release, %zu places on the way\n", c.name,
                  paced ? "paced" : "all at once", GetTickCount64() - released, places.size());
      // Paced: the place it stood on at the release, then one nudge of all that waited (two when a
      // run was being taken just then). All at once: a few places between only when a pass took
      // the keys while they were still being sent.
      EXPECT_LE(places.size(), paced ? 3u : 9u);
      EXPECT_TRUE(p.WaitEventsHandled());
      EXPECT_TRUE(SameRect(WindowRectOf(p.Window), want)) << "it went on moving";
      ASSERT_TRUE(p.CloseAfterEvents());
    }
  }
}

// Shift and Ctrl, each side on its own, sent by a program (a button box's driver, a macro tool) with
// SendInput, with its scan code or its virtual key alone, or typed: the modifier down, Left, Left,
// the modifier up, then five Right taps. Only the two Lefts have it, whether the keys all wait in the
// queue at once or come one by one, so Shift ends 2 * 10 - 5 = 15 px left, and Ctrl 2 px narrower
// and 5 px right. (Wine gives a right Shift sent with its scan code as Shift with the right one's
// scan code while its key state holds the left one; a run that read the two together kept Shift for
// the five Rights: 30 px right.)
enum class SentAs { OneBurst, KeyByKey, Typed };

void ExpectModifiersCountForTheirArrowsAlone(SentAs sent) {
  const struct {
    const char* name;
    WORD vk, scan;
    DWORD flags;
    bool ctrl;
    const char* keysym;  // the same key on the display's keyboard, if it is one
  } modifiers[] = {
      {"left Shift", VK_LSHIFT, 0x2A, 0, false, "Shift_L"},
      {"right Shift", VK_RSHIFT, 0x36, 0, false, "Shift_R"},
      {"right Shift, its virtual key alone", VK_RSHIFT, 0, 0, false, nullptr},
      {"left Ctrl", VK_LCONTROL, 0x1D, 0, true, "Control_L"},
      {"right Ctrl", VK_RCONTROL, 0x1D, KEYEVENTF_EXTENDEDKEY, true, "Control_R"},
      {"right Ctrl, its virtual key alone", VK_RCONTROL, 0, 0, true, nullptr},
  };
  constexpr DWORD kPaceMs = 40;  // between keys sent one by one: each is handled on its own
  const bool burst = sent == SentAs::OneBurst;
  for (const auto& m : modifiers) {
    if (sent == SentAs::Typed && m.keysym == nullptr) continue;
    const std::string name = std::string(m.name) +
                             (burst ? ", in one burst" : sent == SentAs::KeyByKey ? ", key by key" : ", typed");
    SCOPED_TRACE(name);
    std::vector<INPUT> keys = {KeyEvent(m.vk, false, m.flags, m.scan)};
    for (WORD vk : {VK_LEFT, VK_LEFT}) {
      keys.push_back(Key(vk, false));
      keys.push_back(Key(vk, true));
    }
    keys.push_back(KeyEvent(m.vk, true, m.flags, m.scan));
    for (int i = 0; i < 5; ++i) {
      keys.push_back(Key(VK_RIGHT, false));
      keys.push_back(Key(VK_RIGHT, true));
    }
    const long dx = m.ctrl ? 5 : -2 * 10 + 5, dw = m.ctrl ? -2 : 0;

    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "sent-modifiers"));
    SetForegroundWindow(p.Window);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT start = WindowRectOf(p.Window);
    const RECT want = {start.left + dx, start.top, start.right + dx + dw, start.bottom};
    if (sent == SentAs::Typed) {
      const std::string k = m.keysym;
      ASSERT_TRUE(RunUnixProgram("xdotool", "keydown " + k + " key --delay 0 Left Left keyup " + k +
                                                " key --delay 0 Right Right Right Right Right"));
    } else if (burst) {
      SendKeys(keys);
    } else {
      for (size_t i = 0; i < keys.size(); ++i) {
        SendKeys({keys[i]});
        if (i + 1 < keys.size()) PumpMessages(kPaceMs);
      }
    }
    const bool there = WaitUntil([&] { return SameRect(WindowRectOf(p.Window), want); }, 20000);
    const RECT end = WindowRectOf(p.Window);
    std::printf("%s: the cover ended %ld px right and %ld px wider (want %ld and %ld)\n", name.c_str(),
                end.left - start.left, (end.right - end.left) - (start.right - start.left), dx, dw);
    EXPECT_TRUE(there) << "at " << RectText(end) << ", want " << RectText(want);
    ExpectStandsAt(p, want);
    ASSERT_TRUE(p.CloseAfterEvents());
  }
}

TEST(ArrowTaps, ShiftAndCtrlSentInOneBurstCountForTheArrowsPressedWithThem) {
  ExpectModifiersCountForTheirArrowsAlone(SentAs::OneBurst);
}

TEST(ArrowTaps, ShiftAndCtrlSentKeyByKeyCountForTheArrowsPressedWithThem) {
  ExpectModifiersCountForTheirArrowsAlone(SentAs::KeyByKey);
}

// The same keys typed on the display's keyboard, as the user's own (xdotool), each in one go.
TEST(ArrowTaps, ShiftAndCtrlTypedCountForTheArrowsPressedWithThem) {
  ExpectModifiersCountForTheirArrowsAlone(SentAs::Typed);
}

// A key held down, as the keyboard sends it: its press again and again, which Wine marks as repeats
// (a SendInput key-down of a key already down comes with the repeat bit, as on Windows), Shift and
// Ctrl too, which Windows repeats and X does not, and a letter with the character made of each press.
// An arrow pressed behind the repeats moves or sizes the cover by exactly its step, with the held
// Shift or Ctrl, within two passes as the title counts them, and the cover stays there. Taken one a
// pass, the repeats would hold the arrow for tens of passes: they come faster than the passes (about
// 30 a second against 20), and a letter's come with their characters.
TEST(ArrowTaps, AnArrowPressedWhileAKeyRepeatsComesWithinTwoPasses) {
  const struct {
    const char* name;
    WORD held;
    int presses;  // of the held key
    bool paced;   // at the keyboard's rate; otherwise back to back in one burst
    WORD arrow;
    long dx, dy, dw, dh;
  } cases[] = {
      {"Shift held 3 s, then Left", VK_SHIFT, 90, true, VK_LEFT, -10, 0, 0, 0},
      {"twenty Shift-downs back to back, then Right", VK_SHIFT, 20, false, VK_RIGHT, 10, 0, 0, 0},
      {"thirty Ctrl-downs back to back, then Down", VK_CONTROL, 30, false, VK_DOWN, 0, 0, 0, 1},
      {"A held 1 s, then Left", 'A', 30, true, VK_LEFT, -1, 0, 0, 0},
  };
  constexpr DWORD kRepeatMs = 33;  // the keyboard's rate, about 30 a second
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(IniText(300, 250, 200, 150, 0), "held-keys"));
  SetForegroundWindow(p.Window);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == p.Window; }, 5000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(p.WaitEventsHandled());
    const RECT start = WindowRectOf(p.Window);
    const RECT want = {start.left + c.dx, start.top + c.dy, start.right + c.dx + c.dw, start.bottom + c.dy + c.dh};
    std::vector<INPUT> burst;
    for (int i = 0; i < c.presses; ++i) {
      if (!c.paced) {
        burst.push_back(Key(c.held, false));
        continue;
      }
      SendKeys({Key(c.held, false)});
      PumpMessages(kRepeatMs);
    }
    if (!c.paced) SendKeys(burst);
    SendKeys({Key(c.arrow, false), Key(c.arrow, true), Key(c.held, true)});
    const int passes = p.PassesUntil([&] { return !SameRect(WindowRectOf(p.Window), start); });
    std::printf("%s: the cover moved after %d passes\n", c.name, passes);
    EXPECT_TRUE(SameRect(WindowRectOf(p.Window), want)) << "at " << RectText(WindowRectOf(p.Window)) << ", want "
                                                         << RectText(want);
    EXPECT_NE(passes, -1) << "the cover never moved";
    EXPECT_LE(passes, 2);
    // And no move after it.
    ExpectStandsAt(p, want);
  }
  ASSERT_TRUE(p.CloseAfterEvents());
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
