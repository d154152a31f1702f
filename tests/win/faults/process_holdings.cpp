/*
 * Counts what a process holds by asking the system from outside, without the process taking part.
 * HoldingsOf gathers the figures one after another, so they are close in time but no single
 * snapshot. Handles have a second source, the system-wide handle list, for when the direct count
 * fails or is 0.
 */
#include "process_holdings.h"

#include <psapi.h>

#include <vector>

#include "process_windows.h"

namespace faults {

namespace {

// Wine answers GetProcessHandleCount with 0; its system handle list has an entry per handle.
typedef LONG(NTAPI* QuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG kSystemHandleInformation = 16;
// The query fills memory in this layout, so the order and width of the fields must stay. The
// pointer makes an entry 24 bytes in a 64-bit build and 16 in a 32-bit one.
struct SystemHandleEntry {
  ULONG OwnerPid;
  BYTE ObjectType;
  BYTE HandleFlags;
  USHORT HandleValue;
  PVOID ObjectPointer;
  ULONG AccessMask;
};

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
      // The count is 4 bytes, but the entries start at pointer alignment, 8 bytes in on 64-bit.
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

Holdings HoldingsOf(HANDLE process, DWORD pid) {
  Holdings h;
  if (!GetProcessHandleCount(process, &h.Handles) || h.Handles == 0) h.Handles = HandlesFromSystemList(pid);
  h.GdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  h.UserObjects = GetGuiResources(process, GR_USEROBJECTS);
  h.TopLevelWindows = wintest::ProcessWindowCount(pid);
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  // The size passed tells the system that the longer EX structure is meant. If the call fails, the
  // memory figures stay 0.
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    h.WorkingSet = memory.WorkingSetSize;
    h.PeakWorkingSet = memory.PeakWorkingSetSize;
    // Wine leaves PrivateUsage at 0; the page-file charge is the same figure there.
    h.PrivateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
  }
  return h;
}

}  // namespace faults
