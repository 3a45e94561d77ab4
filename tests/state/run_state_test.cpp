#include "state/run_state.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace adif2tabulon {
namespace {

TEST(RunState, StartsEmptyWritingToTheCurrentFolder) {
  const RunState state = RunState::Create();
  EXPECT_TRUE(state.ConvertedLines.empty());
  EXPECT_EQ(state.StationCallsign, "");
  EXPECT_EQ(state.WorkFolder, std::filesystem::current_path().string() + "/");
}

TEST(RunState, AppendsTheSeparatorWithoutLooking) {
  EXPECT_EQ(RunState::Create("/srv/logs").WorkFolder, "/srv/logs/");
  EXPECT_EQ(RunState::Create("/").WorkFolder, "//");
}

}  // namespace
}  // namespace adif2tabulon
