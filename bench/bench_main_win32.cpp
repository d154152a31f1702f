// ombrivo_bench.exe: what Ombrivo costs, each figure beside the limit it is held to, both measured
// in the same run on the same machine, printed as a Markdown table. Run by scripts/bench inside a
// Wine session of its own; never a pass or fail, only figures.
//   ombrivo_bench.exe [--quick]     (--quick: fewer rounds and shorter idle windows, for trying it)
#include <windows.h>
#include <mmsystem.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_names.h"
#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "ombrivo_process.h"
#include "process_windows.h"
#include "standin_driver.h"
#include "unix_side_win32.h"

namespace {

using wintest::OmbrivoProcess;

// Ombrivo's dimmer offset. The stand-in is not told about it, so a dimmer change does not make it
// repaint its gauge, which would hold up its answer to the next poll and measure the stand-in.
constexpr uint32_t kDimmerOffset = 0x66C0;

struct Options {
  int ExchangeRounds = 7;
  int ExchangesPerRound = 4000;
  DWORD IdleMs = 30000;
  int LatencyChanges = 200;
  int StartUps = 5;
};
Options gOptions;

// ---- time and figures

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Busy-waits us microseconds: finer than Sleep, and no load on the wineserver.
void Spin(double us) {
  const double end = NowMs() + us / 1000.0;
  while (NowMs() < end) {
  }
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const double at = p / 100.0 * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}
double Median(const std::vector<double>& v) { return Percentile(v, 50); }

std::string Fmt(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

struct Row {
  std::string Figure, Measured, Against, Ratio, Goal;
};
std::vector<Row> gRows;
std::vector<std::string> gNotes;

void AddRow(const std::string& figure, const std::string& measured, const std::string& against, double ratio,
            const std::string& goal) {
  gRows.push_back(Row{figure, measured, against, std::isnan(ratio) ? "-" : Fmt("%.2f", ratio), goal});
  std::fprintf(stderr, "bench: %s: %s | %s\n", figure.c_str(), measured.c_str(), against.c_str());
}

// ---- processes

std::string Exe(const char* name) { return wintest::ExeDir() + name; }

HWND WaitWindow(const char* cls, DWORD pid, DWORD budget_ms) {
  HWND found = nullptr;
  wintest::WaitUntil(
      [&] {
        found = wintest::ProcessWindow(pid, cls);
        return found != nullptr;
      },
      budget_ms, 1);
  return found;
}

PROCESS_MEMORY_COUNTERS_EX Memory(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX m = {};
  m.cb = sizeof m;
  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m);
  return m;
}
SIZE_T Commit(const PROCESS_MEMORY_COUNTERS_EX& m) { return m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage; }

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Processor time of a process in ns: from the Linux side when there is one (exact, every thread),
// else what Windows counts.
long long CpuNs(HANDLE process, const std::string& unix_name) {
  if (!unix_name.empty()) {
    const long long ns = SessionCpuNs(unix_name);
    if (ns >= 0) return ns;
  }
  FILETIME created, ended, kernel, user;
  if (!process || !GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
  auto ticks = [](const FILETIME& f) { return static_cast<long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime; };
  return (ticks(kernel) + ticks(user)) * 100;
}

bool gUnixSide = false;
// Peak working set of the program that makes Ombrivo's waits and calls: a layered window, the
// timer library, three threads; the floor of Ombrivo's own shape.
SIZE_T gCallsProgramPeak = 0;

// ---- 1. one poll exchange against a bare round trip

void BenchExchange() {
  standin::Standin server;
  if (!server.Start("")) {
    gNotes.push_back("exchange: the stand-in did not start");
    return;
  }
  wintest::ChildProcess echo;
  HWND echo_window = nullptr;
  if (echo.Start(Exe("bench_echo_window.exe"), "", "")) echo_window = WaitWindow(kEchoClassName, echo.pid, 20000);
  const UINT echo_message = RegisterWindowMessageA(kEchoMessageName);
  LinkResult result = LinkOk;
  if (!echo_window || !LinkOpen(0, &result)) {
    gNotes.push_back("exchange: no echo window or no link (" + std::to_string(result) + ")");
    return;
  }

  std::atomic<uint8_t> avionics{0}, power{0}, dimmer{0};
  auto exchange = [&] {
    LinkRead(0x2E80, 1, &avionics, &result);
    LinkRead(0x9000, 1, &power, &result);
    LinkRead(kDimmerOffset, 1, &dimmer, &result);
    return LinkProcess(&result);
  };
  auto bare = [&] {
    DWORD_PTR reply = 0;
    return SendMessageTimeoutA(echo_window, echo_message, 0, 0, SMTO_BLOCK, 2000, &reply) != 0 && reply == 1;
  };
  // Rounds alternate, so both sides see the same machine; the median round counts.
  std::vector<double> exchange_us, bare_us;
  long long client_ns = 0, server_ns = 0, bare_client_ns = 0;
  for (int warm = 0; warm < 300; ++warm) exchange() && bare();
  for (int round = 0; round < gOptions.ExchangeRounds; ++round) {
    const long long client0 = SessionCpuNs("\\ombrivo_bench.exe"), server0 = SessionCpuNs("\\OmbrivoStandin.exe");
    double t = NowMs();
    int failures = 0;
    for (int i = 0; i < gOptions.ExchangesPerRound; ++i) failures += !exchange();
    exchange_us.push_back((NowMs() - t) * 1000.0 / gOptions.ExchangesPerRound);
    client_ns += SessionCpuNs("\\ombrivo_bench.exe") - client0;
    server_ns += SessionCpuNs("\\OmbrivoStandin.exe") - server0;
    const long long bare0 = SessionCpuNs("\\ombrivo_bench.exe");
    t = NowMs();
    for (int i = 0; i < gOptions.ExchangesPerRound; ++i) failures += !bare();
    bare_us.push_back((NowMs() - t) * 1000.0 / gOptions.ExchangesPerRound);
    bare_client_ns += SessionCpuNs("\\ombrivo_bench.exe") - bare0;
    if (failures) gNotes.push_back("exchange: " + std::to_string(failures) + " failed exchanges in a round");
  }
  LinkClose();
  const double ex = Median(exchange_us), br = Median(bare_us);
  AddRow("Poll exchange: LinkProcess with three 1-byte reads, to the stand-in",
         Fmt("%.0f /s", 1e6 / ex) + Fmt(" (%.1f us)", ex),
         "bare SendMessageTimeoutA round trip to a window returning 1: " + Fmt("%.0f /s", 1e6 / br) +
             Fmt(" (%.1f us)", br),
         ex / br, "<= 1.2");
  if (gUnixSide) {
    const double n = static_cast<double>(gOptions.ExchangeRounds) * gOptions.ExchangesPerRound;
    AddRow("  processor time per exchange: client side (LinkProcess) / server side (stand-in)",
           Fmt("%.1f us", static_cast<double>(client_ns) / n / 1000.0) +
               Fmt(" / %.1f us", static_cast<double>(server_ns) / n / 1000.0),
           "client side of the bare round trip: " + Fmt("%.1f us", static_cast<double>(bare_client_ns) / n / 1000.0),
           static_cast<double>(client_ns) / static_cast<double>(bare_client_ns), "-");
  }
}

// ---- 2. idle processor time, connected and polling, against the same sleeps alone

struct CpuWindow {
  double Seconds = 0;
  long long Process = -1, Standin = -1, Wineserver = -1, XServer = -1, Other = -1;
};

double Percent(long long ns, double seconds) { return ns < 0 ? NAN : static_cast<double>(ns) / (seconds * 1e7); }

template <class Sample>
CpuWindow MeasureIdle(Sample sample) {
  CpuWindow before = sample();
  const double t = NowMs();
  Sleep(gOptions.IdleMs);
  CpuWindow after = sample();
  CpuWindow d;
  d.Seconds = (NowMs() - t) / 1000.0;
  auto delta = [](long long a, long long b) { return a < 0 || b < 0 ? -1 : b - a; };
  d.Process = delta(before.Process, after.Process);
  d.Standin = delta(before.Standin, after.Standin);
  d.Wineserver = delta(before.Wineserver, after.Wineserver);
  d.XServer = delta(before.XServer, after.XServer);
  d.Other = delta(before.Other, after.Other);
  return d;
}

std::string PercentText(long long ns, double seconds) {
  return ns < 0 ? "n/a" : Fmt("%.3f %% of a core", Percent(ns, seconds));
}

// The same sleeps alone, with nothing else of ours running.
CpuWindow MeasureSleepsOnly() {
  wintest::ChildProcess sleeps;
  if (!sleeps.Start(Exe("bench_sleeps_only.exe"), "", "")) {
    gNotes.push_back("idle: the sleeps-only program did not start");
    return CpuWindow();
  }
  Sleep(1500);
  return MeasureIdle([&] {
    CpuWindow s;
    s.Process = CpuNs(sleeps.process, "\\bench_sleeps_only.exe");
    s.Wineserver = SessionCpuNs("wineserver");
    s.XServer = SessionCpuNs("Xvfb");
    return s;
  });
}

// Ombrivo side by side with a program that makes the same waits and the same calls as its idle
// passes and polls, against peers that answer at once: the same window of time, the same load.
CpuWindow MeasureBesideCalls(OmbrivoProcess& ombrivo) {
  wintest::ChildProcess echo, calls;
  if (!echo.Start(Exe("bench_echo_window.exe"), "", "") || !WaitWindow(kEchoClassName, echo.pid, 20000) ||
      !calls.Start(Exe("bench_sleeps_only.exe"), "--calls", "")) {
    gNotes.push_back("idle: the echo window or the calls program did not start");
    return CpuWindow();
  }
  Sleep(1500);
  const CpuWindow window = MeasureIdle([&] {
    CpuWindow s;
    s.Process = CpuNs(ombrivo.Process.process, "\\Ombrivo.exe");
    s.Other = CpuNs(calls.process, "\\bench_sleeps_only.exe");
    return s;
  });
  gCallsProgramPeak = Memory(calls.process).PeakWorkingSetSize;
  return window;
}

void BenchIdle(OmbrivoProcess& ombrivo, standin::Standin& server, const CpuWindow& floor) {
  const CpuWindow idle = MeasureIdle([&] {
    CpuWindow s;
    s.Process = CpuNs(ombrivo.Process.process, "\\Ombrivo.exe");
    s.Standin = CpuNs(server.Process.process, "\\OmbrivoStandin.exe");
    s.Wineserver = SessionCpuNs("wineserver");
    s.XServer = SessionCpuNs("Xvfb");
    return s;
  });
  const CpuWindow beside = MeasureBesideCalls(ombrivo);
  if (!ombrivo.ShowsConnected()) gNotes.push_back("idle: Ombrivo was not connected at the end of its window");
  const std::string window = Fmt(" over %.0f s", idle.Seconds);
  AddRow("Idle processor time, Ombrivo connected and polling" + window, PercentText(idle.Process, idle.Seconds),
         "sleeps-only program (10 ms and 1000 ms threads, 50 ms PeekMessage loop): " +
             PercentText(floor.Process, floor.Seconds),
         Percent(idle.Process, idle.Seconds) / Percent(floor.Process, floor.Seconds), "<= 1.2");
  AddRow("  side by side with the same sleeps plus the calls its idle passes and polls make (the title set "
         "every pass, a bare round trip every poll)" + Fmt(", over the same %.0f s", beside.Seconds),
         PercentText(beside.Process, beside.Seconds), "that program: " + PercentText(beside.Other, beside.Seconds),
         Percent(beside.Process, beside.Seconds) / Percent(beside.Other, beside.Seconds), "-");
  AddRow("  the stand-in's share, serving those polls", PercentText(idle.Standin, idle.Seconds), "-", NAN, "-");
  AddRow("  wineserver's share (Linux side)", PercentText(idle.Wineserver, idle.Seconds),
         "while the sleeps-only program ran: " + PercentText(floor.Wineserver, floor.Seconds),
         Percent(idle.Wineserver, idle.Seconds) / Percent(floor.Wineserver, floor.Seconds), "-");
  AddRow("  the X server's share (Xvfb, Linux side)", PercentText(idle.XServer, idle.Seconds),
         "while the sleeps-only program ran: " + PercentText(floor.XServer, floor.Seconds),
         Percent(idle.XServer, idle.Seconds) / Percent(floor.XServer, floor.Seconds), "-");
}

// ---- 3. latency from a byte change to the first alpha change

int AlphaOf(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return -1;
  return alpha;
}

void BenchLatency(OmbrivoProcess& ombrivo, standin::Standin& server) {
  server.Send("avionics 1");
  server.Send("power 1");
  const std::string set_dimmer = "set " + std::to_string(kDimmerOffset) + " ";
  server.Send(set_dimmer + "0");
  if (!ombrivo.WaitAlpha(255, 10000) || ombrivo.WaitSteadyAlpha(300, 10000) != 255) {
    gNotes.push_back("latency: the cover did not settle");
    return;
  }
  // A dimmer change while powered moves the alpha in one step, without a fade.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> dimmer(0, 255), gap_ms(20, 90);
  std::vector<double> latencies;
  int current = 0, missed = 0;
  for (int i = 0; i < gOptions.LatencyChanges; ++i) {
    int next = current;
    while (next == current) next = dimmer(random);
    const int want = 255 - next;
    const double t0 = NowMs();
    server.Send(set_dimmer + std::to_string(next));
    double t1 = NowMs();
    while (AlphaOf(ombrivo.Window) != want && (t1 = NowMs()) - t0 < 2000) Spin(100);
    if (t1 - t0 >= 2000)
      ++missed;
    else
      latencies.push_back(t1 - t0);
    current = next;
    Sleep(gap_ms(random));
  }
  if (missed) gNotes.push_back("latency: " + std::to_string(missed) + " changes not seen within 2 s");
  AddRow("Latency, stand-in byte change to first alpha change, median of " + std::to_string(latencies.size()),
         Fmt("%.1f ms", Median(latencies)), "design bound: 10 ms poll + 50 ms pass = 60 ms", Median(latencies) / 60.0,
         "-");
  AddRow("Latency, 99th percentile", Fmt("%.1f ms", Percentile(latencies, 99)), "design bound 60 ms",
         Percentile(latencies, 99) / 60.0, "p99 <= 70 ms");
  AddRow("Latency, largest", Fmt("%.1f ms", Percentile(latencies, 100)), "design bound 60 ms",
         Percentile(latencies, 100) / 60.0, "-");
}

// ---- 4. fades

struct Change {
  double At;
  int Alpha;
};

// Samples the alpha until it has held final for hold_ms; every change with its time.
std::vector<Change> Follow(HWND window, int final_alpha, double budget_ms) {
  std::vector<Change> changes;
  const double start = NowMs();
  int last = -2;
  double last_at = start;
  for (;;) {
    const double now = NowMs();
    const int a = AlphaOf(window);
    if (a != last) {
      changes.push_back(Change{now, a});
      last = a;
      last_at = now;
    }
    if (a == final_alpha && now - last_at > 100) return changes;
    if (now - start > budget_ms) return changes;
    // Each sample is a wineserver call; sparse enough not to slow the server Ombrivo talks to.
    Spin(250);
  }
}

// Mean time per step of a fade from the changes sampled: from the first step seen near its start to
// the first sight of its end value. The start value itself is skipped: the on-fade's first step
// repeats the opaque alpha, and the first power-on sets 0 for an instant before it.
double StepPeriod(const std::vector<Change>& changes, bool on) {
  const Change* first = nullptr;
  for (const Change& c : changes) {
    if (!first) {
      if (on ? c.Alpha >= 200 && c.Alpha <= 254 : c.Alpha >= 1 && c.Alpha <= 55) first = &c;
    } else if (c.Alpha == (on ? 0 : 255)) {
      const int steps = on ? first->Alpha : 255 - first->Alpha;
      return (c.At - first->At) / steps;
    }
  }
  return NAN;
}

void BenchFades(standin::Standin& server, SIZE_T* peak_working_set) {
  struct Config {
    int On, Off;
    const char* Name;
  } configs[] = {{3, 1, "defaults"}, {1, 1, "step 1 ms"}, {3, 3, "step 3 ms"}, {20, 20, "step 20 ms"}};
  server.Send("avionics 0");
  server.Send("power 1");
  for (const Config& c : configs) {
    OmbrivoProcess ombrivo;
    // No dimmer offset: the dimmer counts as 255, so each fade makes 256 steps.
    if (!ombrivo.Start(wintest::IniText(300, 200, 200, 150, 0, c.On, c.Off)) || !ombrivo.WaitConnected(true) ||
        ombrivo.WaitSteadyAlpha(300, 10000) != 255) {
      gNotes.push_back(std::string("fades: Ombrivo did not come up for ") + c.Name);
      continue;
    }
    for (bool on : {true, false}) {
      server.Send(on ? "avionics 1" : "avionics 0");
      const int step = on ? c.On : c.Off;
      const double period = StepPeriod(Follow(ombrivo.Window, on ? 0 : 255, 256.0 * step * 3 + 5000), on);
      const double ideal = 256.0 * step;
      AddRow(std::string("Fade ") + (on ? "on" : "off") + ", " + c.Name + " (" + std::to_string(step) +
                 " ms steps, dimmer 255)",
             Fmt("%.0f ms", period * 256) + Fmt(" (%.3f ms a step)", period),
             "(d + 1) x step = " + Fmt("%.0f ms", ideal), period * 256 / ideal, "<= 1.03");
    }
    *peak_working_set = std::max(*peak_working_set, Memory(ombrivo.Process.process).PeakWorkingSetSize);
  }
}

// ---- 5. start-up, memory, size

double StartToVisible(const std::string& exe, const char* cls, const std::string& cwd) {
  wintest::ChildProcess child;
  const double t0 = NowMs();
  if (!child.Start(exe, "", cwd)) return NAN;
  HWND window = nullptr;
  double t1 = t0;
  while ((t1 = NowMs()) - t0 < 20000) {
    window = window ? window : WaitWindow(cls, child.pid, 0);
    if (window && IsWindowVisible(window)) break;
    Spin(200);
  }
  return window ? t1 - t0 : NAN;
}

void BenchStartAndSize(SIZE_T ombrivo_peak, SIZE_T ombrivo_commit) {
  std::vector<double> ombrivo, empty;
  const std::string dir = wintest::MakeTempDir("bench-start");
  for (int i = 0; i < gOptions.StartUps; ++i) {
    ombrivo.push_back(StartToVisible(Exe("Ombrivo.exe"), "OmbrivoCover", dir));
    empty.push_back(StartToVisible(Exe("bench_empty_window.exe"), kEmptyWindowClassName, dir));
  }
  wintest::RemoveTree(dir);
  AddRow("Start-up to a visible window, median of " + std::to_string(gOptions.StartUps),
         Fmt("%.0f ms", Median(ombrivo)), "empty window program: " + Fmt("%.0f ms", Median(empty)),
         Median(ombrivo) / Median(empty), "-");

  // The floor: an empty program's peak, read once it has ended, and a window program's.
  SIZE_T empty_peak = 0, window_peak = 0, window_commit = 0;
  {
    wintest::ChildProcess child;
    if (child.Start(Exe("bench_empty.exe"), "", "")) {
      Sleep(1000);
      empty_peak = Memory(child.process).PeakWorkingSetSize;
    }
  }
  {
    wintest::ChildProcess child;
    if (child.Start(Exe("bench_empty_window.exe"), "", "") && WaitWindow(kEmptyWindowClassName, child.pid, 20000)) {
      Sleep(1000);
      const PROCESS_MEMORY_COUNTERS_EX m = Memory(child.process);
      window_peak = m.PeakWorkingSetSize;
      window_commit = Commit(m);
    }
  }
  AddRow("Peak working set (PeakWorkingSetSize), after the fades", Fmt("%.1f MiB", MiB(ombrivo_peak)),
         "empty Win32 program: " + Fmt("%.1f MiB", MiB(empty_peak)) + "; empty window program: " +
             Fmt("%.1f MiB", MiB(window_peak)) + "; the sleeps-and-calls program (layered window, winmm, three "
             "threads): " + Fmt("%.1f MiB", MiB(gCallsProgramPeak)) + " (the ratio is against this one)",
         static_cast<double>(ombrivo_peak) / static_cast<double>(gCallsProgramPeak), "< 4 MiB");
  AddRow("Private bytes (commit charge), connected", Fmt("%.1f MiB", MiB(ombrivo_commit)),
         "empty window program: " + Fmt("%.1f MiB", MiB(window_commit)),
         static_cast<double>(ombrivo_commit) / static_cast<double>(window_commit), "-");
  const long long exe = FileSize(Exe("Ombrivo.exe")), bare = FileSize(Exe("bench_empty.exe"));
  AddRow("Ombrivo.exe size", Fmt("%.0f KiB", static_cast<double>(exe) / 1024),
         "empty Win32 program, built alike: " + Fmt("%.0f KiB", static_cast<double>(bare) / 1024),
         static_cast<double>(exe) / static_cast<double>(bare), "-");
}

// ---- 6. what the calls that the figures above are made of cost here, in this process

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

DWORD WINAPI Parked(LPVOID) {
  Sleep(INFINITE);
  return 0;
}

void PreciseSleep(unsigned ms) {
  timeBeginPeriod(1);
  Sleep(ms);
  timeEndPeriod(1);
}

template <class Call>
double MicrosEach(int n, Call call) {
  const double t = NowMs();
  for (int i = 0; i < n; ++i) call(i);
  return (NowMs() - t) * 1000.0 / n;
}

void BenchCallCosts() {
  char name[64];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()), 0xBE7Cu);
  const ATOM atom = GlobalAddAtomA(name);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x8000, name);
  const double server_call = MicrosEach(2000, [&](int) {
    char back[64];
    GlobalGetAtomNameA(atom, back, sizeof back);
  });
  const double serve_mapping = MicrosEach(1000, [&](int) {
    char back[64];
    GlobalGetAtomNameA(atom, back, sizeof back);
    HANDLE m = OpenFileMappingA(FILE_MAP_WRITE, FALSE, back);
    void* view = MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, 0x8000);
    UnmapViewOfFile(view);
    CloseHandle(m);
  });
  CloseHandle(mapping);
  GlobalDeleteAtom(atom);
  AddRow("One wineserver round trip (GlobalGetAtomNameA)", Fmt("%.1f us", server_call), "-", NAN, "-");
  AddRow("  a server that opened the client's area for every message: atom name, open, map, unmap, close",
         Fmt("%.1f us", serve_mapping), "-", NAN, "-");

  WNDCLASSA cls = {};
  cls.lpfnWndProc = PlainProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "OmbrivoBenchLayered";
  RegisterClassA(&cls);
  HWND window = CreateWindowExA(0, cls.lpszClassName, "Ombrivo 1.012 - FSUIPC connect\xE9", WS_OVERLAPPEDWINDOW, 700,
                                500, 200, 150, nullptr, nullptr, cls.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  wintest::PumpMessages(200);
  MSG msg;
  const double step_calls = MicrosEach(256, [&](int i) {
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(255 - i), LWA_ALPHA);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessageA(&msg);
  });
  AddRow("Per fade step, its calls without the wait: SetWindowLongA, SetLayeredWindowAttributes, empty PeekMessageA",
         Fmt("%.1f us", step_calls), "-", NAN, "-");
  for (unsigned ms : {1u, 3u, 20u}) {
    const double slept = MicrosEach(ms == 20 ? 25 : 100, [&](int) { PreciseSleep(ms); });
    AddRow("  PreciseSleep(" + std::to_string(ms) + ")", Fmt("%.3f ms", slept / 1000.0),
           std::to_string(ms) + " ms", slept / 1000.0 / ms, "-");
  }
  HANDLE parked = CreateThread(nullptr, 4096, Parked, nullptr, 0, nullptr);
  const double pass_calls = MicrosEach(200, [&](int) {
    SetWindowTextA(window, "Ombrivo 1.012 - FSUIPC connect\xE9");
    WaitForSingleObject(parked, 0);
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessageA(&msg);
  });
  AddRow("Per main-loop pass, its calls without the wait: SetWindowTextA (same title), zero wait on a thread, "
         "PeekMessageA",
         Fmt("%.1f us", pass_calls), "-", NAN, "-");
  DestroyWindow(window);
  wintest::PumpMessages(50);
}

