// The request area over a plain byte area: record layout, capacity test, and the answer walk
// against a peer that answers properly and one that rewrites the records.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "link/fsuipc_link.h"
#include "link/request_area.h"

namespace {

class RequestArea : public ::testing::Test {
 protected:
  void SetUp() override {
    // Exactly the shared memory's size on the heap, so ASan sees any byte past it.
    area_.reset(new uint8_t[kRequestAreaSize]);
    // A recognisable fill, so the tests can tell bytes the link code wrote, zeros included, from
    // bytes it left alone.
    std::memset(area_.get(), 0xCC, kRequestAreaSize);
    FsuipcLink = FsuipcLinkRecord{};
    FsuipcLink.View = area_.get();
    // NextFree equal to View means an open link with nothing queued.
    FsuipcLink.NextFree = area_.get();
  }
  // The link record is global, so its pointers are dropped before the fixture frees the area they
  // point into.
  void TearDown() override { FsuipcLink = FsuipcLinkRecord{}; }

  uint32_t Word(uint32_t at) const { return GetAreaWord(area_.get() + at); }
  uint32_t Used() const { return static_cast<uint32_t>(FsuipcLink.NextFree - FsuipcLink.View); }
  // What a well-behaved server does: fills the data area of the read at position.
  void Answer(uint32_t position, std::vector<uint8_t> bytes) {
    // The checks come before the copy, so an answer of the wrong length never runs into the next
    // record. A failed ASSERT leaves only this function; the test itself goes on.
    ASSERT_EQ(Word(position), kReadIdentifier);
    ASSERT_EQ(Word(position + 8), bytes.size());
    std::memcpy(area_.get() + position + kReadHeaderSize, bytes.data(), bytes.size());
  }

