#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "cli/program_start.h"
#include "files/utf16_windows.h"

namespace adif2tabulon::cli {
namespace {

// The arguments as typed, in UTF-16: `argv` holds them in the ANSI code page, which loses every
// character outside it.
std::vector<std::string> Utf8Arguments() {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!arguments) throw std::runtime_error("the command line cannot be read");
  std::vector<std::string> utf8;
  for (int i = 0; i < count; ++i) utf8.push_back(files::Utf8(arguments.get()[i]));
  return utf8;
}

bool IsConsole(DWORD standardHandle) {
  return GetFileType(GetStdHandle(standardHandle)) == FILE_TYPE_CHAR;
}

}  // namespace

ProgramStart::ProgramStart(int, char**) : arguments_(Utf8Arguments()) {
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  // Logs and paths are bytes: no CR before each LF, no Ctrl-Z ending standard input.
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    consoleCodePage_ = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
  }
}

ProgramStart::~ProgramStart() {
  if (consoleCodePage_ == 0) return;
  // What is still buffered must reach the console while it reads UTF-8.
  std::cout.flush();
  SetConsoleOutputCP(consoleCodePage_);
}

}  // namespace adif2tabulon::cli
