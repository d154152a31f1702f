// Batches exchanged with a real server process: layout as the server sees it, limits, refusals,
// a server that stops answering or goes away, and answers whose headers come back rewritten.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "link/fsuipc_link.h"
#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "link_test_support.h"

namespace {

using ExchangeTest = OpenLink;

TEST_F(ExchangeTest, ThreeOneByteReadsGoAsOneMessage) {
  standin_.Send("avionics 1");
  standin_.Send("power 3");
  standin_.Send("set 0x1234 200");
  std::atomic<uint8_t> a{0}, b{0}, c{0};
  ASSERT_TRUE(LinkRead(0x2E80, 1, &a, &result_));
  ASSERT_TRUE(LinkRead(0x9000, 1, &b, &result_));
  ASSERT_TRUE(LinkRead(0x1234, 1, &c, &result_));
  ASSERT_TRUE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkOk);
  EXPECT_EQ(a.load(), 1);
  EXPECT_EQ(b.load(), 3);
  EXPECT_EQ(c.load(), 200);

  // The reads only queue; the one LinkProcess call sends them, so a single batch is expected. A
  // one-byte read takes 17 bytes, a 16-byte header and its data, which puts the records at 0, 17
  // and 34 and the end at 51.
  const auto batches = standin_.Batches(GetCurrentProcessId());
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].End, 51u);
  ASSERT_EQ(batches[0].Records.size(), 3u);
  const uint32_t offsets[] = {0x2E80, 0x9000, 0x1234};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(batches[0].Records[i].Position, 17u * i);
    EXPECT_TRUE(batches[0].Records[i].Read);
    EXPECT_EQ(batches[0].Records[i].Offset, offsets[i]);
    EXPECT_EQ(batches[0].Records[i].Size, 1u);
  }
}

TEST_F(ExchangeTest, PackedMixedBatchWithNullAndEmptyReads) {
  standin_.Send("set 0x100 0x030201 3");
  uint8_t three[3] = {}, one = 0, after = 0;
  const uint8_t payload[2] = {0xAA, 0xBB};
  ASSERT_TRUE(LinkRead(0x100, 3, three, &result_));     // at 0
  ASSERT_TRUE(LinkWrite(0x200, 2, payload, &result_));  // at 19
  // A read of n bytes takes 16 + n and a write 12 + n, with no padding between them. The null
  // target still takes its full 18 bytes, from 33 to 51; only the answer has nowhere to go.
  ASSERT_TRUE(LinkRead(0x200, 2, nullptr, &result_));   // at 33
  ASSERT_TRUE(LinkRead(0x102, 0, &one, &result_));      // at 51, no data
  ASSERT_TRUE(LinkRead(0x201, 1, &after, &result_));    // at 67
  ASSERT_TRUE(LinkProcess(&result_));
  EXPECT_EQ(three[0], 1);
  EXPECT_EQ(three[2], 3);
  // Address 0x102 holds 3 after the set command, so a byte copied for the empty read would show
  // here.
  EXPECT_EQ(one, 0);
  EXPECT_EQ(after, 0xBB) << "the write earlier in the batch is seen by the read behind it";
  const auto batches = standin_.Batches(GetCurrentProcessId());
  ASSERT_EQ(batches.size(), 1u);
  const uint32_t positions[] = {0, 19, 33, 51, 67};
  ASSERT_EQ(batches[0].Records.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(batches[0].Records[i].Position, positions[i]);
  EXPECT_EQ(batches[0].Records[1].Data, "AABB");
  EXPECT_EQ(batches[0].End, 84u);
}

TEST_F(ExchangeTest, LargestRequestsTravelAndOneByteMoreIsRefused) {
  standin_.Send("set 0x100 0xAB");
  standin_.Send("set 0x7FEF 0xCD");  // 0x100 + 32495
  std::vector<uint8_t> big(32496, 0);
  ASSERT_TRUE(LinkRead(0x100, 32496, big.data(), &result_));
  ASSERT_TRUE(LinkProcess(&result_));
  EXPECT_EQ(big.front(), 0xAB);
  EXPECT_EQ(big.back(), 0xCD);

  uint8_t small = 0;
  ASSERT_TRUE(LinkRead(0x100, 1, &small, &result_));
  // The largest read takes 16 + 32496 = 32512 bytes. With 17 already queued, this one would end at
  // 17 + 16 + 32480 = 32513, one byte too far.
  EXPECT_FALSE(LinkRead(0x100, 32497 - 17, big.data(), &result_));
  EXPECT_EQ(result_, LinkBufferFull);
  ASSERT_TRUE(LinkProcess(&result_)) << "the earlier request is still queued";
  EXPECT_EQ(small, 0xAB);

  std::vector<uint8_t> out(32497, 0x5C);
  // Writes have the same data limit as reads although their header is shorter: 12 + 32497 is
  // 32509, less than the largest read takes, and is still refused.
  EXPECT_FALSE(LinkWrite(0x100, 32497, out.data(), &result_));
  EXPECT_EQ(result_, LinkBufferFull);
  ASSERT_TRUE(LinkWrite(0x100, 32496, out.data(), &result_));
  ASSERT_TRUE(LinkProcess(&result_));
  // 92 is 0x5C. This address held 0xCD before, so the answer shows that the last byte of the write
  // arrived.
  EXPECT_EQ(standin_.Send("get 0x7FEF"), "92");
}

TEST_F(ExchangeTest, NothingQueuedSendsNothing) {
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkNothingQueued);
  EXPECT_TRUE(standin_.Batches(GetCurrentProcessId()).empty());
}

