// Where the settings file lives. A copy of the program in a folder of its own
// keeps its settings beside it; an installed copy, whose folder belongs to
// the system, keeps them in the user's own settings folder. Plain C++ with no
// Qt; the few questions only the platform can answer are the functions
// marked "platform" below, one source file per platform.
#ifndef SUMORA_WINDOW_SETTINGS_LOCATION_H_
#define SUMORA_WINDOW_SETTINGS_LOCATION_H_

#include <filesystem>
#include <string_view>

namespace sumora {

// The name of the per-user settings folder inside the platform's folder for
// programs' settings (XDG_CONFIG_HOME, APPDATA): the one place that spells
// it. Linux folders are lower case by custom, Windows ones capitalised.
inline constexpr std::string_view kUserFolderNamePosix = "sumora";
inline constexpr std::string_view kUserFolderNameWindows = "Sumora";

// The settings file to read at start and to write at the end; the same file
// for both, so that what is written is what the next start reads.
//   1. program_folder / kSettingsFileName when that file exists and this
//      process can write it, or when program_folder itself can be written
//      (a new file can be made there). A read-only file in a writable folder
//      thus stays in charge: it pins the window's size.
//   2. Otherwise user_folder / kSettingsFileName. user_folder and its missing
//      parents are created here (owner-only permissions where the platform
//      has them); when that fails the path is still returned, so the file
//      reads as missing and its writing fails, and nothing is reported.
// An empty program_folder counts as unwritable; an empty user_folder (the
// platform names none) leaves the file beside the program in any case.
//   SettingsFileFor("/opt/sumora", "/home/ann/.config/sumora")
//     -> "/opt/sumora/sumora_setting.ini" when /opt/sumora is writable,
//        "/home/ann/.config/sumora/sumora_setting.ini" otherwise.
std::filesystem::path SettingsFileFor(
    const std::filesystem::path& program_folder,
    const std::filesystem::path& user_folder);

// The per-user settings folder from the values of XDG_CONFIG_HOME and HOME
// (nullptr when unset), following the XDG base directory rules: a relative or
// empty XDG_CONFIG_HOME is ignored and the default is HOME/.config. Empty
// when neither gives an absolute folder.
//   XdgUserFolder(nullptr, "/home/ann") -> "/home/ann/.config/sumora"
std::filesystem::path XdgUserFolder(const char* xdg_config_home,
                                    const char* home);

// Platform: the per-user settings folder of this user. Linux and other POSIX
// systems: XdgUserFolder of the environment, with the home folder of the
// password database when HOME is unset. Windows: %APPDATA%\Sumora (the
// roaming application-data folder when APPDATA is unset). Empty when the
// platform names none. Creates nothing.
std::filesystem::path UserSettingsFolder();

// Platform: whether file is an existing regular file (links followed) that
// this process may write: it has a write permission bit (POSIX; the
// read-only attribute on Windows), which holds even for the superuser, and
// the system grants this process write access.
bool CanWriteFile(const std::filesystem::path& file);

// Platform: whether this process may create a file in folder.
bool CanCreateFileIn(const std::filesystem::path& folder);

// Platform: creates folder and its missing parents, each new one readable
// and writable by its owner alone where the platform has such permissions.
// True when folder exists as a folder afterwards.
bool CreateUserFolder(const std::filesystem::path& folder);

}  // namespace sumora

#endif  // SUMORA_WINDOW_SETTINGS_LOCATION_H_
