// bench_empty.exe: an empty Win32 program, built like Ombrivo.exe; the floor of its working set
// and size. It only waits to be measured and killed.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Sleep(INFINITE);
  return 0;
}
