// The FSUIPC client's process-wide state. One link per process, no object: callers hold LinkMutex
// around every operation on it (see link_workers_win32.h). The operations are in request_area.h
// (queueing reads and writes), link_process.h (sending a batch) and link_open.h (open and close).
#pragma once

#include <cstdint>

// Handles are kept as plain pointers so this header stays free of <windows.h>.
struct FsuipcLinkRecord {
  uint32_t ServerVersion;     // answer of the handshake read at 0x3304
  uint32_t SimulatorVersion;  // answer at 0x3308; after an accepted open only the low 16 bits remain
  void* ServerWindow;         // HWND of the server, null when closed
  uint32_t MessageId;         // registered "FsasmLib:IPC", 0 when closed
  uint16_t MappingAtom;       // global atom naming the shared memory, 0 when closed
  void* Mapping;              // file-mapping HANDLE, null when closed
  uint8_t* View;              // the request area; null exactly when the link is closed
  uint8_t* NextFree;          // where the next record goes; equals View when nothing is queued
};

extern FsuipcLinkRecord FsuipcLink;

// Numbers the shared-memory names; raised once per open attempt that gets past the message registration.
extern uint32_t OpenCounter;
// Announced to the server in the first handshake exchange (its two low-order bytes).
extern const uint32_t ClientVersion;
