/*
 * Works out the bench's percentiles, means and core shares, with NaN standing for a missing figure
 * in both input and result.
 */
#include "bench_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

double Percentile(std::vector<double> samples, double p) {
  // NaN has to go before the sort, because it breaks the ordering std::sort relies on.
  samples.erase(std::remove_if(samples.begin(), samples.end(), [](double s) { return std::isnan(s); }), samples.end());
  if (samples.empty()) return NAN;
  std::sort(samples.begin(), samples.end());
  // Four samples at p 50 give at = 1.5, halfway between the second and third.
  const double at = p / 100.0 * static_cast<double>(samples.size() - 1);
  const size_t lo = static_cast<size_t>(at);
  const size_t hi = std::min(lo + 1, samples.size() - 1);
  return samples[lo] + (samples[hi] - samples[lo]) * (at - static_cast<double>(lo));
}

double Median(const std::vector<double>& samples) { return Percentile(samples, 50); }

double Mean(const std::vector<double>& samples) {
  double sum = 0;
  int n = 0;
  for (double s : samples) {
    if (std::isnan(s)) continue;
    sum += s;
    ++n;
  }
  return n ? sum / n : NAN;
}

double CorePercent(long long ns, double seconds) {
  return ns < 0 ? NAN : static_cast<double>(ns) / (seconds * 1e7);
}
