#include "generated_log.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace adif2tabulon::bench {
namespace {

std::string Field(const char* name, const std::string& value) {
  std::string field = "<";
  field += name;
  field += ':';
  field += std::to_string(value.size());
  field += '>';
  field += value;
  field += ' ';
  return field;
}

// One contact of about 300 bytes, as a digital-mode logger writes it on one line.
std::string Contact(std::size_t index) {
  const std::string call = "Q" + std::to_string(index % 10) + "A" + std::to_string(index % 9973);
  const std::string report = (index % 2 ? "+" : "-") + std::to_string(10 + index % 20);
  // A real time of day, HHMMSS, as a logger writes it: a time that cannot be is warned of.
  const std::size_t second = (10 * 3600 + index) % (24 * 3600);
  char time[8];
  std::snprintf(time, sizeof time, "%02zu%02zu%02zu", second / 3600, second / 60 % 60, second % 60);
  return Field("CALL", call) + Field("GRIDSQUARE", "FN" + std::to_string(10 + index % 89)) +
         Field("MODE", "FT8") + Field("RST_SENT", report) + Field("RST_RCVD", "-11") +
         Field("QSO_DATE", "20230407") + Field("TIME_ON", time) +
         Field("QSO_DATE_OFF", "20230407") + Field("TIME_OFF", time) + Field("BAND", "10m") +
         Field("FREQ", "28.076249") + Field("STATION_CALLSIGN", "Q2BBB") +
         Field("MY_GRIDSQUARE", "CN85QN") + Field("TX_PWR", "50") +
         Field("COMMENT", "FT8  Sent: " + report + "  Rcvd: -11") +
         Field("MY_RIG", "Transceiver 100") + Field("MY_ANTENNA", "Vertical") + "<EOR>";
}

}  // namespace

void WriteGeneratedLog(const std::filesystem::path& file, std::size_t contacts) {
  std::ofstream log(file, std::ios::binary);
  log << "Benchmark log\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\n";
  for (std::size_t i = 0; i < contacts; ++i) log << Contact(i) << '\n';
}

}  // namespace adif2tabulon::bench
