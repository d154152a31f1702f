/*
 * Keeps the offset memory and serves a client's batch of requests in place, inside the client's
 * own area. ServeBatch walks the area once to check and collect the records, then moves their
 * bytes with ReadOffsets and WriteOffsets, applies the fault settings and logs the batch. The
 * window and the commands reach the same global memory through the two number helpers. Reads
 * overlay the version words on the memory, so bytes stored at those offsets do not come back.
 */
#include "standin/standin_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

StandinServerRecord StandinServer;

namespace {

// Assembled byte by byte because a record can start at an unaligned position.
uint32_t Word(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The byte the client reads at one offset, version words included.
uint8_t OffsetByte(uint64_t offset) {
  // The two version words are adjacent, so one range covers 0x3304 to 0x330B. The client version
  // offset 0x330A lies inside it: with the defaults a read there gives 0xDE, the low byte of the
  // tag 0xFADE, whatever the client wrote.
  if (offset >= kServerVersionOffset && offset < kSimulatorVersionOffset + 4) {
    if (StandinServer.ZeroVersionExchanges) return 0;
    uint32_t word = StandinServer.ServerVersion;
    uint32_t shift = static_cast<uint32_t>(offset - kServerVersionOffset);
    if (offset >= kSimulatorVersionOffset) {
      word = StandinServer.SimulatorTag << 16 | (StandinServer.SimulatorVersion & 0xFFFF);
      shift = static_cast<uint32_t>(offset - kSimulatorVersionOffset);
    }
    return static_cast<uint8_t>(word >> (8 * shift));
  }
  return offset < kStandinMemorySize ? StandinServer.Memory[offset] : 0;
}

struct Record {
  uint32_t position, identifier, offset, size;
};

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
  return buf;
}

}  // namespace

// The global starts out all zero, and a Reply of 0 would leave batches unserved, so this must run
// before the first command or message.
void ResetStandinServer() {
  std::memset(StandinServer.Memory, 0, sizeof StandinServer.Memory);
  StandinServer.ServerVersion = 0x19980005;
  StandinServer.SimulatorVersion = 12;
  StandinServer.SimulatorTag = 0xFADE;
  StandinServer.ZeroVersionExchanges = 0;
  StandinServer.PowerOffset = 0x9000;
  StandinServer.DimmerOffset = 0;
  StandinServer.OnlyPid = 0;
  StandinServer.Reply = 1;
  StandinServer.HangMs = 0;
  StandinServer.Frozen = false;
  StandinServer.Rewrite = HeaderRewrite::None;
  StandinServer.RewriteIndex = 0;
  StandinServer.RewriteValue = 0;
  StandinServer.Exchanges = 0;
  StandinServer.LastClientVersion = 0;
  StandinServer.LastBatchOffsets.clear();
  StandinServer.Log.clear();
  StandinServer.BatchNumber = 0;
}

void ReadOffsets(uint32_t offset, uint32_t size, uint8_t* out) {
  // The sum is 64-bit so that an offset near the top of 32 bits runs past the memory and does not
  // wrap round to its start.
  for (uint32_t i = 0; i < size; ++i) out[i] = OffsetByte(static_cast<uint64_t>(offset) + i);
}

void WriteOffsets(uint32_t offset, uint32_t size, const uint8_t* bytes) {
  for (uint32_t i = 0; i < size; ++i) {
    const uint64_t at = static_cast<uint64_t>(offset) + i;
    if (at < kStandinMemorySize) StandinServer.Memory[at] = bytes[i];
  }
}

