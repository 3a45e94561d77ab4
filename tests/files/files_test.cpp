/*
 * Checks the file layer against real files in temporary folders: creating, writing and placing a
 * file, reading a log, and resolving folder names. Expected failures are caught as SystemError and
 * told apart by its kind, with FAIL() catching a call that wrongly succeeds. Folders are compared
 * by SameFileAs rather than by spelling, since one folder can have several paths. Many names are
 * Cyrillic or Greek, so the UTF-8 paths are exercised beyond ASCII.
 */
#include "files/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
  // The refusal alone is not enough: an open that emptied the file before failing would show only
  // in its bytes.
  EXPECT_EQ(ReadBytes(testing::PathOf(taken)), "someone else's\r\n");
}

TEST(File, WritesFlushesAndPutsAFileInPlace) {
  TemporaryFolder folder;
  const std::string target = folder.Write("Журнал.csv", "earlier\r\n");
  // The temporary file stands in the target's own folder, so putting it in place is a rename
  // within one folder.
  const std::string temporary = testing::Utf8(folder.Path()) + kFolderSeparator + "Журнал.tmp";
  File file = File::CreateNew(temporary);
  file.Write("new\r\n");
  file.FlushToDisk();
  file.Close();
  PutInPlace(temporary, target);
  // One name left shows both halves of the step: the temporary name is gone and the earlier log
  // was replaced, not kept beside the new one.
  EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"Журнал.csv"}));
  EXPECT_EQ(ReadBytes(testing::PathOf(target)), "new\r\n");
}

TEST(OpenLogForReading, ReadsSeeksBackAndReportsAMissingFile) {
  TemporaryFolder folder;
  const std::string log = folder.Write("λ.adi", std::string(100000, 'x') + "end");
  const auto stream = OpenLogForReading(log);
  std::string all(200000, '\0');
  // Asks for more than the file holds: 100000 + 3 bytes come back for 200000 requested. Reading
  // through the buffer sets no end or fail bit on the stream, so the seek below starts from a good
  // state.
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

// Tests that change the process's current folder; it is as before after each.
class Folders : public ::testing::Test {
 protected:
  ~Folders() override { std::filesystem::current_path(before_); }

 private:
  // Taken while the fixture is constructed, before the test body can change the folder.
  std::filesystem::path before_ = std::filesystem::current_path();
};

TEST_F(Folders, ARelativeNameIsFoundFromTheCurrentFolderWhichTheFoldersOfItsFilesCanBecome) {
  TemporaryFolder folder;
  const std::string named = testing::Utf8(folder.Path() / testing::PathOf("Папка"));
  std::filesystem::create_directory(testing::PathOf(named));
  const FileStatus namedFolder = FolderStatusOf(named).value();
  MakeCurrentFolder(named);
  const std::string current = CurrentFolder();
  EXPECT_TRUE(FolderStatusOf(current).value().SameFileAs(namedFolder)) << current;

  // No such file exists here: the absolute path is made from the name and the current folder
  // alone.
  const std::string log = AbsolutePath("Журнал.adi");
  EXPECT_EQ(log, current + kFolderSeparator + "Журнал.adi");
  EXPECT_EQ(AbsolutePath(log), log);
  EXPECT_EQ(FolderOf(log), current);

  MakeCurrentFolder(testing::Utf8(folder.Path()));
  // From the parent folder, the relative "Папка/x.adi" becomes absolute, and its folder part leads
  // back into Папка.
  MakeCurrentFolder(FolderOf(AbsolutePath(testing::Utf8(testing::PathOf("Папка") / "x.adi"))));
  EXPECT_TRUE(FolderStatusOf(CurrentFolder()).value().SameFileAs(namedFolder));
  try {
    MakeCurrentFolder(testing::Utf8(folder.Path() / "missing"));
    FAIL() << "made a missing folder current";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.NotFound()) << error.what();
  }
}

// A root keeps its separator: without it, "C:" names the current folder of drive C.
TEST(FolderOf, IsAllBeforeTheLastPartAndARootKeepsItsSeparator) {
  struct Case {
    std::string path;
    std::string folder;
  };
#ifdef _WIN32
  const std::vector<Case> cases{{"C:\\Logs\\Журнал.adi", "C:\\Logs"},
                                {"C:\\Журнал.adi", "C:\\"},
                                {"\\\\server\\share\\Журнал.adi", "\\\\server\\share"}};
#else
  const std::vector<Case> cases{
      {"/home/Журнал.adi", "/home"}, {"/Журнал.adi", "/"}, {"Журнал.adi", ""}};
#endif
  for (const Case& each : cases) EXPECT_EQ(FolderOf(each.path), each.folder) << each.path;
}

TEST(FolderStatusOf, TellsAFolderUnderTwoNamesFromAnotherAndNothingForAFileOrAMissingOne) {
  TemporaryFolder folder;
  const std::string path = testing::Utf8(folder.Path());
  const std::string inner = path + kFolderSeparator + "Папка";
  std::filesystem::create_directory(testing::PathOf(inner));
  const std::optional<FileStatus> outer = FolderStatusOf(path);
  ASSERT_TRUE(outer);
  // "Папка/.." is another spelling of the outer folder, so only the identity of the folder can
  // match.
  const std::optional<FileStatus> again = FolderStatusOf(inner + kFolderSeparator + "..");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->SameFileAs(*outer));
  const std::optional<FileStatus> other = FolderStatusOf(inner);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->SameFileAs(*outer));

  EXPECT_FALSE(FolderStatusOf(folder.Write("Журнал.adi", "")));
  EXPECT_FALSE(FolderStatusOf(path + kFolderSeparator + "missing"));
  // Here the parent is missing as well, and the answer is still an empty optional, not an
  // exception.
  EXPECT_FALSE(FolderStatusOf(path + kFolderSeparator + "missing" + kFolderSeparator + "inner"));
}

}  // namespace
}  // namespace adif2tabulon::files
