// Watches a window of another program answer while it works, as the system's hung-window check
// does: sends it WM_NULL again and again and waits for each answer at most LIMIT milliseconds.
// Meanwhile it notes the cursors shown; the busy cursor counts as seen when one of them differs
// from the cursor shown half a second after the work is over. It ends when the file DONE exists.
//   window_watch.exe CAPTION DONE LIMIT
// Prints the longest wait for an answer and when it ended, how many messages were answered and
// how many of them waited over a tenth of a second, the seconds from the first answer to DONE
// and whether the busy cursor was seen; exits with 1 when the window did not
// answer within LIMIT, went away, or DONE did not appear within ten minutes.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

HWND WaitForWindow(const wchar_t* caption) {
  for (int tries = 0; tries < 3000; ++tries) {
    if (HWND window = FindWindowW(nullptr, caption)) return window;
    Sleep(10);
  }
  return nullptr;
}

// The cursor the system shows now. Wine gives each process its own handle for a system cursor,
// so the busy cursor is told apart from the one shown once the work is over, not by its handle.
HCURSOR ShownCursor() {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  return GetCursorInfo(&cursor) ? cursor.hCursor : nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_watch CAPTION DONE LIMIT\n");
    return 2;
  }
  const std::filesystem::path done = argv[2];
  const UINT limit = static_cast<UINT>(std::stoul(argv[3]));
  HWND window = WaitForWindow(argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "the window did not appear\n");
    return 1;
  }
  double longest = 0;
  double longestEnded = 0;  // milliseconds after the first answer
  long answered = 0;
  long slow = 0;
  std::vector<HCURSOR> cursorsWhileBusy;
  Clock::time_point first;
  while (!std::filesystem::exists(done)) {
    const auto sent = Clock::now();
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, limit, &result) == 0) {
      std::fprintf(stderr, "the window did not answer within %u ms (after %ld answers)\n", limit,
                   answered);
      return 1;
    }
    const double wait = MillisecondsSince(sent);
    if (answered++ == 0) first = Clock::now();
    if (wait > 100) ++slow;
    if (wait > longest) {
      longest = wait;
      longestEnded = MillisecondsSince(first);
    }
    if (HCURSOR cursor = ShownCursor();
        cursor != nullptr && !std::ranges::count(cursorsWhileBusy, cursor)) {
      cursorsWhileBusy.push_back(cursor);
    }
    if (MillisecondsSince(first) > 600000) {
      std::fprintf(stderr, "%ls did not appear within ten minutes\n", done.c_str());
      return 1;
    }
    Sleep(5);
  }
  const double seconds = MillisecondsSince(first) / 1000;
  // The cursor the window shows once it is done.
  Sleep(500);
  const HCURSOR idle = ShownCursor();
  const bool busySeen =
      std::ranges::count_if(cursorsWhileBusy, [idle](HCURSOR c) { return c != idle; }) > 0;
  std::printf(
      "longest wait for an answer %.0f ms (at %.1f s), %ld answers (%ld after over 100 ms), "
      "%.2f s until done, busy cursor %s\n",
      longest, longestEnded / 1000, answered, slow, seconds, busySeen ? "seen" : "not seen");
  return 0;
}
