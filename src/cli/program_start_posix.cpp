/*
 * Keeps its own copy of the arguments and points into it, with SIGXFSZ ignored from then on.
 */
#include <csignal>

#include "cli/program_start.h"

namespace adif2tabulon::cli {

ProgramStart::ProgramStart(int argc, char** argv) : arguments_(argv, argv + argc) {
  std::signal(SIGXFSZ, SIG_IGN);
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
}

ProgramStart::~ProgramStart() = default;

}  // namespace adif2tabulon::cli
