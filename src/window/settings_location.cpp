/*
 * Picks the settings file's path from the program folder and the user folder by asking the
 * platform functions whether the file beside the program can be written or made, and builds the
 * POSIX user folder from the XDG_CONFIG_HOME and HOME values. SettingsFileFor creates the user
 * folder only when it falls back to it.
 */
#include "window/settings_location.h"

#include <string>

#include "window/settings_file.h"

namespace sumora {

std::filesystem::path SettingsFileFor(
    const std::filesystem::path& program_folder,
    const std::filesystem::path& user_folder) {
  const std::filesystem::path file_name{std::string(kSettingsFileName)};
  const std::filesystem::path beside_program = program_folder / file_name;
  if (user_folder.empty()) return beside_program;
  // The || runs CanCreateFileIn only when the existing file is not writable; on Windows that call
  // creates and deletes a probe file.
  if (!program_folder.empty() &&
      (CanWriteFile(beside_program) || CanCreateFileIn(program_folder))) {
    return beside_program;
  }
  CreateUserFolder(user_folder);
  return user_folder / file_name;
}

std::filesystem::path XdgUserFolder(const char* xdg_config_home,
                                    const char* home) {
  const std::filesystem::path folder_name{std::string(kUserFolderNamePosix)};
  if (xdg_config_home != nullptr) {
    // An empty XDG_CONFIG_HOME gives an empty path, which is not absolute, so it falls through to
    // HOME like a relative one.
    const std::filesystem::path config(xdg_config_home);
    if (config.is_absolute()) return config / folder_name;
  }
  if (home != nullptr) {
    const std::filesystem::path home_folder(home);
    if (home_folder.is_absolute()) {
      return home_folder / ".config" / folder_name;
    }
  }
  return {};
}

}  // namespace sumora
