#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace adif2tabulon {

// Log bytes as the window shows them: as UTF-8 when they are valid UTF-8, else as Windows-1252,
// the code page older logging programs write. The files keep the bytes exactly.
QString ForDisplay(std::string_view bytes);

// A path from a dialog or a drop, as the bytes the file system knows it by.
std::string FileSystemBytes(const QString& path);

}  // namespace adif2tabulon
