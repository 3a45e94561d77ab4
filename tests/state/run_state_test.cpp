/*
 * Checks what a new RunState starts with: no records, no station callsign, and a work folder that
 * ends in the platform's separator, so a file name can be appended directly.
 */
#include "state/run_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/files.h"
#include "support/held_run.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

TEST(RunState, StartsEmptyWritingToTheCurrentFolder) {
  const RunState state = testing::HeldRun();
  EXPECT_EQ(state.RecordCount(), 0u);
  EXPECT_EQ(state.StationCallsign, "");
#ifdef _WIN32
  EXPECT_EQ(state.WorkFolder, testing::Utf8(std::filesystem::current_path()) + "\\");
#else
  EXPECT_EQ(state.WorkFolder, std::filesystem::current_path().string() + "/");
#endif
}

TEST(RunState, AppendsTheSeparatorWithoutLooking) {
#ifdef _WIN32
  EXPECT_EQ(testing::HeldRun("C:\\Logs").WorkFolder, "C:\\Logs\\");
  // The separator is added even if the folder already ends in one, so a root comes out with two.
  EXPECT_EQ(testing::HeldRun("C:\\").WorkFolder, "C:\\\\");
#else
  EXPECT_EQ(testing::HeldRun("/srv/logs").WorkFolder, "/srv/logs/");
  EXPECT_EQ(testing::HeldRun("/").WorkFolder, "//");
#endif
}

// The current folder is the one the system reports, in UTF-8 whatever its characters.
TEST(RunState, TakesACurrentFolderWithCharactersOutsideAnyCodePage) {
  const testing::TemporaryFolder folder;
  const auto named = folder.Path() / testing::PathOf("Журнал λ 日志");
  std::filesystem::create_directory(named);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(named);
  // The run must be created while the named folder is current, because it takes the folder at that
  // moment.
  const RunState state = testing::HeldRun();
  const std::string current = testing::Utf8(std::filesystem::current_path());
  // The current folder belongs to the whole process, so it is put back before the checks.
  // WorkFolder must keep the earlier one.
  std::filesystem::current_path(previous);
  EXPECT_EQ(state.WorkFolder, current + files::kFolderSeparator);
  // Guards the comparison above, which would also pass if both sides had lost the same characters.
  EXPECT_NE(current.find("Журнал λ 日志"), std::string::npos) << current;
}

}  // namespace
}  // namespace adif2tabulon
