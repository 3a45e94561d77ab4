// Runs the real adif2tabulon-cli on real files in temporary folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"
#include "support/system_messages.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::kSeparator;
using testing::ReadBytes;
using testing::RunProcess;
using testing::RunProcessReading;
using testing::TemporaryFolder;
using testing::Utf8;
using Names = std::vector<std::string>;

// Starts the built converter as a separate process, with a temporary folder as its working folder,
// and compares what comes back with what is expected: exit code, standard error, standard output
// and the bytes of the logs. Inputs are either checked-in fixtures, reached through Fixture and
// paired with expected logs beside them, or text that a test writes into its folder. Gave rebuilds
// the summary line, so a change of its wording is made there and in the count texts. The tests
// share no files with one another, so they can run in any order.
const std::filesystem::path kFixtures = ADIF2TABULON_FIXTURES;

// `folder` becomes the working folder of the process. Relative names such as "many.adi" are looked
// up there, and a run without --output-dir leaves its logs there.
testing::ProcessResult RunCli(const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder) {
  return RunProcess(ADIF2TABULON_CLI, arguments, folder);
}

// Joins the path without checking that the file exists. Tests pass the result to the converter and
// also to Gave, because the summary line repeats the path just as it was given.
std::string Fixture(const std::string& name) { return (kFixtures / name).string(); }

// What standard error says after a successful run about one file.
std::string Gave(const std::string& name, const std::string& counts) {
  return "adif2tabulon-cli: " + name + ": " + counts + "\n";
}

// Each row's `fixture` is a stem for three files: the .adi input, .expected.csv and
// .expected.wsjtx. A new row needs all three, and the expected logs are compared byte for byte,
// line ends included.
TEST(Cli, ConvertsEachFixtureToTheHandCheckedLogs) {
  struct Case {
    const char* fixture;
    // The callsign as the file names carry it, with a slash turned into an underscore. A station
    // signing Ñ1ÅÆ/P, for example, gets logs named Ñ1ÅÆ_P in a later test.
    const char* fileCallsign;
    const char* counts;
  };
  // Whole texts rather than a number, because the noun changes with the count: "1 contact" but "2
  // contacts", while zero takes the plural.
  const char* one = "1 contact kept, 0 already in the log, 0 records skipped for having no date";
  const char* two = "2 contacts kept, 0 already in the log, 0 records skipped for having no date";
  const char* three = "3 contacts kept, 0 already in the log, 0 records skipped for having no date";
  const Case cases[] = {
      {"one-record-per-line", "Q2BBB", one},
      {"lowercase-tags", "Q2BBB", two},
      {"record-across-lines", "Q2BBB", two},
      {"cr-line-ends", "Q2BBB", two},
      {"comma-in-comment", "Q2BBB", one},
      {"long-comment-and-type-indicators", "Q2BBB", one},
      {"utf8-counted-in-characters", "Q2BBB", two},
      {"double-byte-counted-in-characters", "Q2BBB", three},
      {"length-runs-into-next-tag", "Q2BBB", three},
      {"trailing-remark", "Q2BBB_P", one},
      {"operator-names-the-station", "Q3CCC_P", three},
      {"intl-fields-stand-in", "Q2BBB", two},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    // A new folder for every row, since many rows share the callsign Q2BBB. With one common
    // folder, a log left by the row before could hide that this run wrote none.
    TemporaryFolder out;
    const std::string fixture = c.fixture;
    const std::string csvName = "Tabulon_local_log " + std::string(c.fileCallsign) + ".csv";
    const std::string wsjtxName = std::string(c.fileCallsign) + " WSJTX.LOG";
    const auto result = RunCli(
        {"--wsjtx", "--output-dir", out.Path().string(), Fixture(fixture + ".adi")}, out.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, Gave(Fixture(fixture + ".adi"), c.counts));
    // The paths are printed one to a line, the CSV log first. They keep the spelling given to
    // --output-dir.
    EXPECT_EQ(result.out, out.Path().string() + kSeparator + csvName + "\n" + out.Path().string() +
                              kSeparator + wsjtxName + "\n");
    // Listed by name here, so "Q2BBB WSJTX.LOG" comes before "Tabulon_local_log", the reverse of
    // the printed order. Comparing the whole list also catches a stray temporary file.
    EXPECT_EQ(out.FileNames(), (Names{wsjtxName, csvName}));
    EXPECT_EQ(ReadBytes(out.Path() / csvName), ReadBytes(Fixture(fixture + ".expected.csv")));
    EXPECT_EQ(ReadBytes(out.Path() / wsjtxName), ReadBytes(Fixture(fixture + ".expected.wsjtx")));
  }
}

