/*
 * Gives each test a folder of its own and the helpers to fill, list and read it. File names cross
 * between UTF-8 text and paths through Utf8 and PathOf alone, so names outside ASCII survive on
 * Windows too.
 */
#include "support/temporary_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace adif2tabulon::testing {

TemporaryFolder::TemporaryFolder() {
  // Seeded once per process and shared by all folders, so later ones continue the same sequence.
  static std::mt19937 generator{std::random_device{}()};
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false for a name already present, which leads to another try with a
  // new name.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "adif2tabulon-%08x", static_cast<unsigned>(generator()));
    // Only a folder this call made itself is taken.
    if (std::filesystem::create_directory(base / name)) path_ = base / name;
  }
  if (path_.empty()) throw std::runtime_error("no temporary folder could be made");
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // The permission is added as each entry is visited, before the iterator steps into it, so a
    // locked subfolder can still be searched.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view bytes) const {
  const auto file = path_ / PathOf(name);
  // The stream is a temporary and closes at the end of this statement, so the bytes are in the
  // file before its path is returned.
  std::ofstream(file, std::ios::binary).write(bytes.data(), bytes.size());
  return Utf8(file);
}

std::vector<std::string> TemporaryFolder::FileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(Utf8(entry.path().filename()));
  }
  // Directory iteration has no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  if (!input) throw std::runtime_error("cannot read " + Utf8(file));
  return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace adif2tabulon::testing
