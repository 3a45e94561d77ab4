// Prints the text of the message box whose title is the argument, as the box shows it, in
// UTF-8: the real-window test reads the error box with it, since Wine's boxes do not copy their
// text on Ctrl+C.
//   box_text.exe TITLE

#include <windows.h>

#include <cstdio>
#include <string>

#include "files/utf16_windows.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HWND box = FindWindowW(L"#32770", argv[1]);
  if (box == nullptr) {
    std::fprintf(stderr, "no box with that title\n");
    return 1;
  }
  // A message box shows its text in the static control of this number.
  constexpr int kMessageText = 0xFFFF;
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, kMessageText, text, 4096);
  std::fputs(adif2tabulon::files::Utf8(text).c_str(), stdout);
  return 0;
}
