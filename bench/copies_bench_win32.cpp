#include "copies_bench_win32.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_processes_win32.h"
#include "bench_statistics.h"
#include "bench_table.h"
#include "ombrivo_process.h"
#include "standin_driver.h"
#include "unix_side_win32.h"

namespace {

// Must not be less than the largest entry of kCopyCounts: BenchCopies indexes an array of this
// size up to that count.
constexpr int kMostCopies = 8;
constexpr int kCopyCounts[] = {1, 4, 8};
constexpr const char* kOmbrivoUnixName = "\\Ombrivo.exe";

// One copy and the Unix process that runs it. Every copy has the same command line, so each is told
// apart by the Unix process that appeared when it started.
struct Copy {
  wintest::OmbrivoProcess Ombrivo;
  unsigned UnixPid = 0;  // 0: not known; Windows's own count is used
};

long long CopyCpuNs(const Copy& c) { return ProcessCpuNs(c.UnixPid, c.Ombrivo.Process.process); }

// Lists the Unix processes before the start, so the new one can be told from those already there.
// Positions go four to a row: index 5 lands at x 180, y 210. A copy whose Unix process is not
// found still counts as started.
bool StartCopy(Copy* c, int index) {
  const std::vector<unsigned> before = SessionUnixPids(kOmbrivoUnixName);
  // Laid side by side on the screen, as gauges on a panel are.
  const int x = 20 + 160 * (index % 4), y = 20 + 190 * (index / 4);
  if (!c->Ombrivo.Start(wintest::IniText(x, y, 140, 140, kBenchDimmerOffset), "copy")) return false;
  c->UnixPid = NewSessionUnixPid(before, kOmbrivoUnixName);
  return true;
}

struct CopiesWindow {
  int Copies = 0;
  double Seconds = 0;
  double ExchangesPerSecond = NAN;
  long long StandinNs = -1, WineserverNs = -1;
  std::vector<double> CopyPercent;  // each copy's share of a core
};

// A counter unknown at either end must not be subtracted, since -1 would pass for a real reading.
// The totals then keep their defaults of NaN or -1, and a copy gets a NaN share, which Mean leaves
// out.
CopiesWindow Measure(const BenchOptions& options, standin::Standin& server, Copy* copies, int count) {
  CopiesWindow w;
  w.Copies = count;
  std::vector<long long> before(count);
  const long long exchanges0 = ExchangesServed(server);
  const long long standin0 = CpuNs(server.Process.process, "\\OmbrivoStandin.exe");
  const long long wineserver0 = SessionCpuNs("wineserver");
  // The copies are read last on both sides of the sleep, next to the two clock readings, so their
  // time is divided by nearly the span it covers.
  for (int i = 0; i < count; ++i) before[i] = CopyCpuNs(copies[i]);
  const double t = NowMs();
  Sleep(options.CopiesMs);
  const long long exchanges1 = ExchangesServed(server);
  const long long standin1 = CpuNs(server.Process.process, "\\OmbrivoStandin.exe");
  const long long wineserver1 = SessionCpuNs("wineserver");
  std::vector<long long> after(count);
  for (int i = 0; i < count; ++i) after[i] = CopyCpuNs(copies[i]);
  // Taken from the clock and not from CopiesMs, because Sleep can overrun and the second set of
  // readings takes time too.
  w.Seconds = (NowMs() - t) / 1000.0;
  if (exchanges0 >= 0 && exchanges1 >= 0)
    w.ExchangesPerSecond = static_cast<double>(exchanges1 - exchanges0) / w.Seconds;
  if (standin0 >= 0 && standin1 >= 0) w.StandinNs = standin1 - standin0;
  if (wineserver0 >= 0 && wineserver1 >= 0) w.WineserverNs = wineserver1 - wineserver0;
  for (int i = 0; i < count; ++i)
    w.CopyPercent.push_back(before[i] < 0 || after[i] < 0 ? NAN : CorePercent(after[i] - before[i], w.Seconds));
  return w;
}

double Largest(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }

// Compares a window with the single-copy one; for that window itself the comparison and ratio are
// dashes. Ratios are taken between shares of a core, not raw nanoseconds, because two windows need
// not last equally long. An unknown time becomes NaN and carries through to a "-" ratio.
void AddRows(const CopiesWindow& w, const CopiesWindow& one) {
  const std::string n = std::to_string(w.Copies);
  // Four copies should make 400 polls a second, so 380 exchanges served give a ratio of 0.95.
  const double polls = 100.0 * w.Copies;  // one poll every 10 ms each
  AddRow(n + (w.Copies == 1 ? " copy" : " copies") + " of Ombrivo polling one stand-in" +
             Fmt(", over %.0f s: exchanges it serves", w.Seconds),
         Fmt("%.0f /s", w.ExchangesPerSecond), n + " x one poll per 10 ms: " + Fmt("%.0f /s", polls),
         w.ExchangesPerSecond / polls, "-");
  const bool first = w.Copies == one.Copies;
  AddRow("  the stand-in's processor time (the simulator's side)", CoreText(w.StandinNs, w.Seconds),
         first ? "-" : "with one copy: " + CoreText(one.StandinNs, one.Seconds),
         first ? NAN : CorePercent(w.StandinNs, w.Seconds) / CorePercent(one.StandinNs, one.Seconds), "-");
  AddRow("  each copy's idle processor time, mean / largest",
         Fmt("%.3f", Mean(w.CopyPercent)) + Fmt(" / %.3f %% of a core", Largest(w.CopyPercent)),
         first ? "-" : "one copy alone: " + Fmt("%.3f %% of a core", Mean(one.CopyPercent)),
         first ? NAN : Mean(w.CopyPercent) / Mean(one.CopyPercent), "-");
  AddRow("  wineserver's share (Linux side)", CoreText(w.WineserverNs, w.Seconds),
         first ? "-" : "with one copy: " + CoreText(one.WineserverNs, one.Seconds),
         first ? NAN : CorePercent(w.WineserverNs, w.Seconds) / CorePercent(one.WineserverNs, one.Seconds), "-");
}

}  // namespace

