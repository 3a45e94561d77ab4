// The file layer on Linux and other POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "files/files.h"
#include "record/errors.h"

namespace adif2tabulon::files {
namespace {

// A zero errno becomes EIO, so the error never carries the number that means success.
[[noreturn]] void ThrowLastError() { throw SystemError(errno != 0 ? errno : EIO); }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// Makes the folder's list of names, and so a rename inside it, durable.
void FlushFolderToDisk(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) ThrowLastError();
  // Some file systems cannot flush a folder and say so with EINVAL; there is nothing more to do.
  const bool flushed = ::fsync(descriptor) == 0 || errno == EINVAL;
  // Kept before close, which may overwrite errno.
  const int flushError = errno;
  ::close(descriptor);
  if (!flushed) throw SystemError(flushError);
}

// Gives `path` the permission bits of the file it is about to replace, if there is one.
void TakePermissionsOf(const std::string& earlier, const std::string& path) {
  struct stat status {};
  // When nothing can be read about the earlier name, or it is no regular file, the new file keeps
  // its own bits.
  if (::stat(earlier.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  // The mask drops the file type from the mode and keeps the set-ID and sticky bits beside the
  // usual nine.
  if (::chmod(path.c_str(), status.st_mode & 07777) != 0) ThrowLastError();
}

Failure KindOf(int number) {
  switch (number) {
    case ENOENT:
    case ENOTDIR:
      return Failure::kNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return Failure::kInvalidName;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return Failure::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return Failure::kDiskFull;
    case EEXIST:
      return Failure::kNameTaken;
    default:
      return Failure::kOther;
  }
}

}  // namespace

SystemError::SystemError(int number) : SystemError(number, KindOf(number), std::strerror(number)) {}

SystemError::SystemError(int number, Failure kind, const std::string& description)
    : std::runtime_error(description), number_(number), kind_(kind) {}

// Here both kinds of failure are errno values, so KindOf serves for either.
SystemError SystemError::FromCLibrary(int errnoValue) { return SystemError(errnoValue); }

bool SystemError::NotFound() const { return number_ == ENOENT || number_ == ENOTDIR; }

namespace {

// The time is in nanoseconds: 2 s and 5 ns give 2'000'000'005. Seconds are widened first, so the
// product is computed in 64 bits.
FileStatus StatusFrom(const struct stat& status) {
  return {
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::uint64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// What the system tells of `path`, or nothing when no file or folder has that name.
std::optional<struct stat> StatOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    const SystemError error(errno != 0 ? errno : EIO);
    // A path that leads through a plain file, such as "log.adi/x", fails with ENOTDIR and so also
    // counts as no such name.
    if (error.NotFound()) return std::nullopt;
    throw error;
  }
  return status;
}

}  // namespace

std::optional<FileStatus> StatusOf(const std::string& path) {
  const std::optional<struct stat> status = StatOf(path);
  if (!status) return std::nullopt;
  // Unlike FolderStatusOf, which returns nothing for the wrong kind, this throws for a folder;
  // KindOf makes EISDIR access denied.
  if (S_ISDIR(status->st_mode)) throw SystemError(EISDIR);
  return StatusFrom(*status);
}

std::optional<FileStatus> FolderStatusOf(const std::string& path) {
  const std::optional<struct stat> status = StatOf(path);
  if (!status || !S_ISDIR(status->st_mode)) return std::nullopt;
  return StatusFrom(*status);
}

// A plain open here takes no lock, so others can write, rename or delete the file without a
// special mode.
File File::OpenSharingAll(const std::string& path) { return OpenForReading(path); }

FileStatus File::Status() const {
  struct stat status {};
  if (::fstat(Descriptor(handle_), &status) != 0) ThrowLastError();
  return StatusFrom(status);
}

File File::OpenForReading(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) ThrowLastError();
  // From here the File owns the descriptor, so the throws below close it.
  File file(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) ThrowLastError();
  // Opening a folder read-only succeeds on POSIX, so it has to be refused by its type.
  if (S_ISDIR(status.st_mode)) throw SystemError(EISDIR);
  return file;
}

File File::CreateNew(const std::string& path) {
  // O_EXCL makes the check and the creation one step; an existing name gives EEXIST, hence
  // NameTaken. The umask narrows 0666.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) ThrowLastError();
  return File(descriptor);
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test, moving a file onto itself would close it and keep the dead descriptor
  // number.
  if (this != &other) {
    if (handle_ != kClosed) ::close(Descriptor(handle_));
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

File::~File() {
  if (handle_ != kClosed) ::close(Descriptor(handle_));
}

std::size_t File::Read(char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(Descriptor(handle_), into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal that interrupts the call before it has read anything only means trying again.
    if (errno != EINTR) ThrowLastError();
  }
}

std::size_t File::ReadAt(std::uint64_t offset, char* into, std::size_t size) {
  for (;;) {
    // pread leaves the file position alone, so nothing has to be restored afterwards.
    const ssize_t got = ::pread(Descriptor(handle_), into, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowLastError();
  }
}

void File::Seek(std::uint64_t offset) {
  if (::lseek(Descriptor(handle_), static_cast<off_t>(offset), SEEK_SET) < 0) ThrowLastError();
}

void File::CutTo(std::uint64_t size) {
  if (::ftruncate(Descriptor(handle_), static_cast<off_t>(size)) != 0) ThrowLastError();
  // ftruncate does not move the position. After 100 bytes and a cut to 60, the next write would
  // otherwise start at 100 and leave 40 zero bytes between.
  Seek(size);
}

void File::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(Descriptor(handle_), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    // The system may take fewer bytes than offered: if 4 of 10 are written, the next round offers
    // the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void File::StartFlushToDisk() {
#ifdef __linux__
  // Offset 0 with length 0 covers the file to its end. This starts data pages only and makes no
  // promise of durability, so FlushToDisk is still needed.
  if (::sync_file_range(Descriptor(handle_), 0, 0, SYNC_FILE_RANGE_WRITE) != 0) ThrowLastError();
#endif
}

void File::FlushToDisk() {
  if (::fsync(Descriptor(handle_)) != 0) ThrowLastError();
}

void File::Close() {
  // Marked closed before the call, so that if it fails and throws, the destructor does not close
  // the number again, which another file may have by then.
  const int descriptor = Descriptor(std::exchange(handle_, kClosed));
  if (::close(descriptor) != 0) ThrowLastError();
}

void PutInPlace(const std::string& from, const std::string& to) {
  // Done before the rename, so the name never shows the new file with other permissions, and a
  // failure here leaves the earlier file in place.
  TakePermissionsOf(to, from);
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowLastError();
  const std::string folder = FolderOf(to);
  // A bare name has no folder part, so the current folder is flushed. If this throws, the new file
  // already has the name.
  FlushFolderToDisk(folder.empty() ? "." : folder);
}

void RemoveFileQuietly(const std::string& path) noexcept { ::unlink(path.c_str()); }

std::string CurrentFolder() {
  try {
    return std::filesystem::current_path().string();
  } catch (const std::filesystem::filesystem_error& error) {
    // The library's exception carries an errno value, so callers get the same SystemError as from
    // the other calls.
    throw SystemError(error.code().value());
  }
}

void MakeCurrentFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) ThrowLastError();
}

std::string AbsolutePath(const std::string& path) {
  try {
    return std::filesystem::absolute(path).string();
  } catch (const std::filesystem::filesystem_error& error) {
    throw SystemError(error.code().value());
  }
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string_view FileNameOf(std::string_view path) {
  // The result is a view into the caller's text; a path ending in a separator gives an empty name.
  const std::size_t separator = path.rfind('/');
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Relative paths there are to be ignored, as the base directory rules say.
  if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the result would be "/.local/share", at the root.
  if (home == nullptr || home[0] == '\0') {
    throw Error("Your home folder is not known: HOME is not set");
  }
  return std::string(home) + "/.local/share";
}

}  // namespace adif2tabulon::files