uint64_t ReadOffsetNumber(uint32_t offset, uint32_t size) {
  uint8_t bytes[8] = {};
  if (size > 8) size = 8;
  ReadOffsets(offset, size, bytes);
  uint64_t value = 0;
  // The lowest offset holds the lowest byte: bytes 34 12 read as 0x1234.
  for (uint32_t i = 0; i < size; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return value;
}

void WriteOffsetNumber(uint32_t offset, uint32_t size, uint64_t value) {
  uint8_t bytes[8];
  if (size > 8) size = 8;
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  WriteOffsets(offset, size, bytes);
}

uint32_t ClientPidFromName(const char* name) {
  static const char kPrefix[] = "FsasmLib:IPC:";
  if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  const char* p = name + sizeof kPrefix - 1;
  char* end = nullptr;
  const unsigned long pid = std::strtoul(p, &end, 16);
  // At least one hex digit and a colon after the digits are required. "FsasmLib:IPC:1A2C:1" gives
  // 6700; the counter after the colon is not examined.
  if (end == p || *end != ':' || pid > 0xFFFFFFFFul) return 0;
  return static_cast<uint32_t>(pid);
}

int32_t ServeBatch(uint8_t* area, uint32_t area_size, uint32_t client_pid, std::string* line) {
  line->clear();
  if (StandinServer.OnlyPid && client_pid != StandinServer.OnlyPid) return 0;
  ++StandinServer.Exchanges;

  // Check the whole batch first; sizes and positions come from this pass only.
  std::vector<Record> records;
  bool well_formed = false;
  uint64_t pos = 0;
  for (;;) {
    // pos is 64-bit, so adding a client's 32-bit size cannot wrap and slip past the bounds tests
    // below.
    if (pos + 4 > area_size) break;
    const uint32_t id = Word(area + pos);
    if (id == 0) {
      well_formed = true;
      break;
    }
    // A read has a 16-byte header and a write a 12-byte one; both hold the offset at 4 and the
    // size at 8. Zero marks an unknown identifier, which ends the walk as malformed.
    const uint64_t header = id == 1 ? 16 : id == 2 ? 12 : 0;
    if (header == 0 || pos + header > area_size) break;
    const uint32_t size = Word(area + pos + 8);
    if (pos + header + size > area_size) break;
    records.push_back(Record{static_cast<uint32_t>(pos), id, Word(area + pos + 4), size});
    // The data follows its header without padding: a 2-byte read at 0 puts the next header at 18.
    pos += header + size;
  }

  int32_t reply = well_formed ? StandinServer.Reply : 0;
  bool read_versions = false;
  if (reply == 1) {
    // Records run in the client's order, so a read sees what an earlier write in the same batch
    // stored.
    for (const Record& r : records) {
      if (r.identifier == 1) {
        ReadOffsets(r.offset, r.size, area + r.position + 16);
        // True when the read touches a version byte: 4 bytes from 0x3300 stop short of 0x3304, 5
        // bytes reach it.
        if (static_cast<uint64_t>(r.offset) < kSimulatorVersionOffset + 4 &&
            static_cast<uint64_t>(r.offset) + r.size > kServerVersionOffset)
          read_versions = true;
      } else {
        const uint8_t* bytes = area + r.position + 12;
        WriteOffsets(r.offset, r.size, bytes);
        if (r.offset == kClientVersionOffset && r.size >= 2)
          StandinServer.LastClientVersion = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
      }
    }
    // Counted down after the loop, once per batch, so all version reads of one batch get the same
    // zeros.
    if (read_versions && StandinServer.ZeroVersionExchanges) --StandinServer.ZeroVersionExchanges;
    if (StandinServer.Rewrite != HeaderRewrite::None && StandinServer.RewriteIndex < records.size()) {
      const Record& r = records[StandinServer.RewriteIndex];
      PutWord(area + r.position + (StandinServer.Rewrite == HeaderRewrite::Identifier ? 0 : 8),
              StandinServer.RewriteValue);
    }
  }

  // batch <n> pid <hex> reply <r> end <pos> | <pos> read <offset> <size> | <pos> write <offset> <size> =<hex bytes>
  std::string text = "batch " + std::to_string(++StandinServer.BatchNumber) + " pid " + Hex(client_pid) + " reply " +
                     std::to_string(reply) + (well_formed ? " end " : " bad ") + std::to_string(pos);
  std::string offsets;
  // For a bad batch this lists the records that passed before the walk stopped, though none of
  // them was served.
  for (const Record& r : records) {
    text += " | " + std::to_string(r.position) + (r.identifier == 1 ? " read " : " write ") + Hex(r.offset) + " " +
            std::to_string(r.size);
    if (r.identifier == 2) {
      text += " =";
      // The log shows at most the first 16 bytes of a write, to keep lines short; the size before
      // them is the full one.
      for (uint32_t i = 0; i < r.size && i < 16; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", area[r.position + 12 + i]);
        text += b;
      }
    }
    if (!offsets.empty()) offsets += ' ';
    offsets += Hex(r.offset);
  }
  StandinServer.LastBatchOffsets = offsets;
  StandinServer.Log.push_back(text);
  while (StandinServer.Log.size() > kKeptLogLines) StandinServer.Log.pop_front();
  *line = text;
  return reply;
}
