// The window size kept in the settings file, through the window: what a file
// gives, what closing writes, and that the outer size survives a round trip.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "window_test_support.h"

namespace sumora {

using testing::WindowUnderTest;

namespace {

// The outer size the window really has once it is shown and framed.
QSize ShownOuterSize(WindowUnderTest& t) {
  // The window is shown here, because WindowUnderTest builds it without showing it. An empty QSize
  // on either timeout makes the caller's comparison fail instead of hanging the test.
  t.window->show();
  if (!QTest::qWaitForWindowExposed(t.window.get())) return QSize();
  // The stored size is applied to the outer size once the frame is known.
  const bool settled = QTest::qWaitFor(
      [&] {
        // Waits until the framed outer size matches the window's own outer size, which means the
        // stored size has been applied once the system added the frame; 2000 is the wait limit in
        // milliseconds.
        return t.window->frameGeometry().size() == t.window->CurrentOuterSize();
      },
      2000);
  if (!settled) return QSize();
  return t.window->frameGeometry().size();
}

// The whole virtual desktop, not one screen's geometry, is the cap the huge row expects for both
// sides.
QSize Desktop() { return QGuiApplication::primaryScreen()->virtualSize(); }

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void loadedSize_data();
  void loadedSize();
  void placedWhereTheDesignedWindowIsCentred();
  void closingWritesTheSize();
  void roundTripKeepsTheNumbers();
  void resizedSizeIsStoredAndOtherLinesKept();
  void escapeClosesAndSaves();
  void unwritableDirectoryKeepsWorking();
};

// Each row pairs the settings file's bytes with the expected outer size. A null QByteArray makes
// WindowUnderTest write no file at all, unlike the empty-values row, which writes a file whose
// values are empty.
void WindowSizeTest::loadedSize_data() {
  QTest::addColumn<QByteArray>("settings");
  QTest::addColumn<QSize>("outer");
  QTest::newRow("no file") << QByteArray() << QSize(400, 400);
  QTest::newRow("600 high, 800 wide")
      << QByteArray("[window]\r\nhieght=600\r\nwidth=800\r\n")
      << QSize(800, 600);
  QTest::newRow("other case, blanks and quotes")
      << QByteArray("[Window]\r\nHIEGHT = \"300\" \r\nWidth=  500\r\n")
      << QSize(500, 300);
  // Only the key spelled hieght sets the height, so a height key leaves the 400 default while
  // width is still read.
  QTest::newRow("the key height is not read")
      << QByteArray("[window]\r\nheight=600\r\nwidth=500\r\n")
      << QSize(500, 400);
  QTest::newRow("garbage gives 0, raised to 100")
      << QByteArray("[window]\r\nhieght=abc\r\nwidth=x1\r\n")
      << QSize(100, 100);
  QTest::newRow("empty values")
      << QByteArray("[window]\r\nhieght=\r\nwidth=\r\n") << QSize(100, 100);
  QTest::newRow("negative")
      << QByteArray("[window]\r\nhieght=-300\r\nwidth=-1\r\n")
      << QSize(100, 100);
  // A value under 10 (here 9, and 0 or -1 in the rows above) becomes 100, while 10 itself is kept.
  QTest::newRow("below 10 only")
      << QByteArray("[window]\r\nhieght=9\r\nwidth=10\r\n") << QSize(10, 100);
  // Leading digits are read and the rest dropped: 320px gives 320 and 450.7 gives 450.
  QTest::newRow("digits then text")
      << QByteArray("[window]\r\nhieght=320px\r\nwidth=450.7\r\n")
      << QSize(450, 320);
  // Larger than the whole desktop is of no use (and would need gigabytes of
  // pixels): the desktop's size.
  QTest::newRow("huge")
      << QByteArray("[window]\r\nhieght=99999\r\nwidth=2147483647\r\n")
      << Desktop();
  // The explicit length keeps the bytes past the embedded zeros, which a plain C-string length
  // would stop at. Such a file yields the 400 by 400 default, the same as having no file.
  QTest::newRow("binary file")
      << QByteArray("\x01\xff\xfe\0[window\0]\r\n\x80\x81hieght\r\n", 24)
      << QSize(400, 400);
}

void WindowSizeTest::loadedSize() {
  QFETCH(QByteArray, settings);
  QFETCH(QSize, outer);
  WindowUnderTest t(settings);
  // The size is checked twice: it is set from the file before any show, and it must survive the
  // system framing the window.
  QCOMPARE(t.window->CurrentOuterSize(), outer);  // before the first show
  QCOMPARE(ShownOuterSize(t), outer);
}

void WindowSizeTest::placedWhereTheDesignedWindowIsCentred() {
  WindowUnderTest t("[window]\r\nhieght=300\r\nwidth=350\r\n");
  QCOMPARE(ShownOuterSize(t), QSize(350, 300));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame's top-left is where a 428 by 367 window sits centred on the primary screen, not
  // where the 350 by 300 window itself would centre; integer halving rounds down.
  QCOMPARE(t.window->frameGeometry().topLeft(),
           QPoint((screen.width() - 428) / 2, (screen.height() - 367) / 2));
}

void WindowSizeTest::closingWritesTheSize() {
  WindowUnderTest t;
  QCOMPARE(ShownOuterSize(t), QSize(400, 400));
  t.window->close();
  // The file is read only after the window is destroyed, so whichever of closing and destruction
  // writes it has already run.
  t.window.reset();
  QCOMPARE(t.ReadSettings(),
           QByteArray("[window]\r\nhieght=400\r\nwidth=400\r\n"));
}

void WindowSizeTest::roundTripKeepsTheNumbers() {
  // Closed without being shown, shown briefly, shown and left: the numbers
  // stay the same every time.
  WindowUnderTest t("[window]\r\nhieght=333\r\nwidth=444\r\n");
  // This is the file as it stands before the window is ever closed. The unshown destroy and every
  // shown run must leave exactly these bytes.
  const QByteArray first = t.ReadSettings();
  t.window.reset();
  QCOMPARE(t.ReadSettings(), first);
  for (int run = 0; run < 3; ++run) {
    // Rebuilds the window the same three-step way the WindowUnderTest constructor does, on the
    // same settings path.
    t.window = std::make_unique<MainWindow>(t.settings_path);
    t.window->Created();
    t.window->ApplyLayout();
    QCOMPARE(ShownOuterSize(t), QSize(444, 333));
    t.window->close();
    t.window.reset();
    QCOMPARE(t.ReadSettings(), first);
  }
}

void WindowSizeTest::resizedSizeIsStoredAndOtherLinesKept() {
  const QByteArray before =
      "; kept\r\n[other]\r\nwidth=1\r\n\r\n[window]\r\nhieght=600\r\n"
      "x=y\r\nwidth=800\r\n[last]\r\nk=v\r\n";
  WindowUnderTest t(before);
  QCOMPARE(ShownOuterSize(t), QSize(800, 600));
  // The frame's extra size is measured because resize takes the inner size, so subtracting it
  // gives an outer size of exactly 500 by 300.
  const QSize frame = t.window->frameGeometry().size() - t.window->size();
  t.window->resize(QSize(500, 300) - frame);
  QTRY_COMPARE(t.window->frameGeometry().size(), QSize(500, 300));
  t.window->close();
  t.window.reset();
  QByteArray after = before;
  // Only the two values change: the comment line, the other sections, the [other] width, the
  // unknown x=y key inside [window] and the line order all stay.
  after.replace("hieght=600", "hieght=300").replace("width=800", "width=500");
  QCOMPARE(t.ReadSettings(), after);
}

void WindowSizeTest::escapeClosesAndSaves() {
  WindowUnderTest t("[window]\r\nhieght=350\r\nwidth=380\r\n");
  QCOMPARE(ShownOuterSize(t), QSize(380, 350));
  t.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
  // The file is emptied before Escape, so the expected bytes show that Escape itself wrote them.
  t.WriteSettings("");
  auto* input = t.window->findChild<QPlainTextEdit*>("InputBox");
  input->setFocus();
  QTest::keyClick(input, Qt::Key_Escape);
  // The window is already hidden when keyClick returns, with no wait.
  QVERIFY(!t.window->isVisible());
  t.window.reset();
  QCOMPARE(t.ReadSettings(),
           QByteArray("[window]\r\nhieght=350\r\nwidth=380\r\n"));
}

void WindowSizeTest::unwritableDirectoryKeepsWorking() {
  QTemporaryDir directory;
  // The gone directory is never created, so the settings path's parent does not exist.
  const std::filesystem::path missing =
      std::filesystem::path(directory.path().toStdString()) / "gone" /
      std::string(kSettingsFileName);
  auto window = std::make_unique<MainWindow>(missing);
  window->Created();
  // A missing file gives the 400 by 400 default here too, even without ApplyLayout.
  QCOMPARE(window->CurrentOuterSize(), QSize(400, 400));
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  window.reset();
  // Showing and destroying the window leaves the missing directory uncreated.
  QVERIFY(!std::filesystem::exists(missing.parent_path()));
}

}  // namespace sumora

QTEST_MAIN(sumora::WindowSizeTest)
#include "window_size_test.moc"