void BenchCopies(const BenchOptions& options) {
  standin::Standin server;
  if (!server.Start("")) {
    AddNote("copies: the stand-in did not start");
    return;
  }
  // Power on and avionics off: every cover stays opaque, nothing fades, the copies only poll.
  server.Send("power 1");
  Copy copies[kMostCopies];
  int started = 0;
  CopiesWindow one;
  for (int count : kCopyCounts) {
    // Copies already running are kept: the count of 4 starts three more beside the first, and the
    // count of 8 another four.
    for (; started < count; ++started) {
      if (!StartCopy(&copies[started], started)) {
        AddNote("copies: copy " + std::to_string(started + 1) + " did not start");
        return;
      }
      if (!copies[started].UnixPid && options.UnixSide)
        AddNote("copies: copy " + std::to_string(started + 1) + "'s Unix process not found; Windows's count used");
    }
    for (int i = 0; i < count; ++i) {
      if (!copies[i].Ombrivo.WaitConnected(true)) {
        AddNote("copies: copy " + std::to_string(i + 1) + " did not connect");
        return;
      }
    }
    // Time to settle after connecting, so that start-up work stays out of the idle window.
    Sleep(2000);
    const CopiesWindow w = Measure(options, server, copies, count);
    for (int i = 0; i < count; ++i)
      if (!copies[i].Ombrivo.ShowsConnected())
        AddNote("copies: copy " + std::to_string(i + 1) + " was not connected at the end of its window");
    // Relies on 1 being the first count; otherwise AddRows would compare against an empty window.
    if (count == 1) one = w;
    AddRows(w, one);
  }
}
