#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "files/memory.h"

namespace adif2tabulon::files {

MemoryBlock NewMemoryBlock(std::size_t size) {
  // A large page is 2 MB on the processors this runs on; the system only uses one for memory that
  // covers it whole and is asked to.
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  if (size < kLargePage) {
    MemoryBlock block(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
    if (!block) throw std::bad_alloc();
    return block;
  }
  const std::size_t wholePages = (size + kLargePage - 1) / kLargePage * kLargePage;
  MemoryBlock block(static_cast<char*>(std::aligned_alloc(kLargePage, wholePages)));
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no large pages to give, the block works in small ones.
  madvise(block.get(), wholePages, MADV_HUGEPAGE);
#endif
  return block;
}

void PreferLargePages(void* start, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto first =
      (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) / kLargePage * kLargePage;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) / kLargePage * kLargePage;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  static_cast<void>(start);
  static_cast<void>(size);
#endif
}

void PrepareForWriting(char* start, std::size_t size) noexcept {
#ifdef MADV_POPULATE_WRITE
  // Whole pages only: a page the range only reaches into is left to be prepared when written.
  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + pageSize - 1) / pageSize * pageSize;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) / pageSize * pageSize;
  // A system too old for the request refuses it; the pages are then prepared as they are written.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  static_cast<void>(start);
  static_cast<void>(size);
#endif
}

}  // namespace adif2tabulon::files
