// Program entry of Ombrivo.exe: start-up, the main loop, the exit path. Takes no arguments.
#include <windows.h>

#include "app/main_loop.h"
#include "app/program.h"
#include "link/link_workers_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Without a window nothing could ever end the loop; end at once, settings file untouched,
  // and say it failed.
  if (!StartUp()) ExitProcess(1);
  while (MainLoopPass()) {
  }
  FinishProgram();
  // The workers are not stopped: the end of the process ends them wherever they are.
  CloseLinkAtExit();
  ExitProcess(0);
}
