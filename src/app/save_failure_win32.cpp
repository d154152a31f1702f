// The message box of a save that failed at exit, owned by the cover: above it, and above every
// window the cover stays above.
#include <windows.h>

#include "app/save_failure.h"
#include "cover/cover_window_win32.h"

bool AskToSaveAgain(const std::string& text) {
  const int answer = MessageBoxA(CoverWindow, text.c_str(), kSaveFailureCaption,
                                 MB_RETRYCANCEL | MB_ICONWARNING | MB_SETFOREGROUND);
  return answer == IDRETRY;
}
