// Sending one batch to the server window and handing out the answers.
#include "link/link_process.h"

#include <windows.h>

#include "link/fsuipc_link.h"
#include "link/request_area.h"

namespace {
// Nine attempts of up to 2000 ms, each followed by a 100 ms pause, can keep the caller and its
// LinkMutex for about 18.9 seconds.
constexpr int kSendAttempts = 9;
constexpr UINT kSendTimeoutMs = 2000;
constexpr DWORD kRetryPauseMs = 100;
}  // namespace

bool LinkProcess(LinkResult* result) {
  if (!FsuipcLink.View) {
    *result = LinkNotOpen;
    return false;
  }
  if (FsuipcLink.NextFree == FsuipcLink.View) {
    *result = LinkNothingQueued;
    return false;
  }
  // Rewinds NextFree before sending, so a failed or refused batch is dropped rather than sent
  // again with the next one.
  CloseBatch();

  DWORD_PTR reply = 0;
  DWORD last_error = 0;
  bool handled = false;
  for (int attempt = 0; attempt < kSendAttempts && !handled; ++attempt) {
    // SendMessageTimeoutA does not set the last error on every failure path.
    SetLastError(0);
    if (SendMessageTimeoutA(static_cast<HWND>(FsuipcLink.ServerWindow), FsuipcLink.MessageId,
                            static_cast<WPARAM>(FsuipcLink.MappingAtom), 0, SMTO_BLOCK, kSendTimeoutMs, &reply)) {
      handled = true;
    } else {
      // Read before Sleep, which may change the thread's last error; the last failed attempt
      // decides the result code.
      last_error = GetLastError();
      Sleep(kRetryPauseMs);
    }
  }
  if (!handled) {
    *result = last_error ? LinkSendFailedWithError : LinkSendFailedNoError;
    return false;
  }
  if (reply != 1) {
    *result = LinkRequestRefused;
    return false;
  }
  DeliverAnswers();
  *result = LinkOk;
  return true;
}
