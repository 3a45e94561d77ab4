/*
 * Pins down how FindTagValue gets a field's value out of a line of ADIF text. It looks for the
 * tag's text, reads the length up to the closing bracket, takes that much of what follows and
 * strips it. Because programs count lengths differently, the tables cover bytes, UTF-8 characters
 * and double-byte characters, and lengths that run into the next tag. A length that is no integer
 * raises a ConversionError quoting it, while an absent tag simply gives an empty value.
 */
#include "record/tag_value.h"

#include <gtest/gtest.h>

#include <string>

#include "record/errors.h"
#include "support/expect_throw.h"

namespace adif2tabulon {
namespace {

struct LookupCase {
  const char* name;
  std::string line;
  // Given with its opening '<' and closing ':', which keeps "<CALL:" from matching inside
  // "<STATION_CALLSIGN:".
  const char* tag;
  std::string value;
};

TEST(FindTagValue, FindsTheValueOfTheFirstOccurrence) {
  // The search is purely textual: a "<CALL:" inside a comment is found like any other, and the
  // first one wins. Zero and negative lengths give an empty value, and a length past the end takes
  // what is there. A count is read as characters when that brings the value to a plausible end:
  // ten bytes of "Juán Muñoz" stop after "Muñ", in the middle of a word, while ten characters
  // reach the space before the next tag. "Version 5.668" with length 5 has no such better end, so
  // it stays "Versi".
  const LookupCase cases[] = {
      {"plain", "<CALL:5>Q1AAA", "<CALL:", "Q1AAA"},
      {"value with a space", "<COMMENT:12>hello world!", "<COMMENT:", "hello world!"},
      {"value stripped", "<CALL:7> Q1AAA ", "<CALL:", "Q1AAA"},
      {"length past the end", "<CALL:9>Q1AAA", "<CALL:", "Q1AAA"},
      {"length with a leading space", "<CALL: 5>Q1AAA", "<CALL:", "Q1AAA"},
      {"hexadecimal length", "<CALL:$A>0123456789", "<CALL:", "0123456789"},
      {"zero length", "<CALL:0>", "<CALL:", ""},
      {"negative length", "<CALL:-1>Q1AAA", "<CALL:", ""},
      {"absent", "<MODE:3>FT8", "<CALL:", ""},
      {"only spaces", "<CALL:3>   <MODE:3>FT8", "<CALL:", ""},
      {"inside another value", "<COMMENT:13>see <CALL:1>X <CALL:5>Q1AAA", "<CALL:", "X"},
      {"holding a tag", "<COMMENT:13>see <CALL:1>X <CALL:5>Q1AAA", "<COMMENT:", "see <CALL:1>X"},
      {"not inside a longer name", "<STATION_CALLSIGN:5>Q2BBB <CALL:5>Q1AAA", "<CALL:", "Q1AAA"},
      {"not inside MY_", "<MY_GRIDSQUARE:4>JO01 <GRIDSQUARE:4>KO02", "<GRIDSQUARE:", "KO02"},
      // Lengths of any size and data-type indicators.
      {"three-digit length", "<COMMENT:120>" + std::string(120, 'c') + "<CALL:1>X",
       "<COMMENT:", std::string(120, 'c')},
      {"type indicator", "<QSO_DATE:8:D>20240102", "<QSO_DATE:", "20240102"},
      {"lower-case indicator", "<QSO_DATE:8:d>20240102", "<QSO_DATE:", "20240102"},
      // Field names are not case-sensitive.
      {"lower-case name", "<call:5>Q1AAA", "<CALL:", "Q1AAA"},
      {"mixed-case name", "<Call:5>Q1AAA", "<CALL:", "Q1AAA"},
      {"lower case, not inside a longer name", "<station_callsign:5>Q2BBB <call:5>Q1AAA",
       "<CALL:", "Q1AAA"},
      // Lengths counted in characters by some programs, in bytes by others.
      {"UTF-8 counted in characters", "<NAME:10>Ju\xC3\xA1n Mu\xC3\xB1oz <CALL:5>Q1AAA",
       "<NAME:", "Ju\xC3\xA1n Mu\xC3\xB1oz"},
      {"UTF-8 counted in characters at the end", "<NAME:4>J\xC3\xB6rg", "<NAME:", "J\xC3\xB6rg"},
      {"UTF-8 counted in bytes",
       "<QTH:9>Montr\xC3\xA9"
       "al <CALL:5>Q1AAA",
       "<QTH:",
       "Montr\xC3\xA9"
       "al"},
      {"Latin-1 counted in bytes", "<NAME:4>J\xF6rg <CALL:5>Q1AAA", "<NAME:", "J\xF6rg"},
      {"wrong length, not UTF-8", "<PROGRAMVERSION:5>Version 5.668", "<PROGRAMVERSION:", "Versi"},
      {"bytes cut inside a character stay cut", "<NAME:2>J\xC3\xB6\xC3", "<NAME:", "J\xC3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTagValue(c.line, c.tag), c.value) << c.name;
  }
}

// Some programs count one byte or one character too many, and the value takes in the start of
// the next tag; it ends before that tag. Anything else a value holds stays in it.
TEST(FindTagValue, StopsALengthThatRunsIntoTheNextTag) {
  // A value is shortened only where its end cuts through a tag. With "<MODE:3>FM<QSO_DATE:8>" the
  // three bytes are "FM<", and the '<' is dropped because a real tag starts there. In the NOTES
  // row the fifteen bytes hold "<CALL:4>" completely, so it stays part of the value. "<3" and
  // "<b:x>" do not form tags, the latter because x is no length, so they stay too.
  const LookupCase cases[] = {
      {"space and tag taken in", "<OPERATOR:7>M0NOM <MY_GRIDSQUARE:6>IO84", "<OPERATOR:", "M0NOM"},
      {"the tag after it unharmed", "<OPERATOR:7>M0NOM <MY_GRIDSQUARE:6>IO84",
       "<MY_GRIDSQUARE:", "IO84"},
      {"tag right after the value", "<MODE:3>FM<QSO_DATE:8>20240102", "<MODE:", "FM"},
      {"UTF-8 counted in bytes", "<NAME:7>Andr\xC3\xA9<QTH:4>Oslo", "<NAME:", "Andr\xC3\xA9"},
      {"Latin-1", "<NAME:6>Andr\xE9<QTH:4>Oslo", "<NAME:", "Andr\xE9"},
      {"UTF-8 counted in characters", "<NAME:11>Ju\xC3\xA1n Mu\xC3\xB1oz<QTH:4>Oslo",
       "<NAME:", "Ju\xC3\xA1n Mu\xC3\xB1oz"},
      {"a tag with a type", "<CALL:6>Q1AAA<QSO_DATE:8:D>20240102", "<CALL:", "Q1AAA"},
      {"a tag without a length", "<MODE:4>FM<EOR>", "<MODE:", "FM"},
      {"nothing before the tag", "<CALL:3><MODE:2>CW", "<CALL:", ""},
      {"a '<' that starts no tag", "<COMMENT:5>I <3 DX <CALL:5>Q1AAA", "<COMMENT:", "I <3"},
      {"a tag-like text with letters for a length", "<COMMENT:4>a<b:x> <CALL:5>Q1AAA",
       "<COMMENT:", "a<b:"},
      {"a whole tag inside the value", "<NOTES:15>was <CALL:4>Q9ZZ, <CALL:5>Q1AAA",
       "<NOTES:", "was <CALL:4>Q9Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTagValue(c.line, c.tag), c.value) << c.name;
  }
}

// Loggers on Chinese and Japanese Windows count the characters of their code page (GBK, Big5,
// Shift-JIS), where a byte from 0x81 up and the one after it are one character.
TEST(FindTagValue, ReadsALengthCountedInDoubleByteCharacters) {
  // Three ASCII letters and four two-byte characters: 7 characters in 11 bytes, so lengths 7 and
  // 11 must both give the whole text.
  const std::string gbk = "QTH\xB1\xB1\xB4\xF3\xC2\xB7\xA1\xA2";  // QTH 北大路、
  // Three characters in 6 bytes. The last one ends in an ASCII letter, so a second byte cannot be
  // recognised by its own value, only by the byte before it.
  const std::string shiftJis = "\x93\x8C\x8B\x9E\x93s";           // 東京都, "s" a second byte
  // When neither way of counting ends before a tag or at the end of the line, the count is taken
  // in bytes: 5 gives "QTH" and one whole character, and 4 gives "QTH" and half of one. In the
  // last row the final byte has no partner, so it cannot be counted as a double-byte character,
  // and length 2 again means two bytes.
  const LookupCase cases[] = {
      {"GBK in characters", "<COMMENT:7>" + gbk + " <CALL:5>Q1AAA", "<COMMENT:", gbk},
      {"GBK in bytes", "<COMMENT:11>" + gbk + " <CALL:5>Q1AAA", "<COMMENT:", gbk},
      {"GBK in characters at the end", "<COMMENT:7>" + gbk, "<COMMENT:", gbk},
      {"GBK in characters, one too many", "<COMMENT:8>" + gbk + "<CALL:5>Q1AAA", "<COMMENT:", gbk},
      {"Shift-JIS in characters", "<QTH:3>" + shiftJis + " <CALL:5>Q1AAA", "<QTH:", shiftJis},
      {"Shift-JIS in bytes", "<QTH:6>" + shiftJis + " <CALL:5>Q1AAA", "<QTH:", shiftJis},
      {"a count that ends nowhere a value can", "<COMMENT:5>" + gbk + " <CALL:5>Q1AAA",
       "<COMMENT:", "QTH\xB1\xB1"},
      {"bytes cut inside a character stay cut", "<COMMENT:4>" + gbk + " <CALL:5>Q1AAA",
       "<COMMENT:", "QTH\xB1"},
      {"a first byte at the very end", "<COMMENT:2>\xB1\xB1\xBE", "<COMMENT:", "\xB1\xB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTagValue(c.line, c.tag), c.value) << c.name;
  }
}

struct ErrorCase {
  const char* name;
  std::string line;
  // The whole error text, including the quoted length.
  const char* message;
};

TEST(FindTagValue, ReportsALengthThatIsNotAnInteger) {
  // The quoted text is what stands between the colon and the bracket, blanks included, so "5 "
  // fails although " 5" is accepted. If the bracket is missing, the quoted length is empty even
  // when digits are there, as in "<CALL:5". A far-off bracket makes everything up to it the
  // length, and the message then shows its first 40 characters.
  const ErrorCase cases[] = {
      {"space after the length", "<CALL:5 >Q1AAA", "'5 ' is not a valid integer value."},
      {"missing length", "<CALL:>Q1AAA", "'' is not a valid integer value."},
      {"tag at the end of the line", "<MODE:3>FT8 <CALL:", "'' is not a valid integer value."},
      {"no closing bracket", "<CALL:5", "'' is not a valid integer value."},
      {"letters", "<CALL:12x>Q1AAA", "'12x' is not a valid integer value."},
      {"bad indicator only", "<CALL::S>Q1AAA", "'' is not a valid integer value."},
      {"runaway length", "<CALL:5 Q1AAA and a long remark without a bracket ...>",
       "'5 Q1AAA and a long remark without a brac...' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    EXPECT_THROW_MSG(FindTagValue(c.line, "<CALL:"), ConversionError, c.message) << c.name;
  }
}

}  // namespace
}  // namespace adif2tabulon
