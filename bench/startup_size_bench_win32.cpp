/*
 * Compares Ombrivo's start-up time, memory and file size with those of smaller programs, and its
 * start with a huge settings line with its start on the default file. The memory figures of the
 * connected Ombrivo and of the sleeps-and-calls program are passed in, as they belong to runs made
 * before this one; the other programs are started and read here. A start that fails to launch
 * travels as NaN in a time and as 0 in a peak.
 */
#include "startup_size_bench_win32.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_processes_win32.h"
#include "bench_statistics.h"
#include "bench_table.h"
#include "long_lines_file.h"
#include "ombrivo_process.h"

namespace {

// NaN when it did not start or showed no window within 20 s.
double StartToVisible(const std::string& exe, const char* cls, const std::string& cwd) {
  wintest::ChildProcess child;
  const double t0 = NowMs();
  if (!child.Start(exe, "", cwd)) return NAN;
  HWND window = nullptr;
  double t1 = t0;
  // t1 is read before each look, so the last look's own cost is not charged to the program.
  while ((t1 = NowMs()) - t0 < 20000) {
    // A window can exist before it is visible, so once found it is kept and later turns only ask
    // for its visibility.
    window = window ? window : WaitWindow(cls, child.pid, 0);
    if (window && IsWindowVisible(window)) break;
    Spin(200);
  }
  return window ? t1 - t0 : NAN;
}

// A settings file with one line of this many MiB inside [system]: a reader that kept such a line
// held it twice over.
constexpr int kLongLineMiB = 1024;

// The defaults describe a start that failed, so StartWith can return at any step;
// BenchLongLineFile tests Peak for 0.
struct OneStart {
  SIZE_T Peak = 0;  // PeakWorkingSetSize once the window shows; 0 when it showed none
  double Ms = NAN;  // process creation to the window shown with start-up's frame step
};

// One start of Ombrivo with that settings file, read once its window shows, then closed.
OneStart StartWith(const std::vector<wintest::LongLinesPart>& file) {
  OneStart start;
  wintest::OmbrivoProcess ombrivo;
  if (!ombrivo.MakeFolder("bench-file") || !wintest::WriteLongLinesFile(ombrivo.IniPath(), file)) return start;
  // The clock starts after the file is written, so writing a GiB does not count as start-up.
  const double t0 = NowMs();
  if (!ombrivo.Launch()) return start;
  start.Ms = NowMs() - t0;
  // Has to be read before CloseAfterEvents, while the process is still running.
  start.Peak = Memory(ombrivo.Process.process).PeakWorkingSetSize;
  ombrivo.CloseAfterEvents();
  return start;
}

// The default file, and the same with a line "Foo=" and kLongLineMiB MiB of one letter after its first key.
void BenchLongLineFile() {
  const std::string plain = wintest::IniText(wintest::IniValues());
  const size_t second_key = plain.find("PosWindowY");
  const OneStart usual = StartWith({{plain}});
  // The file is cut just before PosWindowY: the text ahead of it, then Foo= with 1024 MiB of x,
  // then a line end so that PosWindowY starts a line of its own.
  const OneStart long_line =
      StartWith({{plain.substr(0, second_key) + "Foo=", kLongLineMiB, 'x'}, {"\r\n" + plain.substr(second_key)}});
  if (!usual.Peak || !long_line.Peak) AddNote("settings file with a long line: a start showed no window");
  const std::string line = std::to_string(kLongLineMiB) + " MiB";
  AddRow("Peak working set (PeakWorkingSetSize) once the window shows, a settings file with a line of " + line +
             " inside [system]",
         Fmt("%.1f MiB", MiB(long_line.Peak)), "a start with the default file: " + Fmt("%.1f MiB", MiB(usual.Peak)),
         static_cast<double>(long_line.Peak) / static_cast<double>(usual.Peak), "within a few MiB");
  AddRow("  start-up to a visible window with that file, one start", Fmt("%.0f ms", long_line.Ms),
         "with the default file: " + Fmt("%.0f ms", usual.Ms), long_line.Ms / usual.Ms, "-");
}

}  // namespace

