#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "cli/program_start.h"
#include "files/arguments_windows.h"

namespace adif2tabulon::cli {
namespace {

bool IsConsole(DWORD standardHandle) {
  return GetFileType(GetStdHandle(standardHandle)) == FILE_TYPE_CHAR;
}

}  // namespace

ProgramStart::ProgramStart(int, char**) : arguments_(files::CommandLineArguments()) {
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
