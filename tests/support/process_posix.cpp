/*
 * Starts the program in a forked child whose standard output and error go to files in a temporary
 * folder, waits for it to end, then reads both files back before the folder is removed.
 */
#include "support/process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "support/temporary_folder.h"

namespace adif2tabulon::testing {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder, const ProcessLimits& limits) {
  TemporaryFolder capture;
  const auto outPath = capture.Path() / "out";
  const auto errPath = capture.Path() / "err";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Set in the child alone and kept across execv, so the caller's own writes stay unlimited,
    // while the captured output files are bound by it too.
    if (limits.fileSizeBytes) {
      const rlimit fileSize{*limits.fileSizeBytes, *limits.fileSizeBytes};
      if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(125);
    }
    if (chdir(workingFolder.c_str()) != 0 || !freopen(outPath.c_str(), "w", stdout) ||
        !freopen(errPath.c_str(), "w", stderr)) {
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProcessResult result;
  // A program killed by signal 9 gives 128 + 9 = 137, as a shell reports it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

}  // namespace adif2tabulon::testing
