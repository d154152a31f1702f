// Files with lines of hundreds of MiB, written in pieces so the writer never holds them whole: for
// the suite and the bench that show a settings file of any size opens in little memory.
#pragma once

#include <string>
#include <vector>

namespace wintest {

// Text, then run_mib MiB of filler.
struct LongLinesPart {
  std::string Text;
  int RunMiB = 0;
  char Filler = 'x';
};

// Creates (or replaces) the file at path with the parts in order; false if any write failed.
bool WriteLongLinesFile(const std::string& path, const std::vector<LongLinesPart>& parts);

}  // namespace wintest
