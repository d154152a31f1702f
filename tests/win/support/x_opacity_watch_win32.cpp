#include "x_opacity_watch_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "unix_side_win32.h"
#include "win_test_support.h"
#include "x_window_win32.h"

namespace wintest {

namespace {

// The Linux side: watch.sh start|mark|stop X_WINDOW [ALPHA NAME]. A mark is a property of our own,
// NAME, set on the window once the display holds the opacity of ALPHA, so it lands in xev's log after
// every change that led there; a mark that never could be set leaves NAME.failed instead. The start
// mark is set again until xev has logged it, since xev reads the window's events only once it has
// asked for them.
constexpr const char* kScript = R"sh(d=$(dirname "$0") w=$2
# held ALPHA NAME: waits until the display holds ALPHA's opacity for the window
held() {
  if [ "$1" -eq 255 ]; then want='_NET_WM_WINDOW_OPACITY:  not found.'
  else want="_NET_WM_WINDOW_OPACITY = $(($1 * 16843009))"; fi
  end=$(($(date +%s) + 20))
  until [ "$(xprop -id "$w" -notype _NET_WM_WINDOW_OPACITY 2>&1)" = "$want" ]; do
    if [ "$(date +%s)" -ge "$end" ]; then
      xprop -id "$w" -notype _NET_WM_WINDOW_OPACITY >"$d/$2.part" 2>&1; mv "$d/$2.part" "$d/$2.failed"; exit 1
    fi
    sleep 0.01
  done
}
mark() { xprop -id "$w" -f "_OMBRIVO_WATCH_$1" 32c -set "_OMBRIVO_WATCH_$1" 1; }
case $1 in
start)
  # Bounded, should the test end without stopping it.
  timeout 300 xev -id "$w" -event property >"$d/xev.txt" 2>&1 &
  echo $! >"$d/xev.pid"
  held "$3" "$4"
  end=$(($(date +%s) + 20))
  until grep -q "(_OMBRIVO_WATCH_$4)" "$d/xev.txt"; do
    [ "$(date +%s)" -lt "$end" ] || { echo "xev logged no mark" >"$d/$4.failed"; exit 1; }
    mark "$4"
    sleep 0.02
  done ;;
mark)
  held "$3" "$4"
  mark "$4" ;;
stop)
  kill "$(cat "$d/xev.pid")"; rm -f "$d/xev.pid" ;;
esac
)sh";

constexpr const char* kMarkAtom = "(_OMBRIVO_WATCH_";
constexpr const char* kStartMark = "S";
constexpr const char* kEndMark = "E";
constexpr const char* kOpacityAtom = "(_NET_WM_WINDOW_OPACITY)";

// The atom of one line of xev's log ("    atom 0x1b9 (NAME), time 123, state PropertyNewValue"),
// with its parentheses; empty for other lines.
std::string AtomOf(const std::string& line) {
  const size_t at = line.find("atom 0x");
  if (at == std::string::npos) return std::string();
  const size_t open = line.find('(', at), close = line.find(')', at);
  return open == std::string::npos || close == std::string::npos ? std::string() : line.substr(open, close + 1 - open);
}

}  // namespace

OpacityWatch::~OpacityWatch() {
  if (dir_.empty()) return;
  if (RunScript("stop")) WaitUntil([&] { return !FileExists(dir_ + "xev.pid"); }, 5000);
  RemoveTree(dir_);
}

bool OpacityWatch::RunScript(const std::string& args) {
  return RunUnixProgram("sh", "\"" + unix_dir_ + "/watch.sh\" " + args);
}

bool OpacityWatch::Start(HWND window, int alpha) {
  char x_window[32];
  std::snprintf(x_window, sizeof x_window, "0x%lx", static_cast<unsigned long>(XWindowOf(window)));
  x_window_ = x_window;
  if (XWindowOf(window) == 0) {
    Problem = "the window has no X window";
    return false;
  }
  dir_ = MakeTempDir("opacity");
  // The folder exists, so its Linux name is exact.
  unix_dir_ = dir_.empty() ? std::string() : UnixPathOf(dir_.substr(0, dir_.size() - 1));
  if (unix_dir_.empty() || !WriteFileBytes(dir_ + "watch.sh", kScript) ||
      !RunScript("start " + x_window_ + " " + std::to_string(alpha) + " " + kStartMark)) {
    Problem = "xev could not be started";
    return false;
  }
  if (WaitMark(kStartMark, 30000)) return true;
  if (Problem.empty()) Problem = "xev never logged the start mark";
  return false;
}

bool OpacityWatch::StopAt(int alpha) {
  if (!RunScript("mark " + x_window_ + " " + std::to_string(alpha) + " " + kEndMark)) {
    Problem = "the mark could not be started";
    return false;
  }
  if (WaitMark(kEndMark, 30000)) return true;
  if (Problem.empty()) Problem = "xev never logged the end mark";
  return false;
}

bool OpacityWatch::WaitMark(const std::string& mark, DWORD budget_ms) {
  const std::string atom = kMarkAtom + mark + ")";
  const std::string failed = dir_ + mark + ".failed";
  WaitUntil([&] { return Log().find(atom) != std::string::npos || FileExists(failed); }, budget_ms, 20);
  std::string held;
  if (ReadFileBytes(failed, held)) {
    Problem = "no mark " + mark + ": " + held;
    return false;
  }
  return Log().find(atom) != std::string::npos;
}

std::string OpacityWatch::Log() const {
  std::string text;
  ReadFileBytes(dir_ + "xev.txt", text);
  return text;
}

std::vector<OpacityChange> OpacityWatch::Changes() const {
  // From the first start mark (it may be set more than once) to the end mark.
  std::vector<OpacityChange> changes;
  const std::string log = Log();
  const std::string start = kMarkAtom + std::string(kStartMark) + ")", end = kMarkAtom + std::string(kEndMark) + ")";
  bool started = false;
  size_t from = 0;
  while (from < log.size()) {
    size_t eol = log.find('\n', from);
    if (eol == std::string::npos) eol = log.size();
    const std::string line = log.substr(from, eol - from);
    from = eol + 1;
    const std::string atom = AtomOf(line);
    if (atom == start) started = true;
    if (!started) continue;
    if (atom == end) break;
    if (atom != kOpacityAtom) continue;
    const size_t time = line.find("time ");
    OpacityChange change;
    change.Time = time == std::string::npos ? 0 : std::strtoul(line.c_str() + time + 5, nullptr, 10);
    change.Set = line.find("PropertyNewValue") != std::string::npos;
    changes.push_back(change);
  }
  return changes;
}

}  // namespace wintest
