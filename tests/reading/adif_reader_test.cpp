/*
 * Feeds small made-up logs through LoadAdifStream, and files on disk through LoadAdifFile, then
 * checks what the conversion leaves behind: the records held by the run, the records shown, the
 * station callsign, the summary and any error text. Log text and the CSV expected from it are
 * built by a matching pair of helpers, so most cases differ only in callsign, date and the markers
 * or line ends between records. A run and its recorder live together and outlast a single load,
 * which lets a test convert several logs in a row and see repeats and failures against what was
 * held before. The last stream test reads each log at the default pace and again in many piece
 * sizes, and requires equal outcomes.
 */
#include "reading/adif_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "files/io_error.h"
#include "support/conversion_recorder.h"
#include "support/expect_throw.h"
#include "support/read_into_run.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::AsLines;
using testing::ConversionRecorder;
using testing::TemporaryFolder;
using Lines = std::vector<std::string>;

// The length of the call is counted, but the date's is fixed at 8, so `date` must be 8 characters.
// The text ends right after the station callsign, with no space, line end or marker: the caller
// adds what should end the record or more tags.
std::string Record(const std::string& call, const std::string& date = "20240102") {
  return "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>" + date +
         " <STATION_CALLSIGN:5>Q2BBB";
}

// The line that Record(call) converts to: 16 fields, each followed by a comma, with the date in
// column 1, the call in 5 and the station callsign in 13. `date` is given here with its dashes, so
// "20240230" in the log pairs with "2024-02-30" here.
std::string Csv(const std::string& call, const std::string& date = "2024-01-02") {
  return date + ",,,," + call + ",,,,,,,,Q2BBB,,,,";
}

// One run of the program. Each further Load on the same object is another conversion of that run,
// adding to the same state and the same shown records; a test that needs an empty run makes a new
// object.
struct Loaded {
  RunState state = testing::HeldRun("/logs");
  ConversionRecorder recorder;

  // `name` opens no file; it is the name that errors and warnings give for the log. Exceptions
  // pass through to the caller, with `state` and `recorder` left to be inspected.
  LoadSummary Load(const std::string& bytes, const char* name = "log.adi") {
    std::istringstream input(bytes);
    return LoadAdifStream(input, name, state, recorder);
  }
};

TEST(LoadAdifStream, OneRecordPerLineKeepsTheLinesWithADate) {
  Loaded loaded;
  // There is no <EOR> in this log, so each line is a record by itself. The blank line between the
  // contacts counts neither as kept nor as undated.
  const LoadSummary summary =
      loaded.Load("ADIF export\r\n<PROGRAMID:3>XYZ\r\n<EOH>\r\n" + Record("Q1AAA") + "\r\n\r\n" +
                  Record("Q1BBB") + "\r\n<CALL:5>Q1CCC\r\nremark\r\n");
  EXPECT_EQ(AsLines(loaded.state), (Lines{Csv("Q1AAA"), Csv("Q1BBB")}));
  // The header lines and the remark are not contacts; Q1CCC is one without a date.
  EXPECT_EQ(summary.keptRecords, 2u);
  EXPECT_EQ(summary.undatedRecords, 1u);
  // Shown and held records agree here because no contact is repeated; a repeated one would be
  // shown again but held once.
  EXPECT_EQ(loaded.recorder.records, AsLines(loaded.state));
  EXPECT_EQ(loaded.state.StationCallsign, "Q2BBB");
}

