#include "exchange_bench_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_clock_win32.h"
#include "bench_names.h"
#include "bench_processes_win32.h"
#include "bench_statistics.h"
#include "bench_table.h"
#include "link/link_open.h"
#include "link/link_process.h"
#include "link/request_area.h"
#include "standin_driver.h"
#include "unix_side_win32.h"

void BenchExchange(const BenchOptions& options) {
  standin::Standin server;
  if (!server.Start("")) {
    AddNote("exchange: the stand-in did not start");
    return;
  }
  wintest::ChildProcess echo;
  HWND echo_window = nullptr;
  if (echo.Start(Exe("bench_echo_window.exe"), "", "")) echo_window = WaitWindow(kEchoClassName, echo.pid, 20000);
  // The same string gives the same message number in every process of the session, so this matches
  // what the echo program registered.
  const UINT echo_message = RegisterWindowMessageA(kEchoMessageName);
  LinkResult result = LinkOk;
  // Without an echo window the link is never opened, so returning here leaves nothing to close.
  if (!echo_window || !LinkOpen(0, &result)) {
    AddNote("exchange: no echo window or no link (" + std::to_string(result) + ")");
    return;
  }

  std::atomic<uint8_t> avionics{0}, power{0}, dimmer{0};
  auto exchange = [&] {
    LinkRead(0x2E80, 1, &avionics, &result);
    LinkRead(0x9000, 1, &power, &result);
    LinkRead(kBenchDimmerOffset, 1, &dimmer, &result);
    return LinkProcess(&result);
  };
  auto bare = [&] {
    DWORD_PTR reply = 0;
    // SendMessageTimeoutA returns 0 on failure or time-out, and a window that does not know the
    // message answers 0, so both tests are needed.
    return SendMessageTimeoutA(echo_window, echo_message, 0, 0, SMTO_BLOCK, 2000, &reply) != 0 && reply == 1;
  };
  // Rounds alternate, so both sides see the same machine; the median round counts.
  std::vector<double> exchange_us, bare_us;
  long long client_ns = 0, server_ns = 0, bare_client_ns = 0;
  // Warm-up, with results dropped; the bare trip runs only after an exchange that succeeded.
  for (int warm = 0; warm < 300; ++warm) exchange() && bare();
  for (int round = 0; round < options.ExchangeRounds; ++round) {
    // Processor times are read outside the NowMs pair, so the cost of reading them stays out of
    // the wall time.
    const long long client0 = SessionCpuNs("\\ombrivo_bench.exe"), server0 = SessionCpuNs("\\OmbrivoStandin.exe");
    double t = NowMs();
    int failures = 0;
    for (int i = 0; i < options.ExchangesPerRound; ++i) failures += !exchange();
    exchange_us.push_back((NowMs() - t) * 1000.0 / options.ExchangesPerRound);
    client_ns += SessionCpuNs("\\ombrivo_bench.exe") - client0;
    server_ns += SessionCpuNs("\\OmbrivoStandin.exe") - server0;
    const long long bare0 = SessionCpuNs("\\ombrivo_bench.exe");
    t = NowMs();
    for (int i = 0; i < options.ExchangesPerRound; ++i) failures += !bare();
    bare_us.push_back((NowMs() - t) * 1000.0 / options.ExchangesPerRound);
    bare_client_ns += SessionCpuNs("\\ombrivo_bench.exe") - bare0;
    if (failures) AddNote("exchange: " + std::to_string(failures) + " failed exchanges in a round");
  }
  LinkClose();
  // A median of 125 us is shown as 1e6 / 125 = 8000 /s. The ratio compares times, so 1.2 means an
  // exchange takes 20 % longer than a bare trip.
  const double ex = Median(exchange_us), br = Median(bare_us);
  AddRow("Poll exchange: LinkProcess with three 1-byte reads, to the stand-in",
         Fmt("%.0f /s", 1e6 / ex) + Fmt(" (%.1f us)", ex),
         "bare SendMessageTimeoutA round trip to a window returning 1: " + Fmt("%.0f /s", 1e6 / br) +
             Fmt(" (%.1f us)", br),
         ex / br, "<= 1.2");
  if (options.UnixSide) {
    // The full run makes 7 x 4000 = 28000 exchanges, so a sum of 1400000000 ns comes to 50.0 us
    // each.
    const double n = static_cast<double>(options.ExchangeRounds) * options.ExchangesPerRound;
    AddRow("  processor time per exchange: client side (LinkProcess) / server side (stand-in)",
           Fmt("%.1f us", static_cast<double>(client_ns) / n / 1000.0) +
               Fmt(" / %.1f us", static_cast<double>(server_ns) / n / 1000.0),
           "client side of the bare round trip: " + Fmt("%.1f us", static_cast<double>(bare_client_ns) / n / 1000.0),
           static_cast<double>(client_ns) / static_cast<double>(bare_client_ns), "-");
  }
}
