#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to `name` (UTF-8) inside the folder and returns its full path in UTF-8.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The names (UTF-8) of the files in the folder, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);

// `path` as UTF-8, the way the program takes and gives file names. (On Windows, path::string()
// gives the ANSI code page instead.)
std::string Utf8(const std::filesystem::path& path);
// A path from UTF-8 text.
std::filesystem::path PathOf(std::string_view utf8);

}  // namespace adif2tabulon::testing