TEST_F(ExchangeTest, RefusedRepliesDeliverNothingAndEmptyTheQueue) {
  standin_.Send("power 1");
  for (const char* reply : {"reply 0", "reply 2"}) {
    SCOPED_TRACE(reply);
    standin_.Send(reply);
    // A value the server does not hold, so that a delivered answer would show.
    uint8_t power = 0x77;
    ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result_));
    EXPECT_FALSE(LinkProcess(&result_));
    EXPECT_EQ(result_, LinkRequestRefused);
    EXPECT_EQ(power, 0x77);
    EXPECT_NE(FsuipcLink.View, nullptr) << "the link stays open";
    // The refused batch is dropped: the second call finds an empty queue, and the old request
    // cannot travel with a later one.
    EXPECT_FALSE(LinkProcess(&result_));
    EXPECT_EQ(result_, LinkNothingQueued);
  }
  standin_.Send("reply 1");
  uint8_t power = 0;
  ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result_));
  ASSERT_TRUE(LinkProcess(&result_));
  EXPECT_EQ(power, 1);
}

TEST_F(ExchangeTest, RewrittenHeadersEndTheWalkAtThatRecord) {
  standin_.Send("set 0x10 0x0C0B0A 3");
  struct Case {
    const char* command;
    uint32_t rewritten;  // index of the record the server rewrites
  } cases[] = {{"corrupt id 1 7", 1}, {"corrupt size 1 200", 1}, {"corrupt size 0 0", 0}, {"corrupt id 2 2", 2}};
  // The three addresses hold 0x0A, 0x0B and 0x0C. With record 1 rewritten, got ends as 0x0A, 0xEE,
  // 0xEE: records in front of the rewritten one land, that one and those behind it do not.
  // LinkProcess succeeds all the same, so a caller cannot tell from its result that answers are
  // missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    standin_.Send(c.command);
    uint8_t got[3] = {0xEE, 0xEE, 0xEE};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(LinkRead(0x10 + i, 1, &got[i], &result_));
    ASSERT_TRUE(LinkProcess(&result_));
    EXPECT_EQ(result_, LinkOk);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(got[i], i < c.rewritten ? 0x0A + i : 0xEE) << "record " << i;
    // The word at the start of the record where the walk ended must read 0 afterwards, whichever
    // field the server rewrote.
    EXPECT_EQ(GetAreaWord(FsuipcLink.View + 17 * c.rewritten), 0u);
  }
}

TEST_F(ExchangeTest, ClosedLinkRefusesEveryOperation) {
  LinkClose();
  // Closing a link that is already closed must do no harm.
  LinkClose();
  uint8_t byte = 5;
  EXPECT_FALSE(LinkRead(0x9000, 1, &byte, &result_));
  EXPECT_EQ(result_, LinkNotOpen);
  // Reset before each call, so that LinkNotOpen must come from that call and not from the one
  // before.
  result_ = LinkOk;
  EXPECT_FALSE(LinkWrite(0x9000, 1, &byte, &result_));
  EXPECT_EQ(result_, LinkNotOpen);
  result_ = LinkOk;
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkNotOpen);
  EXPECT_TRUE(standin_.Batches(GetCurrentProcessId()).empty());
}

TEST_F(ExchangeTest, VanishedServerFailsAfterNineAttemptsWithAnError) {
  ASSERT_TRUE(standin_.Vanish());
  uint8_t power = 0x42;
  ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result_));
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkSendFailedWithError);
  EXPECT_EQ(power, 0x42);
  // A failed send empties the queue as well, so the read is not tried again by the next call.
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkNothingQueued);
}

// Nine attempts of 2000 ms and their pauses: about 19 s.
TEST_F(ExchangeTest, ServerThatStopsAnsweringTimesOutWithAnError) {
  // Each message is held for 2500 ms, longer than the 2000 ms one attempt waits, so no attempt
  // gets its answer in time.
  standin_.Send("hang 2500");
  uint8_t power = 0x42;
  ASSERT_TRUE(LinkRead(0x9000, 1, &power, &result_));
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkSendFailedWithError);
  EXPECT_EQ(power, 0x42);
  // Running out of time does not close the link; that is left to the caller.
  EXPECT_NE(FsuipcLink.View, nullptr);
  EXPECT_FALSE(LinkProcess(&result_));
  EXPECT_EQ(result_, LinkNothingQueued);
}

}  // namespace
