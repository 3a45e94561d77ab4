#pragma once

// The window program's start-up on Windows: the common controls, the files it was given,
// its one window and the message loop, with the last word on whatever fails outside the
// window's own handlers.

#include <string>
#include <string_view>

namespace adif2tabulon {

// Whether the program was asked for its version (an argument "--version") rather than a window.
bool AskedForVersion();

// Tells the program's `version` and the Expat it reads ADX logs with, as the command line's
// --version does: on the standard output it was given, else on the console of the program that
// started it, else (started from a shortcut) in a message box. Returns the exit code.
int ShowVersion(std::string_view version);

// The folder that holds the program's own file, in UTF-8.
std::string ProgramFolder();

// Runs the program until its window is closed, the window shown as `show` (wWinMain's) asks;
// returns the exit code.
int RunWindowProgram(int show);

}  // namespace adif2tabulon
