// The stand-in's server side on plain bytes: what it answers, what it refuses, and that a
// client's malformed area is checked whole before anything is served.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standin/standin_commands.h"
#include "standin/standin_server.h"

namespace {

// Builds request areas by hand, has ServeBatch answer them in place, then checks the area and the
// StandinServer global that holds the settings, memory and log. A Batch appends records at used,
// and the position each append returns is where a test later looks for the answer. The area starts
// zeroed, so the word after the last record is the zero that ends the batch. The fixture resets
// the global before each of its tests, but within a test changes carry over from one batch to the
// next.
struct Batch {
  std::vector<uint8_t> area = std::vector<uint8_t>(kClientAreaSize, 0);
  uint32_t used = 0;
  // Copied bytewise because records are packed without padding: after a one-byte read at 0 the
  // next header starts at 17.
  void Word(uint32_t at, uint32_t v) { std::memcpy(&area[at], &v, 4); }
  uint32_t Word(uint32_t at) const {
    uint32_t v;
    std::memcpy(&v, &area[at], 4);
    return v;
  }
  // The answer lands behind the 16-byte header, at the returned position + 16. The fourth word is
  // a marker that serving must leave as it is.
  uint32_t Read(uint32_t offset, uint32_t size) {
    const uint32_t at = used;
    Word(at, 1), Word(at + 4, offset), Word(at + 8, size), Word(at + 12, 0xDDDDDDDD);
    used += 16 + size;
    return at;
  }
  // A write has no destination word, so its bytes start at 12, not 16.
  uint32_t Write(uint32_t offset, std::vector<uint8_t> bytes) {
    const uint32_t at = used;
    Word(at, 2), Word(at + 4, offset), Word(at + 8, static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(area.data() + at + 12, bytes.data(), bytes.size());
    used += 12 + static_cast<uint32_t>(bytes.size());
    return at;
  }
  int32_t Serve(uint32_t pid = 0x1A2C) {
    std::string line;
    return ServeBatch(area.data(), kClientAreaSize, pid, &line);
  }
};

class StandinServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStandinServer(); }
};

TEST_F(StandinServerTest, AnswersTheHandshakeAndKeepsTheTagWhenTheClientWritesItsVersion) {
  Batch b;
  const uint32_t server = b.Read(0x3304, 4), sim = b.Read(0x3308, 4);
  // 0x330A is the upper half of the four bytes at 0x3308, and D2 07 is 0x07D2, 2002, low byte
  // first.
  b.Write(0x330A, {0xD2, 0x07});
  EXPECT_EQ(b.Serve(), 1);
  EXPECT_EQ(b.Word(server + 16), 0x19980005u);
  EXPECT_EQ(b.Word(sim + 16), 0xFADE000Cu);
  EXPECT_EQ(StandinServer.LastClientVersion, 2002u);
  EXPECT_EQ(ReadOffsetNumber(0x3308, 4), 0xFADE000Cu) << "the written bytes do not hide the tag";
  EXPECT_EQ(b.Word(sim + 12), 0xDDDDDDDDu) << "destination fields are left alone";
  ASSERT_EQ(StandinServer.Log.size(), 1u);
  // Each record is listed with its start: two reads of 16 + 4 bytes put the write at 40, and its
  // 12 + 2 bytes end the batch at 54.
  EXPECT_EQ(StandinServer.Log.back(),
            "batch 1 pid 0x1A2C reply 1 end 54 | 0 read 0x3304 4 | 20 read 0x3308 4 | 40 write 0x330A 2 =D207");
}

TEST_F(StandinServerTest, ZeroVersionsCountOnlyExchangesThatReadThem) {
  StandinServer.ZeroVersionExchanges = 2;
  for (uint32_t expected : {0u, 0u, 0x19980005u}) {
    Batch other;
    // If this batch used up one of the two zero answers, the second round would already see the
    // real version.
    other.Read(0x9000, 1);
    other.Serve();
    Batch b;
    const uint32_t at = b.Read(0x3304, 4);
    b.Serve();
    EXPECT_EQ(b.Word(at + 16), expected);
  }
}

TEST_F(StandinServerTest, MalformedAreasAreRefusedWithoutServingAnything) {
  // Nonzero, so that a served read would show in the zeroed area.
  StandinServer.Memory[0x10] = 0x55;
  enum Fault { kSizePastArea, kHeaderPastArea, kNoTerminator, kUnknownId };
  for (Fault fault : {kSizePastArea, kHeaderPastArea, kNoTerminator, kUnknownId}) {
    SCOPED_TRACE(fault);
    Batch b;
    const uint32_t good = b.Read(0x10, 1);
    switch (fault) {
      // The good record takes 17 bytes, so 17 + 16 + this size is exactly 2^32: an end computed in
      // 32 bits wraps to 0 and would seem to lie inside the area.
      case kSizePastArea: b.Read(0x10, 0xFFFFFFF0u - 17); break;
      case kHeaderPastArea:  // a read header starting 8 bytes before the end
        b.Read(0x10, kClientAreaSize - 8 - b.used - 16);
        b.Word(b.used, 1);
        break;
      // Three bytes cannot hold the four-byte zero that ends a batch, although each record before
      // them is well formed.
      case kNoTerminator:  // empty writes up to the end, 3 bytes left over
        while (b.used + 12 <= kClientAreaSize) b.Write(0x10, {});
        break;
      case kUnknownId: b.Word(b.used, 9); break;
    }
    EXPECT_EQ(b.Serve(), 0);
    EXPECT_EQ(b.area[good + 16], 0) << "not even the good record is served";
    EXPECT_NE(StandinServer.Log.back().find(" bad "), std::string::npos);
  }
}

