// The program's picture of the simulator. Written by the link workers under LinkMutex (the answer
// walk stores straight into these bytes); read by the user-interface thread without the lock.
// Each field is its own atomic byte, so every unlocked read sees an old or a new value, never a torn one.
#pragma once

#include <atomic>
#include <cstdint>

struct SimSnapshotRecord {
  std::atomic<uint8_t> Avionics{0};
  std::atomic<uint8_t> Power{0};
  std::atomic<uint8_t> Dimmer{0};
  std::atomic<uint8_t> Connected{0};
};

extern SimSnapshotRecord SimSnapshot;
