// A hostile peer: a real batch is queued in a byte area, the input overwrites the area as the server
// could, then the answer walk runs. Destinations are exact-size heap blocks, so ASan sees any stray byte.
// Input: byte 0 picks the batch shape, the rest lands in the area from a position picked by bytes 1-2.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "link/fsuipc_link.h"
#include "link/request_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static uint8_t* area = new uint8_t[kRequestAreaSize];
  std::memset(area, 0, kRequestAreaSize);
  FsuipcLink = FsuipcLinkRecord{};
  FsuipcLink.View = area;
  FsuipcLink.NextFree = area;

  const uint8_t shape = data[0];
  LinkResult result = LinkOk;
  std::unique_ptr<uint8_t[]> plain[4];
  std::unique_ptr<std::atomic<uint8_t>[]> bytes(new std::atomic<uint8_t>[3]);
  for (int i = 0; i < 3; ++i) bytes[i].store(0);
  // The poll batch, always: avionics, power, and a dimmer when bit 0 asks for it.
  LinkRead(0x2E80, 1, &bytes[0], &result);
  LinkRead(0x9000, 1, &bytes[1], &result);
  if (shape & 1) LinkRead(0x1234, 1, &bytes[2], &result);
  // Then reads of various sizes, a write, a null destination and an empty read, as the shape says.
  for (int i = 0; i < 4; ++i) {
    if (!(shape & (2 << i))) continue;
    const uint32_t n = 1u + static_cast<uint32_t>(i) * 37u;
    plain[i].reset(new uint8_t[n]);
    LinkRead(0x3000 + static_cast<uint32_t>(i), n, plain[i].get(), &result);
  }
  const uint8_t payload[5] = {1, 2, 3, 4, 5};
  if (shape & 0x20) LinkWrite(0x330A, 5, payload, &result);
  if (shape & 0x40) LinkRead(0x100, 9, nullptr, &result);
  if (shape & 0x80) LinkRead(0x200, 0, &bytes[2], &result);
  const uint32_t terminator = CloseBatch();

  const size_t start = (static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8) % (terminator + 5);
  size_t n = size - 3;
  if (n > kRequestAreaSize - start) n = kRequestAreaSize - start;
  std::memcpy(area + start, data + 3, n);

  DeliverAnswers();
  FsuipcLink = FsuipcLinkRecord{};
  return 0;
}
