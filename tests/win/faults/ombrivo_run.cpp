/*
 * Runs Ombrivo.exe as a child process in a temporary folder and watches it from outside, through
 * its window, its settings file and the system's own counts. Start writes the settings and hands
 * over to Restart, which finds the cover window; the title, the alpha and the close request all go
 * through that window handle, so they need a successful start first. The waits poll these readings
 * until a deadline. The holdings and link names need only a process handle or id.
 */
#include "ombrivo_run.h"

#include <psapi.h>

#include <cstdio>

#include "ombrivo_version.h"
#include "process_windows.h"

namespace faults {

namespace {

const char kCoverClass[] = "OmbrivoCover";
// Longer than any gap between two steps of a fade (255 ms at most) and than a main-loop pass.
constexpr DWORD kSettledMs = 400;
// The titles are compared byte for byte. An empty title, as from a window that is gone, equals
// neither, so ShowsNotConnected is not simply the opposite of ShowsConnected.
const std::string kConnectedTitle = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC connect\xE9";
const std::string kNotConnectedTitle = "Ombrivo " OMBRIVO_VERSION_TEXT " - FSUIPC Non connect\xE9";

// Wine answers GetProcessHandleCount with 0; its system handle list has an entry per handle.
typedef LONG(NTAPI* QuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG kSystemHandleInformation = 16;
struct SystemHandleEntry {
  ULONG OwnerPid;
  BYTE ObjectType;
  BYTE HandleFlags;
  USHORT HandleValue;
  PVOID ObjectPointer;
  ULONG AccessMask;
};

// The list covers the whole system and its size is not known beforehand, so the buffer doubles
// after each failed query: 1, 2, 4 and so on up to 32 MiB in six tries. 0 means that no count
// could be had.
DWORD HandlesFromSystemList(DWORD pid) {
  static QuerySystemInformation query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  std::vector<char> buffer(1 << 20);
  for (int tries = 0; tries < 6; ++tries) {
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == 0) {
      const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
      const auto* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
      DWORD n = 0;
      for (ULONG i = 0; i < count; ++i) n += entries[i].OwnerPid == pid;
      return n;
    }
    buffer.resize(buffer.size() * 2);
  }
  return 0;
}

}  // namespace

std::string IniText(int x, int y, int width, int height, uint32_t dimmer_offset, int timer_on, int timer_off,
                    int border) {
  char text[512];
  std::snprintf(text, sizeof text,
                "[system]\r\nPosWindowX=%d\r\nPosWindowY=%d\r\nTailleWindowX=%d\r\nTailleWindowY=%d\r\n"
                "Offset=$9000\r\nTimerOn=%d\r\nTimerOff=%d\r\nBorder=%d\r\nOffsetDimmer=$%X\r\n",
                x, y, width, height, timer_on, timer_off, border, static_cast<unsigned>(dimmer_offset));
  return text;
}

OmbrivoRun::~OmbrivoRun() {
  // The process runs with Dir as its current folder, and Windows does not remove a folder in such
  // use, so the kill comes first.
  Process.Kill();
  if (!Dir.empty()) wintest::RemoveTree(Dir);
}

bool OmbrivoRun::Start(const std::string& ini) {
  Dir = wintest::MakeTempDir("run");
  if (Dir.empty()) return false;
  if (!ini.empty() && !wintest::WriteFileBytes(IniPath(), ini)) return false;
  return Restart();
}

bool OmbrivoRun::Restart() {
  Process.Kill();
  if (Process.thread) CloseHandle(Process.thread);
  if (Process.process) CloseHandle(Process.process);
  Process.thread = Process.process = nullptr;
  // Cleared so that a window of the previous run cannot pass for the new one.
  Window = nullptr;
  if (!Process.Start(wintest::ExeDir() + "Ombrivo.exe", "", Dir)) return false;
  const DWORD pid = Process.pid;
  // The wait also ends when the process does, so an exe that fails at once does not use up the 20
  // s; the check behind it turns a missing window into false.
  return wintest::WaitUntil(
             [&] {
               Window = wintest::ProcessWindow(pid, kCoverClass);
               return (Window != nullptr && IsWindowVisible(Window)) || !Process.Running();
             },
             20000) &&
         Window != nullptr;
}

std::string OmbrivoRun::Title() const {
  char text[256] = {};
  const int n = GetWindowTextA(Window, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

bool OmbrivoRun::ShowsConnected() const { return Title() == kConnectedTitle; }
bool OmbrivoRun::ShowsNotConnected() const { return Title() == kNotConnectedTitle; }

int OmbrivoRun::Alpha() const {
  BYTE alpha = 0;
  DWORD flags = 0;
  // The flags must be exactly LWA_ALPHA: a window that also has a colour key gives -1 too.
  if (!GetLayeredWindowAttributes(Window, nullptr, &alpha, &flags) || flags != LWA_ALPHA) return -1;
  return alpha;
}

bool OmbrivoRun::WaitConnected(bool connected, DWORD budget_ms) const {
  return wintest::WaitUntil([&] { return connected ? ShowsConnected() : ShowsNotConnected(); }, budget_ms);
}

bool OmbrivoRun::WaitAlpha(int alpha, DWORD budget_ms) const {
  // The first match is enough, even a value that a fade is only passing through.
  return wintest::WaitUntil([&] { return Alpha() == alpha; }, budget_ms);
}

int OmbrivoRun::WaitSteadyAlpha(DWORD hold_ms, DWORD budget_ms) const {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  int value = Alpha();
  ULONGLONG since = GetTickCount64();
  for (;;) {
    wintest::PumpMessages(5);
    const ULONGLONG now = GetTickCount64();
    const int a = Alpha();
    // Each change restarts the hold. With hold_ms 400 and a last change seen at 100 ms, the value
    // is returned at about 500 ms. The deadline is tested after the hold, so a hold completed on
    // the last sample still counts.
    if (a != value) {
      value = a;
      since = now;
    } else if (now - since >= hold_ms) {
      return value;
    }
    if (now >= end) return -1;
  }
}

bool OmbrivoRun::WaitSettledAt(int alpha, DWORD budget_ms) const {
  const ULONGLONG end = GetTickCount64() + budget_ms;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // Holding another value is no failure: before a fade from 155 to 225 starts, 155 may hold for
    // 400 ms, and the loop then waits on with what is left of the budget.
    if (WaitSteadyAlpha(kSettledMs, static_cast<DWORD>(end - now)) == alpha) return true;
  }
}

// Posted, not sent: true means the request is queued, not that the window has acted on it.
bool OmbrivoRun::RequestClose() const { return PostMessageA(Window, WM_CLOSE, 0, 0) != 0; }

std::string OmbrivoRun::IniBytes() const {
  std::string bytes;
  wintest::ReadFileBytes(IniPath(), bytes);
  return bytes;
}

Holdings HoldingsOf(HANDLE process, DWORD pid) {
  Holdings h;
  if (!GetProcessHandleCount(process, &h.Handles) || h.Handles == 0) h.Handles = HandlesFromSystemList(pid);
  h.GdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  h.UserObjects = GetGuiResources(process, GR_USEROBJECTS);
  h.TopLevelWindows = wintest::ProcessWindowCount(pid);
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    h.WorkingSet = memory.WorkingSetSize;
    h.PeakWorkingSet = memory.PeakWorkingSetSize;
    // Wine leaves PrivateUsage at 0; the page-file charge is the same figure there.
    h.PrivateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
  }
  return h;
}

std::string LinkName(DWORD pid, uint32_t counter) {
  char name[260];
  // Hex without padding: pid 4660 and counter 26 give "FsasmLib:IPC:1234:1A".
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(pid), static_cast<unsigned>(counter));
  return name;
}

std::vector<uint32_t> LiveLinkNames(DWORD pid, uint32_t upto) {
  std::vector<uint32_t> live;
  for (uint32_t n = 1; n <= upto; ++n) {
    const std::string name = LinkName(pid, n);
    // Finding an atom does not raise its reference count, so looking keeps nothing alive.
    bool found = GlobalFindAtomA(name.c_str()) != 0;
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str())) {
      // An open handle here would itself keep the mapping alive.
      CloseHandle(mapping);
      found = true;
    }
    if (found) live.push_back(n);
  }
  return live;
}

// 0 ms gives 32, ten minutes give 1232: about twice one attempt a second.
uint32_t LinkNameBound(ULONGLONG ms) { return static_cast<uint32_t>(ms / 500 + 32); }

}  // namespace faults
