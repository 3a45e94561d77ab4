/*
 * Writes logs whose contacts depend on nothing but their index, so the same count gives the same
 * bytes in every run. Contact makes the names and values, and AdiContact and AdxContact only lay
 * them out, which keeps the two formats equal contact for contact. WriteAdxTwin takes another way:
 * it parses an existing ADI log and writes its records out as ADX.
 */
#include "generated_log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace adif2tabulon::bench {
namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

// One contact of about 300 bytes as ADI, as a digital-mode logger writes it.
Fields Contact(std::size_t index) {
  // Index 12345 gives Q5A2372 and, being odd, the report +15. Call signs repeat after 99,730
  // contacts, the first multiple of both 10 and 9973.
  const std::string call = "Q" + std::to_string(index % 10) + "A" + std::to_string(index % 9973);
  const std::string report = (index % 2 ? "+" : "-") + std::to_string(10 + index % 20);
  // A real time of day, HHMMSS, as a logger writes it: a time that cannot be is warned of.
  const std::size_t second = (10 * 3600 + index) % (24 * 3600);
  // Six digits and the closing null fit. Index 3661 is second 39661 of the day, written 110101;
  // past midnight the time wraps while the date stays the same.
  char time[8];
  std::snprintf(time, sizeof time, "%02zu%02zu%02zu", second / 3600, second / 60 % 60, second % 60);
  return {{"CALL", call},
          {"GRIDSQUARE", "FN" + std::to_string(10 + index % 89)},
          {"MODE", "FT8"},
          {"RST_SENT", report},
          {"RST_RCVD", "-11"},
          {"QSO_DATE", "20230407"},
          {"TIME_ON", time},
          {"QSO_DATE_OFF", "20230407"},
          {"TIME_OFF", time},
          {"BAND", "10m"},
          {"FREQ", "28.076249"},
          {"STATION_CALLSIGN", "Q2BBB"},
          {"MY_GRIDSQUARE", "CN85QN"},
          {"TX_PWR", "50"},
          {"COMMENT", "FT8  Sent: " + report + "  Rcvd: -11"},
          {"MY_RIG", "Transceiver 100"},
          {"MY_ANTENNA", "Vertical"}};
}

// The contact on one line.
std::string AdiContact(std::size_t index) {
  std::string line;
  for (const auto& [name, value] : Contact(index)) {
    line += '<';
    line += name;
    line += ':';
    // The length counts the value's bytes without the space that follows: index 0 gives
    // <CALL:4>Q0A0.
    line += std::to_string(value.size());
    line += '>';
    line += value;
    line += ' ';
  }
  return line + "<EOR>";
}

// The contact as an ADX record, a field a line, as XML writers indent it.
std::string AdxContact(std::size_t index) {
  std::string record = "    <RECORD>\n";
  for (const auto& [name, value] : Contact(index)) {
    record += "      <";
    record += name;
    record += '>';
    // Written unescaped, which holds as long as no value in Contact has an ampersand or angle
    // bracket.
    record += value;
    record += "</";
    record += name;
    record += ">\n";
  }
  return record + "    </RECORD>\n";
}

// `value` as XML character data.
std::string Escaped(std::string_view value) {
  // Goes through the input once and appends to a separate string, so the ampersand of an inserted
  // entity is not escaped again.
  std::string escaped;
  for (const char byte : value) {
    if (byte == '&') {
      escaped += "&amp;";
    } else if (byte == '<') {
      escaped += "&lt;";
    } else if (byte == '>') {
      escaped += "&gt;";
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, which a plain char above 127 can be.
  for (char& byte : upper) byte = static_cast<char>(std::toupper(static_cast<unsigned char>(byte)));
  return upper;
}

}  // namespace

void WriteAdxTwin(const std::filesystem::path& adi, const std::filesystem::path& adx) {
  std::ifstream input(adi, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (!input.eof() && input.fail()) throw std::runtime_error("cannot read " + adi.string());
  std::ofstream log(adx, std::ios::binary);
  log << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n  <HEADER>\n"
         "    <ADIF_VER>3.1.4</ADIF_VER>\n    <PROGRAMID>bench</PROGRAMID>\n  </HEADER>\n"
         "  <RECORDS>\n";
  // Tags as loggers write them, <NAME:LENGTH> or <NAME:LENGTH:TYPE>, each value LENGTH bytes;
  // what the header holds is left behind.
  std::string record;
  bool inHeader = !text.starts_with('<');  // a log that starts with a tag has no header
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open)) {
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    const std::string_view tag(text.data() + open + 1, close - open - 1);
    const std::size_t colon = tag.find(':');
    // Without a colon the whole tag is the name, as for EOH and EOR; upper case lets <eor> match
    // too.
    const std::string name = Upper(tag.substr(0, colon));
    open = close + 1;
    if (name == "EOH") {
      inHeader = false;
    } else if (name == "EOR") {
      // Fields gather in `record` until its EOR. An EOR with no fields before it writes nothing,
      // and fields after the last EOR are dropped.
      if (!record.empty()) log << "    <RECORD>\n" << record << "    </RECORD>\n";
      record.clear();
    } else if (colon != std::string_view::npos) {
      // strtoull stops at the first byte that is no digit, so both "5" and "5:S" give 5, and a
      // missing number gives 0.
      const std::size_t size =
          std::strtoull(std::string(tag.substr(colon + 1)).c_str(), nullptr, 10);
      if (!inHeader) {
        record += "      <" + name + '>' + Escaped(std::string_view(text).substr(open, size)) +
                  "</" + name + ">\n";
      }
      // Steps over the value by its length, in the header too, so that a "<" inside a value is not
      // taken for a tag.
      open += size;
    }
  }
  log << "  </RECORDS>\n</ADX>\n";
}

void WriteGeneratedLog(const std::filesystem::path& file, std::size_t contacts) {
  std::ofstream log(file, std::ios::binary);
  // The leading text matters: WriteAdxTwin takes a log that starts with a tag to have no header.
  log << "Benchmark log\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\n";
  for (std::size_t i = 0; i < contacts; ++i) log << AdiContact(i) << '\n';
}

void WriteGeneratedAdxLog(const std::filesystem::path& file, std::size_t contacts) {
  std::ofstream log(file, std::ios::binary);
  log << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n  <HEADER>\n"
         "    <ADIF_VER>3.1.4</ADIF_VER>\n    <PROGRAMID>bench</PROGRAMID>\n  </HEADER>\n"
         "  <RECORDS>\n";
  for (std::size_t i = 0; i < contacts; ++i) log << AdxContact(i);
  log << "  </RECORDS>\n</ADX>\n";
}

}  // namespace adif2tabulon::bench
