// The platform half of the settings location on Linux and other POSIX
// systems.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "window/settings_location.h"

namespace sumora {

std::filesystem::path UserSettingsFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    // A service or a login without HOME: the password database knows it.
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr) home = entry->pw_dir;
  }
  return XdgUserFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

bool CanWriteFile(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(file.c_str(), W_OK) == 0;
}

bool CanCreateFileIn(const std::filesystem::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CreateUserFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  // Parents first; each new folder is private to its owner, as the XDG rules
  // ask for the settings folders a program makes.
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !CreateUserFolder(parent)) {
    return false;
  }
  if (::mkdir(folder.c_str(), S_IRWXU) == 0 || errno == EEXIST) {
    return std::filesystem::is_directory(folder, error);
  }
  return false;
}

}  // namespace sumora
