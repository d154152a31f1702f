#include "latency_bench_win32.h"

#include <random>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_statistics.h"
#include "bench_table.h"

void BenchLatency(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, standin::Standin& server) {
  server.Send("avionics 1");
  server.Send("power 1");
  const std::string set_dimmer = "set " + std::to_string(kBenchDimmerOffset) + " ";
  server.Send(set_dimmer + "0");
  if (!ombrivo.WaitAlpha(255, 10000) || ombrivo.WaitSteadyAlpha(300, 10000) != 255) {
    AddNote("latency: the cover did not settle");
    return;
  }
  // A dimmer change while powered moves the alpha in one step, without a fade.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> dimmer(0, 255), gap_ms(20, 90);
  std::vector<double> latencies;
  int current = 0, missed = 0;
  for (int i = 0; i < options.LatencyChanges; ++i) {
    // A repeated value is drawn again, because the alpha would already match and count as an
    // instant change.
    int next = current;
    while (next == current) next = dimmer(random);
    const int want = 255 - next;
    const double t0 = NowMs();
    server.Send(set_dimmer + std::to_string(next));
    // t1 moves only after a look that did not match, so a success is stamped with the last look
    // before it, and a difference of 2000 ms or more means a miss.
    double t1 = NowMs();
    while (wintest::LayeredAlpha(ombrivo.Window) != want && (t1 = NowMs()) - t0 < 2000) Spin(100);
    if (t1 - t0 >= 2000)
      ++missed;
    else
      latencies.push_back(t1 - t0);
    current = next;
    // The varied gap keeps the changes from falling at one fixed point of the poll and pass
    // periods.
    Sleep(gap_ms(random));
  }
  if (missed) AddNote("latency: " + std::to_string(missed) + " changes not seen within 2 s");
  AddRow("Latency, stand-in byte change to first alpha change, median of " + std::to_string(latencies.size()),
         Fmt("%.1f ms", Median(latencies)), "design bound: 10 ms poll + 50 ms pass = 60 ms", Median(latencies) / 60.0,
         "-");
  AddRow("Latency, 99th percentile", Fmt("%.1f ms", Percentile(latencies, 99)), "design bound 60 ms",
         Percentile(latencies, 99) / 60.0, "p99 <= 70 ms");
  AddRow("Latency, largest", Fmt("%.1f ms", Percentile(latencies, 100)), "design bound 60 ms",
         Percentile(latencies, 100) / 60.0, "-");
}