TEST(LoadAdifStream, ReadsRecordsBetweenEndOfRecordMarkers) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines records;
  };
  // In the value across a line end, "one\r\ntwo" is 8 bytes but the length is 7: the CR LF counts
  // as the one space it becomes. In the marker inside a value, the length 20 is cut to the 6
  // characters before <eor>, and the rest starts the next record. In the last case the dated
  // header repeats the first record and Q1AAA has no date, so one line is left; were <EOH> not an
  // end, Q1AAA would take the header's date and be kept.
  const Case cases[] = {
      {"one field per line",
       "header text\n<ADIF_VER:5>3.1.4\n<eoh>\n<CALL:5>Q1AAA\n<QSO_DATE:8>20240102\n"
       "<STATION_CALLSIGN:5>Q2BBB\n<eor>\n\n<CALL:5>Q1BBB\n<QSO_DATE:8>20240102\n"
       "<STATION_CALLSIGN:5>Q2BBB\n<EoR>\n",
       {Csv("Q1AAA"), Csv("Q1BBB")}},
      {"value across a line end reads the line end as a space",
       "<QSO_DATE:8>20240102 <COMMENT:7>one\r\ntwo <EOR>",
       {"2024-01-02,,,,,,,,,,,one two,,,,,"}},
      {"two records on one line",
       Record("Q1AAA") + "<EOR>" + Record("Q1BBB") + "<EOR>\n",
       {Csv("Q1AAA"), Csv("Q1BBB")}},
      {"text after the last marker is a record",
       Record("Q1AAA") + "<EOR>\n" + Record("Q1BBB"),
       {Csv("Q1AAA"), Csv("Q1BBB")}},
      {"no header", Record("Q1AAA") + "\n<EOR>", {Csv("Q1AAA")}},
      {"a dated header is kept like any dated text",
       "<QSO_DATE:8>20240101 <EOH>" + Record("Q1AAA") + "<EOR>",
       {"2024-01-01,,,,,,,,,,,,,,,,", Csv("Q1AAA")}},
      {"a marker inside a value ends the record there",
       "x<EOR>\n<QSO_DATE:8>20240102 <COMMENT:20>cut at<eor><CALL:5>Q1AAA "
       "<QSO_DATE:8>20240103<EOR>",
       {"2024-01-02,,,,,,,,,,,cut at,,,,,", "2024-01-03,,,,Q1AAA,,,,,,,,,,,,"}},
      {"a later header is read as the first is: dated, it is kept like any dated text",
       Record("Q1AAA") + "<EOR>" + Record("Q1BBB") + "<EOH><EOR>",
       {Csv("Q1AAA"), Csv("Q1BBB")}},
      {"an end-of-header marker after the first record ends a header, not part of a contact",
       "<QSO_DATE:8>20240101<EOR><QSO_DATE:8>20240101<EOH><CALL:5>Q1AAA<EOR>",
       {"2024-01-01,,,,,,,,,,,,,,,,"}},
  };
  for (const auto& c : cases) {
    // A new run for each case: Q1AAA occurs in several, and in a shared run it would be dropped as
    // a repeat.
    Loaded loaded;
    loaded.Load(c.bytes);
    EXPECT_EQ(AsLines(loaded.state), c.records) << c.name;
  }
}

TEST(LoadAdifStream, OneRecordPerLineGivesTheSameRecordsWithOrWithoutMarkers) {
  const std::string lines[] = {"<EOH>", Record("Q1AAA"), Record("Q1BBB"), "<CALL:5>Q1CCC"};
  std::string plain;
  std::string marked;
  for (const auto& line : lines) {
    plain += line + "\r\n";
    // The header line gets no <EOR>, since <EOH> already ends it.
    marked += line + (line == "<EOH>" ? "" : " <EOR>") + "\r\n";
  }
  Loaded fromPlain;
  fromPlain.Load(plain);
  Loaded fromMarked;
  fromMarked.Load(marked);
  EXPECT_EQ(AsLines(fromPlain.state), AsLines(fromMarked.state));
  // The count keeps the comparison above from passing with two empty runs. It is 2 because Q1CCC
  // has no date.
  EXPECT_EQ(fromPlain.state.RecordCount(), 2u);
}

// If a CR alone did not end a line, both contacts would stand on one line and be read as one
// record.
TEST(LoadAdifStream, LoneCarriageReturnsEndLines) {
  Loaded loaded;
  loaded.Load(Record("Q1AAA") + "\r" + Record("Q1BBB") + "\r");
  EXPECT_EQ(AsLines(loaded.state), (Lines{Csv("Q1AAA"), Csv("Q1BBB")}));
}

// Q1BBB follows the Ctrl-Z on the same line, so reading stops at the character itself and not at
// the end of its line.
TEST(LoadAdifStream, StopsAtACtrlZFirstInALine) {
  Loaded loaded;
  loaded.Load(Record("Q1AAA") + "\r\n\x1a" + Record("Q1BBB") + "\r\n");
  EXPECT_EQ(AsLines(loaded.state), (Lines{Csv("Q1AAA")}));
}