  std::unique_ptr<uint8_t[]> area_;
  LinkResult result_ = LinkResult(-1);
};

TEST_F(RequestArea, ThreeOneByteReadsArePackedWithTheTerminatorAt51) {
  std::atomic<uint8_t> a{0}, b{0}, c{0};
  ASSERT_TRUE(LinkRead(0x2E80, 1, &a, &result_));
  EXPECT_EQ(result_, LinkOk);
  ASSERT_TRUE(LinkRead(0x9000, 1, &b, &result_));
  ASSERT_TRUE(LinkRead(0x1234, 1, &c, &result_));
  EXPECT_EQ(Used(), 51u);
  const uint32_t offsets[] = {0x2E80, 0x9000, 0x1234};
  const void* destinations[] = {&a, &b, &c};
  for (uint32_t i = 0; i < 3; ++i) {
    // A one-byte read takes a 16-byte header and 1 data byte, so the records start at 0, 17 and 34
    // and end at 51.
    const uint32_t at = 17 * i;  // odd positions: no alignment
    EXPECT_EQ(Word(at), kReadIdentifier);
    EXPECT_EQ(Word(at + 4), offsets[i]);
    EXPECT_EQ(Word(at + 8), 1u);
    EXPECT_EQ(Word(at + 12), DestinationField(destinations[i]));
    EXPECT_EQ(area_[at + 16], 0) << "data bytes start zeroed";
  }
  EXPECT_EQ(area_[51], 0xCC) << "no terminator before the batch is closed";

  // The returned length leaves out the terminator, which takes bytes 51 to 54. Closing also
  // rewinds NextFree, but the records stay in place for the answers.
  EXPECT_EQ(CloseBatch(), 51u);
  EXPECT_EQ(Word(51), 0u);
  EXPECT_EQ(FsuipcLink.NextFree, FsuipcLink.View);
  EXPECT_EQ(area_[55], 0xCC) << "the terminator is four bytes";

  Answer(0, {7});
  Answer(17, {0});
  Answer(34, {200});
  DeliverAnswers();
  EXPECT_EQ(a.load(), 7);
  EXPECT_EQ(b.load(), 0);
  EXPECT_EQ(c.load(), 200);
}

TEST_F(RequestArea, HandshakeBatchLayoutAndPlainDestinations) {
  uint32_t server = 0, simulator = 0;
  ASSERT_TRUE(LinkRead(0x3304, 4, &server, &result_));
  ASSERT_TRUE(LinkRead(0x3308, 4, &simulator, &result_));
  ASSERT_TRUE(LinkWrite(0x330A, 2, &ClientVersion, &result_));
  EXPECT_EQ(result_, LinkOk);
  // The two reads take 16 + 4 bytes each, so the write starts at 40. A write's header is 12 bytes,
  // without a destination field, which puts its data at 52 and the end at 54.
  EXPECT_EQ(Word(40), kWriteIdentifier);
  EXPECT_EQ(Word(44), 0x330Au);
  EXPECT_EQ(Word(48), 2u);
  // The version goes out low byte first: D2 07 is 0x07D2.
  EXPECT_EQ(area_[52], 0xD2);
  EXPECT_EQ(area_[53], 0x07);
  EXPECT_EQ(CloseBatch(), 54u);

  Answer(0, {0x05, 0x00, 0x98, 0x19});
  Answer(20, {0x0C, 0x00, 0xDE, 0xFA});
  DeliverAnswers();
  EXPECT_EQ(server, 0x19980005u);
  EXPECT_EQ(simulator, 0xFADE000Cu);
}

TEST_F(RequestArea, CapacityTestSharedByReadsAndWrites) {
  struct Case {
    uint32_t used, size;
    bool fits;
  } cases[] = {
      {0, 32496, true},         {0, 32497, false},        {17, 32479, true},        {17, 32480, false},
      {0, 0xFFFFFFFFu, false},  {0, 0xFFFFFFF0u, false},  {32496, 0, true},         {32497, 0, false},
  };
  // A request fits while used + 16 + size is at most 0x7F00 (32512): 17 + 16 + 32479 just does.
  // The two huge sizes would wrap in a 32-bit sum, 0xFFFFFFF0 + 16 giving 0, and must still be
  // refused.
  for (const Case& c : cases) EXPECT_EQ(RequestFits(c.used, c.size), c.fits) << c.used << " + " << c.size;

  // Through the real operations on an empty area: a read may end exactly at 0x7F00, a write 4 bytes before.
  std::vector<uint8_t> source(32497, 0x5A);
  ASSERT_TRUE(LinkRead(1, 32496, nullptr, &result_));
  EXPECT_EQ(Used(), 0x7F00u);
  // Rewinds the area so the next request is tested from 0 again. The terminator here goes in at
  // 0x7F00 itself, so the area must be at least four bytes longer than the capacity limit.
  CloseBatch();
  EXPECT_FALSE(LinkRead(1, 32497, nullptr, &result_));
  EXPECT_EQ(result_, LinkBufferFull);
  ASSERT_TRUE(LinkWrite(2, 32496, source.data(), &result_));
  // The shared test counts 16 header bytes for a write too, though it uses 12, hence the 4 bytes
  // left over.
  EXPECT_EQ(Used(), 0x7F00u - 4);
  CloseBatch();
  EXPECT_FALSE(LinkWrite(2, 32497, source.data(), &result_));
  EXPECT_EQ(result_, LinkBufferFull);
}

TEST_F(RequestArea, RefusedRequestLeavesTheQueueAsItWas) {
  uint8_t kept = 0;
  ASSERT_TRUE(LinkRead(0x2E80, 1, &kept, &result_));
  // Marks the space behind the first record again, so a header written before the capacity test
  // would show.
  std::memset(area_.get() + 17, 0xCC, 64);
  EXPECT_FALSE(LinkRead(0x10, 0xFFFFFFF0u, nullptr, &result_));
  EXPECT_EQ(result_, LinkBufferFull);
  // One byte too many: 17 + 16 + 32480 is 32513. The null source is not read, as the request is
  // refused first.
  EXPECT_FALSE(LinkWrite(0x10, 32480, nullptr, &result_));
  EXPECT_EQ(Used(), 17u);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(area_[17 + i], 0xCC) << "nothing written at " << 17 + i;

  EXPECT_EQ(CloseBatch(), 17u);
  Answer(0, {9});
  DeliverAnswers();
  EXPECT_EQ(kept, 9) << "the request queued before the refusal is still sent";
}

TEST_F(RequestArea, ClosedLinkRefusesEverything) {
  // Null pointers are what a closed link looks like. The fixture still owns the area, so the end
  // of the test can check that nothing was written to it.
  FsuipcLink.View = nullptr;
  FsuipcLink.NextFree = nullptr;
  uint8_t destination = 1;
  EXPECT_FALSE(LinkRead(0, 1, &destination, &result_));
  EXPECT_EQ(result_, LinkNotOpen);
  // Reset so that the write has to report LinkNotOpen itself and can't pass on the read's result.
  result_ = LinkOk;
  EXPECT_FALSE(LinkWrite(0, 1, &destination, &result_));
  EXPECT_EQ(result_, LinkNotOpen);
  for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(area_[i], 0xCC);
}

TEST_F(RequestArea, NullDestinationAndEmptyReadAreSentButNothingIsCopied) {
  uint8_t after = 0;
  ASSERT_TRUE(LinkRead(0x100, 2, nullptr, &result_));
  ASSERT_TRUE(LinkRead(0x200, 0, &after, &result_));
  EXPECT_EQ(Used(), 18u + 16u) << "an empty read takes 16 bytes";
  EXPECT_EQ(Word(12), 0u);
  ASSERT_TRUE(LinkRead(0x300, 1, &after, &result_));
  EXPECT_EQ(CloseBatch(), 51u);
  Answer(0, {1, 2});
  // The third read lies behind records of 18 and 16 bytes, so the walk must step over both,
  // copying nothing, to find it at 34.
  Answer(34, {42});
  DeliverAnswers();
  EXPECT_EQ(after, 42);
}

TEST_F(RequestArea, AnEmptyQueueStartsANewList) {
  // A batch that was closed but never answered (a failed exchange) must not leak into the next one.
  uint8_t old_a = 0x11, old_b = 0x22, fresh = 0;
  ASSERT_TRUE(LinkRead(0x10, 1, &old_a, &result_));
  ASSERT_TRUE(LinkRead(0x11, 1, &old_b, &result_));
  CloseBatch();
  ASSERT_TRUE(LinkRead(0x12, 1, &fresh, &result_));
  // The list of queued records outlives CloseBatch because DeliverAnswers needs it. The first
  // request into an empty area starts it over, so the two old records are gone and only the new
  // one counts.
  EXPECT_EQ(QueuedRecordCount, 1u);
  EXPECT_EQ(CloseBatch(), 17u);
  Answer(0, {0x33});
  // Byte 33 is where the old second read had its data; a walk still using the old list could copy
  // it into old_b.
  area_[17 + 16] = 0x44;  // leftovers of the old batch behind the terminator
  DeliverAnswers();
  EXPECT_EQ(fresh, 0x33);
  EXPECT_EQ(old_a, 0x11);
  EXPECT_EQ(old_b, 0x22);
}

TEST_F(RequestArea, ListHoldsTheLargestPossibleBatch) {
  // Empty writes are the smallest records (12 bytes); the capacity test still lets 2709 of them in.
  uint32_t accepted = 0;
  while (LinkWrite(0x4000, 0, nullptr, &result_)) ++accepted;
  EXPECT_EQ(result_, LinkBufferFull);
  // A write is accepted while used is at most 32512 - 16 = 32496, which is 12 * 2708. The 2709th
  // therefore still fits and brings used to 32508; the next is refused.
  EXPECT_EQ(accepted, 2709u);
  EXPECT_EQ(accepted, kMaxQueuedRecords);
  EXPECT_EQ(CloseBatch(), 2709u * 12);
  DeliverAnswers();
}

// The peer's rewrites of the area after the reply. Destinations sit between guard bytes on the heap.
struct Guarded {
  // Eight guard bytes, eight target bytes, eight guard bytes: a copy that is too long or starts
  // too early changes a guard.
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[3 * 8]};
  Guarded() { std::memset(bytes.get(), 0xEE, 24); }
  uint8_t* target() { return bytes.get() + 8; }
  bool guards_intact() const {
    for (int i = 0; i < 8; ++i)
      if (bytes[i] != 0xEE || bytes[16 + i] != 0xEE) return false;
    return true;
  }
};

