// The settings file: a private-profile (INI) file beside the program that
// holds the window's size. Reading and writing it the way the Windows profile
// functions do, on top of the text model of window/profile_text.h; these two
// functions are the only ones that touch the disk.
#ifndef SUMORA_WINDOW_SETTINGS_FILE_H_
#define SUMORA_WINDOW_SETTINGS_FILE_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "window/profile_text.h"

namespace sumora {

inline constexpr std::string_view kSettingsFileName = "sumora_setting.ini";
inline constexpr std::string_view kWindowSection = "window";
inline constexpr std::string_view kHeightKey = "hieght";  // stored spelling
inline constexpr std::string_view kWidthKey = "width";
inline constexpr std::string_view kDefaultSize = "400";

// The largest settings file read or written. The file holds two short lines;
// anything bigger than this is not ours (or is damaged), so it reads as
// missing and is never overwritten, and reading it costs bounded time and
// memory however large it is.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;

// The value of key in section of file, or default_value when the file, the
// section or the key is missing or the file is unreadable. Unreadable means:
// not a regular file (a directory, a device, a pipe), no permission to read,
// larger than kMaxSettingsFileBytes, or containing a zero byte (a binary
// file; text in the ANSI code page never has one). When section or key is
// empty after its leading blanks, or file is empty, the result is the empty
// text and the file is not read. The result is at most kMaxProfileValueBytes
// long (the default is cut like a value). Never blocks on a pipe in the
// file's place and reads at most kMaxSettingsFileBytes + 1 bytes.
std::string ReadProfileValue(const std::filesystem::path& file,
                             std::string_view section, std::string_view key,
                             std::string_view default_value);

// Sets key in section of file to value, creating the file, the section and
// the key as needed (see ProfileUpdate). Returns false when the file could not
// be written; the old file is then unchanged.
//   - The file is replaced whole and atomically: the new bytes go to a
//     temporary file beside it, which is flushed to disk and then renamed over
//     the old one, so a crash or a full disk leaves either the old file or the
//     new one, never a part.
//   - Except when the directory refuses the temporary file (it is not
//     writable) while the file exists and is writable: then the new bytes are
//     written through the file itself, which is cut to their length and
//     flushed. That write is not atomic; the file gets its room before a byte
//     changes, so a full disk still leaves the old file. The old file's
//     permission bits (and, where allowed, its owner and group) carry over; a
//     new file gets 0666 less the umask. A symbolic link is followed and its
//     target replaced; the link stays.
//   - Returns false, touching nothing, when the file is unreadable (as in
//     ReadProfileValue: its other lines could not be kept), read-only (no
//     write permission bit at all, which holds even for the superuser, or not
//     writable by this process), it is missing and its directory cannot take
//     a new file, the update is refused (see ProfileUpdate), or the new file
//     would be larger than kMaxSettingsFileBytes.
//   - Returns true without writing when the file already holds these bytes.
// A temporary file named ".<name>.tmp-<pid>-<n>" is left behind only when
// the process dies between creating and renaming it.
bool WriteProfileValue(const std::filesystem::path& file,
                       std::string_view section, std::string_view key,
                       std::string_view value);

#ifdef _WIN32
// windows.h makes WriteProfileValue a macro for WriteProfileValueA or
// WriteProfileValueW. Whichever name a file sees, before or after including
// windows.h, it calls the function above.
bool WriteProfileValueA(const std::filesystem::path& file,
                         std::string_view section, std::string_view key,
                         std::string_view value);
bool WriteProfileValueW(const std::filesystem::path& file,
                         std::string_view section, std::string_view key,
                         std::string_view value);
#endif

}  // namespace sumora

#endif  // SUMORA_WINDOW_SETTINGS_FILE_H_
