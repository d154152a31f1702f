/*
 * Dispatches one waiting message, so its window procedure has finished before the caller gets its
 * number.
 */
#include "cover/message_pump.h"

#include <windows.h>

bool PumpOneMessage(int32_t& message) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return false;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  message = static_cast<int32_t>(msg.message);
  return true;
}
