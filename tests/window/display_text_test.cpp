/*
 * Checks how log bytes become UTF-16 for the window: as UTF-8 where the whole text is valid,
 * otherwise byte by byte as windows-1252.
 */
#include "window/display_text.h"

#include <gtest/gtest.h>

namespace adif2tabulon {
namespace {

TEST(ForDisplay, DecodesUtf8AndFallsBackToWindows1252) {
  using namespace std::literals;
  struct Case {
    const char* name;
    std::string_view bytes;
    std::u16string_view shown;
  };
  // Malformed UTF-8 is not repaired but read again as windows-1252: ED A0 80, an encoded
  // surrogate, shows as three characters. The sv suffix keeps the length of texts with a NUL,
  // which a plain literal would lose at the first one.
  const Case cases[] = {
      {"ascii", "Q1AAA", u"Q1AAA"},
      {"utf-8 two bytes", "Ju\xC3\xA1n", u"Ju\u00E1n"},
      {"utf-8 three bytes", "\xE2\x82\xAC 5", u"\u20AC 5"},
      {"utf-8 four bytes as a surrogate pair", "\xF0\x9F\x93\xBB", u"\U0001F4FB"},
      {"windows-1252", "J\xF6rg \x80 \x93x\x94", u"J\u00F6rg \u20AC \u201Cx\u201D"},
      {"a cut sequence", "\xC3", u"\u00C3"},
      {"an overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
      {"unassigned 1252 bytes stay control characters", "\x81\x8D\x8F\x90\x9D",
       u"\u0081\u008D\u008F\u0090\u009D"},
      // A NUL would end the text a Windows control is given, hiding the records after it.
      {"a NUL in ASCII", "a\0b"sv, u"a\u2400b"},
      {"a NUL in UTF-8", "\xC3\xA1\0"sv, u"\u00E1\u2400"},
      {"a NUL in windows-1252", "\xF6\0\0"sv, u"\u00F6\u2400\u2400"},
  };
  for (const auto& c : cases) EXPECT_EQ(ForDisplay(c.bytes), c.shown) << c.name;
}

TEST(ForDisplay, AppendsWithoutTouchingWhatIsThere) {
  std::u16string text = u"\u00E1,";
  // The new bytes are no valid UTF-8, yet their fallback must not alter the text already decoded.
  AppendForDisplay("J\xF6rg", text);
  EXPECT_EQ(text, u"\u00E1,J\u00F6rg");
}

}  // namespace
}  // namespace adif2tabulon
