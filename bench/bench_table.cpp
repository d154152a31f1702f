/*
 * Gathers rows and notes in two lists while the benchmarks run, then prints them together at the
 * end. Figures are already text when a row is stored, so printing only joins strings. The lists
 * have no lock, so adding and printing belong on one thread.
 */
#include "bench_table.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_statistics.h"

namespace {

struct Row {
  std::string Figure, Measured, Against, Ratio, Goal;
};
std::vector<Row> gRows;
std::vector<std::string> gNotes;

}  // namespace

void AddRow(const std::string& figure, const std::string& measured, const std::string& against, double ratio,
            const std::string& goal) {
  gRows.push_back(Row{figure, measured, against, std::isnan(ratio) ? "-" : Fmt("%.2f", ratio), goal});
  // Progress on stderr, for whoever watches a long run.
  std::fprintf(stderr, "bench: %s: %s | %s\n", figure.c_str(), measured.c_str(), against.c_str());
}

void AddNote(const std::string& note) { gNotes.push_back(note); }

void PrintTable() {
  std::printf("| Figure | Measured | Against (same run) | Ratio | Goal |\n|---|---|---|---|---|\n");
  for (const Row& r : gRows)
    std::printf("| %s | %s | %s | %s | %s |\n", r.Figure.c_str(), r.Measured.c_str(), r.Against.c_str(),
                r.Ratio.c_str(), r.Goal.c_str());
  for (const std::string& n : gNotes) std::printf("\nNote: %s\n", n.c_str());
  std::fflush(stdout);
}

std::string Fmt(const char* format, double value) {
  char text[64];
  // Text beyond 63 characters is cut, not written past the buffer.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string CoreText(long long ns, double seconds) {
  // 30000000 ns over 30 s reads "0.100 % of a core"; the doubled percent sign prints as one.
  return ns < 0 ? "n/a" : Fmt("%.3f %% of a core", CorePercent(ns, seconds));
}