void BenchStartAndSize(const BenchOptions& options, const OmbrivoMemory& ombrivo_memory, SIZE_T calls_program_peak) {
  std::vector<double> ombrivo, empty;
  const std::string dir = wintest::MakeTempDir("bench-start");
  // The two programs take turns, so a slow spell of the machine falls on both medians and disturbs
  // their ratio less.
  for (int i = 0; i < options.StartUps; ++i) {
    ombrivo.push_back(StartToVisible(Exe("Ombrivo.exe"), wintest::kCoverClass, dir));
    empty.push_back(StartToVisible(Exe("bench_empty_window.exe"), kEmptyWindowClassName, dir));
  }
  wintest::RemoveTree(dir);
  auto note_failures = [&](const std::vector<double>& times, const char* name) {
    // NaN compares unequal even to itself, so isnan is needed to count the failures.
    const long failed = std::count_if(times.begin(), times.end(), [](double t) { return std::isnan(t); });
    if (failed)
      AddNote("start-up: " + std::to_string(failed) + " of " + std::to_string(times.size()) + " starts of " + name +
              " showed no window within 20 s; the median is of the others");
  };
  note_failures(ombrivo, "Ombrivo.exe");
  note_failures(empty, "the empty window program");
  AddRow("Start-up to a visible window, median of " + std::to_string(options.StartUps),
         Fmt("%.0f ms", Median(ombrivo)), "empty window program: " + Fmt("%.0f ms", Median(empty)),
         Median(ombrivo) / Median(empty), "-");

  // The floor: an empty program's peak, read once it has ended, and a window program's.
  SIZE_T empty_peak = 0, window_peak = 0, window_commit = 0;
  {
    wintest::ChildProcess child;
    if (child.Start(Exe("bench_empty.exe"), "", "")) {
      // Leaves the program a second to end; its peak is then read through the handle that child
      // still holds.
      Sleep(1000);
      empty_peak = Memory(child.process).PeakWorkingSetSize;
    }
  }
  {
    wintest::ChildProcess child;
    if (child.Start(Exe("bench_empty_window.exe"), "", "") && WaitWindow(kEmptyWindowClassName, child.pid, 20000)) {
      Sleep(1000);
      // Peak and commit come from one reading. Commit is a present figure, not a peak, so the
      // program must still be running.
      const PROCESS_MEMORY_COUNTERS_EX m = Memory(child.process);
      window_peak = m.PeakWorkingSetSize;
      window_commit = Commit(m);
    }
  }
  // The casts keep the fraction: 9 MiB against 6 MiB is 1.5, where whole-number division would
  // give 1.
  AddRow("Peak working set (PeakWorkingSetSize), after the fades", Fmt("%.1f MiB", MiB(ombrivo_memory.PeakWorkingSet)),
         "empty Win32 program: " + Fmt("%.1f MiB", MiB(empty_peak)) + "; empty window program: " +
             Fmt("%.1f MiB", MiB(window_peak)) + "; the sleeps-and-calls program (layered window, winmm, three "
             "threads): " + Fmt("%.1f MiB", MiB(calls_program_peak)) + " (the ratio is against this one)",
         static_cast<double>(ombrivo_memory.PeakWorkingSet) / static_cast<double>(calls_program_peak), "< 4 MiB");
  AddRow("Private bytes (commit charge), connected", Fmt("%.1f MiB", MiB(ombrivo_memory.Commit)),
         "empty window program: " + Fmt("%.1f MiB", MiB(window_commit)),
         static_cast<double>(ombrivo_memory.Commit) / static_cast<double>(window_commit), "-");
  BenchLongLineFile();
  const long long exe = FileSize(Exe("Ombrivo.exe")), bare = FileSize(Exe("bench_empty.exe"));
  AddRow("Ombrivo.exe size", Fmt("%.0f KiB", static_cast<double>(exe) / 1024),
         "empty Win32 program, built alike: " + Fmt("%.0f KiB", static_cast<double>(bare) / 1024),
         static_cast<double>(exe) / static_cast<double>(bare), "-");
}
