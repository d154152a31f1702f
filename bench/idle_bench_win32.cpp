/*
 * Measures the processor time of a connected, polling Ombrivo as the difference between two
 * samples of running totals taken around a sleep. MeasureSleepsOnly gives the floor that BenchIdle
 * is handed. BenchIdle then measures Ombrivo without companions, beside three programs, and lastly
 * beside a second copy under another locale. Values travel by position in Deltas::Ns, so the order
 * in a sampling lambda and the indexes that read it must change together.
 */
#include "idle_bench_win32.h"

#include <cmath>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_processes_win32.h"
#include "bench_statistics.h"
#include "bench_table.h"
#include "unix_side_win32.h"

namespace {

// Processor time of each program sampled, in ns (-1 unknown), and over how long.
struct Deltas {
  double Seconds = 0;
  std::vector<long long> Ns;
};

// sample() gives every program's processor time so far, in ns, always in the same order.
template <class Sample>
Deltas MeasureOver(unsigned ms, Sample sample) {
  // The clock starts after the first sample and stops after the second, so Seconds covers the
  // sleep and the second sampling, not just ms. A late wake-up thus lengthens the divisor along
  // with the processor time.
  const std::vector<long long> before = sample();
  const double t = NowMs();
  Sleep(ms);
  const std::vector<long long> after = sample();
  Deltas d;
  d.Seconds = (NowMs() - t) / 1000.0;
  // An unknown at either end makes the difference unknown: 5000000 then 8000000 gives 3000000 ns,
  // but -1 then 8000000 gives -1 and not 8000001.
  for (size_t i = 0; i < before.size(); ++i)
    d.Ns.push_back(before[i] < 0 || after[i] < 0 ? -1 : after[i] - before[i]);
  return d;
}

CpuWindow ToCpuWindow(const Deltas& d) {
  CpuWindow w;
  w.Seconds = d.Seconds;
  w.Process = d.Ns[0];
  w.Standin = d.Ns[1];
  w.Wineserver = d.Ns[2];
  w.XServer = d.Ns[3];
  return w;
}

// Ombrivo side by side with three programs over one window of time, under the same load: its waits
// alone; the waits and a bare round trip every poll; the waits, the round trip and its idle passes'
// calls. Each is started with its own Unix process found, since all three have the same name.
Deltas MeasureBeside(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, IdleFigures* figures) {
  wintest::ChildProcess echo;
  BenchProgram sleeps, polls, calls;
  // The echo window has to exist before the others start: bench_sleeps_only.exe looks for it once,
  // at start-up, and with --polls or --calls would otherwise run without its round trips.
  if (!echo.Start(Exe("bench_echo_window.exe"), "", "") || !WaitWindow(kEchoClassName, echo.pid, 20000) ||
      !StartBenchProgram(&sleeps, "bench_sleeps_only.exe", "") ||
      !StartBenchProgram(&polls, "bench_sleeps_only.exe", "--polls") ||
      !StartBenchProgram(&calls, "bench_sleeps_only.exe", "--calls")) {
    AddNote("idle: the echo window or the programs beside Ombrivo did not start");
    return Deltas();
  }
  if (options.UnixSide && (!sleeps.UnixPid || !polls.UnixPid || !calls.UnixPid))
    AddNote("idle: a program beside Ombrivo was not told apart on the Linux side; Windows's count used");
  // Lets start-up work finish before the first sample, so that it is not counted as idle time.
  Sleep(1500);
  const Deltas d = MeasureOver(options.IdleMs, [&] {
    // This benchmark has not started a second Ombrivo yet, so the name is enough for it; the other
    // three share one name and need their own pids.
    return std::vector<long long>{CpuNs(ombrivo.Process.process, "\\Ombrivo.exe"),
                                  ProcessCpuNs(sleeps.UnixPid, sleeps.Process.process),
                                  ProcessCpuNs(polls.UnixPid, polls.Process.process),
                                  ProcessCpuNs(calls.UnixPid, calls.Process.process)};
  });
  // Read while the program still runs; the start-up and size benchmark later uses it as the floor
  // for Ombrivo's working set.
  figures->CallsProgramPeak = Memory(calls.Process.process).PeakWorkingSetSize;
  return d;
}

// Ombrivo under a Japanese locale (code page 932, where e acute reads back as other bytes), connected
// and polling side by side with ombrivo under the session's locale, over one window of time: the
// title is looked at every pass by both, and set by neither.
void BenchIdleUnderJapaneseLocale(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo) {
  const std::vector<unsigned> before = SessionUnixPids("\\Ombrivo.exe");
  wintest::OmbrivoProcess japanese;
  japanese.Locale = wintest::kJapaneseLocale;
  if (!japanese.Start(wintest::IniText(300, 200, 200, 150, kBenchDimmerOffset), "idle-ja") ||
      !japanese.WaitConnected(true)) {
    AddNote("idle under a Japanese locale: that Ombrivo did not start or connect");
    return;
  }
  const unsigned japanese_unix = NewSessionUnixPid(before, "\\Ombrivo.exe");
  // A single earlier pid must be the session copy's; with none or several the choice would be a
  // guess, and 0 marks it as not told apart.
  const unsigned session_unix = before.size() == 1 ? before[0] : 0;
  if (options.UnixSide && (!japanese_unix || !session_unix))
    AddNote("idle under a Japanese locale: a copy was not told apart on the Linux side; Windows's count used");
  if (japanese.Title() == wintest::kTitleConnected)
    AddNote("idle under a Japanese locale: its title read back as set, so its code page was not 932");
  Sleep(1500);
  const Deltas d = MeasureOver(options.IdleMs, [&] {
    return std::vector<long long>{ProcessCpuNs(japanese_unix, japanese.Process.process),
                                  ProcessCpuNs(session_unix, ombrivo.Process.process)};
  });
  if (!japanese.ShowsConnected()) AddNote("idle under a Japanese locale: it was not connected at the end");
  AddRow("Idle processor time under a Japanese locale (code page 932, where e acute reads back as other bytes), "
         "side by side with the Ombrivo above" + Fmt(", over %.0f s", d.Seconds),
         CoreText(d.Ns[0], d.Seconds), "Ombrivo under the session's locale (1252): " + CoreText(d.Ns[1], d.Seconds),
         CorePercent(d.Ns[0], d.Seconds) / CorePercent(d.Ns[1], d.Seconds), "level");
}

}  // namespace

