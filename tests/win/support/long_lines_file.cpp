/*
 * Writes each part's text, then its filler as one repeated 1 MiB block, so memory use does not
 * grow with the filler.
 */
#include "long_lines_file.h"

#include <windows.h>

namespace wintest {

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
  DWORD put = 0;
  // Empty text succeeds without a write; a short write counts as failure.
  return bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                           put == bytes.size());
}

}  // namespace

bool WriteLongLinesFile(const std::string& path, const std::vector<LongLinesPart>& parts) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::string run;
  for (const LongLinesPart& part : parts) {
    ok = ok && WriteAll(file, part.Text);
    // Refilled for each part, since the filler may differ.
    if (part.RunMiB > 0) run.assign(size_t{1} << 20, part.Filler);
    for (int mib = 0; ok && mib < part.RunMiB; ++mib) ok = WriteAll(file, run);
  }
  // Closing comes first, so the handle is released even after a failed write.
  return CloseHandle(file) && ok;
}

}  // namespace wintest
