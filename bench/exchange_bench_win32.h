// 1. One poll exchange (LinkProcess with three 1-byte reads, to the stand-in) against a bare
// SendMessageTimeoutA round trip to a window that answers at once.
#pragma once

#include <cmath>

#include "bench_options.h"

struct ExchangeFigures {
  double ClientUs = NAN;  // processor time of the client side per exchange, us; NaN when not measured
};

ExchangeFigures BenchExchange(const BenchOptions& options);
