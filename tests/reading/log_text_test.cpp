/*
 * Checks that a log's form is recognised from its first bytes, and that UTF-16 ADI text and ADX
 * documents end up as the expected records, errors and line numbers. Utf16 and AdxLog build the
 * input bytes, Load runs them through LoadAdifStream, and the resulting Outcome is compared either
 * field by field or as a whole against another run. Two tests go below Load: one calls FormOf
 * directly, the other reads the ADI text that LogText makes out of an ADX log. Each Load builds
 * its own run state, recorder and stream, so the order of loads and tests does not matter.
 */
#include "reading/log_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "reading/adif_reader.h"
#include "reading/adx_reader.h"
#include "support/conversion_recorder.h"

namespace adif2tabulon {
namespace {

using testing::AsLines;
using testing::ConversionRecorder;
using Lines = std::vector<std::string>;

// What reading a log left behind: its records, the callsign, or the error's text.
struct Outcome {
  // One CSV line per record, 17 columns each, as AsLines renders the run state.
  Lines records;
  std::string callsign;
  // Stays 0 when the load throws, because the summary is assigned only after LoadAdifStream
  // returns; the same goes for undated.
  std::size_t kept = 0;
  std::size_t undated = 0;
  // Empty means the load succeeded, which is how the tests tell the two endings apart.
  std::string error;

