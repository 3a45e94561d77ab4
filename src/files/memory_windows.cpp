#include <new>

#include "files/memory.h"

namespace adif2tabulon::files {

// Large pages on Windows need a privilege ordinary users lack, so the block is plain memory.
MemoryBlock NewMemoryBlock(std::size_t size) {
  MemoryBlock block(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  if (!block) throw std::bad_alloc();
  return block;
}

void PreferLargePages(void*, std::size_t) noexcept {}

// Windows has no request that gives pages their memory ahead of the first write.
void PrepareForWriting(char*, std::size_t) noexcept {}

}  // namespace adif2tabulon::files
