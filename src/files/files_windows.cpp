// The file layer on Windows: UTF-8 names become UTF-16 here and nowhere else, and errors are
// Windows' own numbers (GetLastError) and descriptions (FormatMessageW).

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "files/files.h"
#include "files/utf16_windows.h"
#include "record/errors.h"

namespace adif2tabulon::files {
namespace {

[[noreturn]] void ThrowLastError() {
  const DWORD number = GetLastError();
  throw SystemError(number != ERROR_SUCCESS ? static_cast<int>(number) : ERROR_GEN_FAILURE);
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Windows' own description of `number`, without the line end it comes with. Made while a
// SystemError is made, so it throws none itself.
std::string SystemDescription(int number) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(number), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view description(text, length);
  while (!description.empty() && description.back() <= L' ') description.remove_suffix(1);
  std::string utf8;
  const int size = description.empty() ? 0
                                       : WideCharToMultiByte(CP_UTF8, 0, description.data(),
                                                             static_cast<int>(description.size()),
                                                             nullptr, 0, nullptr, nullptr);
  if (size > 0) {
    utf8.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, description.data(), static_cast<int>(description.size()),
                        utf8.data(), size, nullptr, nullptr);
  }
  if (text != nullptr) LocalFree(text);
  return size > 0 ? utf8 : "System error " + std::to_string(number);
}

Failure KindOf(int number) {
  switch (number) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Failure::kNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return Failure::kInvalidName;
    case ERROR_ACCESS_DENIED:
      return Failure::kAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return Failure::kDiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Failure::kNameTaken;
    default:
      return Failure::kOther;
  }
}

// The C library's numbers are not Windows' own: ENOENT is 2 in both, but EIO is 5, Windows'
// ERROR_ACCESS_DENIED.
Failure KindOfCLibraryError(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return Failure::kNotFound;
    case EACCES:
      return Failure::kAccessDenied;
    case ENOSPC:
      return Failure::kDiskFull;
    case EEXIST:
      return Failure::kNameTaken;
    default:
      return Failure::kOther;
  }
}

// Read and write calls take at most a DWORD of bytes at a time.
DWORD ChunkOf(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

// Whether another program holds `path` open without letting others delete it, as the Tabulon log
// program and spreadsheets do. Replacing such a file fails as "access denied", which would send
// the user looking at permissions instead of at the program holding the file.
bool HeldOpenByAnother(const std::wstring& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  // Bytes that are not UTF-8 cannot name a file here.
  if (length == 0) throw SystemError(ERROR_INVALID_NAME);
  std::wstring utf16(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      utf16.data(), length);
  return utf16;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length == 0) ThrowLastError();
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

SystemError::SystemError(int number)
    : SystemError(number, KindOf(number), SystemDescription(number)) {}

SystemError::SystemError(int number, Failure kind, const std::string& description)
    : std::runtime_error(description), number_(number), kind_(kind) {}

SystemError SystemError::FromCLibrary(int errnoValue) {
  return SystemError(errnoValue, KindOfCLibraryError(errnoValue), std::strerror(errnoValue));
}

bool SystemError::NotFound() const {
  // A file being deleted cannot be opened either; it is as good as gone.
  return number_ == ERROR_FILE_NOT_FOUND || number_ == ERROR_PATH_NOT_FOUND ||
         number_ == ERROR_DELETE_PENDING;
}

namespace {

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) ThrowLastError();
  return information;
}

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& information) {
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileStatus StatusFrom(const BY_HANDLE_FILE_INFORMATION& information) {
  auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
  return {information.dwVolumeSerialNumber,
          join(information.nFileIndexHigh, information.nFileIndexLow),
          join(information.nFileSizeHigh, information.nFileSizeLow),
          static_cast<std::int64_t>(join(information.ftLastWriteTime.dwHighDateTime,
                                         information.ftLastWriteTime.dwLowDateTime))};
}

// The status of a file; a folder is refused as Windows refuses to open one as a file.
FileStatus FileStatusFrom(const BY_HANDLE_FILE_INFORMATION& information) {
  if (IsFolder(information)) throw SystemError(ERROR_ACCESS_DENIED);
  return StatusFrom(information);
}

// Opens `path` asking for `access`, letting others read, write, rename and delete it meanwhile.
// A folder opens too.
HANDLE OpenSharingAllFor(const std::string& path, DWORD access) {
  return CreateFileW(Utf16(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What the system tells of the file or folder at `path`, or nothing when no file or folder has
// that name.
std::optional<BY_HANDLE_FILE_INFORMATION> InformationAt(const std::string& path) {
  // Asking for no access at all reads nothing and stands in no one's way.
  const HANDLE handle = OpenSharingAllFor(path, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const SystemError error(static_cast<int>(GetLastError()));
    if (error.NotFound()) return std::nullopt;
    throw error;
  }
  try {
    const BY_HANDLE_FILE_INFORMATION information = InformationOf(handle);
    CloseHandle(handle);
    return information;
  } catch (...) {
    CloseHandle(handle);
    throw;
  }
}

}  // namespace

std::optional<FileStatus> StatusOf(const std::string& path) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationAt(path);
  if (!information) return std::nullopt;
  return FileStatusFrom(*information);
}

std::optional<FileStatus> FolderStatusOf(const std::string& path) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationAt(path);
  if (!information || !IsFolder(*information)) return std::nullopt;
  return StatusFrom(*information);
}

File File::OpenSharingAll(const std::string& path) {
  const HANDLE handle = OpenSharingAllFor(path, GENERIC_READ);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  File file(reinterpret_cast<std::intptr_t>(handle));
  file.Status();  // a folder is refused here
  return file;
}

FileStatus File::Status() const { return FileStatusFrom(InformationOf(Handle(handle_))); }

File File::OpenForReading(const std::string& path) {
  // Others may go on reading and writing the log meanwhile, as a logging program does. Without
  // FILE_FLAG_BACKUP_SEMANTICS a folder is refused with ERROR_ACCESS_DENIED.
  const HANDLE handle =
      CreateFileW(Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  return File(reinterpret_cast<std::intptr_t>(handle));
}

File File::CreateNew(const std::string& path) {
  const HANDLE handle = CreateFileW(Utf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  return File(reinterpret_cast<std::intptr_t>(handle));
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (handle_ != kClosed) CloseHandle(Handle(handle_));
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

File::~File() {
  if (handle_ != kClosed) CloseHandle(Handle(handle_));
}

std::size_t File::Read(char* into, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(Handle(handle_), into, ChunkOf(size), &got, nullptr)) ThrowLastError();
  return got;
}

std::size_t File::ReadAt(std::uint64_t offset, char* into, std::size_t size) {
  // A read at an offset moves a handle's position too; writing goes on from where it stood.
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(Handle(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    ThrowLastError();
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(Handle(handle_), into, ChunkOf(size), &got, &at) &&
      GetLastError() != ERROR_HANDLE_EOF) {
    ThrowLastError();
  }
  if (!SetFilePointerEx(Handle(handle_), position, nullptr, FILE_BEGIN)) ThrowLastError();
  return got;
}

void File::Seek(std::uint64_t offset) {
  LARGE_INTEGER distance{};
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(Handle(handle_), distance, nullptr, FILE_BEGIN)) ThrowLastError();
}

void File::CutTo(std::uint64_t size) {
  Seek(size);
  if (!SetEndOfFile(Handle(handle_))) ThrowLastError();
}

void File::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(Handle(handle_), bytes.data(), ChunkOf(bytes.size()), &written, nullptr)) {
      ThrowLastError();
    }
    bytes.remove_prefix(written);
  }
}

