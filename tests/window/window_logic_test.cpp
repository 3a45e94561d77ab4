// The window's handlers without a toolkit: stand-in controls and dialogs record what a window
// would show.

#include "window/window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include "following/follow_words.h"
#include "following/followed_logs.h"
#include "support/conversion_recorder.h"
#include "support/held_run.h"
#include "support/stand_in_controls.h"
#include "support/stand_in_dialogs.h"
#include "support/temporary_folder.h"
#include "window/record_slices.h"

namespace adif2tabulon {
namespace {

using testing::ReadBytes;
using testing::RecordingErrorBox;
using testing::ScriptedOpenDialog;
using testing::StandInControls;
using testing::TemporaryFolder;
using Names = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

const std::filesystem::path kFixtures = ADIF2TABULON_FIXTURES;

std::string Fixture(const char* name) { return (kFixtures / name).string(); }

// A window started in a fresh work folder, as if the program had been started there.
class WindowLogicTest : public ::testing::Test {
 protected:
  WindowLogicTest() {
    std::filesystem::current_path(workFolder.Path());
    logic.Activated();
  }
  ~WindowLogicTest() override { std::filesystem::current_path(startFolder); }

  void Choose(const std::optional<std::string>& file) {
    openDialog.choices.push_back(file);
    logic.ChooseAndConvert();
  }

  std::string Output(const std::string& name) const { return ReadBytes(workFolder.Path() / name); }
  std::string WorkPath(const std::string& name) const {
    return (workFolder.Path() / name).string();
  }
  std::size_t KeptRecords() const { return logic.CurrentRunState()->RecordCount(); }

  std::filesystem::path startFolder = std::filesystem::current_path();
  TemporaryFolder workFolder;
  ScriptedOpenDialog openDialog;
  RecordingErrorBox errorBox;
  StandInControls controls;
  WindowLogic logic{controls, openDialog, errorBox};
};

TEST_F(WindowLogicTest, CreatesTheRunStateOnTheFirstActivationOnly) {
  ASSERT_TRUE(logic.CurrentRunState());
  const std::string workFolderPath = WorkPath("");
  EXPECT_EQ(logic.CurrentRunState()->WorkFolder, workFolderPath);
  Choose(Fixture("one-record-per-line.adi"));

  TemporaryFolder elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  logic.Activated();
  EXPECT_EQ(logic.CurrentRunState()->WorkFolder, workFolderPath);
  EXPECT_EQ(KeptRecords(), 1u);
}

TEST_F(WindowLogicTest, ConvertsTheChosenFileAndShowsWhatItWrote) {
  controls.wsjtxTicked = true;
  Choose(Fixture("lowercase-tags.adi"));

  EXPECT_EQ(openDialog.initialFolders, Names{workFolder.Path().string()});
  EXPECT_EQ(errorBox.texts, Texts{});
  EXPECT_EQ(controls.recordBox,
            u"2023-04-07,18:59:30,2023-04-07,19:00:30,KG4LKY,EM87,28.076249,FT8,+03,-11,,,Q2BBB,"
            u"FN20xr,,,\r\n2023-04-08,01:02:00,,,Q1AAA,,,SSB,,,,,Q2BBB,,,,");
  EXPECT_EQ(controls.csvPath, WorkPath("Tabulon_local_log Q2BBB.csv"));
  EXPECT_TRUE(controls.wsjtxPathShown);
  EXPECT_EQ(controls.wsjtxPath, WorkPath("Q2BBB WSJTX.LOG"));
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "lowercase-tags.expected.csv"));
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), ReadBytes(kFixtures / "lowercase-tags.expected.wsjtx"));
  // The next dialog opens in the chosen file's folder, as on Windows.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), kFixtures));
}

