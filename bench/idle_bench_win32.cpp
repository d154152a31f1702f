#include "idle_bench_win32.h"

#include <cmath>
#include <string>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_processes_win32.h"
#include "bench_statistics.h"
#include "bench_table.h"
#include "unix_side_win32.h"

namespace {

template <class Sample>
CpuWindow MeasureOver(unsigned ms, Sample sample) {
  const CpuWindow before = sample();
  const double t = NowMs();
  Sleep(ms);
  const CpuWindow after = sample();
  CpuWindow d;
  d.Seconds = (NowMs() - t) / 1000.0;
  auto delta = [](long long a, long long b) { return a < 0 || b < 0 ? -1 : b - a; };
  d.Process = delta(before.Process, after.Process);
  d.Standin = delta(before.Standin, after.Standin);
  d.Wineserver = delta(before.Wineserver, after.Wineserver);
  d.XServer = delta(before.XServer, after.XServer);
  d.Other = delta(before.Other, after.Other);
  d.Exchanges = delta(before.Exchanges, after.Exchanges);
  return d;
}

double Share(long long ns, const CpuWindow& w) { return CorePercent(ns, w.Seconds); }

// Ombrivo side by side with a program that makes the same waits and the same calls as its idle
// passes and polls, against peers that answer at once: the same window of time, the same load.
CpuWindow MeasureBesideCalls(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, IdleFigures* figures) {
  wintest::ChildProcess echo, calls;
  if (!echo.Start(Exe("bench_echo_window.exe"), "", "") || !WaitWindow(kEchoClassName, echo.pid, 20000) ||
      !calls.Start(Exe("bench_sleeps_only.exe"), "--calls", "")) {
    AddNote("idle: the echo window or the calls program did not start");
    return CpuWindow();
  }
  Sleep(1500);
  const CpuWindow window = MeasureOver(options.IdleMs, [&] {
    CpuWindow s;
    s.Process = CpuNs(ombrivo.Process.process, "\\Ombrivo.exe");
    s.Other = CpuNs(calls.process, "\\bench_sleeps_only.exe");
    return s;
  });
  figures->CallsProgramPeak = Memory(calls.process).PeakWorkingSetSize;
  return window;
}

}  // namespace

CpuWindow MeasureSleepsOnly(const BenchOptions& options) {
  wintest::ChildProcess sleeps;
  if (!sleeps.Start(Exe("bench_sleeps_only.exe"), "", "")) {
    AddNote("idle: the sleeps-only program did not start");
    return CpuWindow();
  }
  Sleep(1500);
  return MeasureOver(options.IdleMs, [&] {
    CpuWindow s;
    s.Process = CpuNs(sleeps.process, "\\bench_sleeps_only.exe");
    s.Wineserver = SessionCpuNs("wineserver");
    s.XServer = SessionCpuNs("Xvfb");
    return s;
  });
}

IdleFigures BenchIdle(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, standin::Standin& server,
                      const CpuWindow& floor, const ExchangeFigures& exchange) {
  IdleFigures figures;
  const CpuWindow idle = MeasureOver(options.IdleMs, [&] {
    CpuWindow s;
    s.Process = CpuNs(ombrivo.Process.process, "\\Ombrivo.exe");
    s.Standin = CpuNs(server.Process.process, "\\OmbrivoStandin.exe");
    s.Wineserver = SessionCpuNs("wineserver");
    s.XServer = SessionCpuNs("Xvfb");
    s.Exchanges = ExchangesServed(server);
    return s;
  });
  const CpuWindow beside = MeasureBesideCalls(options, ombrivo, &figures);
  if (!ombrivo.ShowsConnected()) AddNote("idle: Ombrivo was not connected at the end of its window");
  AddRow("Idle processor time, Ombrivo connected and polling" + Fmt(" over %.0f s", idle.Seconds),
         CoreText(idle.Process, idle.Seconds),
         "sleeps-only program (10 ms and 1000 ms threads, 50 ms PeekMessage loop): " +
             CoreText(floor.Process, floor.Seconds),
         Share(idle.Process, idle) / Share(floor.Process, floor), "<= 2.0");
  AddRow("  side by side with the same sleeps plus the calls its idle passes and polls make (the title read "
         "back and compared every pass, a bare round trip every poll)" +
             Fmt(", over the same %.0f s", beside.Seconds),
         CoreText(beside.Process, beside.Seconds), "that program: " + CoreText(beside.Other, beside.Seconds),
         Share(beside.Process, beside) / Share(beside.Other, beside), "-");
  // Where the time beyond the sleeps goes: nearly all of it is the polls, each one round trip.
  const double polls_per_second = idle.Exchanges < 0 ? NAN : static_cast<double>(idle.Exchanges) / idle.Seconds;
  const double polls_percent = polls_per_second * exchange.ClientUs / 1e4;
  const double beyond_sleeps = Share(idle.Process, idle) - Share(floor.Process, floor);
  AddRow("  of which its polls: " + Fmt("%.0f", polls_per_second) + " exchanges a second, each " +
             Fmt("%.1f us", exchange.ClientUs) + " of processor time (the client side of the exchange above)",
         Fmt("%.3f %% of a core", polls_percent),
         "what Ombrivo costs beyond the sleeps-only program: " + Fmt("%.3f %% of a core", beyond_sleeps),
         polls_percent / beyond_sleeps, "-");
  AddRow("  the stand-in's share, serving those polls", CoreText(idle.Standin, idle.Seconds), "-", NAN, "-");
  AddRow("  wineserver's share (Linux side)", CoreText(idle.Wineserver, idle.Seconds),
         "while the sleeps-only program ran: " + CoreText(floor.Wineserver, floor.Seconds),
         Share(idle.Wineserver, idle) / Share(floor.Wineserver, floor), "-");
  AddRow("  the X server's share (Xvfb, Linux side)", CoreText(idle.XServer, idle.Seconds),
         "while the sleeps-only program ran: " + CoreText(floor.XServer, floor.Seconds),
         Share(idle.XServer, idle) / Share(floor.XServer, floor), "-");
  return figures;
}
