// The calculator window driven as a user drives it: keys, clicks, focus.
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>
#include <random>

#include "ui/decimals_box.h"
#include "ui/text_box.h"
#include "window/control_table.h"
#include "window/layout.h"
#include "window/window_texts.h"
#include "window_test_support.h"

namespace sumora {

using testing::ExpectedResults;
using testing::TypeText;
using testing::WindowUnderTest;

// Each private slot is one test case that QTEST_MAIN runs in turn, and a slot ending in _data
// fills the rows for the slot of the same name without that ending. Almost every case builds its
// own WindowUnderTest, so no window state carries from one case to the next. The QLocale default
// and the clipboard are process-wide, so cases that change them set them before they read them.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsDesigned();
  void textsInTheUsersLanguage_data();
  void textsInTheUsersLanguage();
  void captionsFitTheirBoxes_data();
  void captionsFitTheirBoxes();
  void aboutLinkLightsUnderThePointer();
  void typingUpdatesResults();
  void resultOfTheEditedLineStaysInView();
  void editsKeepResultsEqualToWholePass();
  void typingIntoResultsIsReplacedByNextPass();
  void longParagraphsWrapAnywhere();
  void pasteActsAsQtsOwn_data();
  void pasteActsAsQtsOwn();
  void pastedTextStaysInView();
  void decimalsBoxFiltersTypedCharacters();
  void decimalsBoxNormalisesOnLeaving_data();
  void decimalsBoxNormalisesOnLeaving();
  void scientificCheckRecomputes();
  void clearOnEmptyInputStillRecomputes();
  void copyResults();
  void aboutLinkOnEmptyInput();
  void aboutLinkPutsTextInFront();
  void ctrlASelectsAll_data();
  void ctrlASelectsAll();
  void selectionShownOnlyWithFocus();
  void tabMovesFocus();
  void enterPressesNoButton();
  void layoutFollowsTheWindow();
  void topmostKeepsTheNativeWindow();
  void pressOnBackgroundMovesTheWindow();
  void escapeCloses();
  void closingWithFocusInDecimalsBox();
};

// Checks the window as first built: its title, icon, white background, where each control sits,
// font sizes, captions, hidden flags, the options, the text boxes and the focus.
void MainWindowTest::controlsAsDesigned() {
  WindowUnderTest t;
  QCOMPARE(t.window->windowTitle(), QStringLiteral("Sumora"));
  QVERIFY(!t.window->windowIcon().isNull());
  QCOMPARE(t.window->palette().color(QPalette::Window), QColor(Qt::white));

  // Every control as the table and the layout place it, with the table's
  // font size and caption.
  const ControlPlaces places =
      PlaceControls(t.window->width(), t.window->height());
  // The table entry for the main window is skipped because the window is not a child of itself and
  // findChild would not find it.
  for (const ControlSpec& entry : ControlTable()) {
    if (entry.role == Role::kMainWindow) continue;
    const QString name = QString::fromLatin1(entry.name);
    auto* control = t.window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The expected rectangle comes from PlaceControls for the window's current size, looked up by
    // Index of the entry's role.
    const Rect want = places[Index(entry.role)];
    QCOMPARE(control->pos(), QPoint(want.left, want.top));
    QCOMPARE(control->height(), want.height);
    if (entry.role == Role::kDecimalsLabel) {
      QVERIFY(control->width() >= want.width);  // may grow to its caption
    } else {
      QCOMPARE(control->width(), want.width);
    }
    QCOMPARE(control->font().pixelSize(), entry.font_pixels);
    QCOMPARE(control->isHidden(), entry.hidden);
    // Captions are compared with the Chinese text of each table entry, so this case expects the
    // window as WindowUnderTest builds it to show Chinese.
    const QString caption = QString::fromStdU16String(
        std::u16string(entry.caption.In(Language::kChinese)));
    // Only labels and buttons have their captions checked here; text boxes and the decimals line
    // edit have none to compare.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QCOMPARE(label->text(), caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      QCOMPARE(button->text(), caption);
    }
  }

  QVERIFY(!t.Find<QCheckBox>("ScientificCheck")->isChecked());
  QVERIFY(!t.Find<QCheckBox>("TopmostCheck")->isChecked());

  // Both text boxes wrap at the widget width, always show a vertical scroll bar, pass Tab on as a
  // focus move and start empty. The result box is editable as well, which
  // typingIntoResultsIsReplacedByNextPass relies on.
  for (const char* role : {"InputBox", "OutputBox"}) {
    auto* box = t.Find<QPlainTextEdit>(role);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(box->tabChangesFocus());
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->toPlainText().isEmpty());
  }
  QCOMPARE(t.Find<QWidget>("OutputBox")->palette().color(QPalette::Base),
           QColor(247, 247, 247));

  QString help =
      QString::fromStdU16String(ScientificHelpText(Language::kChinese));
  // Eight CRLF breaks and none at the end make nine lines. The tooltip holds the same text with LF
  // breaks, which is why the breaks are replaced before comparing.
  QCOMPARE(help.count(QStringLiteral("\r\n")), 8);
  QVERIFY(!help.endsWith(QStringLiteral("\r\n")));
  help.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QCOMPARE(t.Find<QWidget>("ScientificCheck")->toolTip(), help);

  // The calculate button exists in the table but must stay invisible once the window is shown.
  t.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
  QVERIFY(!t.Find<QWidget>("CalcButton")->isVisible());
  // Focus is accepted either as hasFocus or as the window's focus widget, because the window may
  // not be the active one, and then hasFocus is false even though the input box holds the focus
  // inside the window.
  QVERIFY(t.Find<QWidget>("InputBox")->hasFocus() ||
          t.window->focusWidget() == t.Find<QWidget>("InputBox"));
}

