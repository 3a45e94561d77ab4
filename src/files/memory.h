#pragma once

// Memory for the records a run holds until it writes them: a million records fill a few hundred
// megabytes, and where the system offers large pages, fewer, larger pages make touching that
// memory for the first time far cheaper than it is in 4 KB pages.

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace adif2tabulon::files {

struct FreeMemoryBlock {
  void operator()(char* block) const noexcept { std::free(block); }
};
using MemoryBlock = std::unique_ptr<char[], FreeMemoryBlock>;

// A block of at least `size` bytes whose contents are not set. Throws std::bad_alloc.
MemoryBlock NewMemoryBlock(std::size_t size);

}  // namespace adif2tabulon::files
