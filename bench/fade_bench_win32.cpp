#include "fade_bench_win32.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_processes_win32.h"
#include "bench_table.h"
#include "ombrivo_process.h"
#include "unix_side_win32.h"

namespace {

// How long the end value must hold before a fade counts as over: well past the longest step measured
// here (20 ms).
constexpr double kEndHoldMs = 100;

struct Change {
  double At;
  int Alpha;
};

// Samples the alpha until it has held final_alpha for kEndHoldMs, or budget_ms have passed; every
// change with its time.
std::vector<Change> Follow(HWND window, int final_alpha, double budget_ms) {
  std::vector<Change> changes;
  const double start = NowMs();
  int last = -2;
  double last_at = start;
  for (;;) {
    const double now = NowMs();
    const int a = wintest::LayeredAlpha(window);
    if (a != last) {
      changes.push_back(Change{now, a});
      last = a;
      last_at = now;
    }
    if (a == final_alpha && now - last_at > kEndHoldMs) return changes;
    if (now - start > budget_ms) return changes;
    // Each sample is a wineserver call; sparse enough not to slow the server Ombrivo talks to.
    Spin(250);
  }
}

// Mean time per step of a fade from the changes sampled: from the first step seen near its start to
// the first sight of its end value. The start value itself is skipped: the on-fade's first step
// repeats the opaque alpha.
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

// The session's processes that draw the screen, by what their command line holds: the first of each
// list that runs in this session (the window manager and the compositor only on a desktop session).
struct DesktopPart {
  const char* What;
  std::vector<const char*> Programs;
  const char* Running = nullptr;
};

// Processor time of each part, in ns (-1 where none runs).
std::vector<long long> DesktopNs(std::vector<DesktopPart>& parts) {
  std::vector<long long> ns;
  for (DesktopPart& part : parts) {
    long long found = -1;
    for (const char* program : part.Programs) {
      found = SessionCpuNs(program);
      if (found >= 0) {
        part.Running = program;
        break;
      }
    }
    ns.push_back(found);
  }
  return ns;
}

// What fades cost the programs that show them: under Wine each alpha set makes the X11 driver send the
// window manager the window's whole state and place again. Ten fades on and off with the default steps,
// one after the other, against as long at rest right after (the cover opaque, the link polled).
void BenchDesktopShare(standin::Standin& server) {
  constexpr int kCycles = 10;
  wintest::OmbrivoProcess ombrivo;
  server.Send("avionics 0");
  if (!ombrivo.Start(wintest::IniText(300, 200, 200, 150, 0)) || !ombrivo.WaitConnected(true) ||
      ombrivo.WaitSteadyAlpha(300, 10000) != 255) {
    AddNote("the fades' share of the desktop: Ombrivo did not come up");
    return;
  }
  std::vector<DesktopPart> parts = {{"the X server", {"Xvfb"}},
                                    {"the window manager", {"openbox", "xfwm4"}},
                                    {"the compositor", {"picom", "xcompmgr"}},
                                    {"Ombrivo itself", {"\\Ombrivo.exe"}}};
  const std::vector<long long> before = DesktopNs(parts);
  const double start = NowMs();
  int steps_seen = 0;
  for (int i = 0; i < kCycles; ++i)
    for (bool on : {true, false}) {
      server.Send(on ? "avionics 1" : "avionics 0");
      steps_seen += static_cast<int>(Follow(ombrivo.Window, on ? 0 : 255, 20000).size());
    }
  const double fading_s = (NowMs() - start) / 1000;
  const std::vector<long long> fading = DesktopNs(parts);
  Sleep(static_cast<DWORD>(fading_s * 1000));
  const std::vector<long long> rest = DesktopNs(parts);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (before[i] < 0 || fading[i] < 0 || rest[i] < 0) continue;
    const long long fade_ns = fading[i] - before[i], rest_ns = rest[i] - fading[i];
    const char* program = parts[i].Running;
    if (*program == '\\') ++program;  // a Windows program's name, as its Unix command line holds it
    const std::string who = std::string(parts[i].What) + " (" + program + ")";
    const std::string figure =
        i == 0 ? std::to_string(kCycles) + " fades on and off (defaults, dimmer 255), one after the other, over " +
                     Fmt("%.1f s", fading_s) + " (" + std::to_string(steps_seen) +
                     " alpha changes seen from outside): " + who
               : "  " + who;
    AddRow(figure, CoreText(fade_ns, fading_s), "as long at rest after: " + CoreText(rest_ns, fading_s),
           static_cast<double>(fade_ns) / static_cast<double>(rest_ns), "-");
  }
}

}  // namespace

SIZE_T BenchFades(standin::Standin& server) {
  struct Config {
    int On, Off;
    const char* Name;
  } configs[] = {{3, 1, "defaults"}, {1, 1, "step 1 ms"}, {3, 3, "step 3 ms"}, {20, 20, "step 20 ms"}};
  SIZE_T peak_working_set = 0;
  server.Send("avionics 0");
  server.Send("power 1");
  for (const Config& c : configs) {
    wintest::OmbrivoProcess ombrivo;
    // No dimmer offset: the dimmer counts as 255, so each fade makes 256 steps.
    if (!ombrivo.Start(wintest::IniText(300, 200, 200, 150, 0, c.On, c.Off)) || !ombrivo.WaitConnected(true) ||
        ombrivo.WaitSteadyAlpha(300, 10000) != 255) {
      AddNote(std::string("fades: Ombrivo did not come up for ") + c.Name);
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
    peak_working_set = std::max(peak_working_set, Memory(ombrivo.Process.process).PeakWorkingSetSize);
  }
  BenchDesktopShare(server);
  return peak_working_set;
}
