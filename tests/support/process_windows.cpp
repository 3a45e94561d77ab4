/*
 * Starts a program with its three standard streams tied to files, waits for it, and returns its
 * exit code with the bytes it wrote. Both public functions make a temporary folder and hand it to
 * Run, differing only in where the input comes from. The folder belongs to them, so it outlives
 * the reading of the captured files in Run.
 */
#include <windows.h>

#include <stdexcept>

#include "files/utf16_windows.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace adif2tabulon::testing {
namespace {

using files::Utf16;

// `argument` quoted so that the started program's CommandLineToArgvW gives it back unchanged.
std::wstring Quoted(const std::wstring& argument) {
  // An empty argument has to be quoted, or it would vanish from the command line. Backslashes
  // alone need no quotes: C:\logs passes as it is.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  // Backslashes are held back until the next character shows whether they need doubling. For a
  // backslash followed by a quote, the count is 1, so 2 * 1 + 1 = 3 backslashes go before the
  // quote: two stand for the one given, the third escapes the quote.
  for (const wchar_t character : argument) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote.
    quoted.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    quoted += character;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, L'\\');  // before the closing quote
  return quoted + L'"';
}

// Closes its handle on every way out of a scope, exceptions included. Both failure values are
// refused because CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Copying is
// barred, since two owners would close the same handle twice.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {
    if (handle_ == INVALID_HANDLE_VALUE || handle_ == nullptr) {
      throw std::runtime_error("Windows error " + std::to_string(GetLastError()));
    }
  }
  ~OwnedHandle() { CloseHandle(handle_); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

OwnedHandle InheritableFile(const std::filesystem::path& path, DWORD access, DWORD creation) {
  // TRUE makes the handle inheritable; CreateProcessW must also be told to pass such handles on.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return OwnedHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Runs the program; its standard input is the file `inputPath`.
ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, const TemporaryFolder& capture,
                  const std::filesystem::path& inputPath) {
  const auto outPath = capture.Path() / "out";
  const auto errPath = capture.Path() / "err";
  ProcessResult result;
  {
    // The inner scope closes these handles before the output files are read back.
    const OwnedHandle input = InheritableFile(inputPath, GENERIC_READ, OPEN_EXISTING);
    const OwnedHandle out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const OwnedHandle err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    std::wstring commandLine = Quoted(Utf16(program));
    for (const auto& argument : arguments) commandLine += L' ' + Quoted(Utf16(argument));
    PROCESS_INFORMATION started{};
    // Wine now and then fails to start a process with an internal error (1359, seen once in
    // some hundreds of starts), which says nothing of the program: the start is tried again.
    constexpr int kStartAttempts = 3;
    for (int attempt = 1;; ++attempt) {
      // CreateProcessW may write into the command line it is given, hence the writable data() of a
      // local string.
      if (CreateProcessW(Utf16(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, workingFolder.c_str(), &startup, &started)) {
        break;
      }
      const DWORD error = GetLastError();
      // Any other error throws at once; the internal error does so on the third attempt, after two
      // pauses of 100 ms.
      if (error != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
        throw std::runtime_error("cannot start " + program + ": Windows error " +
                                 std::to_string(error));
      }
      Sleep(100);
    }
    // The caller must close both handles CreateProcessW returns, even though the thread's is not
    // used.
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    // Codes above the range of int turn negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    result.exitCode = static_cast<int>(exitCode);
  }
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder, const ProcessLimits& limits) {
  if (limits.fileSizeBytes) throw std::logic_error("Windows has no file-size limit");
  const TemporaryFolder capture;
  // The NUL device ends at once, so a program that reads its input finds it empty.
  return Run(program, arguments, workingFolder, capture, L"NUL");
}

ProcessResult RunProcessReading(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingFolder,
                                std::string_view standardInput) {
  const TemporaryFolder capture;
  const std::filesystem::path inputPath = capture.Path() / "in";
  // The input must be written before Run, which opens it with OPEN_EXISTING. It lies beside "out"
  // and "err" under a name of its own.
  capture.Write("in", standardInput);
  return Run(program, arguments, workingFolder, capture, inputPath);
}

}  // namespace adif2tabulon::testing