  // Compares every field, so two equal outcomes agree on the error text and its line number as
  // well as on the records.
  bool operator==(const Outcome&) const = default;
};

// Lets GoogleTest print a readable outcome when a comparison fails, with each record on a line of
// its own.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << "error '" << outcome.error << "', callsign '" << outcome.callsign << "', kept "
      << outcome.kept << ", undated " << outcome.undated << ", records:";
  for (const auto& record : outcome.records) out << "\n  " << record;
  return out;
}

// Runs one whole load and turns an Error into text instead of letting it escape. The piece size
// defaults to 1048576 bytes; only the test of reading in pieces passes its own.
Outcome Load(const std::string& bytes, std::size_t pieceSize = std::size_t{1} << 20) {
  RunState state = testing::HeldRun("/logs");
  ConversionRecorder recorder;
  std::istringstream input(bytes);
  Outcome outcome;
  try {
    const LoadSummary summary =
        LoadAdifStream(input, "log", state, recorder, ReadingPace{pieceSize});
    outcome.kept = summary.keptRecords;
    outcome.undated = summary.undatedRecords;
  } catch (const Error& error) {
    outcome.error = error.DisplayText();
  }
  // Read after the try block, so a failed load also shows which records and callsign it left in
  // the state.
  outcome.records = AsLines(state);
  outcome.callsign = state.StationCallsign;
  return outcome;
}

// `text` in UTF-16, after its byte-order mark unless `marked` is false.
std::string Utf16(const std::u16string& text, bool bigEndian, bool marked = true) {
  std::string bytes = !marked ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Goes unit by unit without checking surrogates, so a pair is written as its two units and a
  // lone surrogate reaches the reader as it is. U+00E9 becomes 00 E9 in big-endian order and E9 00
  // in little-endian.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// ASCII text as UTF-16 code units.
std::u16string Units(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

TEST(FormOf, TellsTheFormFromTheFirstBytesAndPutsTheStreamBack) {
  struct Case {
    // A std::string because UTF-16 bytes hold NULs. A literal with NULs inside needs its length
    // given, as the six-byte case does, or it would be cut at the first one.
    std::string bytes;
    LogForm form;
  };
  // An ADX log has one form whatever its encoding or byte order, while ADI in UTF-16 has a form
  // for each order. Text too short to decide, such as "<AD", falls back to plain ADI.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><ADX/>", LogForm::kAdx},
      {"<?XML version=\"1.0\"?><ADX/>", LogForm::kAdx},
      {"<adx><records/></adx>", LogForm::kAdx},
      {"\xEF\xBB\xBF<ADX></ADX>", LogForm::kAdx},
      {Utf16(Units("<?xml version=\"1.0\"?>"), false), LogForm::kAdx},
      {Utf16(Units("<AdX>"), true), LogForm::kAdx},
      {Utf16(Units("<CALL:5>Q1AAA"), false), LogForm::kAdiUtf16LittleEndian},
      {Utf16(Units("<CALL:5>Q1AAA"), true), LogForm::kAdiUtf16BigEndian},
      // Without a mark, ASCII text in UTF-16 shows the order of the bytes.
      {Utf16(Units("<?xml version=\"1.0\"?>"), false, false), LogForm::kAdx},
      {Utf16(Units("<?xml version=\"1.0\"?>"), true, false), LogForm::kAdx},
      {Utf16(Units("<adx>"), true, false), LogForm::kAdx},
      {Utf16(Units("<CALL:5>Q1AAA"), false, false), LogForm::kAdiUtf16LittleEndian},
      {Utf16(Units("Exported by X\r\n"), true, false), LogForm::kAdiUtf16BigEndian},
      {Utf16(Units("<C"), false, false), LogForm::kAdiUtf16LittleEndian},
      {Utf16(Units("<"), false, false), LogForm::kAdi},          // one character tells nothing
      {Utf16(u"<\u00e9<CALL:5>", false, false), LogForm::kAdi},  // not ASCII
      {std::string("<\0\0\0<\0", 6), LogForm::kAdi},             // a NUL character
      {"\xFF\xFE", LogForm::kAdiUtf16LittleEndian},
      {"<CALL:5>Q1AAA <EOR>", LogForm::kAdi},
      {" <?xml version=\"1.0\"?>", LogForm::kAdi},  // only at the very start
      {"<AD", LogForm::kAdi},
      {"\xEF\xBB\xBF<CALL:5>Q1AAA", LogForm::kAdi},
      {"", LogForm::kAdi},
  };
  for (const auto& c : cases) {
    // The extra byte is consumed first so that the stream starts at offset 1. FormOf must then
    // judge from the current position and return to it, and a rewind to 0 would show in tellg.
    std::istringstream input("x" + c.bytes);
    input.get();
    EXPECT_EQ(FormOf(input), c.form) << c.bytes;
    EXPECT_EQ(input.tellg(), 1) << c.bytes;
  }
}

// COMMENT has length 5 because the last letter of its value takes two bytes in UTF-8. The UTF-16
// copy in the test below keeps that 5 although its value is only four code units, so lengths there
// count UTF-8 bytes too.
const std::string kAdiLog =
    "Exported <EOH>\r\n<CALL:5>Q1AAA <QSO_DATE:8>20240102 <COMMENT:5>caf\xC3\xA9 "
    "<STATION_CALLSIGN:5>Q2BBB <EOR>\r\n<CALL:5>Q1BBB\r\n<QSO_DATE:8>20240103 <EOR>\r\n";

TEST(Utf16Log, ReadsAsItsUtf8TextWouldWithTheSameLineNumbers) {
  const std::u16string text =
      u"Exported <EOH>\r\n<CALL:5>Q1AAA <QSO_DATE:8>20240102 "
      u"<COMMENT:5>caf\u00e9 <STATION_CALLSIGN:5>Q2BBB <EOR>\r\n"
      u"<CALL:5>Q1BBB\r\n<QSO_DATE:8>20240103 <EOR>\r\n";
  const std::u16string failing = u"\r\n\r\n<CALL:5>Q1AAA <QSO_DATE:x>20240102 <EOR>";
  const Outcome utf8 = Load(kAdiLog);
  // Makes sure the reference run really read both records; otherwise the comparisons below could
  // pass on two equally empty outcomes.
  ASSERT_EQ(utf8.kept, 2u);
  const Outcome utf8Failing = Load(kAdiLog + "\r\n\r\n<CALL:5>Q1AAA <QSO_DATE:x>20240102 <EOR>");
  ASSERT_EQ(utf8Failing.error, "'x' is not a valid integer value.\nLine 7 of log");
  for (const bool bigEndian : {false, true}) {
    for (const bool marked : {true, false}) {
      SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") +
                   (marked ? ", marked" : ", no mark"));
      EXPECT_EQ(Load(Utf16(text, bigEndian, marked)), utf8);
      EXPECT_EQ(Load(Utf16(text + failing, bigEndian, marked)), utf8Failing);
    }
  }
}

TEST(Utf16Log, ReadsCharactersBeyondTheBasicPlaneAndReplacesWhatIsNoCharacter) {
  struct Case {
    std::u16string comment;
    std::string expected;
  };
  const Case cases[] = {
      {u"\U0001F4FB radio", "\xF0\x9F\x93\xBB radio"},
      {u"a\xD83D b", "a\xEF\xBF\xBD b"},  // a high surrogate without its low one
      {u"a\xDCBB b", "a\xEF\xBF\xBD b"},  // a low surrogate alone
  };
  for (const auto& c : cases) {
    // The length is that of the expected UTF-8 text. The radio case is 8 code units but 4 + 6 = 10
    // bytes, and a replaced surrogate counts as the three bytes EF BF BD.
    const std::u16string record = u"<QSO_DATE:8>20240102 <COMMENT:" +
                                  Units(std::to_string(c.expected.size())) + u">" + c.comment +
                                  u" <EOR>";
    EXPECT_EQ(Load(Utf16(record, false)).records,
              Lines{"2024-01-02,,,,,,,,,,," + c.expected + ",,,,,"});
  }
  // A last odd byte is half a character.
  EXPECT_EQ(Load(Utf16(u"<QSO_DATE:8>20240102 <COMMENT:3>abc", false) + "x").records,
            Lines{"2024-01-02,,,,,,,,,,,abc,,,,,"});
}

// The CSV record of one ADX record's fields, written inside a whole log.
std::string AdxLog(const std::string& records) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n<HEADER><PROGRAMID>X</PROGRAMID>"
         "<CALL>Q9HDR</CALL></HEADER>\n<RECORDS>\n" +
         records + "\n</RECORDS>\n</ADX>\n";
}

