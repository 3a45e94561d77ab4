/*
 * Runs queued tasks on threads started with the first task, which share one mutex-guarded queue
 * until the destructor stops and joins them.
 */
#include "reading/converting_threads.h"

#include "files/memory.h"

namespace adif2tabulon {

std::size_t ConvertingThreadCount() {
  // The system may report 0 for an unknown count, which becomes 1 here.
  static const std::size_t count = std::max(1u, std::thread::hardware_concurrency());
  return count;
}

ConvertingThreads::~ConvertingThreads() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // The future of a dropped task reports a broken promise instead of blocking.
    waiting_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ConvertingThreads::Prepare(std::span<char> memory) {
  // With a count of 0 no thread would ever take the task.
  if (memory.empty() || threads_.empty()) return;
  Add(std::packaged_task<void()>(
      [memory] { files::PrepareForWriting(memory.data(), memory.size()); }));
}

void ConvertingThreads::Add(std::packaged_task<void()> task) {
  // No lock guards threads_, so calls to Add must not overlap.
  if (threads_.empty()) {
    for (std::size_t i = 0; i < count_; ++i) threads_.emplace_back([this] { Work(); });
  }
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ConvertingThreads::Work() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Runs unlocked, so other threads can take tasks meanwhile.
    task();  // an exception is kept in the task's future
  }
}

}  // namespace adif2tabulon
