#pragma once

// The thin layer between the core and the operating system: every file the program opens,
// creates, replaces or removes, whatever it asks the system about a file or a folder, and the
// current folder, go through here; so does the arithmetic on names whose rules differ between the
// systems (a file's name, its folder). Around it go only the toolkits' own calls: their file
// dialogs, and where the program itself lies. File names are UTF-8 on both sides of this layer;
// only the Windows implementation turns them into UTF-16, right at the system calls.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace adif2tabulon::files {

#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

// What kind of failure a call met, as far as it tells the user what to do about it.
enum class Failure { kNotFound, kInvalidName, kAccessDenied, kDiskFull, kNameTaken, kOther };

// A failed system call: its kind, the system's own error number (errno on Linux, GetLastError()
// on Windows) and, as what(), the system's own description of it. How the user is told is left
// to the caller.
class SystemError : public std::runtime_error {
 public:
  explicit SystemError(int number);
  // A failure the C library reported in errno, which Windows numbers apart from its own errors.
  static SystemError FromCLibrary(int errnoValue);

  Failure Kind() const { return kind_; }
  int Number() const { return number_; }
  // Whether the call failed only because the name was already taken.
  bool NameTaken() const { return kind_ == Failure::kNameTaken; }
  // Whether the call failed because no file, or no folder on the way to it, has the name.
  bool NotFound() const;

 private:
  SystemError(int number, Failure kind, const std::string& description);

  int number_;
  Failure kind_;
};

// What tells one file from another and whether it changed: its identity (device and inode on
// Linux, volume serial number and file index on Windows), its size and when it was last written.
struct FileStatus {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::int64_t written = 0;  // in the system's own unit

  bool SameFileAs(const FileStatus& other) const {
    return volume == other.volume && index == other.index;
  }
  bool operator==(const FileStatus&) const = default;
};

// The status of the file at `path`, or nothing when no file has that name (or its folder is
// missing). Reads nothing of the file. Throws SystemError for other failures.
std::optional<FileStatus> StatusOf(const std::string& path);

// The status of the folder at `path`, which tells it from another whatever names either, or
// nothing when no folder has that name (no such name, or a file's). Throws SystemError for other
// failures.
std::optional<FileStatus> FolderStatusOf(const std::string& path);

// An open file of the system, closed when dropped.
class File {
 public:
  // Opens an existing file for reading. A folder is refused as access denied.
  static File OpenForReading(const std::string& path);
  // Opens an existing file for reading while others go on writing, renaming and deleting it, as
  // a logging program does with the log it appends to.
  static File OpenSharingAll(const std::string& path);
  // Creates `path` for writing (and reading back what was written), failing (NameTaken) when
  // anything of that name exists already, so a file someone else made is never taken over.
  static File CreateNew(const std::string& path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // The open file's status.
  FileStatus Status() const;
  // Reads up to `size` bytes; 0 only at the end of the file.
  std::size_t Read(char* into, std::size_t size);
  // Moves the read position to `offset` bytes from the start.
  void Seek(std::uint64_t offset);
  // Reads up to `size` bytes from `offset` bytes from the start, leaving the position where
  // reading and writing go on as it was; 0 only at the end of the file.
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size);
  // Writes all of `bytes`.
  void Write(std::string_view bytes);
  // Cuts the file to its first `size` bytes; writing goes on at its new end.
  void CutTo(std::uint64_t size);
  // Asks the system to start putting what was written so far on the disk, without waiting for
  // it, so that FlushToDisk later has less to wait for.
  void StartFlushToDisk();
  // Returns only when what was written is on the disk, not just in the system's cache.
  void FlushToDisk();
  // Closes the file, reporting what the system reports on closing.
  void Close();

 private:
  explicit File(std::intptr_t handle) : handle_(handle) {}

  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_;  // a file descriptor on Linux, a HANDLE on Windows
};

// A log opened for reading as a stream, seekable back to its start. A failed read throws
// SystemError out of the stream buffer's reads.
std::unique_ptr<std::istream> OpenLogForReading(const std::string& path);

// Puts the complete file `from` in the place of `to`, replacing a file of that name, so that after
// a power cut the name holds either the earlier file or the whole new one: the move is on the disk
// when this returns. On Linux the earlier file's permission bits pass to the new one.
void PutInPlace(const std::string& from, const std::string& to);

// Removes `path` if it can; for cleaning up after a failure, so it reports nothing.
void RemoveFileQuietly(const std::string& path) noexcept;

// The process's current folder as the system reports it, without a trailing separator (but a
// drive root keeps its own: "C:\").
std::string CurrentFolder();

// Makes `folder` the process's current folder.
void MakeCurrentFolder(const std::string& folder);

// `path` as the system finds it from the current folder, which a relative one is joined to; on
// Windows, as its own calls resolve it ("." and ".." taken out, "/" turned into "\"). The file
// need not exist.
std::string AbsolutePath(const std::string& path);

// The folder part of `path`: all before its last part, without a trailing separator (but a root
// keeps its own: "/", "C:\"); empty for a name alone.
std::string FolderOf(const std::string& path);

// The last part of `path`, after its last folder separator.
std::string_view FileNameOf(std::string_view path);

// The folder where programs keep the user's data on this machine, as the system names it: on
// Windows %LOCALAPPDATA%; on Linux $XDG_DATA_HOME when it holds an absolute path, else
// ~/.local/share from $HOME. Throws Error when the environment does not say.
std::string UserDataFolder();

}  // namespace adif2tabulon::files
