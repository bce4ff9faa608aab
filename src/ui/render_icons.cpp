// A build tool: writes the application icon as PNG files, one for each size
// the program itself draws it at, so that the installed icons are the very
// pictures the window shows.
//
//   render_icons FOLDER   writes FOLDER/<size>x<size>/apps/sumora.png, the
//                         layout of an icon theme (hicolor)
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <cstdio>

#include "ui/artwork.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_icons FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "render_icons: cannot make %s\n", argv[1]);
    return 1;
  }
  const QIcon icon = sumora::ApplicationIcon();
  for (const QSize& size : icon.availableSizes()) {
    const QString apps =
        QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
    const QString name = folder.filePath(apps + QStringLiteral("/sumora.png"));
    const QPixmap pixmap = icon.pixmap(size);
    if (!folder.mkpath(apps) || pixmap.size() != size ||
        !pixmap.save(name, "PNG")) {
      std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(name));
      return 1;
    }
  }
  return 0;
}
