// The request area shared with the server: record layout, the capacity test, and the client's own
// list of what it queued. The answer walk takes every destination and size from that list, never
// from the shared memory, which the peer may have rewritten; the area itself keeps the record layout
// byte for byte.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "link/link_result.h"

// Size of the shared memory and the part of it that records may use (the terminator fits behind).
inline constexpr uint32_t kRequestAreaSize = 0x8000;
inline constexpr uint32_t kRecordLimit = 0x7F00;
// Every request is charged this many header bytes by the capacity test, reads and writes alike.
inline constexpr uint32_t kRequestCharge = 16;

inline constexpr uint32_t kReadIdentifier = 1;
inline constexpr uint32_t kWriteIdentifier = 2;
inline constexpr uint32_t kReadHeaderSize = 16;
inline constexpr uint32_t kWriteHeaderSize = 12;

// Queue a read of size bytes at FSUIPC offset; the answer is stored at destination by the next
// successful LinkProcess. destination may be null. The atomic form stores size atomic bytes one by
// one, for destinations that other threads read without the lock.
bool LinkRead(uint32_t offset, uint32_t size, void* destination, LinkResult* result);
bool LinkRead(uint32_t offset, uint32_t size, std::atomic<uint8_t>* destination, LinkResult* result);
bool LinkRead(uint32_t offset, uint32_t size, std::nullptr_t destination, LinkResult* result);
// Queue a write of a copy of the size bytes at source.
bool LinkWrite(uint32_t offset, uint32_t size, const void* source, LinkResult* result);

// True when a request of size bytes may be queued behind used bytes (computed without wrap-around).
bool RequestFits(uint32_t used, uint32_t size);

// One queued record as the client sent it. Position is its first byte in the area.
struct QueuedRecord {
  uint32_t Position;
  uint32_t Identifier;
  uint32_t Size;
  void* PlainDestination;               // plain memory (null for writes and for reads without one)
  std::atomic<uint8_t>* AtomicDestination;  // Size atomic bytes, stored one by one
};

// The smallest record the capacity test lets through is a 12-byte empty write, so a batch holds at
// most this many records.
inline constexpr uint32_t kMaxQueuedRecords = (kRecordLimit - kRequestCharge) / kWriteHeaderSize + 1;

extern QueuedRecord QueuedRecords[kMaxQueuedRecords];
extern uint32_t QueuedRecordCount;

// The 32-bit destination field written into a read record: the address itself in a 32-bit build,
// its low 32 bits in a 64-bit one (the field is informative only; the walk never reads it back).
uint32_t DestinationField(const void* destination);

// Writes the terminator at NextFree and empties the queue (NextFree = View); the list of what was
// queued stays for DeliverAnswers. Returns the terminator's position.
uint32_t CloseBatch();

// The answer walk over the batch that CloseBatch closed, bounded by it. A record whose identifier
// or size came back changed gets 0 written over its identifier and ends the walk; no later read is
// delivered. Clears the list.
void DeliverAnswers();

// Little-endian 32-bit fields of the area.
uint32_t GetAreaWord(const uint8_t* at);
void PutAreaWord(uint8_t* at, uint32_t value);