TEST_F(RequestArea, HostilePeerRewritesEndTheWalkWhereTheyAre) {
  enum Rewrite { kIdentifierUnknown, kIdentifierToWrite, kIdentifierToZero, kSizeLarger, kSizeSmaller };
  for (Rewrite rewrite : {kIdentifierUnknown, kIdentifierToWrite, kIdentifierToZero, kSizeLarger, kSizeSmaller}) {
    SCOPED_TRACE(rewrite);
    // Each rewrite needs a fresh area and an empty queue, since the walk before it changed the
    // records.
    SetUp();
    Guarded first, second, third;
    ASSERT_TRUE(LinkRead(0x10, 8, first.target(), &result_));   // at 0
    ASSERT_TRUE(LinkRead(0x20, 8, second.target(), &result_));  // at 24
    ASSERT_TRUE(LinkRead(0x30, 8, third.target(), &result_));   // at 48
    ASSERT_EQ(CloseBatch(), 72u);
    // All three reads get data, so a target still at 0xEE was refused by the walk and not merely
    // left unanswered.
    for (uint32_t at : {0u, 24u, 48u}) std::memset(area_.get() + at + 16, 0xAB, 8);
    switch (rewrite) {
      case kIdentifierUnknown: PutAreaWord(area_.get() + 24, 7); break;
      case kIdentifierToWrite: PutAreaWord(area_.get() + 24, kWriteIdentifier); break;
      case kIdentifierToZero: PutAreaWord(area_.get() + 24, 0); break;
      case kSizeLarger: PutAreaWord(area_.get() + 24 + 8, 5000); break;
      // A smaller size would fit the target, yet it ends the walk too: the size must equal the one
      // queued.
      case kSizeSmaller: PutAreaWord(area_.get() + 24 + 8, 4); break;
    }
    DeliverAnswers();
    EXPECT_EQ(first.target()[0], 0xAB) << "reads before the rewritten record are delivered";
    EXPECT_EQ(second.target()[0], 0xEE);
    EXPECT_EQ(third.target()[0], 0xEE) << "reads behind it are not";
    EXPECT_EQ(Word(24), 0u) << "its identifier is zeroed";
    // The walk stops at the bad record and does not touch the identifiers behind it.
    EXPECT_EQ(Word(48), kReadIdentifier);
    EXPECT_TRUE(first.guards_intact() && second.guards_intact() && third.guards_intact());
  }
}

