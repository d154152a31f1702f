// What PollWorker reads in every pass, fixed when it starts: the avionics master byte and the two
// user offsets, as the plain numbers that go into the read records.
#pragma once

#include <cstdint>

inline constexpr uint32_t kAvionicsOffset = 0x2E80;

struct PollOffsets {
  uint32_t Avionics;  // always kAvionicsOffset
  uint32_t Power;     // low 32 bits of the power offset, read whatever its value
  bool HasDimmer;     // the dimmer offset is non-zero (all 64 bits tested); without it Dimmer is 255
  uint32_t Dimmer;    // low 32 bits of the dimmer offset
};

// From the offsets as parsed from the settings texts (signed 64-bit).
inline PollOffsets MakePollOffsets(int64_t power_offset, int64_t dimmer_offset) {
  return PollOffsets{kAvionicsOffset, static_cast<uint32_t>(power_offset), dimmer_offset != 0,
                     static_cast<uint32_t>(dimmer_offset)};
}