// The window speaks the language of QLocale's UI languages: the system's
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), or the one the program set.
void MainWindowTest::textsInTheUsersLanguage_data() {
  // Each row gives the default locale to set and the language the window should then show. The
  // language is carried as an int and cast back to Language in the test.
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<int>("language_number");
  const int english = static_cast<int>(Language::kEnglish);
  const int chinese = static_cast<int>(Language::kChinese);
  QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                         << english;
  // German expects English: this row shows that a UI language other than Chinese falls back to
  // English. Both Chinese rows, for Taiwan and for China, expect Chinese.
  QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                         << english;
  QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan)
                         << chinese;
  QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China)
                         << chinese;
}

void MainWindowTest::textsInTheUsersLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(int, language_number);
  const auto language = static_cast<Language>(language_number);
  const auto text = [](std::u16string_view view) {
    return QString::fromStdU16String(std::u16string(view));
  };
  // The default locale is set only while the window is built and is reset at once. The checks that
  // follow still see the chosen language, so the texts are picked at construction, and later cases
  // start from the system locale again.
  QLocale::setDefault(locale);
  WindowUnderTest t;
  QLocale::setDefault(QLocale::system());

  for (const ControlSpec& entry : ControlTable()) {
    // A string_view name is not guaranteed to end in a null byte, so it is copied into a
    // QByteArray before its constData is passed to Find.
    QWidget* control =
        entry.role == Role::kMainWindow
            ? t.window.get()
            : t.Find<QWidget>(
                  QByteArray(entry.name.data(),
                             static_cast<qsizetype>(entry.name.size()))
                      .constData());
    QVERIFY(control);
    const QString caption = text(entry.caption.In(language));
    // Labels of the picture kind show an image, so their text is not compared with the caption.
    if (auto* label = qobject_cast<QLabel*>(control);
        label && entry.kind != ControlKind::kPicture) {
      QCOMPARE(label->text(), caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      QCOMPARE(button->text(), caption);
    } else if (entry.role == Role::kMainWindow) {
      QCOMPARE(control->windowTitle(), caption);
    }
    // Every control, the window included, must carry an accessible name and description in the
    // chosen language.
    QCOMPARE(control->accessibleName(),
             text(entry.accessible_name.In(language)));
    QCOMPARE(control->accessibleDescription(),
             text(entry.accessible_description.In(language)));
  }
  // Spot-checks one English caption literally, so that a wrong table entry cannot pass by matching
  // itself.
  if (language == Language::kEnglish) {
    QCOMPARE(t.Find<QCheckBox>("ScientificCheck")->text(),
             QStringLiteral("Scientific"));
  }
  QString help = text(ScientificHelpText(language));
  help.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QCOMPARE(t.Find<QWidget>("ScientificCheck")->toolTip(), help);

  // A click on the about link fills the input box with the about text in the same language. The
  // text's CRLF breaks become LF, since toPlainText uses LF.
  QTest::mouseClick(t.Find<QWidget>("AboutLink"), Qt::LeftButton);
  QString about = text(AboutText(language));
  about.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QCOMPARE(t.Find<QPlainTextEdit>("InputBox")->toPlainText(), about);
}

// Uses the same four locales as the language test.
void MainWindowTest::captionsFitTheirBoxes_data() {
  textsInTheUsersLanguage_data();
}

void MainWindowTest::captionsFitTheirBoxes() {
  // A substitute face may be wider than the designed one, and English wider
  // than Chinese: every caption is drawn whole, and the widened decimals
  // label stops before the box.
  QFETCH(QLocale, locale);
  QLocale::setDefault(locale);
  WindowUnderTest t;
  QLocale::setDefault(QLocale::system());
  // A label's text must fit its width. For example, a 90-pixel text needs a label at least 90
  // pixels wide.
  for (const char* role : {"HeadingLabel", "DecimalsLabel", "AboutLink"}) {
    auto* label = t.Find<QLabel>(role);
    QVERIFY2(
        label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
        role);
  }
  for (const char* role : {"ScientificCheck", "TopmostCheck"}) {
    auto* check = t.Find<QCheckBox>(role);
    const QStyle* style = check->style();
    // A check box draws its indicator and a gap before its text. With an indicator of 13 and a gap
    // of 4, box is 17, and a 70-pixel caption then needs a width of at least 87. On failure the
    // message prints all four numbers.
    const int box =
        style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
    QVERIFY2(box + check->fontMetrics().horizontalAdvance(check->text()) <=
                 check->width(),
             qPrintable(
                 QStringLiteral("%1: %2 + %3 > %4")
                     .arg(role)
                     .arg(box)
                     .arg(check->fontMetrics().horizontalAdvance(check->text()))
                     .arg(check->width())));
  }
  for (const char* role : {"ClearButton", "CopyButton"}) {
    auto* button = t.Find<QPushButton>(role);
    // Room for the button's frame on either side of the caption.
    QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <=
                 button->width(),
             role);
  }
  const QRect label = t.Find<QWidget>("DecimalsLabel")->geometry();
  // QRect::right() is left + width − 1. A label at x 180 that is 44 wide ends at 223, and it
  // passes against a box at 224, so touching the box is allowed but overlapping is not.
  QVERIFY(label.right() < t.Find<QWidget>("DecimalsBox")->x());
  QVERIFY(label.width() >= 48);
  // The link lies over the heading's rectangle but not over its text.
  auto* heading = t.Find<QLabel>("HeadingLabel");
  // The heading's text may run up to 4 pixels under the link's left edge and still pass.
  QVERIFY(heading->x() +
              heading->fontMetrics().horizontalAdvance(heading->text()) <=
          t.Find<QWidget>("AboutLink")->x() + 4);
}

