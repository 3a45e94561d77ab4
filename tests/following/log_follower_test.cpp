/*
 * Drives a LogFollower over a real log in a temporary folder, changing the log and then calling
 * Look once per change. What each look reports is checked, and so are the bytes of the two output
 * logs. Two tests give RunSteps a table of steps, while the one on failed writes makes its looks
 * by hand. Follower and folder live through a whole test, so a step's expectations rest on all the
 * steps before it and the order cannot be changed freely.
 */
#include "following/log_follower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/held_run.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TemporaryFolder;
using Lines = std::vector<std::string>;

// Drops the paths it is given; the tests build the output names themselves and read those files
// directly.
class RememberedPaths : public LogPaths {
 public:
  void SetCsvPath(const std::string&) override {}
  void SetWsjtxPath(const std::string&) override {}
};

// A contact as WSJT-X appends it, line end included.
std::string Contact(const std::string& call, const std::string& end = "\r\n") {
  // The call's length is computed, so calls of other sizes stay well formed: Q1AAA gives
  // "<call:5>Q1AAA".
  return "<call:" + std::to_string(call.size()) + ">" + call +
         " <qso_date:8>20240102 <time_on:6>120000 <mode:3>FT8 <station_callsign:5>Q2BBB <eor>" +
         end;
}

// The CSV row expected for Contact(call): 20240102 and 120000 come out as 2024-01-02 and 12:00:00,
// and the station callsign Q2BBB stands after the contact's own columns.
std::string Csv(const std::string& call) {
  return "2024-01-02,12:00:00,,," + call + ",,,FT8,,,,,Q2BBB,,,,\r\n";
}

// The same contact in the other log, whose rows carry no station callsign.
std::string Wsjtx(const std::string& call) {
  return "2024-01-02,12:00:00,,," + call + ",,,FT8,,,,,\r\n";
}

const std::string kHeader = "WSJT-X ADIF Export<eoh>\r\n";
// A 2020 release ended its header so.
const std::string kOldHeader = "WSJT-X ADIF Export<eh>\r\n";

// One change of the followed log, and what one look after it must find.
struct Step {
  const char* name;
  std::function<void(const fs::path& log)> change;
  // Unset when the look has no new contacts to report; the steps expect that rather than a count
  // of 0.
  std::optional<std::size_t> newContacts;
  Lines calls;               // the CSV log holds their contacts, in this order
  std::string failure = "";  // a failure reported by this look
  // True just for the look that first finds the log gone, so a second look at a missing log
  // expects false.
  bool waitingBegan = false;
  // Expected when the part already read was rewritten or replaced, not when the log merely grew.
  bool readAgain = false;
};

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next look.
void Append(const fs::path& log, const std::string& bytes) {
  std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
}

// Truncates and refills the same file, unlike ReplaceByRename, which puts another file under the
// log's name.
void Replace(const fs::path& log, const std::string& bytes) {
  std::ofstream(log, std::ios::binary | std::ios::trunc) << bytes;
}

// The new file is made beside the log, which keeps the rename within one folder and lets it take
// the log's place in one step.
void ReplaceByRename(const fs::path& log, const std::string& bytes) {
  const fs::path fresh = log.parent_path() / "fresh.adi";
  std::ofstream(fresh, std::ios::binary) << bytes;
  fs::rename(fresh, log);
}

void Nothing(const fs::path&) {}

void RunSteps(const std::vector<Step>& steps) {
  TemporaryFolder folder;
  const fs::path log = folder.Path() / "wsjtx_log.adi";
  RunState state = testing::HeldRun(testing::Utf8(folder.Path()));
  RememberedPaths paths;
  LogFollower follower(testing::Utf8(log), "wsjtx_log.adi", state, paths);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(log);
    const FollowStep seen = follower.Look(true);
    EXPECT_EQ(seen.newContacts, step.newContacts);
    // An empty string stands for no failure, so a step that leaves `failure` out also checks that
    // none was reported.
    EXPECT_EQ(seen.failure ? seen.failure->AboutLog() : "", step.failure);
    EXPECT_EQ(seen.waitingBegan, step.waitingBegan);
    EXPECT_EQ(seen.readAgain, step.readAgain);
    std::string csv;
    std::string wsjtx;
    // Both output logs are compared whole, so a lost, repeated or reordered contact fails the
    // step, not just a wrong count.
    for (const std::string& call : step.calls) {
      csv += Csv(call);
      wsjtx += Wsjtx(call);
    }
    // With no calls expected yet, the CSV log must not even have been created.
    if (step.calls.empty()) {
      EXPECT_FALSE(fs::exists(folder.Path() / "Tabulon_local_log Q2BBB.csv"));
    } else {
      EXPECT_EQ(ReadBytes(folder.Path() / "Tabulon_local_log Q2BBB.csv"), csv);
      EXPECT_EQ(ReadBytes(folder.Path() / "Q2BBB WSJTX.LOG"), wsjtx);
    }
  }
}

