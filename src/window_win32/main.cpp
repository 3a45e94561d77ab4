// adif2tabulon.exe: the window program on Windows.

#include <windows.h>

#include <commctrl.h>

#include "window_win32/Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  // Version 6 of the common controls (named in the manifest) draws the controls themed.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  adif2tabulon::TForm1 form;
  adif2tabulon::Form1 = &form;
  // Logs dropped on the program's icon or its shortcut, or sent to it from Explorer.
  form.StartWith(adif2tabulon::ProgramArguments());
  ShowWindow(form.Handle, show);
  return adif2tabulon::RunMessageLoop(form);
}
