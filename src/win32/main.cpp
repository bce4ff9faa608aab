// Start-up and shut-down of the calculator window on Windows.
// windows.h comes before every other Windows header.
#include <windows.h>
// Common controls.
#include <commctrl.h>

#include <filesystem>

#include "win32/main_window.h"
#include "window/settings_location.h"
#include "window/startup.h"

namespace {

// The folder that holds the program file, asked of the system in full,
// however long the path.
std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return std::filesystem::path();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  sumora::ResetFloatingPoint();

  // Beside the program when its folder can be written, else in the user's
  // own settings folder.
  sumora::win32::MainWindow window(
      instance,
      sumora::SettingsFileFor(ProgramFolder(), sumora::UserSettingsFolder()));
  if (!window.handle()) return 1;
  window.Show(show_command);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
