#pragma once

// The window program's start-up on Windows: the common controls, the files it was given,
// its one window and the message loop, with the last word on whatever fails outside the
// window's own handlers.

#include <string>
#include <string_view>

namespace adif2tabulon {

// The folder that holds the program's own file, in UTF-8.
std::string ProgramFolder();

// Runs the program until its window is closed, the window shown as `show` (wWinMain's) asks;
// returns the exit code. Asked for its version (an argument "--version"), it opens no window but
// tells `version` and the Expat it reads ADX logs with, as the command line does: on the standard
// output it was given, else on the console of the program that started it, else (started from a
// shortcut) in a message box.
int RunWindowProgram(int show, std::string_view version);

}  // namespace adif2tabulon
