#include "window_win32/program.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <system_error>
#include <vector>

#include "files/arguments_windows.h"
#include "files/utf16_windows.h"
#include "record/errors.h"
#include "window/display_text.h"
#include "window/terminal_answer.h"
#include "window_win32/Unit1.h"
#include "window_win32/dialogs.h"
#include "window_win32/last_error.h"

namespace adif2tabulon {
namespace {

// Logs dropped on the program's icon or its shortcut, or sent to it from Explorer, or
// "--follow" and the logs to follow: the arguments after the program's own name.
std::vector<std::string> ArgumentsGiven() {
  std::vector<std::string> arguments = files::CommandLineArguments();
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

// Runs the message loop of `form` with the keyboard handling of a dialog; returns the exit code.
int RunMessageLoop(const TForm1& form) {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) ThrowLastError("The message loop failed");
    // Tab, Shift+Tab, Enter and Space work as on a dialog.
    if (IsDialogMessageW(form.Handle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Writes `text` where a program started from a console or a script writes: the standard output
// it was given, else the console of the program that started it. False when there is neither.
bool WriteToConsole(std::string_view text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                      nullptr);
  }
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

void ShowAtTerminal(const std::string& text) {
  if (WriteToConsole(text)) return;
  MessageBoxW(nullptr, files::Utf16(text).c_str(), AsWide(kApplicationTitle).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace

std::string ProgramFolder() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) ThrowLastError("The program's folder could not be found");
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  program.resize(program.find_last_of(L'\\'));
  return files::Utf8(program);
}

int RunWindowProgram(int show, std::string_view version) {
  // No exception may end the program unseen: what fails before or after the window's own
  // handlers is shown in an error box of its own.
  try {
    const std::vector<std::string> given = ArgumentsGiven();
    if (const auto answer = TerminalAnswer(given, version)) {
      ShowAtTerminal(*answer);
      return 0;
    }
    // Version 6 of the common controls (named in the manifest) draws the controls themed.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    TForm1 form;
    form.StartWith(given, ProgramFolder());
    form.Show(show);
    return RunMessageLoop(form);
  } catch (...) {
    const std::u16string text = ForDisplay(ErrorTextOfCurrentException());
    // The last word: should even this box fail, there is nowhere else to say it.
    MessageBoxW(nullptr, AsWide(text).c_str(), AsWide(kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

}  // namespace adif2tabulon