// A value that is no real date or time costs neither the contact nor the exit code: three contacts
// are kept and the run ends with 0. The six warnings follow the summary, ordered by line and,
// within a line, with the date before the time.
TEST(Cli, WarnsOfImpossibleDatesAndTimesAndWritesThemAsTheyStand) {
  TemporaryFolder out;
  const std::string fixture = Fixture("impossible-dates-and-times");
  const auto result =
      RunCli({"--wsjtx", "--output-dir", out.Path().string(), fixture + ".adi"}, out.Path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string warning = "adif2tabulon-cli: warning: Line ";
  // The bare file name, although the input was given with its full path. The summary line in the
  // same output does show that path.
  const std::string name = " of impossible-dates-and-times.adi: ";
  // The repeated contact on line 5 is not added, nor warned of again.
  EXPECT_EQ(result.err,
            Gave(fixture + ".adi",
                 "3 contacts kept, 1 already in the log, 0 records skipped for having no date") +
                warning + "2" + name + "QSO_DATE 20240231 is not a date\n" +  //
                warning + "2" + name + "TIME_ON 1261 is not a time of day\n" + warning + "3" +
                name + "QSO_DATE_OFF 20240230 is not a date\n" + warning + "3" + name +
                "TIME_OFF 240000 is not a time of day\n" + warning + "4" + name +
                "QSO_DATE_OFF 19291231 is not a date\n" + warning + "4" + name +
                "TIME_OFF 123 is not a time of day\n");
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"),
            ReadBytes(fixture + ".expected.csv"));
  EXPECT_EQ(ReadBytes(out.Path() / "Q2BBB WSJTX.LOG"), ReadBytes(fixture + ".expected.wsjtx"));
}

