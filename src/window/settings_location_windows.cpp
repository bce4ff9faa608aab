// The platform half of the settings location on Windows.
#include <windows.h>
//
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "window/settings_location.h"

namespace sumora {

std::filesystem::path UserSettingsFolder() {
  const std::filesystem::path folder_name{std::string(kUserFolderNameWindows)};
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  if (app_data != nullptr && *app_data != L'\0') {
    const std::filesystem::path folder(app_data);
    if (folder.is_absolute()) return folder / folder_name;
  }
  PWSTR known = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(
          SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
    folder = std::filesystem::path(known) / folder_name;
  }
  CoTaskMemFree(known);
  return folder;
}

bool CanWriteFile(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) !=
          0) {
    return false;
  }
  // The access control list decides the rest: open the file for writing
  // without changing it, sharing everything so no other reader is disturbed.
  const HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

bool CanCreateFileIn(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // Only trying tells: the access control lists of a folder such as
  // Program Files are not something to evaluate by hand. The probe file is
  // deleted as its handle closes.
  const std::filesystem::path probe =
      folder / (L".sumora-probe-" + std::to_wstring(GetCurrentProcessId()));
  const HANDLE handle =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN |
                      FILE_FLAG_DELETE_ON_CLOSE,
                  nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

bool CreateUserFolder(const std::filesystem::path& folder) {
  // Folders under the user's profile inherit its access control list, which
  // already keeps them to the user.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace sumora
