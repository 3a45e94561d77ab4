#include "reading/log_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reading/adx_reader.h"
#include "reading/translated_text.h"
#include "record/text.h"

namespace adif2tabulon {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

bool StartsAdx(std::string_view text) {
  return EqualsIgnoringCase(text.substr(0, 5), "<?xml") ||
         EqualsIgnoringCase(text.substr(0, 4), "<ADX");
}

// The ASCII characters of the first UTF-16 code units in `bytes`, as far as they are ASCII.
std::string AsciiOfUtf16(std::string_view bytes, bool bigEndian) {
  std::string ascii;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char high = bytes[at + (bigEndian ? 0 : 1)];
    const char low = bytes[at + (bigEndian ? 1 : 0)];
    if (high != 0 || static_cast<unsigned char>(low) >= 0x80) break;
    ascii += low;
  }
  return ascii;
}

void AppendUtf8(std::uint32_t character, std::string& text) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// Whether `bytes` (at least two UTF-16 code units of them) are ASCII text in UTF-16: each unit a
// character from 1 to 127, so that every other byte is a NUL and none of the others is.
bool IsAsciiInUtf16(std::string_view bytes, bool bigEndian) {
  const std::string ascii = AsciiOfUtf16(bytes, bigEndian);
  return ascii.size() >= 2 && ascii.size() == bytes.size() / 2 &&
         ascii.find('\0') == std::string::npos;
}

// A UTF-16 log, after its byte-order mark if it has one, as UTF-8. A lone surrogate or a last odd
// byte reads as U+FFFD, as text editors show them.
class Utf16Text : public TranslatedText {
 public:
  Utf16Text(std::istream& input, bool bigEndian)
      : TranslatedText(input), bigEndian_(bigEndian), bytes_(kReadSize) {
    SkipMark();
  }

 protected:
  bool Translate(std::string& text) override {
    const std::size_t got = ReadInput(bytes_.data() + carried_, bytes_.size() - carried_);
    const std::size_t size = carried_ + got;
    std::size_t at = 0;
    for (; at + 1 < size; at += 2) Decode(Unit(at), text);
    carried_ = size - at;
    if (carried_ != 0) bytes_[0] = bytes_[at];
    if (got != 0) return true;
    if (highSurrogate_ != 0 || carried_ != 0) AppendUtf8(kReplacementCharacter, text);
    highSurrogate_ = 0;
    carried_ = 0;
    return false;
  }

  void Restart() override {
    highSurrogate_ = 0;
    SkipMark();
  }

 private:
  // Skips the byte-order mark; a log without one starts with its first character.
  void SkipMark() {
    carried_ = ReadInput(bytes_.data(), 2);
    const std::string_view first(bytes_.data(), carried_);
    if (first == (bigEndian_ ? "\xFE\xFF" : "\xFF\xFE")) carried_ = 0;
  }

  std::uint16_t Unit(std::size_t at) const {
    const auto first = static_cast<unsigned char>(bytes_[at]);
    const auto second = static_cast<unsigned char>(bytes_[at + 1]);
    return static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
  }

  void Decode(std::uint16_t unit, std::string& text) {
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (highSurrogate_ != 0) {
      if (low) {
        AppendUtf8(0x10000 + ((highSurrogate_ - 0xD800u) << 10) + (unit - 0xDC00u), text);
        highSurrogate_ = 0;
        return;
      }
      AppendUtf8(kReplacementCharacter, text);
      highSurrogate_ = 0;
    }
    if (high) {
      highSurrogate_ = unit;
    } else {
      AppendUtf8(low ? kReplacementCharacter : unit, text);
    }
  }

  bool bigEndian_;
  std::vector<char> bytes_;
  std::size_t carried_ = 0;  // bytes left from the last read, at the buffer's start
  std::uint16_t highSurrogate_ = 0;
};

}  // namespace

LogForm FormOf(std::istream& input) {
  const auto start = input.tellg();
  if (start == std::istream::pos_type(-1)) return LogForm::kAdi;
  constexpr std::size_t kLookedAt = 12;  // a mark and five UTF-16 characters
  std::array<char, kLookedAt> first;
  const auto got = input.rdbuf()->sgetn(first.data(), first.size());
  input.clear();
  input.seekg(start);
  const std::string_view bytes(first.data(),
                               static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));

  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    if (StartsAdx(AsciiOfUtf16(bytes.substr(2), bigEndian))) return LogForm::kAdx;
    return bigEndian ? LogForm::kAdiUtf16BigEndian : LogForm::kAdiUtf16LittleEndian;
  }
  // Windows programs also save UTF-16 without a mark; a log starts with ASCII text, which shows
  // the order of the bytes, as XML tells its encoding from "<?" alone.
  const std::string_view units = bytes.substr(0, bytes.size() & ~std::size_t{1});
  for (const bool bigEndian : {false, true}) {
    if (!IsAsciiInUtf16(units, bigEndian)) continue;
    if (StartsAdx(AsciiOfUtf16(units, bigEndian))) return LogForm::kAdx;
    return bigEndian ? LogForm::kAdiUtf16BigEndian : LogForm::kAdiUtf16LittleEndian;
  }
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  return StartsAdx(bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes)
             ? LogForm::kAdx
             : LogForm::kAdi;
}

LogText::LogText(std::istream& input, std::string_view fileName) : input_(input) {
  switch (FormOf(input)) {
    case LogForm::kAdi:
      return;
    case LogForm::kAdiUtf16LittleEndian:
      translation_ = std::make_unique<Utf16Text>(input, false);
      break;
    case LogForm::kAdiUtf16BigEndian:
      translation_ = std::make_unique<Utf16Text>(input, true);
      break;
    case LogForm::kAdx:
      translation_ = AdxAsAdi(input, fileName);
      break;
  }
  adi_ = std::make_unique<std::istream>(translation_.get());
}

LogText::~LogText() = default;

}  // namespace adif2tabulon
