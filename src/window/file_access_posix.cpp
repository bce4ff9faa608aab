// The settings file's access to the disk on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "window/file_access.h"

namespace sumora::file_access {
namespace {

// Attempts at a fresh temporary name before a write gives up; names left by
// earlier runs that died mid-write are skipped over.
constexpr int kMaxTemporaryNameAttempts = 100;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (it can report a
  // deferred write error).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

LoadStatus ReadRegularFile(const std::filesystem::path& file, std::size_t limit,
                           std::string& bytes, FileInfo& info) {
  // O_NONBLOCK: a pipe in the file's place must not stall the program; it is
  // rejected below as not a regular file.
  FileDescriptor fd(
      ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? LoadStatus::kMissing
                                                 : LoadStatus::kUnusable;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return LoadStatus::kUnusable;
  }
  info.permissions = static_cast<std::uint32_t>(status.st_mode & 07777);
  info.owner = static_cast<std::uint32_t>(status.st_uid);
  info.group = static_cast<std::uint32_t>(status.st_gid);
  // Room for the file as it is now and one byte more, which finds the end at
  // once; more (up to the limit) only while the file goes on, as a growing
  // one may. A small file costs a small buffer, not one of `limit` bytes.
  const auto size_now =
      static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  bytes.resize(std::min(limit, size_now + 1));
  std::size_t total = 0;
  for (;;) {
    if (total == bytes.size()) {
      if (total >= limit) break;
      bytes.resize(std::min(limit, std::max<std::size_t>(2 * total, 4096)));
    }
    const ssize_t got =
        ::read(fd.get(), bytes.data() + total, bytes.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LoadStatus::kUnusable;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  bytes.resize(total);
  return LoadStatus::kLoaded;
}

bool IsReadOnly(const std::filesystem::path& file, const FileInfo& info) {
  return (info.permissions & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         ::access(file.c_str(), W_OK) != 0;
}

std::optional<std::filesystem::path> ReplacementTarget(
    const std::filesystem::path& file) {
  struct stat link_info {};
  if (::lstat(file.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(file, error);
    if (error) return std::nullopt;
    return target;
  }
  return file;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Flushes a directory so that a rename in it survives a crash. Some file
// systems cannot do this; the rename has happened either way.
void SyncDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path name = directory.empty() ? "." : directory;
  FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

ReplaceOutcome ReplaceAtomically(const std::filesystem::path& target,
                                 std::string_view bytes,
                                 const FileInfo* old_info) {
  const std::filesystem::path directory = target.parent_path();
  const std::string base =
      "." + target.filename().string() + ".tmp-" + std::to_string(::getpid());
  std::filesystem::path temporary;
  int raw_fd = -1;
  for (int attempt = 0; attempt < kMaxTemporaryNameAttempts && raw_fd < 0;
       ++attempt) {
    temporary = directory / (base + "-" + std::to_string(attempt));
    raw_fd = ::open(temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (raw_fd < 0 && (errno == EACCES || errno == EPERM)) {
      return ReplaceOutcome::kNoTemporary;
    }
    if (raw_fd < 0 && errno != EEXIST) return ReplaceOutcome::kFailed;
  }
  if (raw_fd < 0) return ReplaceOutcome::kFailed;
  FileDescriptor fd(raw_fd);

  bool ok = true;
  if (old_info != nullptr) {
    // The owner can only be kept by a process allowed to give files away;
    // otherwise the new file is simply ours.
    if (::fchown(fd.get(), static_cast<uid_t>(old_info->owner),
                 static_cast<gid_t>(old_info->group)) != 0) {
    }
    ok = ::fchmod(fd.get(),
                  static_cast<mode_t>(old_info->permissions & 0777)) == 0;
  }
  ok = ok && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return ReplaceOutcome::kFailed;
  }
  SyncDirectory(directory);
  return ReplaceOutcome::kReplaced;
}

bool RewriteInPlace(const std::filesystem::path& target,
                    std::string_view bytes) {
  FileDescriptor fd(
      ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  // 1. A file that grows gets its room first, so that a full disk fails here
  //    with the old bytes untouched.
  const auto new_size = static_cast<off_t>(bytes.size());
  if (new_size > status.st_size) {
    const int error = ::posix_fallocate(fd.get(), 0, new_size);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
      if (::ftruncate(fd.get(), status.st_size) != 0) {
      }
      return false;
    }
  }
  // 2. The new bytes from the start, then the file cut to their length and
  //    flushed to disk.
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(fd.get(), bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
  return ::ftruncate(fd.get(), new_size) == 0 && ::fsync(fd.get()) == 0 &&
         fd.Close();
}

}  // namespace sumora::file_access
