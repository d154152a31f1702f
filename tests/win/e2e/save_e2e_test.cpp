// The settings file is never lost, with the real Ombrivo.exe driven from outside: the session's
// end saves as an exit would (also in a fade or with the menu open), a minimised or maximised quit
// keeps the last normal place and size (also when the system takes a maximise back), a move made
// during a fade is saved, a file that cannot be written is left alone and the user who quits is
// told, a folder at the temporary name is no obstacle, and a huge file opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cover/cover_window.h"
#include "ombrivo_process.h"
#include "pointer_input.h"
#include "process_windows.h"
#include "standin_driver.h"
#include "unwritable_win32.h"
#include "x_window_win32.h"

namespace {

using namespace wintest;

constexpr int kX = 150, kY = 160;  // where each row moves the cover
// How long Win32 must keep giving a moved cover's new place before a row counts the move as landed:
// far longer than the few milliseconds a window manager's late answer gives the old place back.
constexpr ULONGLONG kLandedMs = 200;
// During a fade, also how many of its steps: each step reads what the display sent meanwhile, so an
// answer to an earlier change that was on its way has been read.
constexpr int kLandedSteps = 3;
// How many times a move that the system took back during a fade is made again.
constexpr int kMoveTries = 5;

// Whether the display shows the window mapped with this outline, now.
bool XShowsAt(HWND w, const RECT& outline) {
  XPlace shown;
  return ReadXPlace(w, shown) && shown.Viewable && SameRect(shown.Outline, outline);
}

void MoveTo(const OmbrivoProcess& p, int x, int y) {
  SetWindowPos(p.Window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the cover as another program would, and waits until the move has landed: the display shows
// the cover there and Win32 has kept it there for a while (during a fade, also while the fade went a
// few steps on). Under a window manager the move reaches the display once the window manager has
// answered it, and the window manager may first answer an earlier change of the cover (opening the
// menu activates it; each step of a fade restyles it, and Wine then asks for the window's place
// again) with the old place. Wine takes such a late answer (xfwm4's, or openbox's on a busy machine)
// for the window's place: for a few milliseconds, which the display never shows; or for good, when
// Wine asks for the window's place again before the answer to the move comes, and then passes over
// that answer as older than its last request: the cover goes back, on the display too. Each step of
// a fade asks again, so during a fade a move the system took back is made again, and said (outside
// one the row fails, saying where Win32 and the display have the cover). Nothing of Ombrivo's moves
// the cover here. (A session ended in the few milliseconds would save the old place, though no
// user's move ends so close to a session's end.)
void MoveToAndLetItLand(const OmbrivoProcess& p, int x, int y, bool during_fade = false) {
  const RECT before = WindowRectOf(p.Window);
  const RECT to = {x, y, x + before.right - before.left, y + before.bottom - before.top};
  for (int attempt = 1;; ++attempt) {
    MoveTo(p, x, y);
    ULONGLONG since = 0, back_since = 0;
    int alpha_since = -1;
    bool shown = false, taken_back = false;
    const bool landed = WaitUntil(
        [&] {
          const RECT now = WindowRectOf(p.Window);
          if (!SameRect(now, to)) {
            since = 0;
            // Back where it was, on the display too, after the display showed the move (not the few
            // milliseconds of a late answer, which the display never shows), or for a second: during
            // a fade each step keeps it there. Outside a fade the wait goes on to its end.
            if (!during_fade || !SameRect(now, before) || !XShowsAt(p.Window, before)) return (back_since = 0), false;
            if (back_since == 0) back_since = GetTickCount64();
            return (taken_back = shown || GetTickCount64() - back_since >= 1000);
          }
          back_since = 0;
          if (!shown && !(shown = XShowsAt(p.Window, to))) return false;
          if (since == 0) since = GetTickCount64(), alpha_since = p.Alpha();
          // An on-fade goes down to 0, where it ends: the passes after it read the display too.
          return GetTickCount64() - since >= kLandedMs &&
                 (!during_fade || p.Alpha() <= std::max(alpha_since - kLandedSteps, 0));
        },
        10000);
    if (landed && !taken_back) return;
    XPlace shown_now;
    ReadXPlace(p.Window, shown_now);
    ASSERT_TRUE(taken_back) << (shown ? "Win32 never kept the cover at " : "the display never showed the cover at ")
                            << x << "," << y << ": Win32 has it at " << RectText(WindowRectOf(p.Window))
                            << ", the display at " << RectText(shown_now.Outline);
    ASSERT_GT(p.Alpha(), 0) << "the fade ended before a move made during it landed";
    ASSERT_LT(attempt, kMoveTries) << "the system took the cover back to " << RectText(before) << " " << attempt
                                   << " times";
    std::printf("(the system took the cover back to %s after its move to %d,%d during the fade: moved again)\n",
                RectText(before).c_str(), x, y);
  }
}

// Waits until the cover is at rest: the display has shown it where Win32 has it for a while, and every
// event is handled. A window manager that answers a change late (the start's frame step, say) gives
// the old place with its answer, and Wine takes that for the window's place, for good when the
// window's place is asked for again before the answer to a move comes (as a minimise right after the
// move asks): the move is then lost in Win32 itself, and Ombrivo can save no other place. So every
// row's user acts on a cover at rest, as a user does; the file must then keep each move.
void LetItRest(const OmbrivoProcess& p) {
  XPlace shown;
  const bool rests = WaitXRests(p.Window, kLandedMs);
  ReadXPlace(p.Window, shown);
  ASSERT_TRUE(rests) << "the display never showed the cover where Win32 has it: Win32 at "
                     << RectText(WindowRectOf(p.Window)) << ", the display at " << RectText(shown.Outline)
                     << (shown.Viewable ? "" : " (not viewable)");
  ASSERT_TRUE(p.WaitEventsHandled());
}

// Moves the cover and makes its outline (and so its black area) wider and taller by dw, dh.
void MoveAndGrow(const OmbrivoProcess& p, int x, int y, int dw, int dh) {
  const RECT r = WindowRectOf(p.Window);
  SetWindowPos(p.Window, nullptr, x, y, r.right - r.left + dw, r.bottom - r.top + dh, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Minimise(const OmbrivoProcess& p) {
  ShowWindow(p.Window, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(p.Window) != FALSE; }, 5000));
}

// Whether the display shows the window's outline with its left edge at left.
bool XShowsLeft(HWND w, long left) {
  XPlace shown;
  return ReadXPlace(w, shown) && shown.Outline.left == left;
}

// The user's double-click on the caption, its first press held until the move it starts follows the
// pointer. Wine hands each press on a managed window's caption to the window manager as a move
// (_NET_WM_MOVERESIZE), also when it reads the press only after the release, and a window manager that
// takes that move after the release (a busy machine) holds it until the next release: the second click
// of a quick double-click went to its move, never to the cover (openbox: the cover lost the keyboard
// to the window manager's grab right after the first click, and got no second press). A move seen to
// follow the pointer is the window manager's (or, with none, Wine's own) under the held button, and
// ends at its release. So the double-click time is raised for the test (SessionDoubleClickTime), and
// the second press comes once the first one's move is over.
void DoubleClickCaption(const OmbrivoProcess& p) {
  const RECT r = WindowRectOf(p.Window);
  POINT client = {0, 0};
  ASSERT_TRUE(ClientToScreen(p.Window, &client));
  const POINT caption = {r.left + 40, (r.top + client.y) / 2};
  ASSERT_TRUE(PressPointer(caption));
  ASSERT_TRUE(p.WaitAlpha(kPlacingAlpha, 10000)) << "the press on the caption began no move; alpha " << p.Alpha();
  ASSERT_TRUE(MovePointer({caption.x + 10, caption.y}));
  ASSERT_TRUE(WaitUntil([&] { return XShowsLeft(p.Window, r.left + 10); }, 10000))
      << "the move the press began does not follow the pointer";
  ASSERT_TRUE(MovePointer(caption));
  ASSERT_TRUE(WaitUntil([&] { return XShowsLeft(p.Window, r.left); }, 10000));
  ASSERT_TRUE(ReleasePointer());
  ASSERT_TRUE(WaitUntil([&] { return p.Alpha() != kPlacingAlpha; }, 10000)) << "the move did not end";
  ASSERT_TRUE(ClickPointer(caption, 1));
}

// The system's double-click time, raised while it lives for the programs started meanwhile (each reads
// it once), and given back.
struct SessionDoubleClickTime {
  UINT Before = GetDoubleClickTime();
  explicit SessionDoubleClickTime(UINT ms) { SetDoubleClickTime(ms); }
  ~SessionDoubleClickTime() { SetDoubleClickTime(Before); }
};

// Maximised by another program, or by the user's double-click on the caption, once the window
// manager's own place for it has been read.
void Maximise(const OmbrivoProcess& p, bool by_double_click = false) {
  if (by_double_click) {
    ASSERT_NO_FATAL_FAILURE(DoubleClickCaption(p));
  } else {
    ShowWindow(p.Window, SW_MAXIMIZE);
  }
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(p.Window) != FALSE; }, 10000)) << RectText(WindowRectOf(p.Window));
  ASSERT_TRUE(WaitXAgrees(p.Window));
}

