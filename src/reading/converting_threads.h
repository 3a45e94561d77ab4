#pragma once

// Converting a long input on every core, in pieces, with the results taken back in the input's
// order. Nothing here knows what the pieces hold.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace adif2tabulon {

// Threads that take tasks, one after another: started once for an input rather than once for
// each of its pieces, since starting a thread costs a good part of converting a piece.
class ConvertingThreads {
 public:
  explicit ConvertingThreads(std::size_t count) : count_(count) {}
  ConvertingThreads(const ConvertingThreads&) = delete;
  ConvertingThreads& operator=(const ConvertingThreads&) = delete;
  // Tasks not yet begun are dropped; the ones running are finished first.
  ~ConvertingThreads();

  // Runs `task` on one of the threads; its result, or its exception, comes out of the future.
  template <typename Result>
  std::future<Result> Run(std::packaged_task<Result()> task) {
    std::future<Result> result = task.get_future();
    Add(std::packaged_task<void()>([task = std::move(task)]() mutable { task(); }));
    return result;
  }

  // Has memory given its pages while the threads work, rather than by the thread that writes to
  // it first; pages it already has are left alone.
  void Prepare(std::span<char> memory);

 private:
  void Add(std::packaged_task<void()> task);
  void Work();

  std::size_t count_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The threads that convert beside the one that reads: one for each core, as the system counts
// them once (asking costs a file read on some systems).
std::size_t ConvertingThreadCount();

// Converts the jobs `nextJob` gives (std::optional of a job, empty at the end) on `threadCount`
// threads, each on its own with `convert`, and hands their results to `join` in the input's order
// until it returns false. With no threads, this thread converts every job itself in turn: for
// many small jobs that costs less than handing them over. Joining in order makes the first failure
// joined the one a single pass would meet first; a job that cannot be read (`nextJob` throws) fails
// in its turn, out of this function. After each join, the memory `joinsAhead` gives, which the next
// joins copy results into, is given its pages on the converting threads: when the system has to
// gather free memory for them, it is not this thread, the one that reads and joins, that waits.
template <typename NextJob, typename Convert, typename Join, typename JoinsAhead>
void ConvertInParallel(std::size_t threadCount, NextJob nextJob, Convert convert, Join join,
                       JoinsAhead joinsAhead) {
  using Job = typename std::invoke_result_t<NextJob&>::value_type;
  using Result = std::invoke_result_t<Convert&, Job&&>;
  ConvertingThreads threads(threadCount);
  // A job waits for each thread, so that none stands idle while this one reads and joins.
  const std::size_t inFlight = std::max<std::size_t>(1, 2 * threadCount);
  std::deque<std::future<Result>> converting;
  // One job is read ahead, so that the last one, and a short input's only one, is converted on
  // this thread when nothing else is left to do.
  std::optional<Job> next;
  std::exception_ptr unreadable;
  auto readNext = [&] {
    try {
      next = nextJob();
    } catch (...) {
      unreadable = std::current_exception();
      next.reset();
    }
  };
  readNext();
  for (;;) {
    while (next && converting.size() < inFlight) {
      Job job = std::move(*next);
      readNext();
      std::packaged_task<Result()> task(
          [&convert, job = std::move(job)]() mutable { return convert(std::move(job)); });
      if (threadCount == 0 || (!next && !unreadable && converting.empty())) {
        converting.push_back(task.get_future());
        task();  // the only job left: nothing else for this thread to do meanwhile
      } else {
        converting.push_back(threads.Run(std::move(task)));
      }
    }
    if (unreadable) {
      std::promise<Result> failed;
      failed.set_exception(std::exchange(unreadable, nullptr));
      converting.push_back(failed.get_future());
    }
    if (converting.empty()) return;
    Result result = converting.front().get();
    converting.pop_front();
    if (!join(std::move(result))) return;
    threads.Prepare(joinsAhead());
  }
}

}  // namespace adif2tabulon