// Windows writes a file's cache out on its own schedule and has no call to hurry it along
// without waiting.
void File::StartFlushToDisk() {}

void File::FlushToDisk() {
  if (!FlushFileBuffers(Handle(handle_))) ThrowLastError();
}

void File::Close() {
  if (!CloseHandle(Handle(std::exchange(handle_, kClosed)))) ThrowLastError();
}

void PutInPlace(const std::string& from, const std::string& to) {
  const std::wstring target = Utf16(to);
  // Windows refuses to replace a read-only file; Wine does not, so ask first and behave alike.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    throw SystemError(ERROR_ACCESS_DENIED);
  }
  // Write-through: the call returns only once the move is on the disk.
  if (MoveFileExW(Utf16(from).c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return;
  }
  const DWORD number = GetLastError();
  if (number == ERROR_ACCESS_DENIED && HeldOpenByAnother(target)) {
    throw SystemError(ERROR_SHARING_VIOLATION);
  }
  throw SystemError(static_cast<int>(number));
}

void RemoveFileQuietly(const std::string& path) noexcept {
  try {
    DeleteFileW(Utf16(path).c_str());
  } catch (...) {
    // A name that cannot be converted names no file we made.
  }
}

std::string CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0) ThrowLastError();
    if (length < folder.size()) {
      folder.resize(length);
      return Utf8(folder);
    }
    folder.resize(length);  // the size needed, terminating zero included
  }
}

void MakeCurrentFolder(const std::string& folder) {
  if (!SetCurrentDirectoryW(Utf16(folder).c_str())) ThrowLastError();
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring name = Utf16(path);
  std::wstring absolute(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(absolute.size()),
                                          absolute.data(), nullptr);
    if (length == 0) ThrowLastError();
    if (length < absolute.size()) {
      absolute.resize(length);
      return Utf8(absolute);
    }
    absolute.resize(length);  // the size needed, terminating zero included
  }
}

std::string FolderOf(const std::string& path) {
  return Utf8(std::filesystem::path(Utf16(path)).parent_path().native());
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string UserDataFolder() {
  constexpr wchar_t kVariable[] = L"LOCALAPPDATA";
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(kVariable, folder.data(), static_cast<DWORD>(folder.size()));
    if (length == 0) {
      if (GetLastError() != ERROR_ENVVAR_NOT_FOUND && GetLastError() != ERROR_SUCCESS) {
        ThrowLastError();
      }
      throw Error("The folder for your programs' data is not known: LOCALAPPDATA is not set");
    }
    if (length < folder.size()) {
      folder.resize(length);
      return Utf8(folder);
    }
    folder.resize(length);  // the size needed, terminating zero included
  }
}

}  // namespace adif2tabulon::files