// What the system does when the user logs off or shuts down: asks, then tells, then ends the process.
void EndSession(OmbrivoProcess& p) {
  DWORD_PTR may_end = 0;
  ASSERT_NE(SendMessageTimeoutA(p.Window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 10000, &may_end), 0);
  EXPECT_EQ(may_end, static_cast<DWORD_PTR>(TRUE));
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutA(p.Window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 10000, &ignored), 0);
}

// The session's end, then, as the program runs on here, a close that saves the same file.
void EndSessionThenClose(OmbrivoProcess& p) {
  ASSERT_NO_FATAL_FAILURE(EndSession(p));
  const std::string at_session_end = p.IniBytes();
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), at_session_end);
}

// A slow on-fade (20 ms steps, about five seconds), under way when this returns.
void StartSlowFade(const OmbrivoProcess& p, standin::Standin& server) {
  ASSERT_TRUE(p.WaitConnected(true));
  ASSERT_TRUE(p.WaitSettledAt(255));
  ASSERT_EQ(server.Send("power 1"), "ok");
  ASSERT_TRUE(WaitUntil([&] { return p.Alpha() >= 0 && p.Alpha() < 250; }, 10000)) << "alpha " << p.Alpha();
}

struct Row {
  const char* Name;
  int Border;
  bool Serve;  // a stand-in with the avionics on, for a fade
  // What the user does, up to the end of the program or of the session.
  std::function<void(OmbrivoProcess&, standin::Standin&)> Act;
  // What the file then says of the black area (the place is always kX, kY).
  int Width = 200, Height = 150, SavedBorder = -1;  // SavedBorder -1: the row's Border
  // Whether the next start is tried here. A cover quit maximised is reopened by
  // CoverExe.MaximisedIsSavedAndReopensAsTheNormalWindowItWas: under Wine, once three covers it
  // started were maximised, this process sees no window of the next program it starts.
  bool Reopen = true;
};