TEST(LoadAdifStream, ConversionsOfOneRunAccumulateEachContactOnce) {
  Loaded loaded;
  loaded.Load(Record("Q1AAA") + "\n" + Record("Q1AAA") + "\n");
  // The summary counts this conversion alone: Q1BBB is new, and Q1AAA repeats a contact held since
  // the first load.
  const LoadSummary second = loaded.Load(Record("Q1BBB") + "\n" + Record("Q1AAA") + "\n");
  EXPECT_EQ(second.keptRecords, 1u);
  EXPECT_EQ(second.repeatedRecords, 1u);
  // The record box shows what the files hold.
  EXPECT_EQ(loaded.recorder.records,
            (Lines{Csv("Q1AAA"), Csv("Q1AAA"), Csv("Q1BBB"), Csv("Q1AAA")}));
  // The dated line has no call and is still kept, and its Q3CCC replaces the run's Q2BBB.
  loaded.Load("<QSO_DATE:8>20240105 <STATION_CALLSIGN:5>Q3CCC\n\n   \nremark\n");
  EXPECT_EQ(AsLines(loaded.state),
            (Lines{Csv("Q1AAA"), Csv("Q1BBB"), "2024-01-05,,,,,,,,,,,,Q3CCC,,,,"}));
  // Blank lines and remarks after the last record do not lose the callsign.
  EXPECT_EQ(loaded.state.StationCallsign, "Q3CCC");
}

TEST(LoadAdifStream, BandAndSubmodeTellContactsOfEqualColumnsApart) {
  // A mode whose submodes do not show, so that only the band and submode can tell them apart.
  const std::string contact = "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <TIME_ON:4>1234 <MODE:3>SSB ";
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    std::size_t kept;
  };
  // Both contacts of a case fill the 16 columns alike, so `kept` is 2 only where band or submode
  // differ. Case and the order of the tags do not count, and "USB" as a band is not "USB" as a
  // submode. An unreadable length in <BAND:x> is taken as no band, where one in a column's tag,
  // such as <MODE:x>, fails the whole conversion.
  const Case cases[] = {
      {"two bands", "<BAND:3>40m", "<BAND:3>80m", 2},
      {"two submodes", "<SUBMODE:3>USB", "<SUBMODE:3>LSB", 2},
      {"the band in another case", "<BAND:3>40m", "<BAND:3>40M", 1},
      {"the submode in another case", "<BAND:3>20m <SUBMODE:3>usb", "<SUBMODE:3>USB <BAND:3>20M",
       1},
      {"a band against none", "<BAND:3>40m", "", 2},
      {"a band that is the other's submode", "<BAND:3>USB", "<SUBMODE:3>USB", 2},
      {"no band in either", "", "", 1},
      {"one band, two submodes", "<BAND:3>40m <SUBMODE:3>USB", "<BAND:3>40m", 2},
      {"a re-export with the QSL status changed", "<BAND:3>40m <QSL_RCVD:1>N",
       "<QSL_RCVD:1>Y <LOTW_QSL_RCVD:1>Y <BAND:3>40m", 1},
      {"a band of a bad length is no band", "<BAND:x>40m", "", 1},
  };
  for (const auto& c : cases) {
    RunState state = testing::HeldRun("/logs");
    const LoadSummary summary =
        testing::ReadIntoRun(contact + c.first + "\n" + contact + c.second + "\n", state);
    EXPECT_EQ(summary.keptRecords, c.kept) << c.name;
    // Two contacts are read, so whatever is not kept must be counted as repeated.
    EXPECT_EQ(summary.repeatedRecords, 2 - c.kept) << c.name;
    // The logs hold the 16 columns only.
    EXPECT_EQ(AsLines(state), Lines(c.kept, "2024-01-02,12:34:00,,,Q1AAA,,,SSB,,,,,,,,,"))
        << c.name;
  }
}

