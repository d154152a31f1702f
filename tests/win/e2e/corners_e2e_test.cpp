// The real Ombrivo.exe asks for square corners through dwmapi, looked up when the cover is created, and
// only in the system's folder: with Wine's dwmapi (whose call does nothing), with another dwmapi.dll
// planted beside the exe (never loaded), and with none at all, the cover opens, fades both ways and
// quits as ever.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

#include "ombrivo_process.h"
#include "planted_dwmapi.h"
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

// The session's WINEDLLOVERRIDES with dwmapi's entry added.
std::string DwmapiOverride(const char* how) {
  char session[512] = "";
  GetEnvironmentVariableA("WINEDLLOVERRIDES", session, sizeof session);
  return std::string("WINEDLLOVERRIDES=") + session + (session[0] ? ";" : "") + "dwmapi=" + how;
}

// How often the planted dwmapi was called in process pid; -1 when it never was.
LONG PlantedCallsIn(DWORD pid) {
  char name[64];
  std::snprintf(name, sizeof name, kPlantedDwmapiCalls, static_cast<unsigned long>(pid));
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
  if (mapping == nullptr) return -1;
  LONG calls = -1;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof calls)) {
    calls = *static_cast<const LONG*>(view);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return calls;
}

TEST(CornersExe, OpensFadesAndQuitsWithTheSystemsDwmapiOrWithoutIt) {
  enum class Dwmapi { Wines, Planted, Missing };
  struct Case {
    const char* Name;
    Dwmapi Kind;
  };
  const Case cases[] = {{"Wine's dwmapi", Dwmapi::Wines},
                        {"another dwmapi.dll beside the exe, native ones preferred", Dwmapi::Planted},
                        {"no dwmapi", Dwmapi::Missing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OmbrivoProcess p;
    ASSERT_TRUE(p.MakeFolder("corners", "[system]\r\nTimerOn = 1\r\nTimerOff = 1\r\n"));
    if (c.Kind == Dwmapi::Planted) {
      // Where a search that began in the exe's folder would find it first.
      ASSERT_TRUE(CopyFileA((ExeDir() + kPlantedDwmapiLibrary).c_str(), (p.Dir + "dwmapi.dll").c_str(), FALSE));
      p.Environment = {DwmapiOverride("n,b")};
    }
    if (c.Kind == Dwmapi::Missing) p.Environment = {DwmapiOverride("d")};
    ASSERT_TRUE(p.Launch());
    // Looked up while the window was created, so loaded by now if it can be.
    EXPECT_EQ(HasModule(p.Process.process, "dwmapi.dll"), c.Kind != Dwmapi::Missing);
    // The system's, not the one beside the exe.
    EXPECT_EQ(PlantedCallsIn(p.Process.pid), -1);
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
