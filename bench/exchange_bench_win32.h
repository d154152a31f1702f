// 1. One poll exchange (LinkProcess with three 1-byte reads, to the stand-in) against a bare
// SendMessageTimeoutA round trip to a window that answers at once.
#pragma once

#include "bench_options.h"

void BenchExchange(const BenchOptions& options);