// Each row from its own start, once the cover is at rest, then the next start from the file it saved.
void ExpectEachSaved(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    OmbrivoProcess p;
    ASSERT_TRUE(p.Start(IniText(40, 50, 200, 150, 0, 20, 1, row.Border)));
    ASSERT_NO_FATAL_FAILURE(LetItRest(p));
    standin::Standin server;
    if (row.Serve) {
      ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid) + " --avionics 1"));
    }
    row.Act(p, server);
    if (::testing::Test::HasFatalFailure()) return;
    const int border = row.SavedBorder < 0 ? row.Border : row.SavedBorder;
    EXPECT_EQ(p.IniBytes(), IniText(kX, kY, row.Width, row.Height, 0, 20, 1, border));
    if (!row.Reopen) continue;
    // The next start opens where the file says, as a normal window.
    ASSERT_TRUE(p.Restart());
    EXPECT_FALSE(IsIconic(p.Window));
    EXPECT_FALSE(IsZoomed(p.Window));
    EXPECT_EQ(WindowRectOf(p.Window).left, kX);
    EXPECT_EQ(WindowRectOf(p.Window).top, kY);
  }
}

TEST(SettingsNeverLost, EveryWayOutSavesWhereTheCoverIs) {
  const std::vector<Row> rows = {
      {"moved, then the session ends (framed)", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.WaitEventsHandled());
         EndSession(p);
       }},
      {"moved, then the session ends (borderless); a later exit saves the same", 0, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.WaitEventsHandled());
         EndSession(p);
         const std::string at_session_end = p.IniBytes();
         // Under a real session end the process is gone now; here it runs on, and its live settings
         // must not have taken the correction.
         ASSERT_TRUE(p.CloseAfterEvents());
         EXPECT_EQ(p.IniBytes(), at_session_end);
       }},
      {"moved during a fade, then the session ends", 1, true,
       [](OmbrivoProcess& p, standin::Standin& server) {
         StartSlowFade(p, server);
         ASSERT_NO_FATAL_FAILURE(MoveToAndLetItLand(p, kX, kY, true));
         EndSession(p);
         EXPECT_GT(p.Alpha(), 0) << "the fade should still run";
       }},
      {"moved with the menu open, then the session ends", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         ASSERT_TRUE(p.WaitEventsHandled());
         PostMessageA(p.Window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
         PostMessageA(p.Window, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
         ASSERT_TRUE(WaitUntil([&] { return OpenMenuOf(p.Process.pid) != nullptr; }, 5000));
         ASSERT_NO_FATAL_FAILURE(MoveToAndLetItLand(p, kX, kY));
         ASSERT_NE(OpenMenuOf(p.Process.pid), nullptr) << "the menu should still be open";
         EndSession(p);
       }},
      {"moved, minimised, then closed", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.WaitEventsHandled());
         Minimise(p);
         ASSERT_TRUE(p.CloseAfterEvents());
       }},
      // As a program that lays out windows would: the minimise comes before any pass could handle
      // the move.
      {"moved and at once minimised, then closed", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         Minimise(p);
         ASSERT_TRUE(p.CloseAfterEvents());
       }},
      {"moved and sized and at once minimised, then the session ends (borderless)", 0, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveAndGrow(p, kX, kY, 30, 20);
         Minimise(p);
         EndSession(p);
       },
       230, 170},
      // Sans Bordure reaches a minimised cover (from its taskbar button's menu, say): the frame it
      // takes away is the one the cover had, so the next start rebuilds the same outline.
      {"minimised, Sans Bordure, then closed", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         Minimise(p);
         PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(1, 0), 0);
         ASSERT_TRUE(WaitUntil([&] { return Frameless(p.Window); }, 5000));
         ASSERT_TRUE(p.CloseAfterEvents());
       },
       200, 150, 0},
      {"moved during a fade, then closed", 0, true,
       [](OmbrivoProcess& p, standin::Standin& server) {
         StartSlowFade(p, server);
         ASSERT_NO_FATAL_FAILURE(MoveToAndLetItLand(p, kX, kY, true));
         ASSERT_TRUE(p.WaitSettledAt(0, 20000));
         ASSERT_TRUE(p.CloseAfterEvents());
       }},
      {"a folder holds the temporary name beside the file", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         ASSERT_TRUE(CreateDirectoryA((p.IniPath() + ".tmp").c_str(), nullptr));
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.CloseAfterEvents());
         EXPECT_TRUE(GetFileAttributesA((p.IniPath() + ".tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
       }},
  };
  ExpectEachSaved(rows);
}