// The link's caption is grey, turns green while the pointer is over it and grey again when it
// leaves, and its background stays white. The Enter and Leave events are sent straight to the
// link, so no real pointer is needed.
void MainWindowTest::aboutLinkLightsUnderThePointer() {
  WindowUnderTest t;
  auto* link = t.Find<QLabel>("AboutLink");
  const auto caption = [&] {
    return link->palette().color(QPalette::WindowText);
  };
  QCOMPARE(caption(), QColor(192, 192, 192));
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(link, &enter);
  QCOMPARE(caption(), QColor(128, 224, 0));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  QCOMPARE(caption(), QColor(192, 192, 192));
  QCOMPARE(link->palette().color(QPalette::Window), QColor(Qt::white));
}

void MainWindowTest::typingUpdatesResults() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  // Each typed key starts a pass, so the result box is already in step when keyClicks returns.
  QTest::keyClicks(input, "1+1");
  QCOMPARE(output->toPlainText(), ExpectedResults("1+1", false));
  QVERIFY(output->toPlainText().startsWith(QStringLiteral("1+1=")));
  QVERIFY(output->toPlainText().endsWith(u'\n'));

  // TypeText enters text that keyClicks alone does not cover, here Chinese characters and a
  // full-width parenthesis.
  TypeText(input, QStringLiteral("\n午餐 35.5 + 饮料 12\n3x+（2"));
  QCOMPARE(input->toPlainText(),
           QStringLiteral("1+1\n午餐 35.5 + 饮料 12\n3x+（2"));
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), false));
  // Every result line ends with LF, so three input lines leave an empty fourth block after the
  // last break.
  QCOMPARE(output->document()->blockCount(), 4);  // three lines and the end

  // Typing at the end keeps the last result in view.
  QCOMPARE(output->textCursor().blockNumber(), 2);

  // The euro sign is a character of one byte: it takes no line break along.
  input->clear();
  // The euro sign counts as a single-byte character for the pass, so the CRLF after it still
  // splits the lines and "4" is evaluated on its own line.
  TypeText(input, QStringLiteral("1€\n4"));
  QCOMPARE(output->toPlainText(), QStringLiteral("1=1\n4=4\n"));
}

// Checks that the result box scrolls to the result of the line being edited. The window is shown
// and active so that both boxes are laid out and cursorRect reflects real positions on screen.
void MainWindowTest::resultOfTheEditedLineStaysInView() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines.append(QString::number(i) + "+1");
  input->setPlainText(lines.join(u'\n'));
  // A result counts as in view when the centre of the caret rectangle at the start of that
  // result's block lies inside the result box's viewport.
  const auto in_view = [&](int block) {
    const QTextBlock shown = output->document()->findBlockByNumber(block);
    QTextCursor at(shown);
    const QRect place = output->cursorRect(at);
    return output->viewport()->rect().contains(place.center());
  };
  // The whole text replaced leaves the caret at its start.
  QVERIFY(in_view(0));
  QVERIFY(!in_view(199));
  input->moveCursor(QTextCursor::End);
  QTest::keyClicks(input, "0");
  // Typing at the end of the 200-line text brings the last result, block 199, into view.
  QVERIFY(in_view(199));

  // Editing line 3 of 200 shows result 3, not result 200.
  QTextCursor third(input->document()->findBlockByNumber(2));
  third.movePosition(QTextCursor::EndOfBlock);
  input->setTextCursor(third);
  QTest::keyClicks(input, "0");
  QCOMPARE(output->document()->findBlockByNumber(2).text(),
           QStringLiteral("2+10=12"));
  QVERIFY(in_view(2));
  QVERIFY(!in_view(199));

  // Back at the end, the last results show again.
  input->moveCursor(QTextCursor::End);
  QTest::keyClick(input, Qt::Key_Backspace);
  QVERIFY(in_view(199));
}

