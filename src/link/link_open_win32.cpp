// Opening the link (server window, message, named shared memory, version handshake) and closing it.
#include "link/link_open.h"

#include <windows.h>

#include "link/fsuipc_link.h"
#include "link/link_process.h"
#include "link/request_area.h"

namespace {
constexpr uint32_t kServerVersionOffset = 0x3304;
constexpr uint32_t kSimulatorVersionOffset = 0x3308;
constexpr uint32_t kClientVersionOffset = 0x330A;
constexpr uint32_t kLowestServerVersion = 0x19980005;
constexpr uint32_t kSimulatorTag = 0xFADE;
constexpr int kHandshakeExchanges = 5;
constexpr DWORD kHandshakePauseMs = 100;

// Stores the code, then releases whatever the attempt has taken so far, so a later LinkOpen finds
// View null again.
bool Fail(LinkResult code, LinkResult* result) {
  *result = code;
  LinkClose();
  return false;
}
}  // namespace

bool LinkOpen(uint32_t requested_version, LinkResult* result) {
  if (FsuipcLink.View) {
    *result = LinkAlreadyOpen;
    return false;
  }
  // The handshake loop takes a nonzero version as answered, so values from an earlier link must go
  // first.
  FsuipcLink.ServerVersion = 0;
  FsuipcLink.SimulatorVersion = 0;

  // Changes only which code a rejected handshake reports.
  bool fallback = false;
  HWND server = FindWindowExA(nullptr, nullptr, "UIPCMAIN", nullptr);
  if (!server) {
    server = FindWindowExA(nullptr, nullptr, "FS98MAIN", nullptr);
    fallback = true;
  }
  if (!server) {
    *result = LinkNoServerWindow;
    return false;
  }
  FsuipcLink.ServerWindow = server;

  FsuipcLink.MessageId = RegisterWindowMessageA("FsasmLib:IPC");
  if (FsuipcLink.MessageId == 0) {
    *result = LinkNoMessageId;
    return false;
  }

  // With the process id this gives each attempt its own name: process 0x1A4 on its first attempt
  // gets "FsasmLib:IPC:1A4:1".
  ++OpenCounter;
  char name[260];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()), static_cast<unsigned>(OpenCounter));

  FsuipcLink.MappingAtom = GlobalAddAtomA(name);
  if (FsuipcLink.MappingAtom == 0) return Fail(LinkNoAtom, result);

  // CreateFileMappingA also succeeds when the name exists already; only the last error tells that
  // the memory is not new.
  SetLastError(0);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kRequestAreaSize, name);
  const DWORD mapping_error = GetLastError();
  FsuipcLink.Mapping = mapping;  // an existing object's handle too, so that LinkClose closes it
  if (!mapping || mapping_error == ERROR_ALREADY_EXISTS) return Fail(LinkNoMapping, result);

  FsuipcLink.View = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!FsuipcLink.View) return Fail(LinkNoView, result);
  FsuipcLink.NextFree = FsuipcLink.View;

  // Each exchange queues both reads and sends them as one batch. The loop ends early once both
  // versions are nonzero, and otherwise after five exchanges, about half a second of pauses.
  for (int exchange = 0; exchange < kHandshakeExchanges; ++exchange) {
    if (FsuipcLink.ServerVersion != 0 && FsuipcLink.SimulatorVersion != 0) break;
    LinkResult step = LinkOk;
    // The first call that fails stops the chain, and its code in step becomes the result. The
    // client version goes out with the first exchange only.
    bool ok = LinkRead(kServerVersionOffset, 4, &FsuipcLink.ServerVersion, &step) &&
              LinkRead(kSimulatorVersionOffset, 4, &FsuipcLink.SimulatorVersion, &step) &&
              (exchange != 0 || LinkWrite(kClientVersionOffset, 2, &ClientVersion, &step)) && LinkProcess(&step);
    if (!ok) return Fail(step, result);
    Sleep(kHandshakePauseMs);
  }

  // Versions still 0 after the last exchange are rejected here too. The simulator's answer must
  // carry the tag in its high half: 0xFADE0008 passes and is then cut to 8, the form
  // requested_version is compared with.
  if (FsuipcLink.ServerVersion < kLowestServerVersion || (FsuipcLink.SimulatorVersion >> 16) != kSimulatorTag)
    return Fail(fallback ? LinkFallbackServerRejected : LinkServerRejected, result);
  FsuipcLink.SimulatorVersion &= 0xFFFF;
  if (requested_version != 0 && requested_version != FsuipcLink.SimulatorVersion)
    return Fail(LinkSimulatorMismatch, result);

  *result = LinkOk;
  return true;
}

// Each resource is tested and then cleared, so a half-open link gives back just what it holds and
// a second call releases nothing twice.
void LinkClose() {
  FsuipcLink.ServerWindow = nullptr;
  FsuipcLink.MessageId = 0;
  if (FsuipcLink.MappingAtom) {
    GlobalDeleteAtom(FsuipcLink.MappingAtom);
    FsuipcLink.MappingAtom = 0;
  }
  if (FsuipcLink.View) {
    UnmapViewOfFile(FsuipcLink.View);
    FsuipcLink.View = nullptr;
  }
  if (FsuipcLink.Mapping) {
    CloseHandle(FsuipcLink.Mapping);
    FsuipcLink.Mapping = nullptr;
  }
}
