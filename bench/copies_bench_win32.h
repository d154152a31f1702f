// 7. Many gauges: 1, 4 and 8 copies of Ombrivo, each in its own folder with its own settings file,
// polling one stand-in side by side: the exchanges it serves, its processor time (it stands for the
// simulator's side) and each copy's idle processor time.
#pragma once

#include "bench_options.h"

// Starts a stand-in of its own: no other may run.
void BenchCopies(const BenchOptions& options);
