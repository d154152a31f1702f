// The real Ombrivo.exe's title, driven from outside: a title another program sets is put back within
// a pass, whatever it was, and a title that is already right is not set again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ombrivo_process.h"
#include "settext_count_hook.h"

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

TEST(TitleExe, ATitleSetFromOutsideIsPutBackWithinAPass) {
  OmbrivoProcess p;
  ASSERT_TRUE(p.Start(""));
  ASSERT_TRUE(p.WaitConnected(false));
  for (const std::string& wrong : kWrongTitles) {
    SCOPED_TRACE("set from outside: \"" + wrong + "\"");
    ASSERT_TRUE(SetWindowTextA(p.Window, wrong.c_str()));
    EXPECT_TRUE(p.WaitConnected(false, kPutBackBudgetMs)) << "title still \"" << p.Title() << "\"";
  }
}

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

}  // namespace