TEST(Cli, ShowsTheFirstTenWarningsOfAFileAndCountsTheRest) {
  TemporaryFolder out;
  std::string log;
  // Days run from 18 to 30, which keeps two digits and so fits the stated length of 8. The dates
  // differ so that no record counts as a repeat of another, and the records end at their line ends
  // without an <EOR>.
  for (int day = 1; day <= 13; ++day) {
    log += "<CALL:5>Q1AAA <QSO_DATE:8>202402" + std::to_string(day + 17) + " <TIME_ON:4>2400\n";
  }
  out.Write("many.adi", log);
  const auto result = RunCli({"many.adi"}, out.Path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Days 18 to 29 are real, 30 is not; every time is.
  std::string expected = Gave("many.adi",
                              "13 contacts kept, 0 already in the log, 0 records "
                              "skipped for having no date");
  // The first ten lines hold the real days 18 to 27, so each gives one warning, about its time.
  // That is why the warning count and the line number run together.
  for (int line = 1; line <= 10; ++line) {
    expected += "adif2tabulon-cli: warning: Line " + std::to_string(line) +
                " of many.adi: TIME_ON 2400 is not a time of day\n";
  }
  // Thirteen bad times and the one bad date, 20240230, make 14 warnings. Ten are shown, which
  // leaves 4. The rest are counted as values, not as lines or records.
  expected += "adif2tabulon-cli: warning: many.adi: 4 more dates or times that are not real\n";
  EXPECT_EQ(result.err, expected);
}

TEST(Cli, WritesIntoTheCurrentFolderAndOnlyTheCsvLogByDefault) {
  TemporaryFolder out;
  const auto result = RunCli({Fixture("one-record-per-line.adi")}, out.Path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The converter prints its current folder as the system resolves it. Where the temporary folder
  // is reached through a symbolic link, that differs from out.Path(), so the expected path is
  // resolved too.
  const auto cwd = Utf8(std::filesystem::canonical(out.Path()));
  EXPECT_EQ(result.out, cwd + kSeparator + "Tabulon_local_log Q2BBB.csv\n");
  EXPECT_EQ(out.FileNames(), (Names{"Tabulon_local_log Q2BBB.csv"}));
}

TEST(Cli, FilesOfOneRunAccumulateEachContactOnceAndTheLastCallsignNamesTheLogs) {
  TemporaryFolder out;
  // This also covers the --output-dir=DIR spelling, where other tests give the folder as an
  // argument of its own. The first file is given again at the end to supply repeated contacts.
  const auto result = RunCli({"--output-dir=" + out.Path().string(), Fixture("lowercase-tags.adi"),
                              Fixture("trailing-remark.adi"), Fixture("lowercase-tags.adi")},
                             out.Path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // On its own, trailing-remark gives logs named Q2BBB_P. The name here is Q2BBB, so the third
  // file still sets it, although both its contacts are repeats and add no line. The CSV log has no
  // heading row, so joining the expected files gives the whole result.
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"),
            ReadBytes(Fixture("lowercase-tags.expected.csv")) +
                ReadBytes(Fixture("trailing-remark.expected.csv")));
  EXPECT_EQ(
      result.err,
      Gave(Fixture("lowercase-tags.adi"),
           "2 contacts kept, 0 already in the log, 0 records skipped for having no date") +
          Gave(Fixture("trailing-remark.adi"),
               "1 contact kept, 0 already in the log, 0 records skipped for having no date") +
          Gave(Fixture("lowercase-tags.adi"),
               "0 contacts kept, 2 already in the log, 0 records skipped for having no date"));
}

TEST(Cli, AConversionErrorWritesNothingAndSaysWhere) {
  TemporaryFolder out;
  // Stands under the very name this run would write to, so a log written before all inputs were
  // read would replace it and show up below.
  out.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
  const auto result =
      RunCli({"--wsjtx", "--output-dir", out.Path().string(), Fixture("one-record-per-line.adi"),
              Fixture("bad-length-on-line-5.adi")},
             out.Path());
  EXPECT_EQ(result.exitCode, 1);
  // The error is all that is printed. The first file was converted without trouble, yet its
  // summary line does not appear when a later file fails.
  EXPECT_EQ(result.err,
            "adif2tabulon-cli: '4x' is not a valid integer value.\n"
            "Line 5 of bad-length-on-line-5.adi\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(out.FileNames(), (Names{"Tabulon_local_log Q2BBB.csv"}));
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"), "earlier log\r\n");
}

TEST(Cli, AFileErrorNamesTheFile) {
  TemporaryFolder out;
  // The missing file stands between two good ones, so contacts are already held when it fails. The
  // working folder is also the default output folder, where any log written too early would
  // appear.
  const auto missing =
      RunCli({Fixture("one-record-per-line.adi"), "missing.adi", Fixture("lowercase-tags.adi")},
             out.Path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "adif2tabulon-cli: missing.adi: File not found.\n");
  EXPECT_EQ(missing.out, "");

  const auto noFolder =
      RunCli({"--output-dir", (out.Path() / "none").string(), Fixture("one-record-per-line.adi")},
             out.Path());
  EXPECT_EQ(noFolder.exitCode, 1);
  // That error quotes the path already.
  EXPECT_EQ(noFolder.err, "adif2tabulon-cli: Cannot create file \"" +
                              (out.Path() / "none").string() + kSeparator +
                              "Tabulon_local_log Q2BBB.csv\". " + testing::kNoSuchFolder + "\n");
  // Neither run left a log behind, and the second did not fall back to the working folder when its
  // output folder was missing.
  EXPECT_EQ(out.FileNames(), Names{});
}

TEST(Cli, PrintsTheCsvPathWhenOnlyTheWsjtxLogFails) {
  TemporaryFolder out;
  // A folder under the log's name makes that log impossible to put in place. The CSV log comes
  // first, so the run fails half done.
  std::filesystem::create_directory(out.Path() / "Q2BBB WSJTX.LOG");
  const auto result =
      RunCli({"--wsjtx", "--output-dir", out.Path().string(), Fixture("one-record-per-line.adi")},
             out.Path());
  EXPECT_EQ(result.exitCode, 1);
  // Standard output still names the log that was finished, even with exit code 1, so a caller can
  // tell what was written.
  EXPECT_EQ(result.out, out.Path().string() + kSeparator + "Tabulon_local_log Q2BBB.csv\n");
  EXPECT_EQ(result.err, "adif2tabulon-cli: " + out.Path().string() + kSeparator +
                            "Q2BBB WSJTX.LOG: File access denied.\n");
}

// Names outside the system's code page, given on the command line, in the current folder and in
// the log, reach the files and the printed paths unchanged.
TEST(Cli, HandlesNamesFoldersAndCallsignsOutsideAnyCodePage) {
  TemporaryFolder run;
  const std::string current = "Жук λ";
  std::filesystem::create_directories(run.Path() / testing::PathOf(current + "/out-日志"));
  // The length 9 counts bytes in UTF-8: Ñ, Å and Æ take two each, and 1, / and P one each, for six
  // characters in all. The fixtures named for it count in characters instead, so both ways must be
  // read correctly.
  run.Write(current + "/Журнал.adi",
            "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <STATION_CALLSIGN:9>Ñ1ÅÆ/P\n");
  const auto folder = run.Path() / testing::PathOf(current);
  const std::string csvName = "Tabulon_local_log Ñ1ÅÆ_P.csv";

  const auto intoCurrent = RunCli({"Журнал.adi"}, folder);
  EXPECT_EQ(intoCurrent.exitCode, 0) << intoCurrent.err;
  EXPECT_EQ(intoCurrent.out,
            Utf8(std::filesystem::canonical(folder)) + kSeparator + csvName + "\n");
  // The slash is replaced in the file name alone. Inside the log the callsign keeps it.
  EXPECT_EQ(ReadBytes(folder / testing::PathOf(csvName)),
            "2024-01-02,,,,Q1AAA,,,,,,,,Ñ1ÅÆ/P,,,,\r\n");

  const auto intoFolder = RunCli({"--wsjtx", "--output-dir", "out-日志", "Журнал.adi"}, folder);
  EXPECT_EQ(intoFolder.exitCode, 0) << intoFolder.err;
  // A relative --output-dir is printed as it was given and not made absolute, unlike the current
  // folder in the run before.
  EXPECT_EQ(intoFolder.out,
            "out-日志" + kSeparator + csvName + "\nout-日志" + kSeparator + "Ñ1ÅÆ_P WSJTX.LOG\n");
  std::vector<std::string> written;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder / testing::PathOf("out-日志"))) {
    written.push_back(Utf8(entry.path().filename()));
  }
  // Directory iteration has no set order, so the names are sorted before comparing. Strings
  // compare by unsigned byte, and Ñ starts with a byte above any ASCII letter, so the WSJT-X log
  // comes second here.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (Names{csvName, "Ñ1ÅÆ_P WSJTX.LOG"}));
}

// Replaces every `from` in `text` with `to`, of the same length.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes at the place just replaced, not after it. The loop therefore ends only if
  // `from` is not empty and cannot be found again in the new text, as with "Q1AAA" turned into
  // "A0007". Equal lengths keep tags such as <CALL:5> true.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Long enough to be read in several pieces converted side by side, with records that run over
// lines and so over the pieces' ends. Each copy has calls of its own, so no contact is repeated.
TEST(Cli, ALogOfManyPiecesGivesItsRecordsInOrder) {
  const std::string fixture = ReadBytes(Fixture("record-across-lines.adi"));
  // Adds the five characters of "<eoh>", so `body` points just past the header. The header is
  // written once and everything after it is repeated. The search is case-sensitive, so the fixture
  // must keep the tag in lower case.
  const std::size_t body = fixture.find("<eoh>") + 5;
  constexpr int kCopies = 30000;  // about 6 MB
  const std::string csvRecords = ReadBytes(Fixture("record-across-lines.expected.csv"));
  const std::string wsjtxLines = ReadBytes(Fixture("record-across-lines.expected.wsjtx"));
  std::string log = fixture.substr(0, body);
  std::string csv;
  std::string wsjtx;
  for (int i = 0; i < kCopies; ++i) {
    // Calls of five characters, as in the fixture: a letter, then four digits.
    const std::string digits = std::to_string(10000 + i % 10000).substr(1);
    // Copy 7 gets A0007 and N0007, and copy 12345 gets B2345 and O2345. The two letter ranges stay
    // apart up to 130000 copies; beyond that the first would reach N and repeat calls.
    const std::string first = static_cast<char>('A' + i / 10000) + digits;
    const std::string second = static_cast<char>('N' + i / 10000) + digits;
    // The same replacement serves the input and both expected logs, which keeps them in step.
    // Neither new call looks like Q1AAA or Q1BBB, so the second pass cannot touch what the first
    // one put in.
    auto own = [&](const std::string& text) {
      return Replaced(Replaced(text, "Q1AAA", first), "Q1BBB", second);
    };
    log += own(fixture.substr(body));
    csv += own(csvRecords);
    wsjtx += own(wsjtxLines);
  }
  TemporaryFolder out;
  const auto result = RunCli({"--wsjtx", out.Write("long.adi", log)}, out.Path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes of them, when
  // they differ.
  EXPECT_TRUE(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv") == csv);
  EXPECT_TRUE(ReadBytes(out.Path() / "Q2BBB WSJTX.LOG") == wsjtx);
}

TEST(Cli, AnswersUsageHelpAndVersion) {
  TemporaryFolder out;
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    bool usageOnStdout;
  };
  // Wrong usage ends with 2 and puts the usage text on standard error; a request for help ends
  // with 0 and puts it on standard output. Help wins wherever it stands among the arguments, and
  // log.adi need not exist, as it does not here.
  const Case cases[] = {
      {{}, 2, false},
      {{"--wsjtx"}, 2, false},
      {{"--colour", "log.adi"}, 2, false},
      {{"--output-dir"}, 2, false},
      {{"--follow", "log.adi", "-"}, 2, false},
      {{"--help"}, 0, true},
      {{"log.adi", "--help"}, 0, true},
      {{"-h"}, 0, true},
      {{"--wsjtx", "-h", "log.adi"}, 0, true},
  };
  for (const auto& c : cases) {
    // The first row has no arguments, and calling front() on an empty vector is undefined.
    SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
    const auto result = RunCli(c.arguments, out.Path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string& usage = c.usageOnStdout ? result.out : result.err;
    EXPECT_NE(usage.find("Usage: adif2tabulon-cli [--follow] [--wsjtx] [--output-dir DIR] FILE..."),
              std::string::npos)
        << usage;
  }
  const auto version = RunCli({"--version"}, out.Path());
  EXPECT_EQ(version.exitCode, 0);
  // The program's version, then the Expat that reads ADX logs, as the library itself says.
  const std::regex versions(
      "adif2tabulon-cli 1\\.1\\.0\nExpat [0-9]+\\.[0-9]+\\.[0-9]+( \\(built with Debian's "
      "[^)]+\\))?\n");
  EXPECT_TRUE(std::regex_match(version.out, versions)) << version.out;
  EXPECT_EQ(out.FileNames(), Names{});
}

TEST(Cli, TellsWhatEachFileGaveAndWarnsOfAFileWithoutContacts) {
  TemporaryFolder out;
  // The third record has a date but no station callsign. It is kept, and the logs are still named
  // after Q2BBB from the first, so a record without the field does not clear the name.
  out.Write("mixed.adi",
            "Exported by a logger <EOH>\n"
            "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <STATION_CALLSIGN:5>Q2BBB <EOR>\n"
            "<CALL:5>Q1CCC <TIME_ON:4>1234 <EOR>\n"
            "<CALL:5>Q1DDD <QSO_DATE:8>20240103 <EOR>\n");
  out.Write("header-only.adi", "Exported by a logger\n<ADIF_VER:5>3.1.4 <EOH>\n");
  out.Write("empty.adi", "");
  out.Write("undated.adi", "<CALL:5>Q1AAA <EOR>\n");
  const auto result =
      RunCli({"mixed.adi", "header-only.adi", "empty.adi", "undated.adi"}, out.Path());
  // A file without contacts is a warning and not a failure, and each warning follows the summary
  // of its own file. undated.adi gets one too: its record was skipped, and a skipped record is not
  // a contact.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, Utf8(std::filesystem::canonical(out.Path())) + kSeparator +
                            "Tabulon_local_log Q2BBB.csv\n");
  EXPECT_EQ(
      result.err,
      Gave("mixed.adi",
           "2 contacts kept, 0 already in the log, 1 record skipped for having no date") +
          Gave("header-only.adi",
               "0 contacts kept, 0 already in the log, 0 records skipped for having no date") +
          "adif2tabulon-cli: warning: header-only.adi gave no contacts\n" +
          Gave("empty.adi",
               "0 contacts kept, 0 already in the log, 0 records skipped for having no date") +
          "adif2tabulon-cli: warning: empty.adi gave no contacts\n" +
          Gave("undated.adi",
               "0 contacts kept, 0 already in the log, 1 record skipped for having no date") +
          "adif2tabulon-cli: warning: undated.adi gave no contacts\n");
}

TEST(Cli, ADashReadsTheLogFromStandardInput) {
  TemporaryFolder out;
  // The last argument is fed to the process as its standard input. The dash is one input among
  // others, read in its place on the command line, so its contacts come after those of the
  // fixture.
  const auto result =
      RunProcessReading(ADIF2TABULON_CLI, {"--wsjtx", Fixture("lowercase-tags.adi"), "-"},
                        out.Path(), ReadBytes(Fixture("record-across-lines.adi")));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"),
            ReadBytes(Fixture("lowercase-tags.expected.csv")) +
                ReadBytes(Fixture("record-across-lines.expected.csv")));
  EXPECT_EQ(ReadBytes(out.Path() / "Q2BBB WSJTX.LOG"),
            ReadBytes(Fixture("lowercase-tags.expected.wsjtx")) +
                ReadBytes(Fixture("record-across-lines.expected.wsjtx")));
  EXPECT_EQ(
      result.err,
      Gave(Fixture("lowercase-tags.adi"),
           "2 contacts kept, 0 already in the log, 0 records skipped for having no date") +
          Gave("standard input",
               "2 contacts kept, 0 already in the log, 0 records skipped for having no date"));

  // With no file name to show, messages say "standard input", both in the summary and in the place
  // of an error.
  const auto failed = RunProcessReading(ADIF2TABULON_CLI, {"-"}, out.Path(),
                                        ReadBytes(Fixture("bad-length-on-line-5.adi")));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err,
            "adif2tabulon-cli: '4x' is not a valid integer value.\nLine 5 of standard input\n");
}

