// The few statistics the bench prints: percentiles of samples, and processor time as a share of a core.
#pragma once

#include <vector>

// NaN samples (measurements that failed) are left out of all three.
// p from 0 to 100, interpolated between the two nearest samples; NaN without samples.
double Percentile(std::vector<double> samples, double p);
double Median(const std::vector<double>& samples);
double Mean(const std::vector<double>& samples);
// Processor time ns over seconds of wall time, in percent of one core; NaN when ns is unknown (< 0).
double CorePercent(long long ns, double seconds);
