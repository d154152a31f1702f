#include "app/program.h"

#include "app/link_threads.h"
#include "app/save_failure.h"
#include "app/size_correction.h"
#include "cover/cover_menu.h"
#include "cover/cover_restack.h"
#include "place/place_record.h"
#include "cover/cover_state.h"
#include "cover/cover_window.h"
#include "link/poll_offsets.h"
#include "settings/settings.h"

bool StartUp() {
  // Defaults first: LoadSettings leaves every field alone when there is no file.
  SetDefaultSettings();
  LoadSettings();
  ParseSettingsOffsets();
  if (!OpenCover()) return false;
  OpenRestackAside();
  SetCoverAlpha(255);
  ShowCover();
  SetCoverTopmost();
  BuildCoverMenu();
  StartLinkWorkers(MakePollOffsets(Settings.OffsetValue, Settings.OffsetDimmerValue));
  // So that the first pass that finds any other pair of bytes runs the transition rule.
  CoverState.PrevAvionics = 255;
  CoverState.PrevPower = 255;
  // The frame step keeps the window shown: alpha and top-most placement stay in force through it.
  SetCoverFrame(Settings.Border != 0);
  SetCoverSessionEndHandler(SaveAtSessionEnd);
  return true;
}

namespace {

// A move or resize made while a fade ran was dropped as an event; the file must still say where the
// window is. Without such a drop this records what the handlers recorded already.
void RecordCoverPlace() {
  RecordCoverPosition();
  RecordCoverSize();
}

// A borderless size is recorded with its frame and saved without it; a size shown for this run only
// is still the file's own number.
void CorrectSizeToSave(SettingsRecord& record) {
  if (!SizeIsShownForThisRun()) CorrectBorderlessSize(record, CoverFrameThickness.Width, CoverFrameThickness.Height);
}

}  // namespace

void FinishProgram() {
  RecordCoverPlace();
  // Corrected on a copy: the session can still end while the user is asked, and its save corrects
  // the live settings once more.
  SettingsRecord saved = Settings;
  CorrectSizeToSave(saved);
  while (!SaveSettings(saved)) {
    if (!AskToSaveAgain(SaveFailureText(SettingsFileFullPath(kSettingsFileName), LastSettingsFileFailure()))) break;
  }
  CloseCover();
}

void SaveAtSessionEnd() {
  RecordCoverPlace();
  SettingsRecord saved = Settings;
  CorrectSizeToSave(saved);
  SaveSettings(saved);
}