TEST_F(StandinServerTest, FaultModes) {
  StandinServer.Memory[0x9000] = 1;
  {  // A refusing reply serves nothing but is logged.
    StandinServer.Reply = 2;
    Batch b;
    const uint32_t at = b.Read(0x9000, 1);
    EXPECT_EQ(b.Serve(), 2);
    EXPECT_EQ(b.area[at + 16], 0);
    // Put back by hand, since the blocks below share this server and expect 1.
    StandinServer.Reply = 1;
  }
  {  // Another client than the one served is refused and not logged.
    StandinServer.OnlyPid = 0x77;
    const size_t logged = StandinServer.Log.size();
    Batch b;
    b.Read(0x9000, 1);
    EXPECT_EQ(b.Serve(0x78), 0);
    EXPECT_EQ(StandinServer.Log.size(), logged);
    EXPECT_EQ(b.Serve(0x77), 1);
    StandinServer.OnlyPid = 0;
  }
  {  // Header rewrites after serving.
    for (HeaderRewrite rewrite : {HeaderRewrite::Identifier, HeaderRewrite::Size}) {
      StandinServer.Rewrite = rewrite;
      // Counted from 0, so this is the second record. Its data must still arrive; just the one
      // header word changes.
      StandinServer.RewriteIndex = 1;
      StandinServer.RewriteValue = 7;
      Batch b;
      b.Read(0x9000, 1);
      const uint32_t second = b.Read(0x9000, 1);
      EXPECT_EQ(b.Serve(), 1);
      EXPECT_EQ(b.area[second + 16], 1);
      EXPECT_EQ(b.Word(second + (rewrite == HeaderRewrite::Identifier ? 0 : 8)), 7u);
    }
  }
}

TEST_F(StandinServerTest, OffsetsPast64KiBReadZeroAndAreNotStored) {
  StandinServer.Memory[0xFFFF] = 0xAB;
  Batch b;
  // Records are served in order, so the read below sees this write: 0xFFFE holds 0, 0xFFFF holds 1
  // in place of 0xAB, and the 2 and 3 are dropped, giving 0x00000100.
  b.Write(0xFFFF, {1, 2, 3});
  const uint32_t at = b.Read(0xFFFE, 4);
  const uint32_t far = b.Read(0xFFFFFFFFu, 2);
  b.Write(0xFFFFFFFFu, {9, 9});
  EXPECT_EQ(b.Serve(), 1);
  EXPECT_EQ(b.Word(at + 16), 0x00000100u);
  EXPECT_EQ(b.area[far + 16], 0);
}

// The id is the hexadecimal part before the counter; 0 stands for a name that does not fit.
TEST(StandinNames, ClientPidFromTheMappingName) {
  EXPECT_EQ(ClientPidFromName("FsasmLib:IPC:1A2C:1"), 0x1A2Cu);
  EXPECT_EQ(ClientPidFromName("FsasmLib:IPC:FFFFFFFF:A"), 0xFFFFFFFFu);
  EXPECT_EQ(ClientPidFromName("FsasmLib:IPC:1A2C"), 0u);
  EXPECT_EQ(ClientPidFromName("FsasmLib:IPC::1"), 0u);
  EXPECT_EQ(ClientPidFromName("Other:IPC:1A2C:1"), 0u);
}

TEST_F(StandinServerTest, Commands) {
  // The order matters, as each command acts on the state left by those before it. Power 2 at
  // 0x66C0 and dimmer 200 at 0x66C1 read back as 2 + 200 * 256 = 51202, and byte 0x101 of
  // 0x11223344 is 0x33, 51.
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"ping", "pong"},
      {"power 1", "ok"},
      {"get 0x9000", "1"},
      {"power-offset $66C0", "ok"},
      {"power 300", "error: bad arguments"},
      {"power 2", "ok"},
      {"get 0x66C0", "2"},
      {"dimmer 5", "error: no dimmer offset"},
      {"dimmer-offset 0x66C1", "ok"},
      {"dimmer 200", "ok"},
      {"get 0x66C0 2", "51202"},
      {"set 0x100 0x11223344 4", "ok"},
      {"get 0x101", "51"},
      {"server-version 0x19980004", "ok"},
      {"server-version", "0x19980004"},
      {"sim-version 65536", "error: bad arguments"},
      {"reply -1", "ok"},
      {"corrupt size 0 9", "ok"},
      {"corrupt banana 0 9", "error: bad arguments"},
      {"corrupt off", "ok"},
      {"hang", "0"},
      {"freeze", "ok"},
      {"stats", "exchanges 0 client-version 0"},
      {"log", ""},
      {"frobnicate", "error: unknown command 'frobnicate'"},
      {"", "error: empty command"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunStandinCommand(SplitCommand(c.command)), c.reply) << c.command;
  // An "ok" alone does not show that the setting was changed.
  EXPECT_EQ(StandinServer.Reply, -1);
  EXPECT_TRUE(StandinServer.Frozen);
}

}  // namespace