// The file has no maximised state: a cover quit or ended maximised, by another program or by the
// user, is saved as the window it was before the maximise (and not as a screen-sized cover above
// everything at the next start).
TEST(SettingsNeverLost, AMaximisedCoverIsSavedAsTheWindowItWasBefore) {
  const std::vector<Row> rows = {
      {"moved, maximised, then closed", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.WaitEventsHandled());
         Maximise(p);
         ASSERT_TRUE(p.CloseAfterEvents());
       },
       200, 150, -1, false},
      {"moved and sized and at once maximised, then the session ends", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveAndGrow(p, kX, kY, 30, 20);
         Maximise(p);
         EndSessionThenClose(p);
       },
       230, 170, -1, false},
  };
  ExpectEachSaved(rows);
}

// The same, maximised by the user, and minimised from maximised. (Two rows a test: see Row::Reopen.)
TEST(SettingsNeverLost, AMaximisedCoverIsSavedAsTheWindowItWasBeforeAlsoByTheUser) {
  // Longer than the double-click below takes on a busy machine, read by each cover as it starts.
  const SessionDoubleClickTime slow(30000);
  const std::vector<Row> rows = {
      // The user's own maximise: under a window manager a double-click on its title bar, and its
      // maximise, which may lay the cover out at the maximised outline before it says so.
      {"moved, maximised by a double-click on the caption, then the session ends", 1, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         ASSERT_TRUE(p.WaitEventsHandled());
         Maximise(p, true);
         EndSessionThenClose(p);
       },
       200, 150, -1, false},
      {"moved, maximised, minimised, then closed (borderless)", 0, false,
       [](OmbrivoProcess& p, standin::Standin&) {
         MoveTo(p, kX, kY);
         Maximise(p);
         Minimise(p);
         ASSERT_TRUE(p.CloseAfterEvents());
       },
       200, 150, -1, false},
  };
  ExpectEachSaved(rows);
}

