// The real Ombrivo.exe's title, driven from outside: a title another program sets is put back within
// a pass, whatever it was, and a title that is already right is not set again: also under a code page
// for non-Unicode programs that reads e acute back as other bytes, where it is set once per link change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ombrivo_process.h"
#include "settext_count_hook.h"
#include "standin_driver.h"

namespace {

using namespace wintest;

// A pass is 50 ms; this only bounds a wait, it times nothing.
constexpr DWORD kPutBackBudgetMs = 5000;

// Titles another program might leave, each near the right one where a careless comparison would
// take it for the right one.
const std::string kWrongTitles[] = {
    "Another program's title",
    "",
    kTitleNotConnected.substr(0, kTitleNotConnected.size() - 1),          // one byte short
    kTitleNotConnected.substr(0, kTitleNotConnected.size() - 1) + "e",    // e for e acute
    kTitleNotConnected + " ",                                             // one byte more
    kTitleNotConnected + std::string(300, 'x'),                           // longer than any buffer
    kTitleConnected,                                                      // the other state's title
};

// The session's locale, whose code page (1252) reads the titles back as they were set, and one whose
// code page (932) reads e acute as other bytes.
struct TitleLocale {
  const char* Name;
  const char* Locale;
};
const TitleLocale kLocales[] = {{"the session's locale", ""}, {"a Japanese locale", kJapaneseLocale}};

// The WM_SETTEXT messages Ombrivo's window is sent, counted inside Ombrivo by a hook library that the
// system loads there for a WH_CALLWNDPROC hook on the window's thread.
struct SetTextCounter {
  HANDLE Mapping = nullptr;
  volatile LONG* Count = nullptr;
  HMODULE Library = nullptr;
  HHOOK Hook = nullptr;

  bool Watch(HWND window) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    char name[64];
    std::snprintf(name, sizeof name, kSetTextCounterName, static_cast<unsigned long>(pid));
    Mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
    if (Mapping == nullptr) return false;
    Count = static_cast<volatile LONG*>(MapViewOfFile(Mapping, FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
    Library = LoadLibraryA((ExeDir() + kSetTextHookLibrary).c_str());
    if (Count == nullptr || Library == nullptr) return false;
    const auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(Library, kSetTextHookProc)));
    Hook = proc ? SetWindowsHookExA(WH_CALLWNDPROC, proc, Library, thread) : nullptr;
    return Hook != nullptr;
  }
  LONG Seen() const { return Count ? *Count : -1; }
  ~SetTextCounter() {
    if (Hook) UnhookWindowsHookEx(Hook);
    if (Library) FreeLibrary(Library);
    if (Count) UnmapViewOfFile(const_cast<LONG*>(Count));
    if (Mapping) CloseHandle(Mapping);
  }
};

// Put back means set again by Ombrivo, as the counter sees, to its own title. Under 932 Wine even
// reads past the end of a title whose last byte is a lead byte, so what follows e acute there is not
// always the same, and the title is told by its head.
TEST(TitleExe, ATitleSetFromOutsideIsPutBackWithinAPass) {
  for (const TitleLocale& locale : kLocales) {
    SCOPED_TRACE(locale.Name);
    OmbrivoProcess p;
    p.Locale = locale.Locale;
    ASSERT_TRUE(p.Start(""));
    ASSERT_TRUE(p.WaitConnected(false));
    // Under 932 not the bytes it set.
    EXPECT_EQ(p.Title() == kTitleNotConnected, locale.Locale[0] == '\0') << p.Title();
    SetTextCounter counter;
    ASSERT_TRUE(counter.Watch(p.Window));
    for (const std::string& wrong : kWrongTitles) {
      SCOPED_TRACE("set from outside: \"" + wrong + "\"");
      const LONG before = counter.Seen();
      ASSERT_TRUE(SetWindowTextA(p.Window, wrong.c_str()));
      // As the window holds it, read as TitleText reads it: at most 255 characters.
      std::wstring wrong_text(wrong.size(), L'\0');
      wrong_text.resize(static_cast<size_t>(std::max(
          0, MultiByteToWideChar(CP_ACP, 0, wrong.data(), static_cast<int>(wrong.size()), wrong_text.data(),
                                 static_cast<int>(wrong_text.size())))));
      wrong_text = wrong_text.substr(0, 255);
      // Its own setting and Ombrivo's, and the wrong title gone. The count alone is not enough under
      // 932: there a title told by its head reads "right" with the e for e acute, and Ombrivo may set its
      // title once more in a later pass (when Wine's reading past the lead byte comes back as other
      // bytes), a setting that can fall after `before` was read and before this one's.
      EXPECT_TRUE(WaitUntil(
          [&] { return counter.Seen() >= before + 2 && p.ShowsNotConnected() && TitleText(p.Window) != wrong_text; },
          kPutBackBudgetMs))
          << "title \"" << p.Title() << "\"";
    }
  }
}

TEST(TitleExe, ATitleAlreadyShownIsNotSetAgain) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(""));
  ASSERT_TRUE(p.WaitConnected(false));
  SetTextCounter counter;
  ASSERT_TRUE(counter.Watch(p.Window));
  // A change from here, which Ombrivo puts back: its own setting is counted, so the count works.
  ASSERT_TRUE(SetWindowTextA(p.Window, "Another program's title"));
  ASSERT_TRUE(p.WaitConnected(false, kPutBackBudgetMs));
  ASSERT_TRUE(WaitUntil([&] { return counter.Seen() >= 1; }, kPutBackBudgetMs)) << counter.Seen();
  const LONG after_put_back = counter.Seen();
  // About twenty passes, each of which makes sure of the title, and none sets it.
  PumpMessages(1000);
  EXPECT_EQ(counter.Seen(), after_put_back);
  EXPECT_TRUE(p.ShowsNotConnected());
}

// Each change of the link sets the title once, and nothing else does: between the changes about
// twenty passes each look at it and leave it (under 932 every pass set it again, when the title was
// compared with its text instead of with what the window read back after it was set).
TEST(TitleExe, TheTitleIsSetOncePerLinkChange) {
  for (const TitleLocale& locale : kLocales) {
    SCOPED_TRACE(locale.Name);
    OmbrivoProcess p;
    p.Locale = locale.Locale;
    ASSERT_TRUE(p.Start(""));
    ASSERT_TRUE(p.WaitConnected(false));
    SetTextCounter counter;
    ASSERT_TRUE(counter.Watch(p.Window));
    // Passes have run (each put a title from here back), so start-up's own setting is behind us.
    ASSERT_TRUE(p.WaitEventsHandled());
    const LONG before = counter.Seen();
    PumpMessages(1000);
    EXPECT_EQ(counter.Seen(), before) << "not connected, nothing changing";
    {
      standin::Standin server;
      ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid)));
      ASSERT_TRUE(p.WaitConnected(true)) << p.Title();
      PumpMessages(1000);
      EXPECT_EQ(counter.Seen(), before + 1) << "connected";
      ASSERT_TRUE(server.Vanish());
    }
    ASSERT_TRUE(p.WaitConnected(false)) << p.Title();
    PumpMessages(1000);
    EXPECT_EQ(counter.Seen(), before + 2) << "connection lost";
    EXPECT_TRUE(p.Close());
  }
}

}  // namespace
