/*
 * Builds a batch of requests directly in the shared memory and later copies the answers to their
 * destinations. Each queued record is written at NextFree and mirrored in a private list; closing
 * the batch rewinds NextFree but keeps that list, which the answer walk then follows. Delivery
 * therefore has to come after the send and before anything new is queued.
 */
#include "link/request_area.h"

#include <cstring>

#include "link/fsuipc_link.h"

// Empty writes can start at 0, 12, 24 and so on up to 32496, which makes 2709 records, exactly the
// size of this list.
QueuedRecord QueuedRecords[kMaxQueuedRecords];
uint32_t QueuedRecordCount = 0;

// Works byte by byte because records are not aligned: after a one-byte read at 0, the next record
// starts at 17.
uint32_t GetAreaWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

void PutAreaWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

bool RequestFits(uint32_t used, uint32_t size) {
  // The sum is 64-bit because a size of 0xFFFFFFFF plus 16 would wrap to 15 in 32 bits and pass.
  // In an empty area the largest size that fits is 32496.
  return static_cast<uint64_t>(used) + size + kRequestCharge <= kRecordLimit;
}

uint32_t DestinationField(const void* destination) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(destination));
}

// Appends one record to the queue, in the area and in the list. Shared by reads and writes.
static bool QueueRecord(uint32_t identifier, uint32_t offset, uint32_t size, const void* source,
                        void* plain_destination, std::atomic<uint8_t>* atomic_destination, LinkResult* result) {
  if (!FsuipcLink.View) {
    *result = LinkNotOpen;
    return false;
  }
  const uint32_t used = static_cast<uint32_t>(FsuipcLink.NextFree - FsuipcLink.View);
  // A list left from an earlier batch (sent or failed) is stale once the queue is empty again.
  if (used == 0) QueuedRecordCount = 0;
  if (!RequestFits(used, size) || QueuedRecordCount == kMaxQueuedRecords) {
    *result = LinkBufferFull;
    return false;
  }
  uint8_t* record = FsuipcLink.NextFree;
  PutAreaWord(record, identifier);
  PutAreaWord(record + 4, offset);
  PutAreaWord(record + 8, size);
  uint32_t header = kWriteHeaderSize;
  if (identifier == kReadIdentifier) {
    PutAreaWord(record + 12, DestinationField(plain_destination ? plain_destination
                                                                 : static_cast<const void*>(atomic_destination)));
    header = kReadHeaderSize;
    // Clears bytes left by an earlier batch, so they cannot be delivered as this read's answer.
    if (size) std::memset(record + header, 0, size);
  } else if (size) {
    std::memcpy(record + header, source, size);
  }
  QueuedRecords[QueuedRecordCount++] = QueuedRecord{used, identifier, size, plain_destination, atomic_destination};
  FsuipcLink.NextFree = record + header + size;
  *result = LinkOk;
  return true;
}

bool LinkRead(uint32_t offset, uint32_t size, void* destination, LinkResult* result) {
  return QueueRecord(kReadIdentifier, offset, size, nullptr, destination, nullptr, result);
}

bool LinkRead(uint32_t offset, uint32_t size, std::atomic<uint8_t>* destination, LinkResult* result) {
  return QueueRecord(kReadIdentifier, offset, size, nullptr, nullptr, destination, result);
}

// Without this overload a literal nullptr would be ambiguous between the two pointer forms.
bool LinkRead(uint32_t offset, uint32_t size, std::nullptr_t, LinkResult* result) {
  return QueueRecord(kReadIdentifier, offset, size, nullptr, nullptr, nullptr, result);
}

bool LinkWrite(uint32_t offset, uint32_t size, const void* source, LinkResult* result) {
  return QueueRecord(kWriteIdentifier, offset, size, source, nullptr, nullptr, result);
}

uint32_t CloseBatch() {
  const uint32_t terminator = static_cast<uint32_t>(FsuipcLink.NextFree - FsuipcLink.View);
  // A zero identifier ends the batch, hiding leftovers of a longer earlier one.
  PutAreaWord(FsuipcLink.NextFree, 0);
  FsuipcLink.NextFree = FsuipcLink.View;
  return terminator;
}

void DeliverAnswers() {
  // The peer may still be writing the area; read every field once, and take bounds only from the list.
  for (uint32_t i = 0; i < QueuedRecordCount; ++i) {
    const QueuedRecord& sent = QueuedRecords[i];
    uint8_t* record = FsuipcLink.View + sent.Position;
    // Writes are checked too, though they deliver nothing. Reads ahead of a mismatch have already
    // reached their destinations and stay there.
    if (GetAreaWord(record) != sent.Identifier || GetAreaWord(record + 8) != sent.Size) {
      PutAreaWord(record, 0);
      break;
    }
    if (sent.Identifier != kReadIdentifier || sent.Size == 0) continue;
    const uint8_t* answer = record + kReadHeaderSize;
    if (sent.PlainDestination) {
      std::memcpy(sent.PlainDestination, answer, sent.Size);
    } else if (sent.AtomicDestination) {
      for (uint32_t b = 0; b < sent.Size; ++b) sent.AtomicDestination[b].store(answer[b]);
    }
  }
  QueuedRecordCount = 0;
}