// Every step is followed by a comparison of the whole result box with ExpectedResults, given the
// current scientific flag and decimals text. The step's name appears in any failure.
void MainWindowTest::editsKeepResultsEqualToWholePass() {
  // The result box is updated line by line; whatever the edit, its text is
  // the text of a whole pass.
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  auto* decimals = t.Find<QLineEdit>("DecimalsBox");
  input->setPlainText(QStringLiteral("1+1\n2*3\n\n1+1\n5/2"));
  // The check reads the scientific flag and the decimals text afresh each time, so it stays right
  // after the steps that change them.
  const auto check = [&](const char* step) {
    QVERIFY2(
        output->toPlainText() ==
            ExpectedResults(input->toPlainText(),
                            t.Find<QCheckBox>("ScientificCheck")->isChecked(),
                            decimals->text()),
        step);
  };
  check("set");

  QTextCursor cursor(input->document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  input->setTextCursor(cursor);
  QTest::keyClick(input, Qt::Key_7);
  check("typed in a middle line");
  QTest::keyClick(input, Qt::Key_Return);
  check("line broken");
  QTest::keyClicks(input, "8-1");
  check("new line typed");
  // Four backspaces remove "8-1" and the line break typed before it, so the lines join again.
  QTest::keyClick(input, Qt::Key_Backspace);
  QTest::keyClick(input, Qt::Key_Backspace);
  QTest::keyClick(input, Qt::Key_Backspace);
  QTest::keyClick(input, Qt::Key_Backspace);
  check("lines joined again");
  input->moveCursor(QTextCursor::Start);
  QTest::keyClick(input, Qt::Key_Delete);
  check("first character deleted");
  input->moveCursor(QTextCursor::End);
  TypeText(input, QStringLiteral("\n1€\n4"));  // the pass reads on after €
  check("euro line");
  QTest::keyClick(input, Qt::Key_Backspace);
  check("after the euro line");
  // Ctrl+Z undoes the last backspace; the results must follow the undo as well.
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  check("undo");
  decimals->setText(QStringLiteral("2"));
  check("decimals");
  QTest::mouseClick(t.Find<QCheckBox>("ScientificCheck"), Qt::LeftButton);
  check("scientific");
  QTextCursor all(input->document());
  all.setPosition(4);
  // characterCount counts the final paragraph separator, so characterCount() − 1 is the end of the
  // text and − 3 leaves its last two characters outside the selection.
  all.setPosition(input->document()->characterCount() - 3,
                  QTextCursor::KeepAnchor);
  all.insertText(QStringLiteral("sqrt(16)\n2^3\n"));
  check("block replaced");
  input->setPlainText(QString());
  check("emptied");
  QCOMPARE(output->toPlainText(), QString());

  // Random edits anywhere, with line separators and no-break spaces that
  // make a paragraph read differently, and empty last paragraphs.
  const QString pieces[] = {QStringLiteral("1"),      QStringLiteral("+2"),
                            QStringLiteral("*3"),     QStringLiteral("\n"),
                            QStringLiteral("\n"),     QStringLiteral("/0"),
                            QStringLiteral("x"),      QStringLiteral("€"),
                            QStringLiteral("\u00a0"), QStringLiteral("\u2028"),
                            QStringLiteral("午餐 "),  QStringLiteral("1/3")};
  // A fixed seed of 13 makes the 300 random edits the same on every run, so a failure can be
  // reproduced.
  std::mt19937 random(13);
  for (int step = 0; step < 300; ++step) {
    QTextCursor edit(input->document());
    // length is the text without the final paragraph separator. The selection starts anywhere from
    // 0 to length and takes up to 5 more characters, clamped at the end.
    const int length = input->document()->characterCount() - 1;
    edit.setPosition(static_cast<int>(random() % (length + 1)));
    edit.setPosition(
        std::min(length, edit.position() + static_cast<int>(random() % 6)),
        QTextCursor::KeepAnchor);
    QString text;
    // Zero to three pieces are inserted, so an edit may be a pure deletion. With an empty
    // selection and no pieces, it changes nothing at all.
    for (int i = static_cast<int>(random() % 4); i > 0; --i) {
      text += pieces[random() % std::size(pieces)];
    }
    edit.insertText(text);
    // At steps 49, 149 and 249 the decimals become "3"; at steps 99, 199 and 299 they are emptied
    // again.
    if (step % 50 == 49) {
      decimals->setText(step % 100 == 49 ? QStringLiteral("3") : QString());
    }
    const QByteArray name = "random edit " + QByteArray::number(step);
    check(name.constData());
  }
}

// Text typed into the result box stays there until the next pass. An edit to the input box then
// rewrites the whole result box from the input.
void MainWindowTest::typingIntoResultsIsReplacedByNextPass() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  input->setPlainText(QStringLiteral("1+2\n3+4"));
  output->moveCursor(QTextCursor::Start);
  QTest::keyClicks(output, "junk");
  QVERIFY(output->toPlainText().startsWith(QStringLiteral("junk")));
  QCOMPARE(input->toPlainText(), QStringLiteral("1+2\n3+4"));  // no pass ran
  input->moveCursor(QTextCursor::End);
  QTest::keyClicks(input, "0");
  QCOMPARE(output->toPlainText(), ExpectedResults("1+2\n3+40", false));
}

