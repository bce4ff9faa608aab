// A build tool: writes the application icon as PNG files, one for each size
// the program itself draws it at, so that the installed icons are the very
// pictures the window shows; and the page's icons and web app manifest, so
// that the installed page shows the same picture and the window's colours.
//
//   render_icons FOLDER          writes FOLDER/<size>x<size>/apps/sumora.png,
//                                the layout of an icon theme (hicolor)
//   render_icons --page FOLDER   writes FOLDER/sumora-192.png, sumora-512.png,
//                                sumora-maskable-512.png and
//                                sumora.webmanifest
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ui/artwork.h"
#include "window/control_table.h"

namespace {

bool WritePng(const QDir& folder, const QString& name, const QPixmap& pixmap) {
  const QString path = folder.filePath(name);
  if (!pixmap.save(path, "PNG")) {
    std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

QByteArray Hex(sumora::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green,
                colour.blue);
  return QByteArray(text);
}

// The icons at the sizes a browser asks for to install a page (192 and 512
// pixels, and one for launchers that cut their own shape), and the manifest
// that names them: the window's title as the app's name, the window's colour
// as the colour of its title bar and of its splash screen.
int WritePage(const QDir& folder) {
  const sumora::Rgb window =
      sumora::Control(sumora::Role::kMainWindow).background;
  const QColor ground(window.red, window.green, window.blue);
  if (!WritePng(folder, QStringLiteral("sumora-192.png"),
                sumora::DrawApplicationIcon(192)) ||
      !WritePng(folder, QStringLiteral("sumora-512.png"),
                sumora::DrawApplicationIcon(512)) ||
      !WritePng(folder, QStringLiteral("sumora-maskable-512.png"),
                sumora::DrawMaskableIcon(512, ground))) {
    return 1;
  }
  const std::u16string_view title = sumora::kWindowTitle;
  const QByteArray name =
      QString::fromStdU16String(std::u16string(title)).toUtf8();
  const QByteArray colour = Hex(window);
  const QByteArray manifest =
      "{\n"
      "  \"name\": \"" +
      name +
      "\",\n"
      "  \"short_name\": \"" +
      name +
      "\",\n"
      "  \"start_url\": \"./\",\n"
      "  \"scope\": \"./\",\n"
      "  \"display\": \"standalone\",\n"
      "  \"theme_color\": \"" +
      colour +
      "\",\n"
      "  \"background_color\": \"" +
      colour +
      "\",\n"
      "  \"icons\": [\n"
      "    {\"src\": \"sumora-192.png\", \"sizes\": \"192x192\", "
      "\"type\": \"image/png\"},\n"
      "    {\"src\": \"sumora-512.png\", \"sizes\": \"512x512\", "
      "\"type\": \"image/png\"},\n"
      "    {\"src\": \"sumora-maskable-512.png\", \"sizes\": \"512x512\", "
      "\"type\": \"image/png\", \"purpose\": \"maskable\"}\n"
      "  ]\n"
      "}\n";
  QFile file(folder.filePath(QStringLiteral("sumora.webmanifest")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(manifest) != manifest.size()) {
    std::fprintf(stderr, "render_icons: cannot write %s\n",
                 qPrintable(file.fileName()));
    return 1;
  }
  return 0;
}

int WriteIconTheme(const QDir& folder) {
  const QIcon icon = sumora::ApplicationIcon();
  for (const QSize& size : icon.availableSizes()) {
    const QString apps =
        QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
    const QPixmap pixmap = icon.pixmap(size);
    if (!folder.mkpath(apps) || pixmap.size() != size ||
        !WritePng(folder, apps + QStringLiteral("/sumora.png"), pixmap)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const bool page = argc == 3 && std::strcmp(argv[1], "--page") == 0;
  if (argc != 2 && !page) {
    std::fprintf(stderr, "usage: render_icons [--page] FOLDER\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  const QDir folder(QString::fromLocal8Bit(path));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "render_icons: cannot make %s\n", path);
    return 1;
  }
  return page ? WritePage(folder) : WriteIconTheme(folder);
}
