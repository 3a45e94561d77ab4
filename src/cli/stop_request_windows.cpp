/*
 * Console events set a flag that the program polls; a closing console is held until Finished sets
 * the event or five seconds pass.
 */
#include <windows.h>

#include <atomic>

#include "cli/stop_request.h"

namespace adif2tabulon::cli {
namespace {

std::atomic<bool> stopRequested = false;
HANDLE finished = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      // exchange gives the earlier value, so only a second request exits.
      if (stopRequested.exchange(true)) ExitProcess(128 + 2);
      return TRUE;
    case CTRL_BREAK_EVENT:
      stopRequested = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Windows ends the process once this returns; let the write in hand finish first.
      stopRequested = true;
      if (finished) WaitForSingleObject(finished, 5000);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchStopRequests() {
  // Made before the handler is installed, which reads it. Manual reset keeps it set for a late
  // waiter.
  finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopRequested() { return stopRequested; }

void Finished() {
  if (finished) SetEvent(finished);
}

}  // namespace adif2tabulon::cli
