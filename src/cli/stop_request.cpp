#include "cli/stop_request.h"

#include <algorithm>
#include <thread>

namespace adif2tabulon::cli {

void WaitUnlessStopped(std::chrono::milliseconds time) {
  // In short steps: the request comes on another thread (a signal may reach any thread, and a
  // console event comes on a thread of its own), which cannot wake this one.
  constexpr std::chrono::milliseconds kStep(50);
  for (auto left = time; left.count() > 0 && !StopRequested(); left -= kStep) {
    std::this_thread::sleep_for(std::min(left, kStep));
  }
}

}  // namespace adif2tabulon::cli