void MainWindowTest::longParagraphsWrapAnywhere() {
  // A long run without a break opportunity is wrapped anywhere in both
  // boxes (word wrapping takes quadratic time for it), and word wrapping
  // returns once the run is gone.
  WindowUnderTest t;
  auto* input = t.Find<TextBox>("InputBox");
  auto* output = t.Find<TextBox>("OutputBox");
  // Pairs of "1+" are appended until the run is longer than kLongParagraph, so the pasted text
  // holds one paragraph over the limit.
  QString run;
  while (run.size() <= kLongParagraph) run += QStringLiteral("1+");
  QGuiApplication::clipboard()->setText(QStringLiteral("2*3\n") + run);
  input->paste();
  QVERIFY(input->WrapsAnywhere());
  QVERIFY(output->WrapsAnywhere());
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), false));

  // Typing a paragraph past the limit switches as well.
  input->moveCursor(QTextCursor::Start);
  QTest::keyClick(input, Qt::Key_Delete);
  // The Clear button empties both boxes, and both go back to wrapping at words.
  QTest::mouseClick(t.Find<QPushButton>("ClearButton"), Qt::LeftButton);
  QVERIFY(!input->WrapsAnywhere());
  QVERIFY(!output->WrapsAnywhere());
  // The test brackets the limit: kLongParagraph − 1 characters keep word wrapping, while two more
  // typed characters make kLongParagraph + 1 and wrap anywhere.
  input->setPlainText(run.left(kLongParagraph - 1));
  QVERIFY(!input->WrapsAnywhere());
  input->moveCursor(QTextCursor::End);
  QTest::keyClicks(input, "12");
  QVERIFY(input->WrapsAnywhere());
  QVERIFY(output->WrapsAnywhere());
  QTest::keyClick(input, Qt::Key_Backspace);
  QTest::keyClick(input, Qt::Key_Backspace);
  QVERIFY(!input->WrapsAnywhere());
}

void MainWindowTest::pasteActsAsQtsOwn_data() {
  // Each row gives the text before the paste, the selection's anchor and caret positions, and the
  // clipboard text.
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("pasted");
  const QString lines = QStringLiteral("1+1\n2*3\n\n5/2");
  QTest::newRow("into an empty box")
      << QString() << 0 << 0 << QStringLiteral("1+1\n2*3");
  QTest::newRow("at the start") << lines << 0 << 0 << QStringLiteral("7\n8\n");
  // In "1+1\n2*3\n\n5/2", positions 2 to 9 select "1\n2*3\n\n". The pasted text uses CRLF, CR,
  // U+2029 and LF breaks.
  QTest::newRow("over a selection, every line break")
      << lines << 2 << 9 << QStringLiteral("1\r\n2\r3\u20294\n");
  QTest::newRow("line separator, no-break space, frame marks")
      << lines << 4 << 4 << QStringLiteral("1\u20282\u00a03\ufdd04\ufdd1");
  // The anchor at 11 and the caret at 3 select backwards "\n2*3\n\n5/".
  QTest::newRow("selection backwards to the end")
      << lines << 11 << 3 << QStringLiteral("+4");
  // The empty clipboard row checks that pasting nothing leaves the selection as Qt's own paste
  // leaves it.
  QTest::newRow("empty text keeps the selection") << lines << 2 << 9 << "";
}

void MainWindowTest::pasteActsAsQtsOwn() {
  // The input box pastes plain text its own, quicker way; the text, the
  // selection, the undo history and the results are what Qt's own paste
  // into a plain text box gives.
  QFETCH(QString, before);
  QFETCH(int, anchor);
  QFETCH(int, position);
  QFETCH(QString, pasted);
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  QPlainTextEdit stock;
  // The input box and a plain QPlainTextEdit get the same text and selection, so that their states
  // after the paste can be compared.
  for (QPlainTextEdit* box : {input, &stock}) {
    box->setPlainText(before);
    QTextCursor selection(box->document());
    selection.setPosition(anchor);
    selection.setPosition(position, QTextCursor::KeepAnchor);
    box->setTextCursor(selection);
  }
  QGuiApplication::clipboard()->setText(pasted);
  input->paste();
  stock.paste();
  QCOMPARE(input->toPlainText(), stock.toPlainText());
  QCOMPARE(input->textCursor().anchor(), stock.textCursor().anchor());
  QCOMPARE(input->textCursor().position(), stock.textCursor().position());
  // Both must agree on whether undo is available after the paste.
  QCOMPARE(input->document()->isUndoAvailable(),
           stock.document()->isUndoAvailable());
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), false));

  // A single undo restores the text before the paste in both boxes, so the paste counts as one
  // undo step, and the results follow it back.
  input->undo();
  stock.undo();
  QCOMPARE(input->toPlainText(), before);
  QCOMPARE(stock.toPlainText(), before);
  QCOMPARE(output->toPlainText(), ExpectedResults(before, false));
}

void MainWindowTest::pastedTextStaysInView() {
  // After a long paste the caret stands at the end of the pasted text, and
  // both boxes show it and its result.
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  QStringList lines;
  for (int i = 0; i < 2000; ++i) lines.append(QString::number(i) + "*2");
  QGuiApplication::clipboard()->setText(lines.join(u'\n'));
  input->paste();
  // One pass of the event loop runs before the checks, so anything the boxes queue after the paste
  // has taken place.
  QCoreApplication::processEvents();
  QCOMPARE(input->textCursor().blockNumber(), 1999);
  QCOMPARE(output->textCursor().blockNumber(), 1999);
  for (QPlainTextEdit* box : {input, output}) {
    QVERIFY(box->viewport()->rect().contains(box->cursorRect().center()));
  }
  QCOMPARE(output->document()->findBlockByNumber(1999).text(),
           QStringLiteral("1999*2=3998"));
}