// Wine's managed mode with no window manager to grant a maximise (Wine's default on a bare X server)
// lays the cover out maximised and takes it back half a second later at the maximised outline's corner
// with its old size. The cover goes back where it stood, and that is saved. The mode is given to one
// copy of the exe alone (Wine reads its X11 Driver keys per exe name too), so no other program of the
// session runs in it; with a window manager the maximise is granted, and the file keeps the place too.
TEST(SettingsNeverLost, AMaximiseTheSystemTakesBackLeavesTheCoverWhereItStood) {
  const char kExe[] = "OmbrivoUngrantedMaximise.exe";
  const std::string key = std::string("Software\\Wine\\AppDefaults\\") + kExe + "\\X11 Driver";
  ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Managed", REG_SZ, "Y", 2), ERROR_SUCCESS);
  struct KeyGone {
    std::string Name;
    ~KeyGone() { RegDeleteKeyA(HKEY_CURRENT_USER, Name.c_str()); }
  } gone{key};
  OmbrivoProcess p;
  const std::string file = IniText(40, 50, 200, 150, 0);
  ASSERT_TRUE(p.MakeFolder("ungranted", file));
  ASSERT_TRUE(CopyFileA((ExeDir() + "Ombrivo.exe").c_str(), (p.Dir + kExe).c_str(), FALSE));
  ChildProcess& cover = p.Process;
  ASSERT_TRUE(cover.Start(p.Dir + kExe, "", p.Dir));
  HWND w = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (w = ProcessWindow(cover.pid, kCoverClass, true)) != nullptr && Framed(w); }, 20000));
  const RECT stood = WindowRectOf(w);
  EXPECT_EQ(stood.left, 40);
  EXPECT_EQ(stood.top, 50);
  // The maximise button's command.
  PostMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  bool zoomed = false;
  WaitUntil([&] { return (zoomed = IsZoomed(w) != FALSE); }, 3000);
  // Granted or taken back, it must end where it stood or maximised, never elsewhere as a normal window.
  ULONGLONG since = 0;
  const bool settled = WaitUntil(
      [&] {
        const bool ok = IsZoomed(w) || SameRect(WindowRectOf(w), stood);
        if (!ok) return (since = 0), false;
        if (since == 0) since = GetTickCount64();
        return GetTickCount64() - since >= 1500;
      },
      10000);
  std::printf("maximised %s; then %s at %s\n", zoomed ? "for a moment at least" : "never seen",
              IsZoomed(w) ? "maximised" : "a normal window", RectText(WindowRectOf(w)).c_str());
  EXPECT_TRUE(settled) << "a normal window at " << RectText(WindowRectOf(w)) << ", where it stood at "
                       << RectText(stood);
  PostMessageA(w, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(cover.WaitExit(15000, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(p.IniBytes(), file);
}

// The message box a failed save shows, with its text (the longest of its static texts) and caption.
struct SaveFailureBox {
  HWND Window = nullptr;
  std::string Caption, Text;
};

BOOL CALLBACK TakeLongestText(HWND child, LPARAM data) {
  std::string& text = *reinterpret_cast<std::string*>(data);
  const std::string t = TitleBytes(child);
  if (t.size() > text.size()) text = t;
  return TRUE;
}

bool WaitSaveFailureBox(const OmbrivoProcess& p, SaveFailureBox& box, DWORD budget_ms = 15000) {
  if (!WaitUntil([&] { return (box.Window = ProcessWindow(p.Process.pid, "#32770", true)) != nullptr; }, budget_ms))
    return false;
  box.Caption = TitleBytes(box.Window);
  EnumChildWindows(box.Window, TakeLongestText, reinterpret_cast<LPARAM>(&box.Text));
  return true;
}

// A settings file that cannot be written at exit is left exactly as it was, and the user who quits is
// told, with the file's whole path and the reason, and may have it tried again; a session's end is
// answered at once, with nothing shown.
TEST(SettingsNeverLost, AFileThatCannotBeWrittenIsToldToTheUserWhoQuits) {
  const std::string file = IniText(40, 50, 200, 150, 0);
  const std::string moved = IniText(kX, kY, 200, 150, 0);
  struct Case {
    const char* name;
    const char* how;     // "alt-f4", "quitter", "close", "session"
    const char* reason;  // what the message says after "Raison : "
    bool retry;          // the hold is let go while the message shows, and the save tried again
  } cases[] = {
      {"a read-only file, Alt+F4", "alt-f4", "le fichier est en lecture seule", false},
      {"a folder that takes no file, Quitter", "quitter", "Windows refuse l'\xE9" "criture", false},
      {"a file another program holds, the close button, tried again once it let go", "close",
       "un autre programme a ce fichier ouvert", true},
      {"a read-only file, the session ends", "session", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string how = c.how;
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("unwritable", file));
    ASSERT_TRUE(p.Launch());
    // What makes the file unwritable, made once the program has read it.
    std::unique_ptr<Unwritable> folder;
    HANDLE held = INVALID_HANDLE_VALUE;
    if (how == "quitter") {
      ASSERT_TRUE(DeleteFileA(p.IniPath().c_str()));
      folder = std::make_unique<Unwritable>(p.Dir.substr(0, p.Dir.size() - 1), true);
      if (!folder->Active) {
        std::printf("(%s: no way to make a folder unwritable here, not run)\n", c.name);
        continue;
      }
    } else if (how == "close") {
      held = CreateFileA(p.IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else {
      ASSERT_TRUE(SetFileAttributesA(p.IniPath().c_str(), FILE_ATTRIBUTE_READONLY));
    }
    MoveTo(p, kX, kY);
    ASSERT_TRUE(p.WaitEventsHandled());
    SaveFailureBox box;
    if (how == "session") {
      const ULONGLONG before = GetTickCount64();
      ASSERT_NO_FATAL_FAILURE(EndSession(p));
      std::printf("the session's end answered in %llu ms\n", GetTickCount64() - before);
      EXPECT_FALSE(WaitSaveFailureBox(p, box, 1500)) << "a session's end showed: " << box.Text;
      p.EndAndForgetLinks();
    } else {
      if (how == "alt-f4") {
        // Alt held: bit 29 of lParam.
        PostMessageA(p.Window, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29 | 1);
      } else if (how == "quitter") {
        PostMessageA(p.Window, WM_COMMAND, MAKEWPARAM(2, 0), 0);
      } else {
        ASSERT_TRUE(p.RequestClose());
      }
      ASSERT_TRUE(WaitSaveFailureBox(p, box)) << "no message came; the process "
                                              << (p.Process.Running() ? "runs on" : "ended");
      std::printf("%s\n%s\n", box.Caption.c_str(), box.Text.c_str());
      EXPECT_EQ(box.Caption, "Ombrivo " OMBRIVO_VERSION_TEXT);
      EXPECT_NE(box.Text.find("\r\n" + p.IniPath() + "\r\n"), std::string::npos) << "the path " << p.IniPath();
      EXPECT_NE(box.Text.find(std::string("Raison : ") + c.reason), std::string::npos);
      // Until it is answered the program waits, and keeps the file's old bytes.
      EXPECT_TRUE(p.Process.Running());
      if (c.retry) {
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
      }
      PostMessageA(box.Window, WM_COMMAND, c.retry ? IDRETRY : IDCANCEL, 0);
      DWORD code = 1234;
      ASSERT_TRUE(p.WaitExit(&code)) << "the answer did not end it";
      EXPECT_EQ(code, 0u);
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    if (folder) folder->Release();
    if (how == "quitter") {
      EXPECT_FALSE(FileExists(p.IniPath()));
    } else {
      EXPECT_EQ(p.IniBytes(), c.retry ? moved : file);
    }
    if (how == "alt-f4" || how == "session") {
      EXPECT_TRUE(GetFileAttributesA(p.IniPath().c_str()) & FILE_ATTRIBUTE_READONLY);
      SetFileAttributesA(p.IniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

// The session ends while the user is asked: it waits for no answer, and its save (the file writable
// again by then) is the exit's, a borderless size corrected once.
TEST(SettingsNeverLost, TheSessionEndingWhileTheUserIsAskedWaitsForNoAnswer) {
  const std::string file = IniText(40, 50, 200, 150, 0, 3, 1, 0);
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("asked", file));
  ASSERT_TRUE(p.Launch());
  ASSERT_TRUE(SetFileAttributesA(p.IniPath().c_str(), FILE_ATTRIBUTE_READONLY));
  MoveTo(p, kX, kY);
  ASSERT_TRUE(p.WaitEventsHandled());
  PostMessageA(p.Window, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29 | 1);
  SaveFailureBox box;
  ASSERT_TRUE(WaitSaveFailureBox(p, box)) << "no message came";
  ASSERT_TRUE(SetFileAttributesA(p.IniPath().c_str(), FILE_ATTRIBUTE_NORMAL));
  ASSERT_NO_FATAL_FAILURE(EndSession(p));
  const std::string saved = IniText(kX, kY, 200, 150, 0, 3, 1, 0);
  EXPECT_EQ(p.IniBytes(), saved);
  PostMessageA(box.Window, WM_COMMAND, IDCANCEL, 0);
  DWORD code = 1234;
  ASSERT_TRUE(p.WaitExit(&code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(p.IniBytes(), saved);
}

// A small [system] group, then 300 MB of lines that no rule can use (entries of another group):
// both builds open it with the group's values.
TEST(SettingsNeverLost, AHugeFileOpensWithItsValues) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.MakeFolder("huge"));
  {
    HANDLE f = CreateFileA(p.IniPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const std::string head = IniText(kX, kY, 200, 150, 0) + "[notes]\r\n";
    std::string lines;
    while (lines.size() < (1u << 20)) lines += "Note = a remark of the cockpit's builder\r\n";
    DWORD put = 0;
    bool ok = WriteFile(f, head.data(), static_cast<DWORD>(head.size()), &put, nullptr) != FALSE;
    for (int mib = 0; ok && mib < 300; ++mib)
      ok = WriteFile(f, lines.data(), static_cast<DWORD>(lines.size()), &put, nullptr) && put == lines.size();
    CloseHandle(f);
    ASSERT_TRUE(ok);
  }
  ASSERT_TRUE(p.Launch()) << "the program did not open a window";
  EXPECT_EQ(WindowRectOf(p.Window).left, kX);
  EXPECT_EQ(WindowRectOf(p.Window).top, kY);
  EXPECT_EQ(ClientSizeOf(p.Window).cx, 200);
  EXPECT_EQ(ClientSizeOf(p.Window).cy, 150);
  ASSERT_TRUE(p.CloseAfterEvents());
  EXPECT_EQ(p.IniBytes(), IniText(kX, kY, 200, 150, 0));
}

}  // namespace
