#pragma once

#include <chrono>

namespace adif2tabulon::cli {

// Ctrl+C, SIGTERM and SIGHUP (on Windows Ctrl+C, Ctrl+Break and the console closing) ask the
// program to stop once the work in hand is done; a second Ctrl+C ends it at once.
void CatchStopRequests();

// Whether a stop was asked for.
bool StopRequested();

// Waits `time`, or less when a stop is asked for meanwhile.
void WaitUnlessStopped(std::chrono::milliseconds time);

// Tells a console that is closing that the program has finished, so that it may close now.
void Finished();

}  // namespace adif2tabulon::cli