void MainWindowTest::decimalsBoxFiltersTypedCharacters() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  auto* decimals = t.Find<QLineEdit>("DecimalsBox");
  input->setPlainText(QStringLiteral("1/3"));
  // The spy counts textChanged. Zero changes after the rejected keys show that they never reach
  // the line edit, rather than being removed after they arrive.
  QSignalSpy changes(decimals, &QLineEdit::textChanged);

  QTest::keyClicks(decimals, "a.Z +");
  TypeText(decimals, QStringLiteral("中１"));
  QCOMPARE(decimals->text(), QString());
  QCOMPARE(changes.count(), 0);

  QTest::keyClicks(decimals, "-");
  QCOMPARE(decimals->text(), QStringLiteral("-"));
  // A lone "-" is accepted by the box and is passed on as the decimals text for the pass.
  QCOMPARE(output->toPlainText(), ExpectedResults("1/3", false, "-"));
  QTest::keyClick(decimals, Qt::Key_Backspace);
  QTest::keyClicks(decimals, "3");
  QCOMPARE(output->toPlainText(), ExpectedResults("1/3", false, "3"));

  // Editing keys reach the box, Delete with the text X11 gives it.
  QTest::keyClick(decimals, Qt::Key_Home);
  QTest::sendKeyEvent(QTest::Click, decimals, Qt::Key_Delete,
                      QString(QChar(0x7f)), Qt::NoModifier);
  QCOMPARE(decimals->text(), QString());
  QTest::keyClicks(decimals, "3");

  // Shortcuts pass, so a paste brings any text.
  QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
  // Ctrl+V is a shortcut and so passes the filter, and the clipboard's letters enter the box
  // unfiltered.
  QTest::keyClick(decimals, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(decimals->text(), QStringLiteral("3x9"));
}

void MainWindowTest::decimalsBoxNormalisesOnLeaving_data() {
  // Each row gives the keys typed, the text pasted, the text the box must hold after losing focus,
  // and the caret position there. In every row the caret ends at the end of that text, or at 0
  // when it is empty.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("left");
  QTest::addColumn<int>("caret");
  QTest::newRow("zero empties the box") << "0"
                                        << ""
                                        << "" << 0;
  QTest::newRow("leading zeros") << "007"
                                 << ""
                                 << "7" << 1;
  QTest::newRow("pasted digits and letters") << ""
                                             << "12abc"
                                             << "12" << 2;
  QTest::newRow("pasted letters") << ""
                                  << "abc"
                                  << "" << 0;
  QTest::newRow("already normal") << "25"
                                  << ""
                                  << "25" << 2;
  // Eleven nines are clamped to 2147483647, the largest int, which has 10 digits, hence caret 10.
  QTest::newRow("clamped") << "99999999999"
                           << ""
                           << "2147483647" << 10;
}

void MainWindowTest::decimalsBoxNormalisesOnLeaving() {
  QFETCH(QString, typed);
  QFETCH(QString, pasted);
  QFETCH(QString, left);
  QFETCH(int, caret);
  WindowUnderTest t;
  // The window must be active so that setFocus really moves the focus. The move to the input box
  // at 742 is what makes the decimals box normalise its text.
  QVERIFY(t.ShowActive());
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  auto* decimals = t.Find<QLineEdit>("DecimalsBox");
  input->setPlainText(QStringLiteral("2/3"));
  decimals->setFocus();
  QTest::keyClicks(decimals, typed);
  if (!pasted.isEmpty()) {
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(decimals, Qt::Key_V, Qt::ControlModifier);
  }
  input->setFocus();
  QCOMPARE(decimals->text(), left);
  QCOMPARE(decimals->cursorPosition(), caret);
  // The pass uses the normalised decimals text, not the text that was typed.
  QCOMPARE(output->toPlainText(), ExpectedResults("2/3", false, left));
}

void MainWindowTest::scientificCheckRecomputes() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  auto* check = t.Find<QCheckBox>("ScientificCheck");
  input->setPlainText(QStringLiteral("sqrt(4)\n2^3\n50%"));
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), false));
  // Each click on the check box starts a new pass with the flag it now shows, in both directions.
  QTest::mouseClick(check, Qt::LeftButton);
  QVERIFY(check->isChecked());
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), true));
  QTest::mouseClick(check, Qt::LeftButton);
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), false));
}

void MainWindowTest::clearOnEmptyInputStillRecomputes() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  // Text typed into the result box shows whether a pass ran.
  output->setPlainText(QStringLiteral("typed"));
  // Even when the input is already empty, Clear must still empty the result box, so a pass runs
  // although the input did not change.
  QTest::mouseClick(t.Find<QPushButton>("ClearButton"), Qt::LeftButton);
  QCOMPARE(input->toPlainText(), QString());
  QCOMPARE(output->toPlainText(), QString());

  input->setPlainText(QStringLiteral("1+1\n2"));
  QTest::mouseClick(t.Find<QPushButton>("ClearButton"), Qt::LeftButton);
  QCOMPARE(input->toPlainText(), QString());
  QCOMPARE(output->toPlainText(), QString());
}

void MainWindowTest::copyResults() {
  WindowUnderTest t;
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto* copy = t.Find<QPushButton>("CopyButton");
  clipboard->setText(QStringLiteral("kept"));
  // With no results to copy, the clipboard keeps its old text.
  QTest::mouseClick(copy, Qt::LeftButton);
  QCOMPARE(clipboard->text(), QStringLiteral("kept"));

  t.Find<QPlainTextEdit>("InputBox")->setPlainText(QStringLiteral("1+1\n2*3"));
  QTest::mouseClick(copy, Qt::LeftButton);
  // Every line with its break, the last one included.
  QString expected = ExpectedResults("1+1\n2*3", false);
#ifdef Q_OS_WIN
  // On Windows the clipboard text is expected with CRLF breaks. It still holds two LF characters,
  // since each CRLF contains one.
  expected.replace(QChar(u'\n'), QStringLiteral("\r\n"));
#endif
  QCOMPARE(clipboard->text(), expected);
  QCOMPARE(clipboard->text().count(u'\n'), 2);
  QVERIFY(clipboard->text().endsWith(u'\n'));
}

