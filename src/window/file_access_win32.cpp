// The settings file's access to the disk on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "window/file_access.h"

namespace sumora::file_access {
namespace {

// Attempts at a fresh temporary name before a write gives up; names left by
// earlier runs that died mid-write are skipped over.
constexpr int kMaxTemporaryNameAttempts = 100;

// The old file's attributes that its replacement takes over. Read-only is not
// among them (such a file is never replaced), nor are those the system
// manages itself (directory, reparse point, compression, encryption).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Others may read, write, rename or delete the file while it is open, as on a
// POSIX system: the settings file is never locked against other programs.
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a handle when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

}  // namespace

LoadStatus ReadRegularFile(const std::filesystem::path& file, std::size_t limit,
                           std::string& bytes, FileInfo& info) {
  FileHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  if (!handle.valid()) {
    // A directory cannot be opened this way at all: it is unusable.
    const DWORD error = ::GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
               ? LoadStatus::kMissing
               : LoadStatus::kUnusable;
  }
  // A console, a pipe or another device in the file's place shows itself by
  // its type before anything is read from it, so it cannot stall the program.
  BY_HANDLE_FILE_INFORMATION file_information{};
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(handle.get(), &file_information) ||
      (file_information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return LoadStatus::kUnusable;
  }
  info.attributes = file_information.dwFileAttributes;
  bytes.resize(limit);
  std::size_t total = 0;
  while (total < bytes.size()) {
    DWORD got = 0;
    const auto want = static_cast<DWORD>(
        std::min<std::size_t>(bytes.size() - total, MAXDWORD));
    if (!::ReadFile(handle.get(), bytes.data() + total, want, &got, nullptr)) {
      return LoadStatus::kUnusable;
    }
    if (got == 0) break;
    total += got;
  }
  bytes.resize(total);
  return LoadStatus::kLoaded;
}

bool IsReadOnly(const std::filesystem::path& file, const FileInfo& info) {
  if ((info.attributes & FILE_ATTRIBUTE_READONLY) != 0) return true;
  // Opening for writing changes nothing, and fails when the file's access
  // control list (or another program holding it) does not let us write.
  const FileHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll,
                                        nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  return !handle.valid();
}

std::optional<std::filesystem::path> ReplacementTarget(
    const std::filesystem::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return file;
  }
  // A symbolic link (or another reparse point): the file the system reaches
  // through it, by its full name.
  const FileHandle handle(::CreateFileW(file.c_str(), 0, kShareAll, nullptr,
                                        OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    // The length without the terminating zero, or (when the buffer is too
    // small) the size needed with it, so this ends after at most two calls
    // unless the name keeps changing.
    const DWORD length = ::GetFinalPathNameByHandleW(
        handle.get(), name.data(), static_cast<DWORD>(name.size()),
        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(length);
  }
}

namespace {

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const auto size =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
    if (!::WriteFile(handle, bytes.data(), size, &put, nullptr) || put == 0) {
      return false;
    }
    bytes.remove_prefix(put);
  }
  return true;
}

}  // namespace

ReplaceOutcome ReplaceAtomically(const std::filesystem::path& target,
                                 std::string_view bytes,
                                 const FileInfo* old_info) {
  const std::filesystem::path directory = target.parent_path();
  const std::wstring base = L"." + target.filename().wstring() + L".tmp-" +
                            std::to_wstring(::GetCurrentProcessId());
  const DWORD attributes =
      old_info != nullptr ? old_info->attributes & kKeptAttributes : 0;
  std::filesystem::path temporary;
  HANDLE raw_handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kMaxTemporaryNameAttempts &&
                        raw_handle == INVALID_HANDLE_VALUE;
       ++attempt) {
    temporary = directory / (base + L"-" + std::to_wstring(attempt));
    raw_handle = ::CreateFileW(
        temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw_handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED) return ReplaceOutcome::kNoTemporary;
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        return ReplaceOutcome::kFailed;
      }
    }
  }
  if (raw_handle == INVALID_HANDLE_VALUE) return ReplaceOutcome::kFailed;
  FileHandle handle(raw_handle);

  bool ok =
      WriteAll(handle.get(), bytes) && ::FlushFileBuffers(handle.get()) != 0;
  ok = handle.Close() && ok;
  // Write-through: the call returns once the new name is on the disk.
  ok = ok &&
       ::MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    ::DeleteFileW(temporary.c_str());
    return ReplaceOutcome::kFailed;
  }
  return ReplaceOutcome::kReplaced;
}

bool RewriteInPlace(const std::filesystem::path& target,
                    std::string_view bytes) {
  FileHandle handle(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  LARGE_INTEGER old_size{};
  if (!handle.valid() || ::GetFileType(handle.get()) != FILE_TYPE_DISK ||
      !::GetFileSizeEx(handle.get(), &old_size)) {
    return false;
  }
  LARGE_INTEGER new_size{};
  new_size.QuadPart = static_cast<LONGLONG>(bytes.size());
  const LARGE_INTEGER start{};
  // 1. A file that grows gets its room first, so that a full disk fails here
  //    with the old bytes untouched.
  if (new_size.QuadPart > old_size.QuadPart &&
      (!::SetFilePointerEx(handle.get(), new_size, nullptr, FILE_BEGIN) ||
       !::SetEndOfFile(handle.get()))) {
    if (::SetFilePointerEx(handle.get(), old_size, nullptr, FILE_BEGIN)) {
      ::SetEndOfFile(handle.get());
    }
    return false;
  }
  // 2. The new bytes from the start, then the file cut to their length and
  //    flushed to disk.
  bool ok = ::SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN) &&
            WriteAll(handle.get(), bytes) && ::SetEndOfFile(handle.get()) &&
            ::FlushFileBuffers(handle.get());
  ok = handle.Close() && ok;
  return ok;
}

}  // namespace sumora::file_access
