// How long and how often the bench measures: the full run, or --quick for trying it out.
#pragma once

struct BenchOptions {
  int ExchangeRounds = 7;
  int ExchangesPerRound = 4000;
  unsigned IdleMs = 30000;    // each idle window
  unsigned CopiesMs = 30000;  // each window of the copies side by side
  int LatencyChanges = 200;
  int StartUps = 5;
  bool UnixSide = false;  // processor times from the Linux side (/proc) are at hand
};

inline BenchOptions QuickBenchOptions() {
  BenchOptions o;
  o.ExchangeRounds = 3;
  o.ExchangesPerRound = 1000;
  o.IdleMs = 5000;
  o.CopiesMs = 5000;
  o.LatencyChanges = 40;
  o.StartUps = 2;
  return o;
}
