/*
 * Times small calls in this process and adds each mean to the bench's table, as figures with no
 * goal to meet. The calls on the atom and the file mapping come first and need no window; then one
 * layered window is created, shown and shared by the fade step and main-loop pass timings. Each
 * mean comes from MicrosEach, so loop and lambda overhead is in it. Only the PreciseSleep and
 * whole-pass rows carry a ratio, the others being costs with nothing to compare.
 */
#include "call_costs_bench_win32.h"

#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <string>

#include "bench_clock_win32.h"
#include "bench_table.h"
#include "common/precise_sleep.h"
#include "cover/cover_restack.h"
#include "cover/cover_title.h"
#include "cover/cover_window.h"
#include "cover/cover_window_win32.h"
#include "ombrivo_process.h"

namespace {

// GetWindowTextA and SetWindowTextA on a window of this process arrive here as messages, so the
// title timings include this default handling.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

// Never returns, so the thread's handle stays unsignalled and a zero wait on it times out at once.
DWORD WINAPI Parked(LPVOID) {
  Sleep(INFINITE);
  return 0;
}

// The second figure contains the first: its loop reads the atom name too, then opens, maps, unmaps
// and closes.
void ServerCalls() {
  char name[64];
  // wsprintfA takes no buffer size; the longest name is 13 + 8 + 1 + 4 = 26 characters, well
  // within 64.
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()), 0xBE7Cu);
  const ATOM atom = GlobalAddAtomA(name);
  // Held open through both loops: the named mapping lasts only while something refers to it, and
  // OpenFileMappingA must find it on every round.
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
}

void FadeStepCalls(HWND window) {
  MSG msg;
  // 256 rounds take the alpha from 255 - 0 = 255 down to 255 - 255 = 0, so the window is left
  // fully transparent.
  const double step_calls = MicrosEach(256, [&](int i) {
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(255 - i), LWA_ALPHA);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessageA(&msg);
  });
  AddRow("Per fade step, its calls without the wait: SetWindowLongA, SetLayeredWindowAttributes, empty PeekMessageA",
         Fmt("%.1f us", step_calls), "-", NAN, "-");
  for (unsigned ms : {1u, 3u, 20u}) {
    // Fewer rounds for the long sleep: 25 x 20 ms is half a second. A mean of 3150 us for 3 ms
    // prints as 3.150 ms with ratio 1.05.
    const double slept = MicrosEach(ms == 20 ? 25 : 100, [&](int) { PreciseSleep(ms); });
    AddRow("  PreciseSleep(" + std::to_string(ms) + ")", Fmt("%.3f ms", slept / 1000.0), std::to_string(ms) + " ms",
           slept / 1000.0 / ms, "-");
  }
}

// An idle connected pass: Ombrivo's own SetCoverTitle on this window (made the cover for the
// purpose), the zero wait on the poll thread, one PeekMessageA; beside it the pass as it was, with
// the title set every time; then each piece alone.
void PassCalls(HWND window) {
  const int n = 200;
  MSG msg;
  HANDLE parked = CreateThread(nullptr, 4096, Parked, nullptr, 0, nullptr);
  // Takes at most one message a call, where the fade step's loop drains the queue.
  auto peek = [&] {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessageA(&msg);
  };
  CoverWindow = window;
  // Top-most as the cover is, so nothing lies above it. The first look at the foreground is the one
  // that may restack; the passes timed are idle ones.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  KeepCoverAbove();
  const double pass = MicrosEach(n, [&](int) {
    SetCoverTitle(true);
    KeepCoverAbove();
    WaitForSingleObject(parked, 0);
    peek();
  });
  const double above = MicrosEach(n, [&](int) { KeepCoverAbove(); });
  // Cleared before the caller destroys the window, so the global does not keep a dead handle.
  CoverWindow = nullptr;
  // Has no KeepCoverAbove, so the ratio weighs that look and the title's read-back together
  // against setting the title; below 1 the present pass is the cheaper.
  const double pass_setting = MicrosEach(n, [&](int) {
    SetWindowTextA(window, wintest::kTitleConnected.c_str());
    WaitForSingleObject(parked, 0);
    peek();
  });
  AddRow("Per main-loop pass, its calls without the wait: the title read back and compared (GetWindowTextA), "
         "the look at the foreground (KeepCoverAbove), zero wait on a thread, PeekMessageA",
         Fmt("%.1f us", pass),
         "the pass as it was, the same title set every time (SetWindowTextA): " + Fmt("%.1f us", pass_setting),
         pass / pass_setting, "-");
  char shown[128];
  const double read = MicrosEach(n, [&](int) { GetWindowTextA(window, shown, sizeof shown); });
  const double zero_wait = MicrosEach(n, [&](int) { WaitForSingleObject(parked, 0); });
  const double empty_peek = MicrosEach(n, [&](int) { peek(); });
  const double period = MicrosEach(n, [&](int) {
    timeBeginPeriod(1);
    timeEndPeriod(1);
  });
  AddRow("  GetWindowTextA of its own window", Fmt("%.1f us", read), "-", NAN, "-");
  AddRow("  KeepCoverAbove with nothing changed (GetForegroundWindow; GetWindow GW_HWNDPREV while the foreground is "
         "its own)",
         Fmt("%.1f us", above), "-", NAN, "-");
  AddRow("  WaitForSingleObject on a thread handle, zero time-out", Fmt("%.1f us", zero_wait), "-", NAN, "-");
  AddRow("  PeekMessageA, nothing pending", Fmt("%.1f us", empty_peek), "-", NAN, "-");
  AddRow("  timeBeginPeriod(1) and timeEndPeriod(1), as every PreciseSleep makes them", Fmt("%.1f us", period), "-",
         NAN, "-");
}

}  // namespace

void BenchCallCosts() {
  ServerCalls();
  WNDCLASSA cls = {};
  cls.lpfnWndProc = PlainProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "OmbrivoBenchLayered";
  RegisterClassA(&cls);
  HWND window = CreateWindowExA(0, cls.lpszClassName, wintest::kTitleConnected.c_str(), WS_OVERLAPPEDWINDOW, 700, 500,
                                200, 150, nullptr, nullptr, cls.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  // A window just made layered is not drawn until its attributes are set; 255 is opaque.
  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  // Handles the messages left by creating and showing the window before timing starts, so they do
  // not fall into the first rounds.
  wintest::PumpMessages(200);
  FadeStepCalls(window);
  PassCalls(window);
  DestroyWindow(window);
  wintest::PumpMessages(50);
}
