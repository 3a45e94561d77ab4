#pragma once

#include <cstddef>
#include <string_view>

namespace adif2tabulon {

// The value of the first field in `line` that opens with `tag` (for example "<CALL:"), matched
// without regard to ASCII case. The length is the text from the tag's colon to the next ">",
// without any data-type indicator (":D"); the value is that many bytes after the ">" (or that
// many UTF-8 characters where the writer plainly counted characters), stripped of spaces and
// control characters. Empty when the tag is absent or the length is 0 or below.
// Throws ConversionError when the length is not an integer. The result refers into `line`.
std::string_view FindTagValue(std::string_view line, std::string_view tag);

// The same, for a tag already found: `lengthStart` is the index just past the tag's colon.
std::string_view ReadTagValue(std::string_view line, std::size_t lengthStart);

}  // namespace adif2tabulon