// A log on the disk while the box still fills would be a conversion the window has not finished
// showing: the logs are written once every record is in the box, as on the window's own thread.
TEST_F(WindowLogicTest, WritesTheLogsOnlyOnceEveryRecordIsShown) {
  const std::filesystem::path log = workFolder.Path() / "Tabulon_local_log Q2BBB.csv";
  bool logBeforeLastRecord = false;
  controls.onAppend = [&] {
    // A slow box: the conversion has long been read meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    logBeforeLastRecord = logBeforeLastRecord || std::filesystem::exists(log);
  };
  Choose(Fixture("lowercase-tags.adi"));
  EXPECT_FALSE(logBeforeLastRecord);
  EXPECT_TRUE(std::filesystem::exists(log));
}

TEST_F(WindowLogicTest, RepaintsThenShowsTheBusyCursorForTheLengthOfAConversion) {
  Choose(Fixture("one-record-per-line.adi"));
  EXPECT_EQ(controls.events, (Names{"repaint", "busy", "clear", "append", "filled", "idle"}));

  controls.events.clear();
  Choose(Fixture("bad-length-on-line-5.adi"));
  EXPECT_EQ(controls.events, (Names{"repaint", "busy", "clear", "append", "clear", "idle"}));
  EXPECT_EQ(errorBox.texts.size(), 1u);
}

TEST_F(WindowLogicTest, AnswersTheSystemWhileConvertingButStartsNoSecondConversion) {
  bool answered = false;
  controls.whileBusy = [&] {
    answered = true;
    logic.ConvertDropped({Fixture("cr-line-ends.adi")});
    openDialog.choices.push_back(Fixture("cr-line-ends.adi"));
    logic.ChooseAndConvert();
  };
  Choose(Fixture("one-record-per-line.adi"));
  EXPECT_TRUE(answered);
  EXPECT_EQ(KeptRecords(), 1u);
  EXPECT_EQ(errorBox.texts, Texts{});
  // Once the first is over, the window converts again.
  openDialog.choices.clear();
  Choose(Fixture("cr-line-ends.adi"));
  EXPECT_GT(KeptRecords(), 1u);
}

// The records go to the box in slices of whole records, each as large as the slice scheduler
// asks for, with the window answering after each; how large is the scheduler's own test.
TEST_F(WindowLogicTest, TheRecordBoxGetsWholeRecordsInSlicesWithTheWindowAnsweringAfterEach) {
  std::string log;
  constexpr std::size_t kContacts = 1500;
  for (std::size_t i = 0; i < kContacts; ++i) {
    log +=
        "<QSO_DATE:8>20230407 <TIME_ON:4>1234 <CALL:" + std::to_string(std::to_string(i).size()) +
        ">" + std::to_string(i) + " <STATION_CALLSIGN:5>Q2BBB <EOR>\n";
  }
  Choose(workFolder.Write("large.adi", log));

  EXPECT_EQ(errorBox.texts, Texts{});
  EXPECT_EQ(StandInControls::Records(controls.recordBox), kContacts);
  EXPECT_TRUE(controls.recordBox.starts_with(u"2023-04-07,12:34:00,,,0,"));
  EXPECT_TRUE(controls.recordBox.ends_with(u"1499,,,,,,,,Q2BBB,,,,"));
  // Whatever the box's times and however the reader's batches fall, a slice holds at most the
  // scheduler's first size or twice the largest before it.
  std::size_t largest = RecordSlices::kFirstSliceRecords / 2;
  for (std::size_t i = 0; i < controls.slices.size(); ++i) {
    const std::u16string& slice = controls.slices[i];
    EXPECT_EQ(slice.starts_with(u"\r\n"), i > 0) << "slice " << i;
    EXPECT_TRUE(slice.ends_with(u",")) << "slice " << i;
    const std::size_t records = StandInControls::Records(slice);
    EXPECT_LE(records, 2 * largest) << "slice " << i;
    largest = std::max(largest, records);
    if (i > 0) {
      EXPECT_TRUE(controls.answeredBeforeSlice[i]) << "slice " << i;
    }
  }
  EXPECT_TRUE(controls.answeredSinceSlice);
}