void MainWindowTest::aboutLinkOnEmptyInput() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  // A click on the link also turns on scientific mode, and the results are then computed with it.
  QTest::mouseClick(t.Find<QWidget>("AboutLink"), Qt::LeftButton);
  QVERIFY(t.Find<QCheckBox>("ScientificCheck")->isChecked());
  QString about = QString::fromStdU16String(AboutText(Language::kChinese));
  // Ten CRLF breaks and none at the end give the 11 input lines, and each result line ends with
  // LF, which gives 11 LF characters.
  QCOMPARE(about.count(QStringLiteral("\r\n")), 10);
  about.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QCOMPARE(input->toPlainText(), about);
  QCOMPARE(input->document()->blockCount(), 11);
  QCOMPARE(output->toPlainText(), ExpectedResults(about, true));
  QCOMPARE(output->toPlainText().count(u'\n'), 11);
}

// The about text is put in front of the existing "1+1". It has no break at its end, so its last
// line and "1+1" share one block and the count stays 11, not 12.
void MainWindowTest::aboutLinkPutsTextInFront() {
  WindowUnderTest t;
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  input->setPlainText(QStringLiteral("1+1"));
  QTest::mouseClick(t.Find<QWidget>("AboutLink"), Qt::LeftButton);
  QCOMPARE(input->document()->blockCount(), 11);
  QCOMPARE(input->document()->lastBlock().text(),
           QStringLiteral("反三角函数：asin(2) + atan(2)+ acos(2)1+1"));
  QCOMPARE(output->toPlainText(), ExpectedResults(input->toPlainText(), true));
  QCOMPARE(output->toPlainText().count(u'\n'), 11);
}

void MainWindowTest::ctrlASelectsAll_data() {
  // Each row names a box, a modifier set for the A key, and whether that selects everything. Only
  // plain Ctrl does, in both boxes.
  QTest::addColumn<QString>("role");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("selects_all");
  for (const char* role : {"InputBox", "OutputBox"}) {
    const QString name = QString::fromLatin1(role);
    QTest::addRow("%s Ctrl (1)", role)
        << name << int(Qt::ControlModifier) << true;
    QTest::addRow("%s Ctrl+Shift (3)", role)
        << name << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::addRow("%s Ctrl+Alt (5)", role)
        << name << int(Qt::ControlModifier | Qt::AltModifier) << false;
  }
}

void MainWindowTest::ctrlASelectsAll() {
  QFETCH(QString, role);
  QFETCH(int, modifiers);
  QFETCH(bool, selects_all);
  WindowUnderTest t;
  t.Find<QPlainTextEdit>("InputBox")
      ->setPlainText(QStringLiteral("12+3\n午餐 4\n5"));
  auto* box = t.Find<QPlainTextEdit>(role.toLatin1().constData());
  box->moveCursor(QTextCursor::Start);
  QTest::keyClick(box, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
  const QTextCursor cursor = box->textCursor();
  // Everything is selected when the selection runs from 0 to characterCount() − 1, which leaves
  // out the final paragraph separator.
  const bool all =
      cursor.selectionStart() == 0 &&
      cursor.selectionEnd() == box->document()->characterCount() - 1;
  QCOMPARE(all, selects_all);
}

// Without focus, the input box's highlight colour equals its base colour, so a selection is kept
// but cannot be seen.
void MainWindowTest::selectionShownOnlyWithFocus() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  const auto shown = [&] {
    return input->palette().color(QPalette::Highlight) !=
           input->palette().color(QPalette::Base);
  };
  input->setPlainText(QStringLiteral("12\n34"));
  input->setFocus();
  QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(shown());
  t.Find<QWidget>("DecimalsBox")->setFocus();
  QVERIFY(!shown());
  QVERIFY(input->textCursor().hasSelection());  // kept, only not drawn
  input->setFocus();
  QVERIFY(shown());
}

// Tab inserts nothing and moves focus away, because the box passes Tab on. Shift+Tab, sent to
// whichever widget now has focus, brings it back.
void MainWindowTest::tabMovesFocus() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* input = t.Find<QPlainTextEdit>("InputBox");
  input->setFocus();
  QTest::keyClick(input, Qt::Key_Tab);
  QCOMPARE(input->toPlainText(), QString());
  QVERIFY(!input->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QVERIFY(input->hasFocus());
}

// Neither Return nor F1 in the decimals box presses a button. Copy would have replaced "kept" on
// the clipboard, and focus and results stay as they were.
void MainWindowTest::enterPressesNoButton() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* output = t.Find<QPlainTextEdit>("OutputBox");
  t.Find<QPlainTextEdit>("InputBox")->setPlainText(QStringLiteral("1"));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("kept"));
  auto* decimals = t.Find<QLineEdit>("DecimalsBox");
  decimals->setFocus();
  QTest::keyClick(decimals, Qt::Key_Return);
  QTest::keyClick(decimals, Qt::Key_F1);
  QVERIFY(decimals->hasFocus());
  QCOMPARE(clipboard->text(), QStringLiteral("kept"));
  QCOMPARE(output->toPlainText(), ExpectedResults("1", false));
}

