// 2. Idle processor time: Ombrivo connected and polling, nothing changing, against a program that
// makes the same waits alone; then side by side with programs that make the same waits and, step by
// step, the same calls; then side by side with a copy under a Japanese locale.
#pragma once

#include <windows.h>

#include "bench_options.h"
#include "ombrivo_process.h"
#include "standin_driver.h"

// Processor time of what ran over one window of time, in ns; -1 where unknown.
struct CpuWindow {
  double Seconds = 0;
  long long Process = -1, Standin = -1, Wineserver = -1, XServer = -1;
};

// bench_sleeps_only.exe alone, with nothing else of ours running: the floor.
CpuWindow MeasureSleepsOnly(const BenchOptions& options);

struct IdleFigures {
  // Peak working set of the program that makes Ombrivo's waits and calls: a layered window, the
  // timer library, three threads; the floor of Ombrivo's own shape.
  SIZE_T CallsProgramPeak = 0;
};

// ombrivo connected to server and polling; floor from MeasureSleepsOnly.
IdleFigures BenchIdle(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, standin::Standin& server,
                      const CpuWindow& floor);
