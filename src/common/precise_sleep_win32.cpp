/*
 * Blocks the calling thread, pairing each timer-resolution request with its matching release.
 */
#include "common/precise_sleep.h"

#include <windows.h>
#include <mmsystem.h>

void PreciseSleep(unsigned ms) {
  timeBeginPeriod(1);
  Sleep(ms);
  timeEndPeriod(1);
}
