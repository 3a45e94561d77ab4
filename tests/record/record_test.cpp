/*
 * Pins down how one ADIF record becomes one CSV line: sixteen columns, each followed by a comma,
 * so an empty record still gives sixteen commas. Most cases go through ConvertRecord, which
 * returns the line and takes the station callsign by reference, replacing it when the record names
 * a station. That argument carries the callsign from one record to the next, so the tests also
 * check when it must stay as it was. The mode cases build the same line through CsvRecord as well,
 * and both ways must agree.
 */
#include "record/record.h"

#include <gtest/gtest.h>

#include <string>

#include "record/errors.h"
#include "support/expect_throw.h"

namespace adif2tabulon {
namespace {

struct RecordCase {
  const char* name;
  std::string line;
  std::string record;
};

TEST(ConvertRecord, BuildsSixteenFieldsInTheirColumns) {
  const RecordCase cases[] = {
      {"typical",
       "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <TIME_ON:6>123456 <FREQ:6>14.074 <MODE:3>FT8 "
       "<STATION_CALLSIGN:5>Q2BBB <EOR>",
       "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,Q2BBB,,,,"},
      {"every field",
       "<QSO_DATE:8>20240102<TIME_ON:4>1234<QSO_DATE_OFF:8>20240103<TIME_OFF:6>000102"
       "<CALL:5>Q1AAA<GRIDSQUARE:4>JO01<FREQ:6>14.074<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>+05"
       "<TX_PWR:3>100<COMMENT:4>tnx!<STATION_CALLSIGN:5>Q2BBB<MY_GRIDSQUARE:6>KO02ab"
       "<MY_RIG:4>RIG1<MY_ANTENNA:6>dipole",
       "2024-01-02,12:34:00,2024-01-03,00:01:02,Q1AAA,JO01,14.074,FT8,-10,+05,100,tnx!,Q2BBB,"
       "KO02ab,RIG1,dipole,"},
      {"end date stands in for the date", "<QSO_DATE_OFF:8>20240103 <CALL:5>Q1AAA",
       "2024-01-03,,2024-01-03,,Q1AAA,,,,,,,,,,,,"},
      {"dates and times are not validated", "<QSO_DATE:4>2024 <TIME_ON:9>123456789",
       "2024--,12:34:56,,,,,,,,,,,,,,,"},
      {"four-digit times get seconds", "<QSO_DATE:8>20240102 <TIME_ON:4>1234 <TIME_OFF:4>1235",
       "2024-01-02,12:34:00,,12:35:00,,,,,,,,,,,,,"},
      {"other short times keep their shape",
       "<QSO_DATE:8>20240102 <TIME_ON:3>123 <TIME_OFF:5>12345",
       "2024-01-02,12:3:,,12:34:5,,,,,,,,,,,,,"},
      {"long date cut", "<QSO_DATE:10>2024010299", "2024-01-02,,,,,,,,,,,,,,,,"},
      {"no date", "<ADIF_VER:5>3.1.4 <PROGRAMID:3>XYZ", ",,,,,,,,,,,,,,,,"},
      {"only spaces", " \t ", ",,,,,,,,,,,,,,,,"},
      {"control characters around the line", "\t<QSO_DATE:8>20240102<CALL:5>Q1AAA\x01",
       "2024-01-02,,,,Q1AAA,,,,,,,,,,,,"},
      {"lower-case names", "<call:5>Q1AAA <qso_date:8>20240102 <Mode:3>FT8",
       "2024-01-02,,,,Q1AAA,,,FT8,,,,,,,,,"},
      // Commas and quotes would shift later columns; such values are quoted.
      {"comma in a value", "<QSO_DATE:8>20240102 <COMMENT:5>a,b,c <STATION_CALLSIGN:5>Q2BBB",
       "2024-01-02,,,,,,,,,,,\"a,b,c\",Q2BBB,,,,"},
      {"quote in a value", "<QSO_DATE:8>20240102 <MY_RIG:11>the \"big\" 1",
       "2024-01-02,,,,,,,,,,,,,,\"the \"\"big\"\" 1\",,"},
      // Fields that stand in for an empty column, and only then.
      {"operator names the station without a station callsign",
       "<QSO_DATE:8>20240102 <OPERATOR:5>Q3CCC", "2024-01-02,,,,,,,,,,,,Q3CCC,,,,"},
      {"operator names the station when the station callsign is empty",
       "<QSO_DATE:8>20240102 <STATION_CALLSIGN:0> <operator:5>Q3CCC",
       "2024-01-02,,,,,,,,,,,,Q3CCC,,,,"},
      {"station callsign before operator",
       "<QSO_DATE:8>20240102 <OPERATOR:5>Q3CCC <STATION_CALLSIGN:5>Q2BBB",
       "2024-01-02,,,,,,,,,,,,Q2BBB,,,,"},
      {"international twins stand in",
       "<QSO_DATE:8>20240102 <COMMENT_INTL:5>Gr\xc3\xbc\xc3\x9f <MY_RIG_INTL:4>Rig1 "
       "<MY_ANTENNA_INTL:6>Dip\xc3\xb4l",
       "2024-01-02,,,,,,,,,,,Gr\xc3\xbc\xc3\x9f,,,Rig1,Dip\xc3\xb4l,"},
      {"own fields before international twins",
       "<QSO_DATE:8>20240102 <COMMENT_INTL:3>int <COMMENT:3>own <MY_RIG_INTL:3>int "
       "<MY_RIG:1> <MY_ANTENNA:3>own <MY_ANTENNA_INTL:3>int",
       "2024-01-02,,,,,,,,,,,own,,,int,own,"},
  };
  for (const auto& c : cases) {
    // Starts empty for each case, so no station name carries over from the case before.
    std::string callsign;
    EXPECT_EQ(ConvertRecord(c.line, callsign), c.record) << c.name;
  }
}

TEST(ConvertRecord, ShowsAnMfskContactBySubmode) {
  struct Case {
    const char* name;
    std::string fields;
    std::string mode;
  };
  // The submode replaces the mode only for MFSK, in either case and in either order of the two
  // fields. A submode with an unreadable length is treated as missing and MFSK stays, whereas a
  // bad length in a field such as MY_RIG fails the whole record.
  const Case cases[] = {
      {"MFSK with a submode", "<MODE:4>MFSK <SUBMODE:3>FT4", "FT4"},
      {"both in lower case, copied as written", "<MODE:4>mfsk <SUBMODE:3>ft4", "ft4"},
      {"MFSK without a submode", "<MODE:4>MFSK", "MFSK"},
      {"MFSK with an empty submode", "<MODE:4>MFSK <SUBMODE:0>", "MFSK"},
      {"another mode keeps its own name", "<MODE:3>SSB <SUBMODE:3>USB", "SSB"},
      {"a submode of a bad length is none", "<MODE:4>MFSK <SUBMODE:x>FT4", "MFSK"},
      {"the submode before the mode", "<SUBMODE:3>FT4 <MODE:4>MFSK", "FT4"},
  };
  for (const auto& c : cases) {
    const std::string line = "<QSO_DATE:8>20240102 " + c.fields;
    // Mode is the eighth column: the date and seven commas come before it, and its own comma and
    // eight empty columns follow.
    const std::string expected = "2024-01-02,,,,,,," + c.mode + ",,,,,,,,,";
    std::string callsign;
    EXPECT_EQ(ConvertRecord(line, callsign), expected) << c.name;
    // The readers make their records another way, in one scan up to the marker.
    const std::string marked = line + " <EOR>";  // the record's values point into it
    const CsvRecord upToMarker(marked, RecordEnd::kEndOfRecord);
    // WriteTo fills memory the caller provides, so the string must already have Size() bytes when
    // its data pointer is passed.
    std::string text(upToMarker.Size(), '\0');
    upToMarker.WriteTo(text.data());
    EXPECT_EQ(text, expected) << c.name;
  }
}

// Short values are copied in a few overlapping moves; every length around those moves' widths
// must come out whole.
TEST(ConvertRecord, CopiesValuesOfEveryLengthWhole) {
  // Lengths 1 to 26 are tried. Each value is written to two columns, and its second copy ends the
  // input line, where no further field text follows it.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    const std::string value = letters.substr(0, length);
    const std::string line = "<QSO_DATE:8>20240102 <COMMENT:" + std::to_string(length) + ">" +
                             value + " <MY_RIG:" + std::to_string(length) + ">" + value;
    std::string callsign;
    EXPECT_EQ(ConvertRecord(line, callsign), "2024-01-02,,,,,,,,,,," + value + ",,," + value + ",,")
        << length;
  }
}

TEST(ConvertRecord, TakesTheStationCallsignOnlyWhenTheRecordHasOne) {
  // One variable runs through all the calls below, so each expectation depends on the calls before
  // it and their order matters.
  std::string callsign = "Q0OLD";
  ConvertRecord("<QSO_DATE:8>20240102 <STATION_CALLSIGN:7>Q2BBB/P", callsign);
  EXPECT_EQ(callsign, "Q2BBB/P");
  // A header has neither a station callsign nor an operator, so the name from the previous record
  // stays.
  ConvertRecord("<PROGRAMID:3>XYZ <EOH>", callsign);
  EXPECT_EQ(callsign, "Q2BBB/P");
  ConvertRecord("   ", callsign);
  EXPECT_EQ(callsign, "Q2BBB/P");
  ConvertRecord("<QSO_DATE:8>20240102 <OPERATOR:5>Q3CCC", callsign);
  EXPECT_EQ(callsign, "Q3CCC");
  // An empty station callsign without an operator names nobody, and must not erase the name
  // already held.
  ConvertRecord("<QSO_DATE:8>20240102 <STATION_CALLSIGN:0>", callsign);
  EXPECT_EQ(callsign, "Q3CCC");
}

TEST(ConvertRecord, ABadLengthFailsTheRecordAndKeepsTheCallsign) {
  // The record holds a good station callsign ahead of the bad MY_RIG length. The old value must
  // still survive, so the callsign may be handed over only once the record's fields have been read
  // without an error.
  std::string callsign = "Q0OLD";
  EXPECT_THROW(
      ConvertRecord("<STATION_CALLSIGN:5>Q2BBB <MY_RIG:x>a <QSO_DATE:8>20240102", callsign),
      ConversionError);
  EXPECT_EQ(callsign, "Q0OLD");
  // Fields the record does not use are never read.
  EXPECT_EQ(ConvertRecord("<QSO_DATE:8>20240102 <BAND:x>20m", callsign),
            "2024-01-02,,,,,,,,,,,,,,,,");
}

TEST(ConvertRecord, ReportsTheFirstBadLengthInColumnOrder) {
  std::string callsign;
  // MY_RIG comes first in the text, but TIME_ON fills the second column and MY_RIG the fifteenth,
  // so the message names 't' and not 'r'.
  EXPECT_THROW_MSG(ConvertRecord("<MY_RIG:r>a <TIME_ON:t>1 <QSO_DATE:8>20240102", callsign),
                   ConversionError, "'t' is not a valid integer value.");
}

}  // namespace
}  // namespace adif2tabulon