TEST_F(WindowLogicTest, CancellingTheDialogChangesNothing) {
  Choose(Fixture("one-record-per-line.adi"));
  const std::u16string shown = controls.recordBox;
  std::filesystem::remove(workFolder.Path() / "Tabulon_local_log Q2BBB.csv");
  controls.events.clear();
  Choose(std::nullopt);
  EXPECT_EQ(controls.recordBox, shown);
  EXPECT_EQ(controls.events, Names{});
  EXPECT_EQ(workFolder.FileNames(), Names{});
  EXPECT_EQ(errorBox.texts, Texts{});
}

TEST_F(WindowLogicTest, ShowsAnErrorInTheErrorBoxAndStaysUsable) {
  Choose(Fixture("bad-length-on-line-5.adi"));
  EXPECT_EQ(errorBox.titles, Texts{u"ADIF to Tabulon File Converter"});
  EXPECT_EQ(errorBox.texts, Texts{u"'4x' is not a valid integer value.\n"
                                  u"Line 5 of bad-length-on-line-5.adi"});
  EXPECT_EQ(controls.recordBox, u"");  // nothing of the failed file went into the logs
  EXPECT_EQ(workFolder.FileNames(), Names{});
  EXPECT_EQ(KeptRecords(), 0u);

  Choose(Fixture("one-record-per-line.adi"));
  EXPECT_EQ(errorBox.texts.size(), 1u);
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "one-record-per-line.expected.csv"));
  // A failure after a conversion empties the box; the path box still names the log on disk.
  Choose(Fixture("bad-length-on-line-5.adi"));
  EXPECT_EQ(controls.recordBox, u"");
  EXPECT_EQ(controls.csvPath, WorkPath("Tabulon_local_log Q2BBB.csv"));

  Choose(WorkPath("missing.adi"));
  EXPECT_EQ(errorBox.texts.back(), u"File not found.");
  EXPECT_EQ(controls.recordBox, u"");

  Choose(WorkPath("no such folder/missing.adi"));
  EXPECT_EQ(errorBox.texts.back(), u"File not found.");
}

TEST_F(WindowLogicTest, DroppedFilesConvertOneAfterAnotherUntilAnErrorThatNamesTheFile) {
  logic.ConvertDropped(
      {Fixture("one-record-per-line.adi"), WorkPath("missing.adi"), Fixture("cr-line-ends.adi")});
  EXPECT_EQ(errorBox.texts, Texts{u"missing.adi: File not found."});
  EXPECT_EQ(KeptRecords(), 1u);
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "one-record-per-line.expected.csv"));

  logic.ConvertDropped({Fixture("cr-line-ends.adi"), Fixture("comma-in-comment.adi")});
  EXPECT_EQ(errorBox.texts.size(), 1u);
  EXPECT_EQ(KeptRecords(), 4u);

  // One file alone is named as the button's conversion names it.
  logic.ConvertDropped({WorkPath("missing.adi")});
  EXPECT_EQ(errorBox.texts.back(), u"File not found.");
}

// A window whose program was given files when it started, before its first activation.
class StartFilesTest : public ::testing::Test {
 protected:
  StartFilesTest() { std::filesystem::current_path(startedIn.Path()); }
  ~StartFilesTest() override { std::filesystem::current_path(startFolder); }

  void Start(const Names& files, const std::filesystem::path& programFolder) {
    logic.StartWith(files, programFolder.string());
    logic.Activated();
    logic.ConvertStartFiles();
  }

  std::filesystem::path startFolder = std::filesystem::current_path();
  TemporaryFolder startedIn;
  TemporaryFolder logs;
  ScriptedOpenDialog openDialog;
  RecordingErrorBox errorBox;
  StandInControls controls;
  WindowLogic logic{controls, openDialog, errorBox};
};

