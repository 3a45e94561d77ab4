/*
 * Turns stop signals into a flag that the program polls between pieces of work.
 */
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "cli/stop_request.h"

namespace adif2tabulon::cli {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int signal) {
  // A handler may call _exit but not exit. The status is 128 + 2 = 130.
  if (signal == SIGINT && stopRequested) _exit(128 + SIGINT);
  stopRequested = 1;
}

}  // namespace

void CatchStopRequests() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

void Finished() {}

}  // namespace adif2tabulon::cli
