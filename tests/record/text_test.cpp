/*
 * Covers the small text helpers that record reading rests on: stripping, searching without regard
 * to case, reading integers and finishing a message with a full stop. They work on bytes and know
 * no code page, so bytes above 127 pass through unchanged and match only themselves.
 */
#include "record/text.h"

#include <gtest/gtest.h>

#include <string>

#include "record/errors.h"
#include "support/expect_throw.h"

namespace adif2tabulon {
namespace {

TEST(Strip, RemovesSpacesAndControlCharactersAtBothEndsOnly) {
  EXPECT_EQ(Strip("  Q1AAA \t\r\n"), "Q1AAA");
  EXPECT_EQ(Strip("\x01Q1 AAA\x1f"), "Q1 AAA");
  EXPECT_EQ(Strip(" \t "), "");
  EXPECT_EQ(Strip(""), "");
  // Bytes above 127 are letters of some code page, never spaces.
  EXPECT_EQ(Strip("\xA0J\xF6rg\xFF"), "\xA0J\xF6rg\xFF");
}

TEST(FindIgnoringCase, MatchesAsciiLettersInAnyCase) {
  EXPECT_EQ(FindIgnoringCase("x <call:5>", "<CALL:"), 2u);
  EXPECT_EQ(FindIgnoringCase("<Eor>", "<EOR>"), 0u);
  EXPECT_EQ(FindIgnoringCase("<EO R>", "<EOR>"), std::string_view::npos);
  // The third argument is where the search starts; the result still counts from the beginning of
  // the text.
  EXPECT_EQ(FindIgnoringCase("<a><b>", "<B>", 1), 3u);
  EXPECT_EQ(FindIgnoringCase("ABC", "c"), 2u);
  EXPECT_EQ(FindIgnoringCase("\xE9", "\xC9"), std::string_view::npos);
  // An empty needle is not found, unlike with std::string_view::find, which would return 0.
  EXPECT_EQ(FindIgnoringCase("abc", ""), std::string_view::npos);
}

struct IntegerCase {
  const char* text;
  std::int32_t value;
};

TEST(ToInteger, ReadsDecimalAndHexadecimalForms) {
  // A sign comes before the hexadecimal prefix, as in "-$A". The smallest value is written as a
  // subtraction because 2147483648 does not fit a 32-bit int as a literal.
  const IntegerCase cases[] = {
      {"5", 5},
      {"  5", 5},
      {"+5", 5},
      {"-1", -1},
      {"007", 7},
      {"$A", 10},
      {"xa", 10},
      {"XA", 10},
      {"0x1f", 31},
      {"0X1F", 31},
      {"-$A", -10},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInteger(c.text), c.value) << "'" << c.text << "'";
}

TEST(ToInteger, RejectsAnythingElseNamingTheText) {
  // Blanks may lead but not trail. Hexadecimal follows the same limits as decimal: 0x80000000 is
  // 2147483648 and is refused, not wrapped to a negative number.
  const char* cases[] = {"",
                         " ",
                         "5 ",
                         "12x",
                         "$",
                         "0x",
                         "+",
                         "1 2",
                         "$G",
                         "5.0",
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999",
                         "0x80000000"};
  for (const char* text : cases) {
    EXPECT_THROW_MSG(ToInteger(text), ConversionError,
                     "'" + std::string(text) + "' is not a valid integer value.");
  }
}

TEST(ToInteger, QuotesALongTextByItsFirstFortyCharacters) {
  // Exactly 40 characters stand before "<rest>", so the cut falls right at the bracket.
  const std::string text = "1234567890abcdefghij1234567890ABCDEFGHIJ<rest>";
  EXPECT_THROW_MSG(ToInteger(text), ConversionError,
                   "'1234567890abcdefghij1234567890ABCDEFGHIJ...' is not a valid integer value.");
}

TEST(ToInteger, ShowsControlCharactersInTheTextAsQuestionMarks) {
  EXPECT_THROW_MSG(ToInteger(std::string("\t5\0\x1b\n", 5)), ConversionError,
                   "'\?5\?\?\?' is not a valid integer value.");
}

TEST(WithFullStop, AddsAStopOnlyAfterCharactersThatSortAfterIt) {
  // The last character decides: 'd' and '5' sort after '.', so a stop is added, while '.' itself
  // and ')' do not.
  EXPECT_EQ(WithFullStop("File not found"), "File not found.");
  EXPECT_EQ(WithFullStop("Done."), "Done.");
  EXPECT_EQ(WithFullStop("value (x)"), "value (x)");  // ")" sorts before "."
  EXPECT_EQ(WithFullStop("'' is 5"), "'' is 5.");
  EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
}  // namespace adif2tabulon
