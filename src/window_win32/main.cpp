// adif2tabulon.exe: the window program on Windows. Files given as arguments (a log dropped on
// its icon) are converted as if dropped on the window.

#include <windows.h>

#include <commctrl.h>

#include "conversion/errors.h"
#include "window/display_text.h"
#include "window_win32/Unit1.h"
#include "window_win32/dialogs.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  // No exception may end the program unseen: what fails before or after the window's own
  // handlers is shown in an error box of its own.
  try {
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
  } catch (...) {
    const std::u16string text =
        adif2tabulon::ForDisplay(adif2tabulon::ErrorTextOfCurrentException());
    // The last word: should even this box fail, there is nowhere else to say it.
    MessageBoxW(nullptr, adif2tabulon::AsWide(text).c_str(),
                adif2tabulon::AsWide(adif2tabulon::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}
