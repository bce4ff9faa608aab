// Start-up and shut-down of the calculator window.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/main_window.h"
#include "window/settings_location.h"
#include "window/startup.h"

#ifndef SUMORA_VERSION
#define SUMORA_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kHelp =
    "usage: sumora [--help] [--version]\n"
    "Opens the line calculator: type or paste text, one expression per line,\n"
    "and every line is computed into the result box below, as you type.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "Other arguments are ignored, apart from Qt's own (-platform and the\n"
    "like). The window keeps its size in sumora_setting.ini beside the\n"
    "program when that folder (or the file) can be written, otherwise in\n"
    "$XDG_CONFIG_HOME/sumora (~/.config/sumora). sumora-calc computes text\n"
    "files and standard input without a window.\n";

enum class Request { kOpenWindow, kHelp, kVersion };

// The first --help or --version decides; everything else opens the window.
Request ReadRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Request::kHelp;
    if (arg == "--version") return Request::kVersion;
  }
  return Request::kOpenWindow;
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Whether Qt has any display to try: an X or Wayland one, or a platform
// named in the environment or on the command line.
bool HasDisplay(int argc, char** argv) {
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") ||
      IsSet("QT_QPA_PLATFORM")) {
    return true;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 ||
        std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return false;
}

// While the application is being made, Qt reports a display it cannot reach
// with a few lines and then a fatal message, which aborts (and leaves a core
// file). Its messages are held back until then: on success they are written
// out as they came; on the fatal one a single line says what happened and
// the program exits with status 1.
QByteArray held_messages;

void HoldStartMessages(QtMsgType type, const QMessageLogContext& context,
                       const QString& message) {
  if (type == QtFatalMsg) {
    // Names what was tried: "DISPLAY=:1", "QT_QPA_PLATFORM=wayland", ...
    std::string tried;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      if (!IsSet(name)) continue;
      tried += tried.empty() ? "" : ", ";
      tried += std::string(name) + "=" + std::getenv(name);
    }
    std::fprintf(stderr,
                 "sumora: cannot open a window: no display could be "
                 "reached (%s)\n",
                 tried.empty() ? "-platform" : tried.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  held_messages += qFormatLogMessage(type, context, message).toLocal8Bit();
  held_messages += '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
  switch (ReadRequest(argc, argv)) {
    case Request::kHelp:
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    case Request::kVersion:
      std::printf("sumora %s\n", SUMORA_VERSION);
      return 0;
    case Request::kOpenWindow:
      break;
  }
  if (!HasDisplay(argc, argv)) {
    std::fprintf(stderr,
                 "sumora: no display (DISPLAY and WAYLAND_DISPLAY are not "
                 "set): the window needs one; sumora-calc works without\n");
    return 1;
  }

  const QtMessageHandler previous_handler =
      qInstallMessageHandler(HoldStartMessages);
  // Qt takes its own platform options; no other argument means anything.
  QApplication application(argc, argv);
  qInstallMessageHandler(previous_handler);
  if (!held_messages.isEmpty()) {
    std::fwrite(held_messages.constData(), 1,
                static_cast<std::size_t>(held_messages.size()), stderr);
    held_messages.clear();
  }
  QApplication::setApplicationName(QStringLiteral("Sumora"));
  // Ties the window to the installed sumora.desktop entry (taskbar, icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("sumora"));

  sumora::ResetFloatingPoint();

  // The settings file lies beside the program when that can be written,
  // otherwise in the user's settings folder.
  const std::filesystem::path program_folder(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  const std::filesystem::path settings_path =
      sumora::SettingsFileFor(program_folder, sumora::UserSettingsFolder());

  {
    // The window saves its size as it is destroyed, at the end of this
    // block, while the application still exists.
    sumora::MainWindow window(settings_path);
    window.Created();
    window.ApplyLayout();
    window.show();
    application.exec();
  }
  return 0;
}