TEST(AdxLog, GivesTheRecordsOfItsFieldsAsAdiWould) {
  struct Case {
    const char* name;
    std::string record;
    std::string csv;
  };
  // In the expected lines the date is column 1, QSO_DATE_OFF 3, CALL 5, MODE 8, COMMENT 12 and
  // STATION_CALLSIGN 13. In the last case the empty QSO_DATE comes first and hides the second one,
  // so the date is taken from QSO_DATE_OFF: 2024-01-03 in columns 1 and 3.
  const Case cases[] = {
      {"names in any case", "<record><Qso_Date>20240102</Qso_Date><call>Q1AAA</call></record>",
       "2024-01-02,,,,Q1AAA,,,,,,,,,,,,"},
      {"references and CDATA",
       "<RECORD><QSO_DATE>20240102</QSO_DATE><COMMENT>&lt;&amp;&gt;&quot;&apos; &#233;&#x1F4FB;"
       "<![CDATA[<x>&amp;]]></COMMENT></RECORD>",
       "2024-01-02,,,,,,,,,,,\"<&>\"\"' \xC3\xA9\xF0\x9F\x93\xBB<x>&amp;\",,,,,"},
      {"line ends in a value read as spaces, the value stripped",
       "<RECORD><QSO_DATE>20240102</QSO_DATE><COMMENT>\n  one\r\ntwo&#13;&#10;three&#13;four\n"
       "</COMMENT></RECORD>",
       "2024-01-02,,,,,,,,,,,one two three four,,,,,"},
      {"a value that reads like a tag stands in for no field",
       "<RECORD><COMMENT>&lt;CALL:5&gt;Q9BAD</COMMENT><QSO_DATE>20240102</QSO_DATE>"
       "<CALL>Q1AAA</CALL><STATION_CALLSIGN>Q2BBB</STATION_CALLSIGN></RECORD>",
       "2024-01-02,,,,Q1AAA,,,,,,,<CALL:5>Q9BAD,Q2BBB,,,,"},
      {"APP and USERDEF fields by their ADI names",
       "<RECORD><QSO_DATE>20240102</QSO_DATE><APP PROGRAMID=\"X\" FIELDNAME=\"CALL\">Q9APP</APP>"
       "<USERDEF FIELDNAME=\"MODE\">FT8</USERDEF></RECORD>",
       "2024-01-02,,,,,,,FT8,,,,,,,,,"},
      {"elements inside a field and names ADI cannot write are left out",
       "<RECORD><QSO_DATE>20240102<b>x</b></QSO_DATE><CALL>Q1<i>Q9</i>AAA</CALL>"
       "<USERDEF FIELDNAME=\"MY:RIG\">Q9</USERDEF><x:MODE xmlns:x=\"u\">Q9</x:MODE></RECORD>",
       "2024-01-02,,,,Q1AAA,,,,,,,,,,,,"},
      {"the first of two fields of one name, as in ADI",
       "<RECORD><QSO_DATE/><QSO_DATE>20240102</QSO_DATE><QSO_DATE_OFF>20240103</QSO_DATE_OFF>"
       "</RECORD>",
       "2024-01-03,,2024-01-03,,,,,,,,,,,,,,"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(AdxLog(c.record)).records, Lines{c.csv}) << c.name;
  }
}