TEST(LoadAdifStream, AFailedConversionLeavesTheRunStateAsItWas) {
  Loaded loaded;
  loaded.Load(Record("Q0OLD") + "\n");
  const RunState before = loaded.state;
  std::string bytes;
  // Four good records come before the bad one, so that the failure has something to undo.
  for (const char* call : {"Q1AAA", "Q1BBB", "Q1CCC", "Q1DDD"}) bytes += Record(call) + "\n";
  // The new callsign Q9ZZZ stands ahead of the bad length, so a callsign stored before the record
  // is fully converted would show in the state below.
  bytes += "<STATION_CALLSIGN:5>Q9ZZZ <CALL:5>Q1EEE <QSO_DATE:12x>20240102\n" + Record("Q1FFF");
  EXPECT_THROW_MSG(loaded.Load(bytes, "log.adi"), RecordError,
                   "'12x' is not a valid integer value.\nLine 5 of log.adi");
  EXPECT_EQ(AsLines(loaded.state), AsLines(before));
  EXPECT_EQ(loaded.state.StationCallsign, before.StationCallsign);
  // The record box still shows what was converted before the failure.
  EXPECT_EQ(loaded.recorder.records,
            (Lines{Csv("Q0OLD"), Csv("Q1AAA"), Csv("Q1BBB"), Csv("Q1CCC"), Csv("Q1DDD")}));
  // Nor does it mark its records as held: fixed, the file gives all of them.
  const LoadSummary fixed = loaded.Load(bytes.replace(bytes.find("12x"), 3, "8"), "log.adi");
  // All six are new: the four good ones, the mended Q1EEE, and Q1FFF, which has no line end after
  // it. Had the failed conversion left its contacts among those known, the first four would count
  // as repeated.
  EXPECT_EQ(fixed.keptRecords, 6u);
  EXPECT_EQ(fixed.repeatedRecords, 0u);
}

TEST(LoadAdifStream, WarnsOfImpossibleDatesOfTheContactsItAdds) {
  Loaded loaded;
  const LoadSummary summary =
      loaded.Load(Record("Q1AAA") + "\n" + Record("Q1BAD", "20240230") + " <TIME_OFF:4>1260\n" +
                  Record("Q1BAD", "20240230") + " <TIME_OFF:4>1260\n");
  EXPECT_EQ(summary.warnings, (Lines{"Line 2 of log.adi: QSO_DATE 20240230 is not a date",
                                     "Line 2 of log.adi: TIME_OFF 1260 is not a time of day"}));
  EXPECT_EQ(summary.warningCount, 2u);
  // A warning does not drop or mend the record: 20240230 and 1260 are only regrouped, into
  // 2024-02-30 and 12:60:00.
  EXPECT_EQ(AsLines(loaded.state),
            (Lines{Csv("Q1AAA"), "2024-02-30,,,12:60:00,Q1BAD,,,,,,,,Q2BBB,,,,"}));
}

TEST(LoadAdifStream, NamesTheLineWhereAFailingRecordBegins) {
  Loaded loaded;
  const std::string bytes =
      "<EOH>\n" + Record("Q1AAA") + " <EOR>\n\n  \n   <CALL:5>Q1BBB\n<MODE:x>FT8\n<EOR>\n";
  EXPECT_THROW_MSG(loaded.Load(bytes, "field per line.adi"), RecordError,
                   "'x' is not a valid integer value.\nLine 5 of field per line.adi");
}

// Everything a conversion leaves behind, to compare two ways of reading the same log.
struct Outcome {
  Lines records;
  Lines shown;
  std::string callsign;
  // The counts and warnings come from the returned summary, so they stay zero and empty when the
  // conversion throws.
  std::size_t kept = 0;
  std::size_t undated = 0;
  std::size_t repeated = 0;
  Lines warnings;
  std::size_t warningCount = 0;
  // Empty when the conversion succeeded.
  std::string error;

  // Compares every member, so a field added here is compared too, but it tells nothing until
  // LoadInPieces fills it.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest prints the two outcomes with this when they differ. It must stay in the namespace of
// Outcome to be found.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << "error '" << outcome.error << "', callsign '" << outcome.callsign << "', kept "
      << outcome.kept << ", undated " << outcome.undated << ", repeated " << outcome.repeated
      << ", warnings " << outcome.warningCount << ", records:";
  for (const auto& record : outcome.records) out << "\n  " << record;
  return out << "\nshown " << outcome.shown.size();
}

