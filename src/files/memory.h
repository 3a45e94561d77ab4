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

// Asks the system to back the memory of `size` bytes at `start`, not yet written, with large pages
// where it offers them, as far as they fit whole. Only advice.
void PreferLargePages(void* start, std::size_t size) noexcept;

// Asks the system to give the pages of `size` bytes at `start` their memory now, as writing to
// them would, without changing what they hold: the thread that writes there later finds them
// ready. Only a request, safe while another thread writes to the same bytes.
void PrepareForWriting(char* start, std::size_t size) noexcept;

}  // namespace adif2tabulon::files
