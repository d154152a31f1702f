// 3. Latency: a byte changed in the stand-in, timed until the cover's alpha shows it, against the
// design bound of one poll period and one main-loop pass.
#pragma once

#include "bench_options.h"
#include "ombrivo_process.h"
#include "standin_driver.h"

// ombrivo connected to server, with kBenchDimmerOffset as its dimmer offset.
void BenchLatency(const BenchOptions& options, wintest::OmbrivoProcess& ombrivo, standin::Standin& server);
