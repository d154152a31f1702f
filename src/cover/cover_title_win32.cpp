// The window side of the cover's title (cover_title.h).
#include "cover/cover_title.h"

#include <algorithm>
#include <cstring>

#include "cover/cover_window_win32.h"

namespace {

// Room for any reading of the titles (a code page may turn e acute into up to three bytes) and more,
// so a longer title set from outside reads back longer than the kept one, and differs.
constexpr int kTitleReadSize = 2 * sizeof kTitleNotConnected;

// The title Ombrivo last set, as the window read it back right then: under a code page for
// non-Unicode programs other than Western European, e acute does not come back as the byte it was.
struct ShownTitle {
  bool Known = false;
  bool Connected = false;
  int Length = 0;
  char Bytes[kTitleReadSize] = {};
};
ShownTitle gTitle;

}  // namespace

void SetCoverTitle(bool connected) {
  if (CoverWindow == nullptr) return;
  // Setting the title costs a repaint of the caption (under Wine also a wineserver round trip), so it
  // is set only when the link state changed or the window reads other bytes than it did right after
  // the last set: another program changed it, and it is put back on this call.
  char shown[kTitleReadSize];
  const int length = GetWindowTextA(CoverWindow, shown, kTitleReadSize);
  if (gTitle.Known && gTitle.Connected == connected && length == gTitle.Length &&
      std::memcmp(shown, gTitle.Bytes, static_cast<size_t>(length)) == 0)
    return;
  SetWindowTextA(CoverWindow, connected ? kTitleConnected : kTitleNotConnected);
  gTitle.Known = true;
  gTitle.Connected = connected;
  gTitle.Length = std::max(0, GetWindowTextA(CoverWindow, gTitle.Bytes, kTitleReadSize));
}

void ForgetCoverTitle() { gTitle = ShownTitle(); }
