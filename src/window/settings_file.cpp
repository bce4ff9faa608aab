#include "window/settings_file.h"

#include <optional>
#include <string>

#include "window/file_access.h"
#include "window/profile_text.h"

namespace sumora {
namespace {

using file_access::FileInfo;
using file_access::LoadStatus;
using file_access::ReplaceOutcome;

struct LoadedFile {
  LoadStatus status = LoadStatus::kUnusable;
  std::string bytes;
  FileInfo info;
};

// The file's bytes, when it is a settings file we may read: a regular file of
// at most kMaxSettingsFileBytes with no zero byte.
LoadedFile LoadSettingsFile(const std::filesystem::path& file) {
  LoadedFile loaded;
  // One byte more than the limit tells a file at the limit from a larger one,
  // whatever size the file had when it was opened (it may be growing).
  loaded.status = file_access::ReadRegularFile(file, kMaxSettingsFileBytes + 1,
                                               loaded.bytes, loaded.info);
  if (loaded.status != LoadStatus::kLoaded) return loaded;
  if (loaded.bytes.size() > kMaxSettingsFileBytes ||
      loaded.bytes.find('\0') != std::string::npos) {
    loaded.status = LoadStatus::kUnusable;
  }
  return loaded;
}

}  // namespace

std::string ReadProfileValue(const std::filesystem::path& file,
                             std::string_view section, std::string_view key,
                             std::string_view default_value) {
  if (file.empty() || NormalizeProfileName(section).empty() ||
      NormalizeProfileName(key).empty()) {
    return std::string();
  }
  const LoadedFile loaded = LoadSettingsFile(file);
  if (loaded.status == LoadStatus::kLoaded) {
    if (std::optional<std::string> value =
            ProfileLookup(loaded.bytes, section, key)) {
      return *std::move(value);
    }
  }
  return std::string(CutToProfileValueLimit(default_value));
}

bool WriteProfileValue(const std::filesystem::path& file,
                       std::string_view section, std::string_view key,
                       std::string_view value) {
  if (file.empty()) return false;

  // 1. A symbolic link stays; the file it names is the one replaced.
  const std::optional<std::filesystem::path> resolved =
      file_access::ReplacementTarget(file);
  if (!resolved) return false;
  const std::filesystem::path& target = *resolved;

  // 2. Only a readable, writable settings file (or none) is replaced.
  const LoadedFile loaded = LoadSettingsFile(target);
  if (loaded.status == LoadStatus::kUnusable) return false;
  const bool exists = loaded.status == LoadStatus::kLoaded;
  if (exists && file_access::IsReadOnly(target, loaded.info)) return false;

  // 3. The new bytes, within the limit the reader accepts.
  const std::optional<std::string> updated =
      ProfileUpdate(loaded.bytes, section, key, value);
  if (!updated || updated->size() > kMaxSettingsFileBytes) return false;
  if (exists && *updated == loaded.bytes) return true;

  // 4. Replace the file whole; where its directory takes no temporary file,
  //    a writable file is rewritten through itself instead.
  switch (file_access::ReplaceAtomically(target, *updated,
                                         exists ? &loaded.info : nullptr)) {
    case ReplaceOutcome::kReplaced:
      return true;
    case ReplaceOutcome::kNoTemporary:
      return exists && file_access::RewriteInPlace(target, *updated);
    case ReplaceOutcome::kFailed:
      break;
  }
  return false;
}

}  // namespace sumora
