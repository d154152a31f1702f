// The stand-in's side of the protocol, on plain bytes: its 64 KiB of offsets, the version words it
// answers, the fault modes a test can switch on, and the walk over a client's request area. The
// client's area is never trusted: the whole batch is checked against the area's bounds before any
// record is served.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// The record layout, the area's size and the offsets are spelled here again on purpose, not taken
// from src/link: the stand-in is the client's independent check, so a fault in the client's layout
// must not become the server's too.
inline constexpr uint32_t kStandinMemorySize = 0x10000;
inline constexpr uint32_t kClientAreaSize = 0x8000;
inline constexpr uint32_t kAvionicsOffset = 0x2E80;
inline constexpr uint32_t kServerVersionOffset = 0x3304;
inline constexpr uint32_t kSimulatorVersionOffset = 0x3308;
inline constexpr uint32_t kClientVersionOffset = 0x330A;

enum class HeaderRewrite : uint8_t { None, Identifier, Size };

struct StandinServerRecord {
  uint8_t Memory[kStandinMemorySize];
  uint32_t ServerVersion;          // answered at 0x3304
  uint32_t SimulatorVersion;       // low half of the word at 0x3308
  uint32_t SimulatorTag;           // high half of the word at 0x3308
  uint32_t ZeroVersionExchanges;   // exchanges still to come in which both version words read 0
  uint32_t PowerOffset;            // the byte the Power box sets
  uint32_t DimmerOffset;           // the byte the Dimmer slider sets; 0: none
  uint32_t OnlyPid;                // non-zero: every other client is refused (reply 0) and not logged
  int32_t Reply;                   // 1 serves; any other value is returned without serving
  uint32_t HangMs;                 // each message waits this long before it is handled
  bool Frozen;                     // the next message waits until the stand-in is thawed (see the channel)
  HeaderRewrite Rewrite;           // after serving, rewrite a header field of record RewriteIndex
  uint32_t RewriteIndex;
  uint32_t RewriteValue;
  uint64_t Exchanges;              // messages handled for clients that are served or refused by Reply
  uint32_t LastClientVersion;      // last two bytes written at 0x330A; 0 until then
  std::string LastBatchOffsets;    // the FSUIPC offsets of the last batch, for the window
  std::deque<std::string> Log;     // the most recent batch lines, oldest first
  uint64_t BatchNumber;
};

extern StandinServerRecord StandinServer;

inline constexpr size_t kKeptLogLines = 512;

// Defaults: server version 0x19980005, simulator 0xFADE:12, power offset 0x9000, no dimmer, reply 1.
void ResetStandinServer();

// Reads size bytes of the offset memory as the client sees them (version words overlaid; bytes
// past 64 KiB read 0) into out. Little-endian when gathered into a number by the caller.
void ReadOffsets(uint32_t offset, uint32_t size, uint8_t* out);
// Stores bytes into the offset memory; bytes past 64 KiB are dropped.
void WriteOffsets(uint32_t offset, uint32_t size, const uint8_t* bytes);
uint64_t ReadOffsetNumber(uint32_t offset, uint32_t size);
void WriteOffsetNumber(uint32_t offset, uint32_t size, uint64_t value);

// Client process id from a shared-memory name "FsasmLib:IPC:<pid hex>:<counter hex>"; 0 if malformed.
uint32_t ClientPidFromName(const char* name);

// Handles one message for a client whose area (area_size bytes) is mapped at area. Returns the
// reply value. Appends the batch's line to Log and sets *line to it (empty when not logged).
int32_t ServeBatch(uint8_t* area, uint32_t area_size, uint32_t client_pid, std::string* line);
