// ombrivo_bench.exe: what Ombrivo costs, each figure beside the limit it is held to, both measured
// in the same run on the same machine, printed as a Markdown table. Run by scripts/bench inside a
// Wine session of its own; never a pass or fail, only figures. One file per benchmark beside this
// one; this file runs them in order and hands each what an earlier one found.
//   ombrivo_bench.exe [--quick]     (--quick: fewer rounds and shorter idle windows, for trying it)
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "bench_names.h"
#include "bench_options.h"
#include "bench_processes_win32.h"
#include "bench_table.h"
#include "call_costs_bench_win32.h"
#include "copies_bench_win32.h"
#include "exchange_bench_win32.h"
#include "fade_bench_win32.h"
#include "idle_bench_win32.h"
#include "latency_bench_win32.h"
#include "ombrivo_process.h"
#include "standin_driver.h"
#include "startup_size_bench_win32.h"
#include "unix_side_win32.h"

int main(int argc, char** argv) {
  BenchOptions options;
  if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) options = QuickBenchOptions();
  options.UnixSide = SessionCpuNs("wineserver") >= 0;
  if (!options.UnixSide) AddNote("no Linux side (/proc) seen: processor times are the system's own counts");

  BenchExchange(options);
  const CpuWindow floor = MeasureSleepsOnly(options);
  OmbrivoMemory memory;
  IdleFigures idle;
  {
    standin::Standin server;
    // Its window (586 by 397) lies under the cover (300, 200, 200 by 150) the whole time, as a
    // cockpit's simulator window does: the cover's look for windows over it finds one on every look.
    if (!server.Start("--pos 100 100")) {
      AddNote("the stand-in did not start");
    } else {
      {
        wintest::OmbrivoProcess ombrivo;
        if (ombrivo.Start(wintest::IniText(300, 200, 200, 150, kBenchDimmerOffset)) && ombrivo.WaitConnected(true)) {
          Sleep(2000);
          idle = BenchIdle(options, ombrivo, server, floor);
          BenchLatency(options, ombrivo, server);
          const PROCESS_MEMORY_COUNTERS_EX m = Memory(ombrivo.Process.process);
          memory.PeakWorkingSet = m.PeakWorkingSetSize;
          memory.Commit = Commit(m);
        } else {
          AddNote("idle and latency: Ombrivo did not connect");
        }
      }
      memory.PeakWorkingSet = std::max(memory.PeakWorkingSet, BenchFades(server));
    }
  }
  BenchCopies(options);
  BenchStartAndSize(options, memory, idle.CallsProgramPeak);
  BenchCallCosts();
  PrintTable();
  return 0;
}
