/*
 * Scales performance counter ticks to milliseconds, with the frequency fetched once on first use;
 * the wait polls that same clock until its deadline.
 */
#include "bench_clock_win32.h"

#include <windows.h>

double NowMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Spin(double us) {
  const double end = NowMs() + us / 1000.0;
  while (NowMs() < end) {
  }
}