TEST(AdxLog, ReadsEveryEncodingItsDeclarationNames) {
  struct Case {
    const char* encoding;
    std::string comment;
  };
  const Case cases[] = {
      {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"ISO-8859-1", "caf\xE9"},
      {"windows-1252", "caf\xE9 \x80 \x81"},
      {"CP1252", "\x93quoted\x94"},
  };
  // Paired with the cases by index, so both lists must keep the same order and length. In
  // windows-1252 the byte 80 is the euro sign, while 81, which has no character there, comes out
  // as U+0081.
  const std::string expected[] = {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9",
                                  "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81",
                                  "\xE2\x80\x9Cquoted\xE2\x80\x9D"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string log = "<?xml version=\"1.0\" encoding=\"" + std::string(cases[i].encoding) +
                            "\"?>\n<ADX><RECORDS><RECORD><QSO_DATE>20240102</QSO_DATE><COMMENT>" +
                            cases[i].comment + "</COMMENT></RECORD></RECORDS></ADX>";
    EXPECT_EQ(Load(log).records, Lines{"2024-01-02,,,,,,,,,,," + expected[i] + ",,,,,"})
        << cases[i].encoding;
  }
  EXPECT_EQ(Load("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><ADX/>").error,
            "unknown encoding.\nLine 1 of log");
}

// Windows programs save ADX in UTF-16, some without a mark: XML tells the order of the bytes
// from "<?" alone, and the line numbers are those of the text.
TEST(AdxLog, ReadsUtf16WithOrWithoutAMark) {
  const std::u16string body =
      u"\r\n<ADX><RECORDS>\r\n"
      u"<RECORD><QSO_DATE>20240102</QSO_DATE><COMMENT>caf\u00e9 \U0001F4FB</COMMENT></RECORD>"
      u"\r\n";
  const std::u16string end = u"</RECORDS></ADX>\r\n";
  const std::u16string broken = u"<RECORD><CALL>Q1</RECORD>\r\n";
  const Lines records{"2024-01-02,,,,,,,,,,,caf\xC3\xA9 \xF0\x9F\x93\xBB,,,,,"};
  for (const std::u16string declaration :
       {u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", u"<?xml version=\"1.0\"?>"}) {
    for (const bool bigEndian : {false, true}) {
      for (const bool marked : {true, false}) {
        SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") +
                     (marked ? ", marked, " : ", no mark, ") +
                     std::string(declaration.begin(), declaration.end()));
        const std::u16string log = declaration + body;
        EXPECT_EQ(Load(Utf16(log + end, bigEndian, marked)).records, records);
        EXPECT_EQ(Load(Utf16(log + broken + end, bigEndian, marked)).error,
                  "mismatched tag.\nLine 4 of log");
      }
    }
  }
}

