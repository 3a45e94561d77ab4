#include "files/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace adif2tabulon::files {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;

// The temporary file of a log must never take over a file that is already there: the Windows C
// library's exclusive mode "wbx" opened and emptied one.
TEST(File, CreateNewRefusesANameThatIsTaken) {
  TemporaryFolder folder;
  const std::string taken = folder.Write("taken.tmp", "someone else's\r\n");
  try {
    File::CreateNew(taken);
    FAIL() << "created over an existing file";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.NameTaken()) << error.what();
  }
  EXPECT_EQ(ReadBytes(testing::PathOf(taken)), "someone else's\r\n");
}

TEST(File, WritesFlushesAndPutsAFileInPlace) {
  TemporaryFolder folder;
  const std::string target = folder.Write("Журнал.csv", "earlier\r\n");
  const std::string temporary = testing::Utf8(folder.Path()) + kFolderSeparator + "Журнал.tmp";
  File file = File::CreateNew(temporary);
  file.Write("new\r\n");
  file.FlushToDisk();
  file.Close();
  PutInPlace(temporary, target);
  EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"Журнал.csv"}));
  EXPECT_EQ(ReadBytes(testing::PathOf(target)), "new\r\n");
}

TEST(OpenLogForReading, ReadsSeeksBackAndReportsAMissingFile) {
  TemporaryFolder folder;
  const std::string log = folder.Write("λ.adi", std::string(100000, 'x') + "end");
  const auto stream = OpenLogForReading(log);
  std::string all(200000, '\0');
  ASSERT_EQ(stream->rdbuf()->sgetn(all.data(), 200000), 100003);
  EXPECT_EQ(all.substr(100000, 3), "end");
  ASSERT_TRUE(stream->seekg(0));
  EXPECT_EQ(stream->get(), 'x');
  EXPECT_EQ(stream->tellg(), 1);
  try {
    OpenLogForReading(log + ".missing");
    FAIL() << "opened a missing file";
  } catch (const SystemError& error) {
    EXPECT_EQ(error.Kind(), Failure::kNotFound) << error.what();
  }
}

}  // namespace
}  // namespace adif2tabulon::files
