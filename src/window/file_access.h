// What the settings file asks of the operating system, one source for each
// platform (file_access_posix.cpp, file_access_win32.cpp; the build picks
// one). Only window/settings_file.cpp uses it.
#ifndef SUMORA_WINDOW_FILE_ACCESS_H_
#define SUMORA_WINDOW_FILE_ACCESS_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sumora::file_access {

enum class LoadStatus {
  kLoaded,    // the bytes and the info hold the file
  kMissing,   // no such file (or a path through a non-directory)
  kUnusable,  // there, but not a regular file we may read
};

// What replacing a file keeps of the old one.
struct FileInfo {
  std::uint32_t permissions = 0;  // POSIX: the mode's permission bits
  std::uint32_t owner = 0;        // POSIX: user and group ids
  std::uint32_t group = 0;
  std::uint32_t attributes = 0;  // Windows: the file attributes
};

enum class ReplaceOutcome {
  kReplaced,     // the file holds the new bytes
  kNoTemporary,  // the directory refused the temporary file; nothing changed
  kFailed,       // the write failed; the old file is unchanged
};

// Up to `limit` bytes of a regular file. Never blocks on a pipe or a device in
// the file's place: those are kUnusable, as is a directory.
LoadStatus ReadRegularFile(const std::filesystem::path& file, std::size_t limit,
                           std::string& bytes, FileInfo& info);

// Whether the file may not be written: no write permission at all (which
// binds even the superuser) or none for this process.
bool IsReadOnly(const std::filesystem::path& file, const FileInfo& info);

// The file a symbolic link names (the path itself when it is no link), or
// nullopt when the link cannot be followed.
std::optional<std::filesystem::path> ReplacementTarget(
    const std::filesystem::path& file);

// The new bytes in the file's place, all or nothing: written to a temporary
// file beside it, flushed to disk and renamed over it. old_info describes the
// file being replaced, or is null for a new file; its permissions, owner
// (where allowed) and attributes carry over.
ReplaceOutcome ReplaceAtomically(const std::filesystem::path& target,
                                 std::string_view bytes,
                                 const FileInfo* old_info);

// The new bytes written through the existing file itself, which is then cut
// to their length and flushed; for a file whose directory takes no temporary
// file. Not atomic: a crash or a failing disk midway can leave a mix of old
// and new bytes. False when the file could not be opened or written.
bool RewriteInPlace(const std::filesystem::path& target,
                    std::string_view bytes);

}  // namespace sumora::file_access

#endif  // SUMORA_WINDOW_FILE_ACCESS_H_
