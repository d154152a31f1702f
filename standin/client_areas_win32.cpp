#include "standin/client_areas_win32.h"

#include <windows.h>

#include <cstring>

#include "standin/standin_server.h"

namespace {

// A handful of clients at once is plenty: Ombrivo runs one link per cover.
constexpr int kKeptAreas = 8;

struct KeptArea {
  char Name[64];
  HANDLE Mapping;
  uint8_t* View;
  ULONGLONG LastUse;
};

KeptArea Areas[kKeptAreas];

void Release(KeptArea& area) {
  if (area.View) UnmapViewOfFile(area.View);
  if (area.Mapping) CloseHandle(area.Mapping);
  area = KeptArea{};
}

}  // namespace

uint8_t* ClientAreaFor(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0 || length >= sizeof Areas[0].Name) return nullptr;
  const ULONGLONG now = GetTickCount64();
  KeptArea* slot = nullptr;  // a free one, or else the least recently used
  for (KeptArea& area : Areas) {
    // While we hold the mapping its name cannot come to mean another object.
    if (area.View && std::strcmp(area.Name, name) == 0) {
      area.LastUse = now;
      return area.View;
    }
    if (!slot || (slot->View && (!area.View || area.LastUse < slot->LastUse))) slot = &area;
  }
  Release(*slot);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  if (!mapping) return nullptr;
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kClientAreaSize);
  if (!view) {
    CloseHandle(mapping);
    return nullptr;
  }
  std::memcpy(slot->Name, name, length + 1);
  slot->Mapping = mapping;
  slot->View = static_cast<uint8_t*>(view);
  slot->LastUse = now;
  return slot->View;
}

void ReleaseStaleClientAreas() {
  const ULONGLONG now = GetTickCount64();
  for (KeptArea& area : Areas) {
    if (!area.View) continue;
    if (GlobalFindAtomA(area.Name) == 0 || now - area.LastUse >= kIdleAreaMs) Release(area);
  }
}

void ReleaseAllClientAreas() {
  for (KeptArea& area : Areas) Release(area);
}
