#pragma once

// The window program's start-up on Windows: the common controls, the files it was given,
// its one window and the message loop, with the last word on whatever fails outside the
// window's own handlers.

#include <string>

namespace adif2tabulon {

// The folder that holds the program's own file, in UTF-8.
std::string ProgramFolder();

// Runs the program until its window is closed, the window shown as `show` (wWinMain's) asks;
// returns the exit code.
int RunWindowProgram(int show);

}  // namespace adif2tabulon
