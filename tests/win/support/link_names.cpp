/*
 * Looks for what a process's links left in the session by rebuilding each possible name from
 * process id and counter, then asking for its atom or mapping.
 */
#include "link_names.h"

namespace wintest {

std::string LinkName(DWORD pid, uint32_t counter) {
  char name[260];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(pid), static_cast<unsigned>(counter));
  return name;
}

bool LinkAtomExists(const std::string& name) { return GlobalFindAtomA(name.c_str()) != 0; }

bool LinkMappingExists(const std::string& name) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
  if (mapping) CloseHandle(mapping);
  return mapping != nullptr;
}

std::vector<uint32_t> LiveLinkNames(DWORD pid, uint32_t upto) {
  std::vector<uint32_t> live;
  for (uint32_t n = 1; n <= upto; ++n) {
    const std::string name = LinkName(pid, n);
    if (LinkAtomExists(name) || LinkMappingExists(name)) live.push_back(n);
  }
  return live;
}

// Two counters a second plus 32: a run of 10000 ms gives 52.
uint32_t LinkNameBound(ULONGLONG ms) { return static_cast<uint32_t>(ms / 500 + 32); }

int DeleteLinkAtoms(DWORD pid, uint32_t upto) {
  int left = 0;
  for (uint32_t n = 1; n <= upto; ++n) {
    const std::string name = LinkName(pid, n);
    bool had = false;
    // Each delete takes back one add, so a name added three times needs three rounds, yet counts
    // once in the result.
    while (const ATOM atom = GlobalFindAtomA(name.c_str())) {
      GlobalDeleteAtom(atom);
      had = true;
    }
    if (had) ++left;
  }
  return left;
}

}  // namespace wintest
