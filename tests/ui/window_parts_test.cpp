// The Qt text box's own arithmetic: where its paragraphs end.
#include <QTest>

#include "ui/text_box.h"

namespace sumora {

class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void longestParagraph();
};

void WindowPartsTest::longestParagraph() {
  QCOMPARE(LongestParagraph(u""), 0);
  QCOMPARE(LongestParagraph(u"abc"), 3);
  QCOMPARE(LongestParagraph(u"ab\r\nabcd\nx"), 4);
  QCOMPARE(LongestParagraph(u"a\rabc\u2029ab"), 3);
  QCOMPARE(LongestParagraph(u"abcde\r\n"), 5);
  QCOMPARE(LongestParagraph(u"\r\n\r\n"), 0);
}

}  // namespace sumora

QTEST_GUILESS_MAIN(sumora::WindowPartsTest)
#include "window_parts_test.moc"