// An ADX log, a UTF-16 ADI log and a UTF-16 ADX log, little- or big-endian, with or without a
// byte-order mark, give the bytes of the same contacts as ADI, whatever the name says: the form is
// told from the content.
TEST(Cli, AdxAndUtf16LogsGiveTheBytesOfTheirAdiTwin) {
  const char* counts = "4 contacts kept, 0 already in the log, 1 record skipped for having no date";
  // Declared outside the loop because the renamed copy must exist until the last round. It holds
  // UTF-16 ADX under an .adi name, so choosing the form by extension would fail on it.
  TemporaryFolder renamed;
  const std::string adxNamedAdi =
      renamed.Write("named-adi.adi", ReadBytes(Fixture("adx-twin-utf16.adx")));
  for (const std::string& log :
       {Fixture("adx-twin.adi"), Fixture("adx-twin.adx"), Fixture("adx-twin-utf16.adi"),
        Fixture("adx-twin-utf16.adx"), Fixture("adx-twin-utf16be.adi"),
        Fixture("adx-twin-utf16be.adx"), Fixture("adx-twin-utf16-no-mark.adi"),
        Fixture("adx-twin-utf16-no-mark.adx"), Fixture("adx-twin-utf16be-no-mark.adi"),
        Fixture("adx-twin-utf16be-no-mark.adx"), adxNamedAdi}) {
    SCOPED_TRACE(log);
    TemporaryFolder out;
    const auto result = RunCli({"--wsjtx", "--output-dir", out.Path().string(), log}, out.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, Gave(log, counts));
    // Every form is held to the one pair of expected logs, so a difference between forms cannot be
    // hidden by expectations of their own.
    EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"),
              ReadBytes(Fixture("adx-twin.expected.csv")));
    EXPECT_EQ(ReadBytes(out.Path() / "Q2BBB WSJTX.LOG"),
              ReadBytes(Fixture("adx-twin.expected.wsjtx")));
  }
}

