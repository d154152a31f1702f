// Result codes of the link operations. Every operation except LinkClose writes one through its
// last argument; the codes are never shown to the user.
#pragma once

#include <cstdint>

enum LinkResult : int32_t {
  LinkOk = 0,
  LinkAlreadyOpen = 1,
  LinkNoServerWindow = 2,
  LinkNoMessageId = 3,
  LinkNoAtom = 4,
  LinkNoMapping = 5,
  LinkNoView = 6,
  LinkServerRejected = 7,
  LinkSimulatorMismatch = 8,
  LinkNotOpen = 9,
  LinkNothingQueued = 10,
  LinkSendFailedNoError = 11,
  LinkSendFailedWithError = 12,
  LinkRequestRefused = 13,
  LinkFallbackServerRejected = 14,
  LinkBufferFull = 15,
};