TEST_F(RequestArea, PeerCannotSteerDestinationsOrExtendTheBatch) {
  Guarded mine;
  ASSERT_TRUE(LinkRead(0x10, 8, mine.target(), &result_));
  ASSERT_EQ(CloseBatch(), 24u);
  Answer(0, {1, 2, 3, 4, 5, 6, 7, 8});
  // A rewritten destination field, and a forged read where the terminator was.
  uint8_t decoy[8] = {};
  // The field at 12 is only sent along; the copy goes to the destination kept on this side, so the
  // answer still reaches mine.
  PutAreaWord(area_.get() + 12, DestinationField(decoy));
  // Builds a read header over the terminator at 24, with its size at 32 and its destination at 36.
  // The walk ends with the queued records, not at a zero word.
  PutAreaWord(area_.get() + 24, kReadIdentifier);
  PutAreaWord(area_.get() + 32, 4000);
  PutAreaWord(area_.get() + 36, DestinationField(decoy));
  DeliverAnswers();
  EXPECT_EQ(mine.target()[7], 8);
  EXPECT_TRUE(mine.guards_intact());
  for (uint8_t b : decoy) EXPECT_EQ(b, 0);
  EXPECT_EQ(Word(24), kReadIdentifier) << "records past the terminator are not looked at";
}

TEST_F(RequestArea, WritesAreSkippedByTheWalk) {
  uint8_t behind = 0;
  const uint8_t payload[3] = {1, 2, 3};
  ASSERT_TRUE(LinkWrite(0x500, 3, payload, &result_));
  ASSERT_TRUE(LinkRead(0x501, 1, &behind, &result_));
  // The write takes 12 + 3 bytes, so the read starts at 15. The walk has to step by a write's
  // shorter header to find it.
  EXPECT_EQ(CloseBatch(), 15u + 17u);
  Answer(15, {0x77});
  DeliverAnswers();
  EXPECT_EQ(behind, 0x77);
  // The first and last payload bytes are still in place, so the walk left the write's data alone.
  EXPECT_EQ(area_[12], 1);
  EXPECT_EQ(area_[14], 3);
}

}  // namespace