TEST(LogFollower, KeepsTheLogsCurrentThroughEveryWayALoggerChangesItsLog) {
  const std::string fixed = Contact("Q1BAD");
  std::string bad = fixed;
  // Swaps 8 characters for 8, so the bad record is as long as the mended one and differs in a
  // single byte.
  bad.replace(bad.find("<mode:3>"), 8, "<mode:x>");
  // Contacts once written stay in the output whatever happens to the followed log: cut down to
  // Q1CCC and Q1DDD, it adds only Q1DDD, and Q1AAA and Q1BBB remain. The record cut at 30
  // characters breaks off inside its date, after "2024". The rewrite to Q1CCC and Q1EEE leaves the
  // size unchanged, so size alone cannot reveal it.
  const std::vector<Step> steps = {
      {"missing", Nothing, std::nullopt, {}, "", true},
      {"still missing: said once", Nothing, std::nullopt, {}},
      {"made with an old header",
       [&](const fs::path& log) { Replace(log, kOldHeader); },
       std::nullopt,
       {}},
      {"the first piece of a record waits",
       [](const fs::path& log) { Append(log, Contact("Q1AAA").substr(0, 30)); },
       std::nullopt,
       {}},
      {"the rest of it",
       [](const fs::path& log) { Append(log, Contact("Q1AAA").substr(30)); },
       1,
       {"Q1AAA"}},
      {"several at once, LF and CR LF",
       [](const fs::path& log) { Append(log, Contact("Q1BBB", "\n") + Contact("Q1CCC")); },
       2,
       {"Q1AAA", "Q1BBB", "Q1CCC"}},
      {"nothing new", Nothing, std::nullopt, {"Q1AAA", "Q1BBB", "Q1CCC"}},
      {"rewritten shorter, keeping the last contacts",
       [](const fs::path& log) { Replace(log, kHeader + Contact("Q1CCC") + Contact("Q1DDD")); },
       1,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD"},
       "",
       false,
       true},
      {"rewritten in place, as long as before",
       [](const fs::path& log) { Replace(log, kHeader + Contact("Q1CCC") + Contact("Q1EEE")); },
       1,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE"},
       "",
       false,
       true},
      {"erased",
       [](const fs::path& log) { fs::remove(log); },
       std::nullopt,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE"},
       "",
       true},
      {"made again by the next contact",
       [](const fs::path& log) { Replace(log, kHeader + Contact("Q1FFF")); },
       1,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE", "Q1FFF"},
       "",
       false,
       true},
      {"replaced by a rename",
       [](const fs::path& log) {
         ReplaceByRename(log, kHeader + Contact("Q1AAA") + Contact("Q1FFF") + Contact("Q1GGG"));
       },
       1,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE", "Q1FFF", "Q1GGG"},
       "",
       false,
       true},
      {"a bad record",
       [&](const fs::path& log) { Append(log, bad); },
       std::nullopt,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE", "Q1FFF", "Q1GGG"},
       "'x' is not a valid integer value.\nLine 5 of wsjtx_log.adi"},
      {"more after it: the same failure is not told again",
       [](const fs::path& log) { Append(log, Contact("Q1HHH")); },
       std::nullopt,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE", "Q1FFF", "Q1GGG"}},
      {"the bad record mended",
       [&](const fs::path& log) {
         // Everything ahead of the mended record is as it was, so no reading again is expected.
         // The two new contacts are Q1BAD and Q1HHH, which had been waiting behind the bad record.
         Replace(log, kHeader + Contact("Q1AAA") + Contact("Q1FFF") + Contact("Q1GGG") + fixed +
                          Contact("Q1HHH"));
       },
       2,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE", "Q1FFF", "Q1GGG", "Q1BAD", "Q1HHH"},
       "",
       false,
       false},
  };
  RunSteps(steps);
}

TEST(LogFollower, AWriteThatFailsIsToldOnceAndTheOneThatGoesThroughCarriesWhatItHeldBack) {
  TemporaryFolder folder;
  const fs::path log = folder.Path() / "wsjtx_log.adi";
  const fs::path csv = folder.Path() / "Tabulon_local_log Q2BBB.csv";
  RunState state = testing::HeldRun(testing::Utf8(folder.Path()));
  RememberedPaths paths;
  LogFollower follower(testing::Utf8(log), "wsjtx_log.adi", state, paths);
  Replace(log, kHeader + Contact("Q1AAA"));
  EXPECT_EQ(follower.Look(false).newContacts, 1u);

  // Another program stands in the log's way: here a folder of its name.
  fs::remove(csv);
  // The first look has already written a file of this name, which has to be removed before a
  // folder can take it.
  fs::create_directory(csv);
  Append(log, Contact("Q1BBB"));
  const FollowStep failed = follower.Look(false);
  ASSERT_TRUE(failed.failure);
  EXPECT_EQ(failed.failure->WhenItFailed(), ConversionFailure::Stage::kSaving);
  EXPECT_EQ(failed.failure->Log(), testing::Utf8(csv));
  // Q1BBB was read but did not reach the CSV log, so it is not counted yet.
  EXPECT_FALSE(failed.newContacts);
  // Tried again at each look, told once.
  EXPECT_FALSE(follower.Look(false).failure);
  Append(log, Contact("Q1CCC"));
  // A further contact arriving while the write still fails does not make the failure news again.
  EXPECT_FALSE(follower.Look(false).failure);

  // The folder is empty, so a plain remove clears the way; the log itself is not touched before
  // the next look.
  fs::remove(csv);
  const FollowStep through = follower.Look(false);
  EXPECT_FALSE(through.failure);
  // Q1BBB and Q1CCC are counted now that they are written, and both had been held back by the
  // failed writes.
  EXPECT_EQ(through.newContacts, 2u);
  EXPECT_EQ(through.heldBack, 2u);
  EXPECT_EQ(ReadBytes(csv), Csv("Q1AAA") + Csv("Q1BBB") + Csv("Q1CCC"));
}

TEST(LogFollower, TakesALogWithoutMarkersLineByLine) {
  auto line = [](const std::string& call, const std::string& end = "\n") {
    std::string text = Contact(call, end);
    // Removes the 6 characters of " <eor>" and leaves the line end, which is then all that closes
    // a record.
    return text.erase(text.find(" <eor>"), 6);
  };
  std::string bad = line("Q1BAD");
  bad.replace(bad.find("<mode:3>"), 8, "<mode:x>");
  const std::vector<Step> steps = {
      {"a line and part of the next",
       [&](const fs::path& log) { Replace(log, line("Q1AAA") + line("Q1BBB").substr(0, 40)); },
       1,
       {"Q1AAA"}},
      {"the rest of the line but its line end",
       [&](const fs::path& log) {
         // Starts at 40, where the step before stopped, and leaves out the final LF: of 91
         // characters, 50 are appended and the last is kept for the next step.
         Append(log, line("Q1BBB").substr(40, line("Q1BBB").size() - 41));
       },
       std::nullopt,
       {"Q1AAA"}},
      {"its line end", [](const fs::path& log) { Append(log, "\n"); }, 1, {"Q1AAA", "Q1BBB"}},
      {"a line ended by a CR that a LF may yet follow",
       [&](const fs::path& log) { Append(log, line("Q1CCC", "\r")); },
       std::nullopt,
       {"Q1AAA", "Q1BBB"}},
      {"the LF, and a line ended by a lone CR",
       [&](const fs::path& log) { Append(log, "\n" + line("Q1DDD", "\r") + line("Q1EEE")); },
       3,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE"}},
      {"a bad line, numbered in the whole log",
       [&](const fs::path& log) { Append(log, bad); },
       std::nullopt,
       {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD", "Q1EEE"},
       "'x' is not a valid integer value.\nLine 6 of wsjtx_log.adi"},
  };
  RunSteps(steps);
}

}  // namespace
}  // namespace adif2tabulon