// Fills the same fields as BenchIdle's own window, so that the shares of wineserver and the X
// server can be compared. A failed start returns zero seconds and -1 throughout.
CpuWindow MeasureSleepsOnly(const BenchOptions& options) {
  wintest::ChildProcess sleeps;
  if (!sleeps.Start(Exe("bench_sleeps_only.exe"), "", "")) {
    AddNote("idle: the sleeps-only program did not start");
    return CpuWindow();
  }
  Sleep(1500);
  return ToCpuWindow(MeasureOver(options.IdleMs, [&] {
    return std::vector<long long>{CpuNs(sleeps.process, "\\bench_sleeps_only.exe"), -1, SessionCpuNs("wineserver"),
                                  SessionCpuNs("Xvfb")};
  }));
}

IdleFigures BenchIdle(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, standin::Standin& server,
                      const CpuWindow& floor) {
  IdleFigures figures;
  // Measured before the companions start, since the wineserver and Xvfb figures cover the whole
  // session and would include the companions' traffic.
  const CpuWindow idle = ToCpuWindow(MeasureOver(options.IdleMs, [&] {
    return std::vector<long long>{CpuNs(ombrivo.Process.process, "\\Ombrivo.exe"),
                                  CpuNs(server.Process.process, "\\OmbrivoStandin.exe"), SessionCpuNs("wineserver"),
                                  SessionCpuNs("Xvfb")};
  }));
  Deltas beside = MeasureBeside(options, ombrivo, &figures);
  // After a failed start Ns is empty and this makes four unknowns; after a good run it already has
  // four entries and is left unchanged.
  beside.Ns.resize(4, -1);
  const double s = beside.Seconds;
  const long long beside_ombrivo = beside.Ns[0], beside_sleeps = beside.Ns[1], beside_polls = beside.Ns[2],
                  beside_calls = beside.Ns[3];
  if (!ombrivo.ShowsConnected()) AddNote("idle: Ombrivo was not connected at the end of its window");

  // The ratio compares shares of a core, not raw nanoseconds, as the two windows were separate and
  // may differ in length: 60 ms in 30 s and 62 ms in 31 s are both 0.2 %.
  AddRow("Idle processor time, Ombrivo connected and polling" + Fmt(" over %.0f s", idle.Seconds),
         CoreText(idle.Process, idle.Seconds),
         "sleeps-only program (10 ms and 1000 ms threads, 50 ms PeekMessage loop): " +
             CoreText(floor.Process, floor.Seconds),
         CorePercent(idle.Process, idle.Seconds) / CorePercent(floor.Process, floor.Seconds), "<= 2.0");
  AddRow("  side by side with the same sleeps plus the calls its idle passes and polls make (the title read "
         "back and compared and the foreground window read every pass, a bare round trip every poll)" +
             Fmt(", over the same %.0f s", s),
         CoreText(beside_ombrivo, s), "that program: " + CoreText(beside_calls, s),
         CorePercent(beside_ombrivo, s) / CorePercent(beside_calls, s), "-");
  AddRow("  side by side too: the same sleeps and only the round trip every poll", CoreText(beside_polls, s),
         "the same sleeps alone, side by side too: " + CoreText(beside_sleeps, s),
         CorePercent(beside_polls, s) / CorePercent(beside_sleeps, s), "-");
  AddRow("  the stand-in's share, serving those polls", CoreText(idle.Standin, idle.Seconds), "-", NAN, "-");
  AddRow("  wineserver's share (Linux side)", CoreText(idle.Wineserver, idle.Seconds),
         "while the sleeps-only program ran: " + CoreText(floor.Wineserver, floor.Seconds),
         CorePercent(idle.Wineserver, idle.Seconds) / CorePercent(floor.Wineserver, floor.Seconds), "-");
  AddRow("  the X server's share (Xvfb, Linux side)", CoreText(idle.XServer, idle.Seconds),
         "while the sleeps-only program ran: " + CoreText(floor.XServer, floor.Seconds),
         CorePercent(idle.XServer, idle.Seconds) / CorePercent(floor.XServer, floor.Seconds), "-");
  BenchIdleUnderJapaneseLocale(options, ombrivo);
  return figures;
}
