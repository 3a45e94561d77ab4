// The two programs bench/cli_against_reference.sh needs besides the converter, in one:
//
//   reference_process generate CONTACTS LOG
//     writes a generated log of CONTACTS contacts (bench/generated_log.cpp);
//   reference_process adx ADI_LOG ADX_LOG
//     writes the records of ADI_LOG as an ADX log, one field a line;
//   reference_process reference LOG CSV_SHARE WSJTX_SHARE FOLDER
//     does what the converter must do at the least, and makes it as durable: reads LOG in 1 MiB
//     chunks, splits its lines and writes CSV_SHARE and WSJTX_SHARE of each line's bytes to two
//     files in FOLDER, each flushed to the disk before it takes its name, and the folder after.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "bench_support.h"
#include "generated_log.h"

int main(int argc, char** argv) {
  using namespace adif2tabulon::bench;
  try {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 4) {
      WriteGeneratedLog(argv[3], std::strtoull(argv[2], nullptr, 10));
      return 0;
    }
    if (command == "adx" && argc == 4) {
      WriteAdxTwin(argv[2], argv[3]);
      return 0;
    }
    if (command == "reference" && argc == 6) {
      StreamingReferenceSeconds(argv[2], std::strtod(argv[3], nullptr),
                                std::strtod(argv[4], nullptr), true, argv[5]);
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "reference_process: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "Usage: reference_process generate CONTACTS LOG\n"
               "       reference_process adx ADI_LOG ADX_LOG\n"
               "       reference_process reference LOG CSV_SHARE WSJTX_SHARE FOLDER\n");
  return 2;
}
