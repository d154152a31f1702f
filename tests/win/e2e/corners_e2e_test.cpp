// The real Ombrivo.exe asks for square corners through dwmapi, looked up when the cover is created:
// with Wine's dwmapi (whose call does nothing) and with none at all, the cover opens, fades both
// ways and quits as ever.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include <string>

#include "ombrivo_process.h"
#include "standin_driver.h"

namespace {

using namespace wintest;

bool HasModule(HANDLE process, const char* name) {
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!EnumProcessModules(process, modules, sizeof modules, &bytes)) return false;
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
    char base[MAX_PATH];
    if (GetModuleBaseNameA(process, modules[i], base, MAX_PATH) && lstrcmpiA(base, name) == 0) return true;
  }
  return false;
}

// The session's WINEDLLOVERRIDES with dwmapi disabled too: the library cannot be loaded.
std::string WithoutDwmapi() {
  char session[512] = "";
  GetEnvironmentVariableA("WINEDLLOVERRIDES", session, sizeof session);
  return std::string("WINEDLLOVERRIDES=") + session + (session[0] ? ";" : "") + "dwmapi=d";
}

TEST(CornersExe, OpensFadesAndQuitsWithDwmapiAndWithout) {
  struct Case {
    const char* Name;
    bool Dwmapi;
  };
  for (const Case& c : {Case{"Wine's dwmapi", true}, Case{"no dwmapi", false}}) {
    SCOPED_TRACE(c.Name);
    OmbrivoProcess p;
    if (!c.Dwmapi) p.Environment = {WithoutDwmapi()};
    ASSERT_TRUE(p.Start("[system]\r\nTimerOn = 1\r\nTimerOff = 1\r\n"));
    // Looked up while the window was created, so loaded by now if it can be.
    EXPECT_EQ(HasModule(p.Process.process, "dwmapi.dll"), c.Dwmapi);
    EXPECT_TRUE(Framed(p.Window));
    EXPECT_EQ(p.Alpha(), 255);
    standin::Standin server;
    ASSERT_TRUE(server.Start("--only-pid " + std::to_string(p.Process.pid) + " --avionics 1 --power 1"));
    ASSERT_TRUE(p.WaitConnected(true)) << p.Title();
    EXPECT_TRUE(p.WaitSettledAt(0)) << p.Alpha();
    EXPECT_EQ(server.Send("power 0"), "ok");
    EXPECT_TRUE(p.WaitSettledAt(255)) << p.Alpha();
    EXPECT_TRUE(p.Close());
    EXPECT_FALSE(p.IniBytes().empty());
  }
}

}  // namespace