Outcome LoadInPieces(const std::string& bytes, ReadingPace pace) {
  Loaded loaded;
  // The run already holds a contact, so a log can repeat one from an earlier conversion, and a
  // failure can be seen to leave that contact and its callsign in place.
  loaded.Load(Record("Q0OLD") + "\n");
  Outcome outcome;
  std::istringstream input(bytes);
  try {
    const LoadSummary summary =
        LoadAdifStream(input, "log.adi", loaded.state, loaded.recorder, pace);
    outcome.kept = summary.keptRecords;
    outcome.undated = summary.undatedRecords;
    outcome.repeated = summary.repeatedRecords;
    outcome.warnings = summary.warnings;
    outcome.warningCount = summary.warningCount;
  } catch (const Error& error) {
    outcome.error = error.DisplayText();
  }
  // Taken after the try block, so that a failed conversion is also compared by the state it
  // leaves.
  outcome.records = AsLines(loaded.state);
  outcome.shown = loaded.recorder.records;
  outcome.callsign = loaded.state.StationCallsign;
  return outcome;
}

TEST(LoadAdifStream, ReadingInPiecesChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string manyLines;
  // The calls Q1A0 to Q1A39 are all different. The lines are 61 or 62 bytes long, about 2,470 in
  // all, so even the largest pieces tried below split them.
  for (int i = 0; i < 40; ++i) manyLines += Record("Q1A" + std::to_string(i)) + "\r\n";
  // The cases set markers, line ends, values, blank lines, Ctrl-Z, errors and repeats where some
  // piece will end in or beside them. Only sameness is checked here; which records are right is
  // settled by the tests above.
  const Case cases[] = {
      {"a typical export", "ADIF export\n<PROGRAMID:3>XYZ <EOH>\n" + Record("Q1AAA") + " <EOR>\n" +
                               Record("Q1BBB") + " <EOR>\n"},
      {"one field per line with blank lines inside a value",
       "<EOH>\n<QSO_DATE:8>20240102\n<COMMENT:12>one\n   \n\t\n  two\n<STATION_CALLSIGN:5>Q2CCC\n"
       "<EOR>\n\n   \n<CALL:5>Q1BBB <QSO_DATE:8>20240103 <EOR>"},
      {"end of header on a later line, records and text after the last marker",
       "header\nmore header\n<eoh>\n" + Record("Q1AAA") + "<eor>" + Record("Q1BBB") + "<EoR>  \n" +
           Record("Q1CCC")},
      {"two exports joined, the second's header after text that ends no record",
       "<EOH>\n" + manyLines + "<EOR>\nremark\nsecond export <PROGRAMID:3>XYZ\n<eoh>\n" +
           Record("Q1YYY") + "<EOR>\n" + manyLines + "<EOR>"},
      {"end of header far from the first end of record",
       "<QSO_DATE:8>20240101 <EOH>\n" + manyLines + "<EOH>" + Record("Q1YYY") + "<EOR>\n" +
           Record("Q1ZZZ") + "<EOH><EOR>"},
      {"a marker only after a Ctrl-Z is none", manyLines + "remark\x1a<EOR>\n" + Record("Q1ZZZ")},
      {"Ctrl-Z first in a line ends marked records",
       Record("Q1AAA") + "<EOR>\n" + Record("Q1BBB") + "\n\x1a<EOR>\n" + Record("Q1CCC") + "<EOR>"},
      {"Ctrl-Z first in a line ends lines", manyLines + "\x1a\n<CALL:x>Q1ZZZ\n"},
      {"lines without markers", manyLines + "\n  \nremark\n<QSO_DATE:8>20240105\n"},
      {"lone CR line ends", Record("Q1AAA") + "\r" + Record("Q1BBB") + "\r\r\n" + Record("Q1CCC")},
      {"an error in a line", manyLines + "<CALL:5>Q1ZZZ <QSO_DATE:1x>2024\n" + manyLines},
      {"an error in a record over lines",
       Record("Q1AAA") + "<EOR>\n\n  \n<CALL:5>Q1BBB\n<MODE:x>FT8\n<EOR>\n" + manyLines + "<EOR>"},
      {"an error after the first record of a piece",
       manyLines + "<EOR>\n" + manyLines + "<TIME_ON:?>1 <EOR>\n<CALL:$>Q1ZZZ <EOR>\n"},
      {"impossible dates on lines far apart, also in repeated and multi-line records",
       "<EOH>\n" + manyLines + Record("Q1BAD", "20241301") + "<EOR>\n" + manyLines + "\n\n" +
           Record("Q1BAD", "20241301") + "<EOR><CALL:5>Q1OFF\n<QSO_DATE_OFF:8>20240230<EOR>"},
      {"contacts repeated within pieces, across them and from the run",
       manyLines + Record("Q0OLD") + "\n" + manyLines + "<EOR>\n" + Record("Q1A7") + "<EOR>"},
      {"a record running over many lines, then an error",
       "<EOH>" + std::string(3000, '\n') + "<QSO_DATE:8>20240102\n" + std::string(500, ' ') +
           "\n<CALL:5>Q1AAA <EOR> <CALL:-->\n<EOR>"},
  };
  for (const auto& c : cases) {
    const Outcome whole = LoadInPieces(c.bytes, ReadingPace{});
    // Sizes run from 1 to 40 one by one, so that ends fall inside markers and line ends, then go
    // up by 97: 137, 234 and so on to 622. Each is read both on every core and on one thread.
    for (std::size_t pieceSize = 1; pieceSize < 700; pieceSize += pieceSize < 40 ? 1 : 97) {
      for (const bool onEveryCore : {true, false}) {
        EXPECT_EQ(LoadInPieces(c.bytes, {pieceSize, onEveryCore}), whole)
            << c.name << ", pieces of " << pieceSize << (onEveryCore ? "" : " on one thread");
      }
    }
  }
}

