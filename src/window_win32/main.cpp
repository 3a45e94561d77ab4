// adif2tabulon.exe: the window program on Windows. Files given as arguments (a log dropped on
// its icon) are converted as if dropped on the window.

#include <windows.h>

#include "window_win32/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  return adif2tabulon::RunWindowProgram(show, ADIF2TABULON_VERSION);
}
