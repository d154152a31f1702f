// 5. Start-up to a visible window, memory and size, each against a program that does less; the peak
// working set with a settings file holding a line of a GiB, against a start with the default file.
#pragma once

#include <windows.h>

#include "bench_options.h"

struct OmbrivoMemory {
  SIZE_T PeakWorkingSet = 0;  // the largest seen, after the fades
  SIZE_T Commit = 0;          // while connected
};

// calls_program_peak: the sleeps-and-calls program's peak working set (IdleFigures), the floor of
// Ombrivo's shape that the working set's ratio is taken against.
void BenchStartAndSize(const BenchOptions& options, const OmbrivoMemory& ombrivo, SIZE_T calls_program_peak);