TEST(AdxLog, NamesTheLineOfTheRefusalOrTheParsersError) {
  struct Case {
    const char* name;
    std::string log;
    std::string error;
  };
  const std::string record = "<RECORD><QSO_DATE>20240102</QSO_DATE></RECORD>";
  std::string tooDeep;
  // ADX, RECORDS and RECORD are already three levels, so with the limit of 32 these 30 elements
  // reach level 33, one too many. They are never closed, and the expected error shows that the
  // nesting is refused before the mismatched end tag is met.
  for (std::size_t i = 0; i < kDeepestAdxNesting - 2; ++i) tooDeep += "<a>";
  const Case cases[] = {
      {"a mismatched tag", AdxLog(record + "\n<RECORD><CALL>Q1</RECORD>"),
       "mismatched tag.\nLine 6 of log"},
      {"nesting just too deep", AdxLog(record + "\n<RECORD>" + tooDeep + "</RECORD>"),
       "An ADX log may not nest elements more than 32 deep.\nLine 6 of log"},
      {"a document type declaration", "<?xml version=\"1.0\"?>\n\n<!DOCTYPE ADX>\n<ADX/>",
       "An ADX log may not hold a document type declaration.\nLine 3 of log"},
      {"a record just too long",
       AdxLog(record + "\n<RECORD>\n<COMMENT>" + std::string(kLongestAdxRecord, 'x') +
              "</COMMENT></RECORD>"),
       "An ADX record may not be longer than 1048576 bytes.\nLine 7 of log"},
      {"text after the end", AdxLog(record) + "<ADX/>",
       "junk after document element.\nLine 8 of log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Load(c.log);
    EXPECT_EQ(outcome.error, c.error);
    // Each of these logs holds a good record before the fault, yet none may remain: a load that
    // fails leaves no records behind.
    EXPECT_EQ(outcome.records, Lines{});
  }
  // Nesting up to the limit is read.
  std::string deepest;
  // Four levels surround these, ADX, RECORDS, RECORD and COMMENT, so 28 more make exactly 32.
  for (std::size_t i = 0; i < kDeepestAdxNesting - 4; ++i) deepest = "<a>" + deepest + "</a>";
  EXPECT_EQ(Load(AdxLog(record + "<RECORD><COMMENT>" + deepest + "</COMMENT></RECORD>")).error, "");
}

// The ADI text puts each record on the line its <RECORD> starts on.
TEST(AdxLog, WritesEachRecordOnTheLineItStartsOn) {
  std::istringstream input(
      AdxLog("<RECORD><CALL>Q1</CALL></RECORD><RECORD><CALL>Q2</CALL></RECORD>\n\n"
             "<RECORD>\n<CALL>Q3</CALL>\n</RECORD>"));
  LogText text(input, "log");
  // Reads the stream character by character, since formatted extraction would skip the line ends
  // this test is about.
  std::string adi((std::istreambuf_iterator<char>(text.Adi())), std::istreambuf_iterator<char>());
  EXPECT_EQ(adi, "\n\n\n\n<CALL:2>Q1 <EOR> <CALL:2>Q2 <EOR>\n\n<CALL:2>Q3 <EOR>");
}

TEST(AdxAndUtf16Logs, ReadingInPiecesChangesNothing) {
  std::string records;
  for (int i = 0; i < 40; ++i) {
    records += "<RECORD><QSO_DATE>20240102</QSO_DATE>\n<CALL>Q1A" + std::to_string(i) +
               "</CALL><STATION_CALLSIGN>Q2B" + std::to_string(i) + "</STATION_CALLSIGN></RECORD>";
  }
  std::u16string lines;
  // Adding 10 keeps the number at two digits, 10 to 49, so each callsign has the five characters
  // its length states.
  for (int i = 0; i < 40; ++i)
    lines += u"<QSO_DATE:8>20240102 <CALL:5>Q1A" + Units(std::to_string(10 + i)) + u"\r\n";
  const std::string cases[] = {
      AdxLog(records),
      // Long before its first record, so the reader reads it to the end and then again.
      AdxLog(std::string(3000, '\n') + records),
      AdxLog(records + "<RECORD><CALL>Q1</RECORD>"),
      Utf16(lines, false),
      Utf16(lines, true, false),
      Utf16(lines + u"<QSO_DATE:8>20240102 <CALL:x>Q1\r\n" + lines, true),
  };
  for (const auto& bytes : cases) {
    const Outcome whole = Load(bytes);
    // Guards the reference run: a case must either keep its 40 records or fail with an error, so
    // that the comparisons below have something to compare.
    EXPECT_TRUE(whole.kept >= 40 || !whole.error.empty()) << whole;
    // Tries each size from 1 to 20, then 117, 214 and so on up to 699. The small ones can end a
    // read inside a tag, a UTF-16 unit or a CR LF; the larger ones end reads at varied places in
    // the log.
    for (std::size_t pieceSize = 1; pieceSize < 700; pieceSize += pieceSize < 20 ? 1 : 97) {
      EXPECT_EQ(Load(bytes, pieceSize), whole) << "pieces of " << pieceSize;
    }
  }
}

}  // namespace
}  // namespace adif2tabulon