void MainWindowTest::layoutFollowsTheWindow() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  const auto geometry = [&](const char* role) {
    return t.Find<QWidget>(role)->geometry();
  };
  // At 412×328 the two boxes share what the 32-pixel top row, the 32-pixel button bar and the
  // 2-pixel bottom margin leave: 328 − 66 = 262, which is 131 each. The button bar then sits at 32
  // + 131 = 163 and the result box at 195.
  t.window->resize(412, 328);
  QTRY_COMPARE(t.window->size(), QSize(412, 328));
  QCOMPARE(geometry("InputBox"), QRect(2, 32, 408, 131));
  QCOMPARE(geometry("ButtonBar"), QRect(0, 163, 412, 32));
  QCOMPARE(geometry("OutputBox"), QRect(2, 195, 408, 131));
  // The options frame is right-aligned: 412 − 152 = 260.
  QCOMPARE(geometry("OptionsFrame"), QRect(260, 2, 152, 24));
  QCOMPARE(geometry("DecimalsPanel").x(), 244);

  t.window->resize(300, 50);
  QTRY_COMPARE(t.window->size(), QSize(300, 50));
  // At a height of 50, 50 − 66 is negative, so both boxes get height 0. The bar stays at 32 and
  // the result box starts at 64.
  QCOMPARE(geometry("InputBox"), QRect(2, 32, 296, 0));
  QCOMPARE(geometry("ButtonBar").y(), 32);
  QCOMPARE(geometry("OutputBox"), QRect(2, 64, 296, 0));

  // The window is minimised and restored before the last resize, so the layout must still follow
  // the size afterwards.
  t.window->showMinimized();
  t.window->showNormal();
  t.window->resize(500, 400);
  QTRY_COMPARE(t.window->size(), QSize(500, 400));
  // 400 − 66 = 334 gives 167 for each box, and the result box starts at 32 + 167 + 32 = 231.
  QCOMPARE(geometry("InputBox"), QRect(2, 32, 496, 167));
  QCOMPARE(geometry("OutputBox"), QRect(2, 231, 496, 167));
}

void MainWindowTest::topmostKeepsTheNativeWindow() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  // The native handle is kept so that it can be compared after each toggle. An unchanged winId
  // shows that the native window was not recreated, and the window stays visible.
  const WId native = t.window->winId();
  auto* topmost = t.Find<QCheckBox>("TopmostCheck");
  QTest::mouseClick(topmost, Qt::LeftButton);
  QVERIFY(t.window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  QVERIFY(t.window->isVisible());
  QCOMPARE(t.window->winId(), native);
  QTest::mouseClick(topmost, Qt::LeftButton);
  QVERIFY(!(t.window->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
  QCOMPARE(t.window->winId(), native);
}

void MainWindowTest::pressOnBackgroundMovesTheWindow() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  // Presses at (4, 4) on the widget, moves the pointer by (30, 20), releases, and returns how far
  // the window moved.
  const auto drag = [&](QWidget* on) {
    const QPoint start = t.window->pos();
    const QPoint local(4, 4);
    const QPoint global = on->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
    const QPoint to = global + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, on->mapFromGlobal(to), to, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, on->mapFromGlobal(to), to,
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(on, &release);
    return t.window->pos() - start;
  };
  // Presses on these background-like widgets, and on the window itself, drag the whole window by
  // exactly the pointer's movement.
  for (const char* role : {"HeadingLabel", "DecimalsLabel", "IconBox",
                           "ButtonBar", "DecimalsPanel"}) {
    QVERIFY2(drag(t.Find<QWidget>(role)) == QPoint(30, 20), role);
  }
  QCOMPARE(drag(t.window.get()), QPoint(30, 20));
  // The link acts instead of moving.
  QCOMPARE(drag(t.Find<QWidget>("AboutLink")), QPoint(0, 0));
  QVERIFY(t.Find<QCheckBox>("ScientificCheck")->isChecked());
  // A drag in the input box's viewport edits text and does not move the window.
  QCOMPARE(drag(t.Find<QPlainTextEdit>("InputBox")->viewport()), QPoint(0, 0));
}

void MainWindowTest::escapeCloses() {
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  // Escape closes the window from either box. ShowActive shows it again for the next role.
  for (const char* role : {"InputBox", "DecimalsBox"}) {
    t.Find<QWidget>(role)->setFocus();
    QTest::keyClick(t.Find<QWidget>(role), Qt::Key_Escape);
    QVERIFY2(!t.window->isVisible(), role);
    QVERIFY(t.ShowActive());
  }
}

void MainWindowTest::closingWithFocusInDecimalsBox() {
  // Destroying the window takes the focus from the decimals box, whose
  // normalisation then changes its text; that must not reach the window.
  WindowUnderTest t;
  QVERIFY(t.ShowActive());
  auto* decimals = t.Find<QLineEdit>("DecimalsBox");
  decimals->setFocus();
  QTest::keyClicks(decimals, "007");
  t.window->close();
  t.window.reset();
  // Settings were stored as the window closed; the test only checks that what is read back is not
  // empty.
  QVERIFY(!t.ReadSettings().isEmpty());
}

}  // namespace sumora

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(sumora::MainWindowTest)
#include "main_window_test.moc"
