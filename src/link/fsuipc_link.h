// The FSUIPC client's process-wide state and its operations. One link per process, no object:
// callers hold LinkMutex around every operation (see link_workers_win32.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "link/link_result.h"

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

// Queue a read of size bytes at FSUIPC offset; the answer is stored at destination by the next
// successful LinkProcess. destination may be null. The atomic form stores size atomic bytes one by
// one, for destinations that other threads read without the lock.
bool LinkRead(uint32_t offset, uint32_t size, void* destination, LinkResult* result);
bool LinkRead(uint32_t offset, uint32_t size, std::atomic<uint8_t>* destination, LinkResult* result);
bool LinkRead(uint32_t offset, uint32_t size, std::nullptr_t destination, LinkResult* result);
// Queue a write of a copy of the size bytes at source.
bool LinkWrite(uint32_t offset, uint32_t size, const void* source, LinkResult* result);
// Send the queued batch to the server and hand out the answers. The queue is empty afterwards.
bool LinkProcess(LinkResult* result);

// Find the server, create the request area and run the version handshake. requested_version 0 accepts any simulator.
bool LinkOpen(uint32_t requested_version, LinkResult* result);
// Give back everything LinkOpen took; harmless on a closed or half-open link.
void LinkClose();
