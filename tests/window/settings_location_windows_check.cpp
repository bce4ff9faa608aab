// The settings location on Windows, run under Wine by scripts/check-windows.sh
// from the folder under test:
//
//   settings_location_windows_check.exe beside|user
//
// beside: the folder of this program can be written, so the settings file is
//         chosen beside it, and stays there when that file is read-only.
// user:   the folder cannot be written, so the file is chosen in
//         %APPDATA%\Sumora, which is made, written and read back.
// Prints what it found; exits 0 when every check holds.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "window/settings_file.h"
#include "window/settings_location.h"

namespace fs = std::filesystem;
using namespace sumora;

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings location check failed: %s\n", what);
    ++failures;
  }
}

fs::path ProgramFolder() {
  std::vector<wchar_t> name(32768);
  const DWORD length =
      GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  return fs::path(std::wstring(name.data(), length)).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string mode = argv[1];
  const fs::path program = ProgramFolder();
  const fs::path file_name{std::string(kSettingsFileName)};
  const fs::path user = UserSettingsFolder();
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  Check(app_data != nullptr && user == fs::path(app_data) / "Sumora",
        "the user's folder is %APPDATA%\\Sumora");

  const fs::path chosen = SettingsFileFor(program, user);
  std::printf("program folder: %s\nchosen: %s\n", program.string().c_str(),
              chosen.string().c_str());
  if (mode == "beside") {
    Check(CanCreateFileIn(program), "the program's folder can be written");
    Check(chosen == program / file_name, "the file beside the program");
    Check(!fs::exists(user), "the user's folder is not made");
    // A read-only file in a writable folder stays in charge.
    const fs::path beside = program / file_name;
    Check(WriteProfileValue(beside, kWindowSection, kHeightKey, "300"),
          "the file beside the program is written");
    Check(CanWriteFile(beside), "a new file can be written");
    SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_READONLY);
    Check(!CanWriteFile(beside), "a read-only file cannot be written");
    Check(SettingsFileFor(program, user) == beside,
          "a read-only file in a writable folder stays chosen");
    SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(beside);
  } else if (mode == "user") {
    Check(!CanCreateFileIn(program), "the program's folder cannot be written");
    Check(chosen == user / file_name, "the file in the user's folder");
    Check(fs::is_directory(user), "the user's folder is made");
    Check(WriteProfileValue(chosen, kWindowSection, kHeightKey, "612"),
          "the file in the user's folder is written");
    Check(ReadProfileValue(SettingsFileFor(program, user), kWindowSection,
                           kHeightKey, kDefaultSize) == "612",
          "the next start reads it back");
    Check(!fs::exists(program / file_name), "nothing beside the program");
  } else {
    return 2;
  }
  if (failures == 0) std::puts("settings location: all checks passed");
  return failures == 0 ? 0 : 1;
}
