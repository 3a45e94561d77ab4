// Prints, in UTF-8, the text of the message box whose title is the argument, as the box shows
// it, or with a control's number after the title, the text of that control of the window of
// that caption: the real-window test reads the error box and the status line with it, since
// Wine's boxes do not copy their text on Ctrl+C.
//   box_text.exe TITLE [CONTROL]

#include <windows.h>

#include <cstdio>
#include <string>

#include "files/utf16_windows.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) return 2;
  // A message box shows its text in the static control of this number.
  constexpr int kMessageText = 0xFFFF;
  HWND window = FindWindowW(argc == 2 ? L"#32770" : nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "no box with that title\n");
    return 1;
  }
  const int control = argc == 2 ? kMessageText : _wtoi(argv[2]);
  wchar_t text[4096] = {};
  GetDlgItemTextW(window, control, text, 4096);
  std::fputs(adif2tabulon::files::Utf8(text).c_str(), stdout);
  return 0;
}