TEST(LoadAdifFile, ReadsAFileAndNamesItWithoutItsFolder) {
  TemporaryFolder folder;
  // A name outside any one code page: the program holds it as UTF-8.
  const std::string path = folder.Write("Журнал λ.adi", Record("Q1AAA") + "\n<CALL:$>Q1BBB\n");
  Loaded loaded;
  // Stands for what an earlier file left in the record box; loading a file must clear it, where
  // loading a stream adds to it.
  loaded.recorder.records = {"from an earlier file"};
  EXPECT_THROW_MSG(LoadAdifFile(path, loaded.state, loaded.recorder), RecordError,
                   "'$' is not a valid integer value.\nLine 2 of Журнал λ.adi");
  // The record before the failing line is still shown, and the old entry is gone.
  EXPECT_EQ(loaded.recorder.records, (Lines{Csv("Q1AAA")}));
}

TEST(LoadAdifFile, ReportsAFileThatCannotBeOpened) {
  TemporaryFolder folder;
  struct Case {
    std::string path;
    const char* message;
  };
  // The folder's own path is there but cannot be read as a file, which gives a different message
  // from a missing one. The name of 300 characters is over the 255 that common file systems allow.
  const Case cases[] = {
      {(folder.Path() / "missing.adi").string(), "File not found."},
      {(folder.Path() / "missing" / "log.adi").string(), "File not found."},
      {folder.Path().string(), "File access denied."},
#ifdef _WIN32
      // Wine reports a name past 255 characters as not found; Windows as too long.
      {(folder.Path() / "what?.adi").string(), "Invalid filename."},
#else
      {(folder.Path() / std::string(300, 'n')).string(), "Invalid filename."},
#endif
  };
  for (const auto& c : cases) {
    Loaded loaded;
    loaded.recorder.records = {"from an earlier file"};
    EXPECT_THROW_MSG(LoadAdifFile(c.path, loaded.state, loaded.recorder), IoError, c.message)
        << c.path;
    // The record box is cleared even when the file cannot be opened, and the run gains nothing.
    EXPECT_TRUE(loaded.recorder.records.empty());
    EXPECT_EQ(loaded.state.RecordCount(), 0u);
  }
}

}  // namespace
}  // namespace adif2tabulon
