#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logfiles/window_operations.h"

namespace adif2tabulon::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to `name` inside the folder and returns its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The names of the files in the folder, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);

// A window that remembers what a conversion showed.
class RecordingWindow : public RecordBox, public OutputWindow {
 public:
  void ClearRecords() override { records.clear(); }
  void AppendRecords(std::span<const std::string> batch) override {
    records.insert(records.end(), batch.begin(), batch.end());
  }
  void SetCsvPath(const std::string& path) override { csvPath = path; }
  bool WsjtxFormatTicked() const override { return wsjtxTicked; }
  void ShowWsjtxPath() override { wsjtxPathShown = true; }
  void SetWsjtxPath(const std::string& path) override { wsjtxPath = path; }

  std::vector<std::string> records;
  std::string csvPath;
  std::string wsjtxPath;
  bool wsjtxTicked = false;
  bool wsjtxPathShown = false;
};

// The result of running a program to its end.
struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Limits the started program runs under.
struct ProcessLimits {
  // Files it writes may not grow past this many bytes.
  std::optional<unsigned long long> fileSizeBytes;
};

// Runs `program` with `arguments` in `workingFolder`, waiting for it to end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const ProcessLimits& limits = {});

}  // namespace adif2tabulon::testing