TEST_F(StartFilesTest, ConvertAfterTheFirstActivationAsIfDroppedUntilOneFails) {
  const std::string relative = "given.adi";
  startedIn.Write(relative, ReadBytes(kFixtures / "one-record-per-line.adi"));
  TemporaryFolder programFolder;
  Start({relative, (logs.Path() / "missing.adi").string(), Fixture("cr-line-ends.adi")},
        programFolder.Path());
  EXPECT_EQ(errorBox.texts, Texts{u"missing.adi: File not found."});
  EXPECT_EQ(logic.CurrentRunState()->RecordCount(), 1u);
  EXPECT_EQ(ReadBytes(startedIn.Path() / "Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "one-record-per-line.expected.csv"));

  // Once only, though the window is activated again.
  logic.Activated();
  logic.ConvertStartFiles();
  EXPECT_EQ(errorBox.texts.size(), 1u);
  EXPECT_EQ(logic.CurrentRunState()->RecordCount(), 1u);
}

TEST_F(StartFilesTest, AFolderGivenInsteadOfAFileIsReportedAsADroppedOneIs) {
  TemporaryFolder programFolder;
  Start({logs.Path().string()}, programFolder.Path());
  ASSERT_EQ(errorBox.texts.size(), 1u);
  EXPECT_NE(errorBox.texts[0], u"");
  EXPECT_EQ(startedIn.FileNames(), Names{});
}

TEST_F(StartFilesTest, StartedInItsOwnFolderTheProgramWritesBesideTheFirstFile) {
  const std::string given =
      logs.Write("given.adi", ReadBytes(kFixtures / "one-record-per-line.adi"));
  Start({given}, startedIn.Path());
  EXPECT_EQ(errorBox.texts, Texts{});
  EXPECT_EQ(logic.CurrentRunState()->WorkFolder, (logs.Path() / "").string());
  EXPECT_EQ(startedIn.FileNames(), Names{});
  EXPECT_EQ(ReadBytes(logs.Path() / "Tabulon_local_log Q2BBB.csv"),
            ReadBytes(kFixtures / "one-record-per-line.expected.csv"));
}

TEST_F(StartFilesTest, StartedInItsOwnFolderWithoutFilesTheProgramWritesThere) {
  Start({}, startedIn.Path());
  EXPECT_EQ(logic.CurrentRunState()->WorkFolder, (startedIn.Path() / "").string());
  EXPECT_EQ(errorBox.texts, Texts{});
}

// A window started with --follow on a log another program appends to; its timer is driven by
// hand with a clock of its own, one look at each tick.
class FollowingTest : public StartFilesTest {
 protected:
  static std::string Contact(int number, std::string_view call = "K1") {
    const std::string text = std::string(call) + std::to_string(number);
    return "<call:" + std::to_string(text.size()) + ">" + text +
           " <qso_date:8>20240102 <time_on:4>1200 <station_callsign:5>Q2BBB <eor>\r\n";
  }
  static constexpr char kHeader[] = "WSJT-X ADIF Export<eoh>\r\n";
  static constexpr char kBadRecord[] = "<call:2x>K1 <qso_date:8>20240102 <eor>\r\n";

  void Write(const std::string& bytes) const {
    std::ofstream(followed, std::ios::binary | std::ios::trunc) << bytes;
  }
  void Append(const std::string& bytes) const {
    std::ofstream(followed, std::ios::binary | std::ios::app) << bytes;
  }
  // One tick of the window's timer when a look is due, and the look taken in.
  void Look() {
    clock += kFollowInterval;
    logic.FollowTick(clock);
    logic.FinishFollowLook();
  }
  std::string Csv() const { return ReadBytes(startedIn.Path() / "Tabulon_local_log Q2BBB.csv"); }
  // The record box's records as the CSV log holds them.
  std::string BoxAsCsv() const {
    std::string records(controls.recordBox.begin(), controls.recordBox.end());
    return records.empty() ? records : records + "\r\n";
  }

  // What the command line tells of a look at the same log, a line each, "@" standing for the
  // log's path: it follows into a run of its own, as the window does.
  std::string CommandLineLook() {
    const FollowedLook look = commandLine.logs.Look(controls.wsjtxTicked);
    std::string told;
    for (const FollowNews& news : commandLine.words.News(look, "12:34")) {
      told += (told.empty() ? "" : "\n") + news.told;
    }
    const std::string path = testing::Utf8(followed);
    for (std::size_t at; (at = told.find(path)) != std::string::npos;)
      told.replace(at, path.size(), "@");
    return told;
  }

  std::filesystem::path followed = logs.Path() / "wsjtx_log.adi";
  std::chrono::steady_clock::time_point clock{};

  struct CommandLine {
    explicit CommandLine(const std::filesystem::path& log)
        : files{testing::Utf8(log)}, logs(files, state, paths), words(files) {}
    TemporaryFolder out;
    RunState state = testing::HeldRun(testing::Utf8(out.Path()));
    testing::ConversionRecorder paths;
    std::vector<std::string> files;
    FollowedLogs logs;
    FollowWords words;
  } commandLine{followed};
};

TEST_F(FollowingTest, NewContactsGoToTheEndOfTheRecordBoxAndIntoBothLogsAfterEachChange) {
  Write(kHeader + Contact(1) + Contact(2));
  TemporaryFolder programFolder;
  Start({"--follow", followed.string()}, programFolder.Path());
  EXPECT_EQ(controls.caption,
            u"ADIF to Tabulon Log File Conversion \u2014 following wsjtx_log.adi");

  // One change of the log, what the box shows after it and what the status line says. No
  // failure waits for a click: a station following unattended must not stall on a box.
  struct Event {
    const char* what;
    std::function<void()> change;
    std::size_t recordsShown;
    std::u16string status;
    std::string told;  // by the command line
  };
  const std::string cut = Contact(4);
  const std::u16string failed = u"'2x' is not a valid integer value; trying again";
  const std::u16string replaced = u"wsjtx_log.adi was replaced: read again from its start";
  const std::string toldReplaced = "wsjtx_log.adi was replaced: read again from its start\n";
  const std::vector<Event> events{
      {"the log as it stands", [] {}, 2,
       u"Following wsjtx_log.adi: 2 contacts, the last K12 at 12:00", "@: 2 new contacts"},
      {"appended records", [&] { Append(Contact(3)); }, 3,
       u"Following wsjtx_log.adi: 3 contacts, the last K13 at 12:00", "@: 1 new contact"},
      {"a record in two pieces: the first", [&] { Append(cut.substr(0, 20)); }, 3,
       u"Following wsjtx_log.adi: 3 contacts, the last K13 at 12:00", ""},
      {"a record in two pieces: the second", [&] { Append(cut.substr(20)); }, 4,
       u"Following wsjtx_log.adi: 4 contacts, the last K14 at 12:00", "@: 1 new contact"},
      {"a rewrite keeping the last part",
       [&] { Write(kHeader + Contact(3) + Contact(4) + Contact(5)); }, 5, replaced,
       toldReplaced + "@: 1 new contact"},
      {"a bad record", [&] { Append(kBadRecord); }, 5, failed,
       "'2x' is not a valid integer value.\nLine 5 of wsjtx_log.adi"},
      {"nothing new", [] {}, 5, failed, ""},
      {"a record after the bad one", [&] { Append(Contact(6)); }, 5, failed, ""},
      {"the bad record mended", [&] { Write(kHeader + Contact(5) + Contact(7) + Contact(6)); }, 7,
       replaced, toldReplaced + "@: 2 new contacts"},
      {"a contact more", [&] { Append(Contact(9, "Q9ZZZ")); }, 8,
       u"Following wsjtx_log.adi: 8 contacts, the last Q9ZZZ9 at 12:00", "@: 1 new contact"},
      {"the log removed", [&] { std::filesystem::remove(followed); }, 8,
       u"Waiting for wsjtx_log.adi to appear", "@: waiting for the file to appear"},
      {"the log made again", [&] { Write(kHeader + Contact(8)); }, 9, replaced,
       toldReplaced + "@: 1 new contact"},
  };
  std::size_t shownBefore = 0;
  for (const Event& event : events) {
    event.change();
    // The option counts at each write.
    controls.wsjtxTicked = event.recordsShown >= 5;
    Look();
    SCOPED_TRACE(event.what);
    EXPECT_EQ(StandInControls::Records(controls.recordBox), event.recordsShown);
    // A contact or two go into the box without the window answering after them, which would drop
    // the clicks that came meanwhile; the window's own message loop takes them.
    if (shownBefore != 0 && event.recordsShown != shownBefore) {
      EXPECT_FALSE(controls.answeredSinceSlice);
    }
    shownBefore = event.recordsShown;
    EXPECT_EQ(controls.status, event.status);
    EXPECT_EQ(CommandLineLook(), event.told);
    EXPECT_EQ(errorBox.texts, Texts{});
    EXPECT_EQ(Csv(), BoxAsCsv());
    EXPECT_EQ(controls.csvPath, (startedIn.Path() / "Tabulon_local_log Q2BBB.csv").string());
  }
  EXPECT_TRUE(controls.wsjtxPathShown);
  const std::string wsjtx = ReadBytes(startedIn.Path() / "Q2BBB WSJTX.LOG");
  EXPECT_EQ(std::ranges::count(wsjtx, '\n'), 9);
  // The first records show from the first, later ones at the end.
  EXPECT_EQ(std::ranges::count(controls.events, "filled"), 1);
  EXPECT_EQ(controls.events.back(), "last");
}

TEST_F(FollowingTest, AWriteThatFailsIsToldInTheStatusLineAndTriedAgainWithoutAClick) {
  Write(kHeader + Contact(1));
  TemporaryFolder programFolder;
  Start({"--follow", followed.string()}, programFolder.Path());
  Look();
  // Another program stands in the log's way: here a folder of its name.
  const std::filesystem::path csv = startedIn.Path() / "Tabulon_local_log Q2BBB.csv";
  std::filesystem::remove(csv);
  std::filesystem::create_directory(csv);
  Append(Contact(2));
  Look();
  Look();
  EXPECT_TRUE(controls.status.starts_with(u"Cannot write Tabulon_local_log Q2BBB.csv: "));
  EXPECT_TRUE(controls.status.ends_with(u"; trying again"));
  EXPECT_NE(controls.statusDetails, u"");
  EXPECT_EQ(errorBox.texts, Texts{});

  std::filesystem::remove(csv);
  Look();
  EXPECT_EQ(std::ranges::count(Csv(), '\n'), 2);
  EXPECT_TRUE(controls.status.starts_with(
      u"Following wsjtx_log.adi: 2 contacts, the last K12 at 12:00; the logs were written at "));
  EXPECT_TRUE(controls.status.ends_with(u" with 1 contact held back"));
  EXPECT_EQ(errorBox.texts, Texts{});
}

TEST_F(FollowingTest, DroppedFilesGoIntoTheSameRunWhileTheLogIsFollowed) {
  Write(kHeader + Contact(1));
  TemporaryFolder programFolder;
  Start({"--follow", followed.string()}, programFolder.Path());
  Look();
  logic.ConvertDropped({Fixture("one-record-per-line.adi")});
  Append(Contact(2));
  Look();
  EXPECT_EQ(errorBox.texts, Texts{});
  // The box shows the dropped file, then what the followed log brought since.
  EXPECT_EQ(StandInControls::Records(controls.recordBox), 2u);
  EXPECT_TRUE(controls.recordBox.ends_with(u"K12,,,,,,,,Q2BBB,,,,"));
  EXPECT_EQ(logic.CurrentRunState()->RecordCount(), 3u);
  EXPECT_EQ(std::ranges::count(Csv(), '\n'), 3);
}

TEST_F(FollowingTest, ClosingTheWindowDuringALookEndsAfterItsWrite) {
  Write(kHeader + Contact(1) + Contact(2));
  {
    WindowLogic closing{controls, openDialog, errorBox};
    TemporaryFolder programFolder;
    closing.StartWith({"--follow", followed.string()}, programFolder.Path().string());
    closing.Activated();
    closing.ConvertStartFiles();
    closing.FollowTick(clock);
  }
  EXPECT_EQ(std::ranges::count(Csv(), '\n'), 2);
  EXPECT_EQ(startedIn.FileNames(), Names{"Tabulon_local_log Q2BBB.csv"});
}

}  // namespace
}  // namespace adif2tabulon