void Print() {
  std::printf("| Figure | Measured | Against (same run) | Ratio | Goal |\n|---|---|---|---|---|\n");
  for (const Row& r : gRows)
    std::printf("| %s | %s | %s | %s | %s |\n", r.Figure.c_str(), r.Measured.c_str(), r.Against.c_str(),
                r.Ratio.c_str(), r.Goal.c_str());
  for (const std::string& n : gNotes) std::printf("\nNote: %s\n", n.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) {
    gOptions.ExchangeRounds = 3;
    gOptions.ExchangesPerRound = 1000;
    gOptions.IdleMs = 5000;
    gOptions.LatencyChanges = 40;
    gOptions.StartUps = 2;
  }
  gUnixSide = SessionCpuNs("wineserver") >= 0;
  if (!gUnixSide) gNotes.push_back("no Linux side (/proc) seen: processor times are the system's own counts");

  BenchExchange();
  const CpuWindow floor = MeasureSleepsOnly();
  SIZE_T peak = 0, commit = 0;
  {
    standin::Standin server;
    if (!server.Start("")) {
      gNotes.push_back("the stand-in did not start");
    } else {
      {
        OmbrivoProcess ombrivo;
        if (ombrivo.Start(wintest::IniText(300, 200, 200, 150, kDimmerOffset)) && ombrivo.WaitConnected(true)) {
          Sleep(2000);
          BenchIdle(ombrivo, server, floor);
          BenchLatency(ombrivo, server);
          const PROCESS_MEMORY_COUNTERS_EX m = Memory(ombrivo.Process.process);
          peak = m.PeakWorkingSetSize;
          commit = Commit(m);
        } else {
          gNotes.push_back("idle and latency: Ombrivo did not connect");
        }
      }
      BenchFades(server, &peak);
    }
  }
  BenchStartAndSize(peak, commit);
  BenchCallCosts();
  Print();
  return 0;
}