// Each hostile or broken ADX log ends the run with the parser's message (or the refusal) and the
// line, after records were already read from it, and the logs written earlier stay as they were.
TEST(Cli, AHostileOrMalformedAdxLogWritesNothingAndSaysWhere) {
  struct Case {
    std::string log;
    std::string error;
  };
  TemporaryFolder logs;
  // A single value of 50 MB, far beyond any real record.
  const std::string hugeValue = logs.Write(
      "huge-value.adx",
      "<?xml version=\"1.0\"?>\n<ADX><RECORDS>\n"
      "<RECORD><QSO_DATE>20240102</QSO_DATE><CALL>Q1AAA</CALL></RECORD>\n<RECORD><COMMENT>" +
          std::string(std::size_t{50} << 20, 'x') + "</COMMENT></RECORD></RECORDS></ADX>\n");
  const std::string doctype = "An ADX log may not hold a document type declaration.\nLine 2 of ";
  const Case cases[] = {
      {Fixture("hostile-entity-expansion.adx"), doctype + "hostile-entity-expansion.adx"},
      {Fixture("hostile-external-entity.adx"), doctype + "hostile-external-entity.adx"},
      {Fixture("hostile-external-dtd.adx"), doctype + "hostile-external-dtd.adx"},
      {Fixture("hostile-deep-nesting.adx"),
       "An ADX log may not nest elements more than 32 deep.\nLine 5 of hostile-deep-nesting.adx"},
      {Fixture("hostile-unclosed-tags.adx"),
       "no element found.\nLine 6 of hostile-unclosed-tags.adx"},
      {Fixture("hostile-undefined-entity.adx"),
       "undefined entity.\nLine 4 of hostile-undefined-entity.adx"},
      {hugeValue, "An ADX record may not be longer than 1048576 bytes.\nLine 4 of huge-value.adx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    TemporaryFolder out;
    out.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
    out.Write("Q2BBB WSJTX.LOG", "earlier WSJT-X log\r\n");
    // The good twin is read first, so contacts are waiting to be written when the second log
    // fails.
    const auto result =
        RunCli({"--wsjtx", "--output-dir", out.Path().string(), Fixture("adx-twin.adx"), c.log},
               out.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "adif2tabulon-cli: " + c.error + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(out.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
    EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"), "earlier log\r\n");
    EXPECT_EQ(ReadBytes(out.Path() / "Q2BBB WSJTX.LOG"), "earlier WSJT-X log\r\n");
  }
}

}  // namespace
}  // namespace adif2tabulon
