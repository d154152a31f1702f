// The bench's clock: the performance counter in milliseconds, busy waits finer than Sleep, and the
// mean time of a call repeated.
#pragma once

double NowMs();
// Busy-waits us microseconds: finer than Sleep, and no load on the wineserver.
void Spin(double us);

// Microseconds per call of call(i), i from 0 to n - 1, wall time.
template <class Call>
double MicrosEach(int n, Call call) {
  const double t = NowMs();
  for (int i = 0; i < n; ++i) call(i);
  return (NowMs() - t) * 1000.0 / n;
}
