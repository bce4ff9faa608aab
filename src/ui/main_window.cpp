/*
 * Builds the calculator's window from the control table, sends every input edit, decimals change,
 * scientific click and button press to the ResultBox model, and applies the edits it answers to
 * the output box. It also follows the window's outer size: before the window manager frames the
 * window, pending_outer_ holds the size it is to get. Once the frame is known, the size is applied
 * to the outer size; normal_outer_ keeps the last size seen while the window was neither maximised
 * nor minimised, and that size is written to the settings file. An event filter on the three edit
 * boxes shows their selection only while they have the focus and handles the select-all key. A
 * left press on the window's background moves the window. The constructor must run before
 * Created(), which sets the scientific tooltip and then loads the stored size.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <string>
#include <utility>

#include "text/cp936.h"
#include "ui/about_link.h"
#include "ui/artwork.h"
#include "ui/decimals_box.h"
#include "ui/text_box.h"
#include "window/glyph.h"
#include "window/input_rules.h"
#include "window/layout.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// How long after the first show the window manager may take to frame the
// window; the stored size is applied to the outer size once it has.
constexpr int kFrameChecksMs[] = {0, 50, 200, 1000};

// Both char16_t and QChar are 16-bit UTF-16 units, so the buffer is read as QChars; the QString
// holds its own copy of the characters.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

// The view points into the QString's own buffer, so it is valid only while that QString lives and
// is left unchanged.
std::u16string_view ToView(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<std::size_t>(text.size()));
}

// The user's language as Qt's programs follow it: the UI languages of the
// default locale, which is the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
// unless the program chose another.
Language UsersLanguage() {
  // The tags become one comma-separated list for LanguageForTags, e.g. the list de-DE, de, en
  // gives "de-DE,de,en".
  return LanguageForTags(ToView(QLocale().uiLanguages().join(u',')));
}

QColor ToColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// The families are tried in FontFamilies' order. The size is set in pixels, so it is the table's
// pixel value and not a point size.
QFont WindowFont(int pixels) {
  QFont font;
  QStringList families;
  for (std::u16string_view family : FontFamilies()) {
    families.append(ToQString(family));
  }
  font.setFamilies(families);
  font.setPixelSize(pixels);
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  return font;
}

// Modifier mask of a key press; a modifier key does not count itself.
int ModifierMask(const QKeyEvent& event) {
  // Pressing Ctrl alone reports Key_Control with ControlModifier held and gives 0; Ctrl+A gives
  // kCtrlMask.
  int mask = 0;
  const Qt::KeyboardModifiers held = event.modifiers();
  if ((held & Qt::ControlModifier) && event.key() != Qt::Key_Control) {
    mask |= kCtrlMask;
  }
  if ((held & Qt::ShiftModifier) && event.key() != Qt::Key_Shift) {
    mask |= kShiftMask;
  }
  if ((held & Qt::AltModifier) && event.key() != Qt::Key_Alt) {
    mask |= kAltMask;
  }
  return mask;
}

// Edit boxes show their selection only while they have the focus.
void ShowSelection(QWidget* box, bool shown) {
  // The selection is hidden by painting it in the box's own base and text colours. Showing it
  // takes the colours back from the application palette for this widget's class.
  QPalette colors = box->palette();
  if (shown) {
    const QPalette normal = QApplication::palette(box);
    colors.setColor(QPalette::Highlight, normal.color(QPalette::Highlight));
    colors.setColor(QPalette::HighlightedText,
                    normal.color(QPalette::HighlightedText));
  } else {
    colors.setColor(QPalette::Highlight, colors.color(QPalette::Base));
    colors.setColor(QPalette::HighlightedText, colors.color(QPalette::Text));
  }
  box->setPalette(colors);
}

// With the vertical scroll bar always on, the width used for wrapping stays the same whether or
// not the text overflows. Tab moves the focus instead of inserting a tab character.
TextBox* MakeTextBox(QWidget* parent) {
  auto* box = new TextBox(parent);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setTabChangesFocus(true);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  return label;
}

// Paints the kGlyphSize square one pixel at a time; each entry of kDecimalsGlyph becomes a colour
// through GlyphColor.
QPixmap GlyphPixmap() {
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      image.setPixelColor(x, y, ToColor(GlyphColor(kDecimalsGlyph[y][x])));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

// The palette and font are set before BuildControls, so the controls made afterwards inherit them
// where MakeControl does not set its own.
MainWindow::MainWindow(std::filesystem::path settings_path, QWidget* parent)
    : QWidget(parent),
      settings_path_(std::move(settings_path)),
      language_(UsersLanguage()) {
  const ControlSpec& window = Control(Role::kMainWindow);
  setWindowTitle(ToQString(window.caption.In(language_)));
  setWindowIcon(ApplicationIcon());
  setAccessibleName(ToQString(window.accessible_name.In(language_)));
  setAccessibleDescription(
      ToQString(window.accessible_description.In(language_)));
  // Tooltips show even while the window is not the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, ToColor(window.background));
  colors.setColor(QPalette::WindowText, ToColor(kBlack));
  colors.setColor(QPalette::Base, ToColor(window.background));
  colors.setColor(QPalette::Text, ToColor(kBlack));
  setPalette(colors);
  setAutoFillBackground(true);
  setFont(WindowFont(window.font_pixels));

  // Must come before ConnectEvents: that method connects through the typed pointers, which are
  // still null until BuildControls assigns them.
  BuildControls();
  ConnectEvents();

  // Designed size and place; the frame is not known before the first show,
  // so the outer size is the client size until then.
  ResizeOuter(QSize(kDesignedOuterWidth, kDesignedOuterHeight));
  // The screen's origin is added because the primary screen need not start at 0,0 of the virtual
  // desktop.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + CentredLeft(area.width()),
         area.y() + CentredTop(area.height()));
  }
  // The focus is given before the window is shown and takes effect when it appears.
  controls_[Index(kFirstFocus)]->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
  StoreSize();
  // From here on no control may reach this window: the decimals box, for
  // one, normalises its text when the window's destruction takes its focus.
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
    child->removeEventFilter(this);
  }
  // The two documents are disconnected as well, since their signals are connected straight to this
  // window.
  input_box_->document()->disconnect(this);
  output_box_->document()->disconnect(this);
}

// Returns this for the window's own entry, so controls_[kMainWindow] is the window and the
// settings below are skipped for it. Every other kind gets a new child of parent, named and placed
// as the table says.
QWidget* MainWindow::MakeControl(const ControlSpec& entry, QWidget* parent) {
  const QString caption = ToQString(entry.caption.In(language_));
  QWidget* control = nullptr;
  switch (entry.kind) {
    case ControlKind::kWindow:
      return this;
    case ControlKind::kLabel:
      control = MakeLabel(parent, caption);
      break;
    case ControlKind::kLink:
      control = new AboutLink(caption, parent);
      break;
    case ControlKind::kContainer:
      control = new QWidget(parent);
      control->setAutoFillBackground(true);
      break;
    case ControlKind::kCheckBox:
      control = new QCheckBox(caption, parent);
      break;
    case ControlKind::kButton: {
      auto* button = new QPushButton(caption, parent);
      // Neither setting is kept, so no button acts as the default button when Enter is pressed.
      button->setAutoDefault(false);
      button->setDefault(false);
      control = button;
      break;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(GlyphPixmap());
      control = picture;
      break;
    }
    case ControlKind::kMultiLineEdit:
      control = MakeTextBox(parent);
      break;
    case ControlKind::kOneLineEdit:
      control = new DecimalsBox(parent);
      break;
  }
  control->setObjectName(QString::fromLatin1(
      entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  control->setFont(WindowFont(entry.font_pixels));
  control->setGeometry(ToQRect(entry.place));
  control->setAccessibleName(ToQString(entry.accessible_name.In(language_)));
  control->setAccessibleDescription(
      ToQString(entry.accessible_description.In(language_)));
  // Only the edit boxes and containers take the table's background; the labels, buttons and check
  // boxes keep the inherited window colours.
  if (entry.kind == ControlKind::kMultiLineEdit ||
      entry.kind == ControlKind::kOneLineEdit ||
      entry.kind == ControlKind::kContainer) {
    QPalette colors = control->palette();
    colors.setColor(QPalette::Base, ToColor(entry.background));
    colors.setColor(QPalette::Window, ToColor(entry.background));
    colors.setColor(QPalette::Text, ToColor(kBlack));
    control->setPalette(colors);
  }
  if (entry.hidden) control->hide();  // exists, but the user never reaches it
  return control;
}

void MainWindow::BuildControls() {
  // Parents come before their children in the table, and later controls lie
  // above earlier ones, as the about link lies over the heading.
  for (const ControlSpec& entry : ControlTable()) {
    // The parent is looked up in controls_, so it must have been made already; the window's own
    // entry stores this, which its children then use as their parent.
    controls_[Index(entry.role)] =
        MakeControl(entry, controls_[Index(entry.parent)]);
  }
  // The cast is unchecked, so each role's kind in the table must match the member's type; for
  // example kInputBox must be a kMultiLineEdit to be a TextBox.
  const auto control = [this]<typename T>(Role role, T*& typed) {
    typed = static_cast<T*>(controls_[Index(role)]);
  };
  control(Role::kAboutLink, about_link_);
  control(Role::kScientificCheck, scientific_check_);
  control(Role::kTopmostCheck, topmost_check_);
  control(Role::kInputBox, input_box_);
  control(Role::kClearButton, clear_button_);
  control(Role::kCopyButton, copy_button_);
  control(Role::kCalcButton, calc_button_);
  control(Role::kDecimalsLabel, decimals_label_);
  control(Role::kDecimalsBox, decimals_box_);
  control(Role::kOutputBox, output_box_);

  for (QWidget* box :
       {static_cast<QWidget*>(input_box_), static_cast<QWidget*>(output_box_),
        static_cast<QWidget*>(decimals_box_)}) {
    // All three boxes start without the focus, so their selections start hidden.
    ShowSelection(box, false);
  }
  // Chains the roles pairwise: for A, B, C it calls setTabOrder(A, B) and then setTabOrder(B, C).
  // An empty list or a list of one role sets nothing.
  const std::span<const Role> order = TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(controls_[Index(order[i - 1])], controls_[Index(order[i])]);
  }
}

void MainWindow::ConnectEvents() {
  // contentsChange reports the position and the lengths of each edit, and InputChanged needs them;
  // textChanged follows after the edit.
  connect(input_box_->document(), &QTextDocument::contentsChange, this,
          &MainWindow::InputChanged);
  // The caret has its place once the edit is complete.
  connect(input_box_, &QPlainTextEdit::textChanged, this,
          &MainWindow::ShowCaretsResult);
  connect(decimals_box_, &QLineEdit::textChanged, this,
          &MainWindow::DecimalsChanged);
  connect(scientific_check_, &QCheckBox::clicked, this,
          &MainWindow::ScientificClicked);
  connect(calc_button_, &QPushButton::clicked, this,
          &MainWindow::CalculationPass);
  connect(clear_button_, &QPushButton::clicked, this, &MainWindow::ClearInput);
  connect(copy_button_, &QPushButton::clicked, this, &MainWindow::CopyResults);
  connect(topmost_check_, &QCheckBox::clicked, this, &MainWindow::SetTopmost);
  connect(about_link_, &AboutLink::pressed, this, &MainWindow::ShowAbout);
  // Typing into the result box is allowed; the next pass rewrites it.
  connect(output_box_->document(), &QTextDocument::contentsChange, this,
          [this] {
            // writing_output_ is true only while ShowResults writes, so only the user's own typing
            // is reported to the model.
            if (!writing_output_) results_.ResultBoxTyped();
          });
  // With WindowShortcut, Escape closes the window whichever of its controls has the focus.
  auto* close_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  close_key->setContext(Qt::WindowShortcut);
  connect(close_key, &QShortcut::activated, this, &QWidget::close);
  for (QWidget* box :
       {static_cast<QWidget*>(input_box_), static_cast<QWidget*>(output_box_),
        static_cast<QWidget*>(decimals_box_)}) {
    box->installEventFilter(this);
  }
}

void MainWindow::Created() {
  // The help text's CRLF line ends are turned into single newlines before the text becomes the
  // tooltip.
  QString help = ToQString(ScientificHelpText(language_));
  help.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QToolTip::setFont(font());
  scientific_check_->setToolTip(help);
  RestoreStoredSize();
}

void MainWindow::ApplyLayout() {
  // The places follow from the client size. The window's own entry is skipped, since the window's
  // geometry is not set from the table.
  const ControlPlaces places = PlaceControls(width(), height());
  for (const ControlSpec& entry : ControlTable()) {
    if (entry.role != Role::kMainWindow) {
      controls_[Index(entry.role)]->setGeometry(
          ToQRect(places[Index(entry.role)]));
    }
  }
  // The decimals label is then sized from its caption's measured width, keeping its height, so the
  // width suits the caption in the current language and font.
  const int caption_width = QFontMetrics(decimals_label_->font())
                                .horizontalAdvance(decimals_label_->text());
  decimals_label_->resize(DecimalsLabelWidth(caption_width),
                          decimals_label_->height());
}

// ---------------------------------------------------------------------------
// The window size and the settings file
// ---------------------------------------------------------------------------

QSize MainWindow::CurrentOuterSize() const {
  // While the frame is unknown, the size the window is to get wins over what frameGeometry
  // reports.
  if (pending_outer_) return *pending_outer_;
  return frameGeometry().size();
}

QSize MainWindow::NormalOuterSize() const {
  const bool normal =
      !(windowState() &
        (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  // When the window is maximised, minimised or full screen, the last noted normal size is used;
  // without one, the current size is used.
  if (normal || !normal_outer_) return CurrentOuterSize();
  return *normal_outer_;
}

void MainWindow::NoteNormalSize() {
  const bool normal =
      !(windowState() &
        (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  // Only a visible, framed, normal window is recorded, so the sizes set before the first show and
  // the maximised sizes never become normal_outer_.
  if (normal && isVisible() && !pending_outer_) {
    normal_outer_ = frameGeometry().size();
  }
}

sumora::OuterSize MainWindow::GetOuterSize() const {
  const QSize outer = CurrentOuterSize();
  return {outer.width(), outer.height()};
}

void MainWindow::SetOuterSize(sumora::OuterSize size) {
  ResizeOuter(QSize(size.width, size.height));
}

// Clamps to the virtual desktop of the window's screen, or to kMaxCoordinate on each side when
// there is no screen. It then subtracts the frame: an outer 600x400 with a 2x30 frame gives
// resize(598, 370). Before framing the frame is 0x0, so the client size is the outer size.
// expandedTo keeps the result from going below zero.
void MainWindow::ResizeOuter(QSize outer) {
  sumora::OuterSize desktop{kMaxCoordinate, kMaxCoordinate};
  if (const QScreen* screen =
          this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    desktop = {screen->virtualSize().width(), screen->virtualSize().height()};
  }
  const sumora::OuterSize limited =
      ClampOuterSize({outer.width(), outer.height()}, desktop);
  outer = QSize(limited.width, limited.height);
  const QSize frame = frameGeometry().size() - size();
  resize((outer - frame).expandedTo(QSize(0, 0)));
  // got is the size the window actually took, frame included, which may differ from outer if
  // resize was limited.
  const QSize got = size() + frame;
  // Until the window manager has framed the window, remember the outer size
  // it is to have; the frame is subtracted from it once it is known.
  const bool framed = isVisible() && !frame.isNull();
  pending_outer_.reset();
  if (!framed) pending_outer_ = got;
  if (!isVisible()) ApplyLayout();  // a hidden window gets its resize later
}

void MainWindow::ApplyPendingOuterSize() {
  // Runs from the show, the timers, and the resize and move events; each call does nothing once
  // the pending size has been used or dropped.
  if (!pending_outer_ || !isVisible()) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.isNull()) {
    // Not framed (yet): the client size is the outer size. If it is not the
    // one we set, someone else resized the window and the pending size is
    // stale.
    if (size() != *pending_outer_) pending_outer_.reset();
    return;
  }
  const QSize outer = *pending_outer_;
  // Cleared before resizing, so a resize or move event coming from this resize does not apply it a
  // second time.
  pending_outer_.reset();
  resize((outer - frame).expandedTo(QSize(0, 0)));
}

void MainWindow::RestoreStoredSize() {
  // The window itself is the SizedWindow the loaded size is given to.
  sumora::LoadWindowSize(settings_path_, *this);
}

void MainWindow::StoreSize() {
  // The normal size is stored, so a window closed while maximised keeps the size it had before.
  const QSize outer = NormalOuterSize();
  // A file that cannot be written keeps its old values; nothing to tell.
  sumora::SaveWindowSize(settings_path_, {outer.width(), outer.height()});
}

// ---------------------------------------------------------------------------
// Calculation
// ---------------------------------------------------------------------------

void MainWindow::InputChanged(int position, int /*removed*/, int added) {
  // A change that reaches the end of the document counts the final
  // paragraph's end, which is no character of the text: the new text is read
  // up to the text's end, and the old range follows from the lengths.
  const QTextDocument* document = input_box_->document();
  // characterCount includes the final paragraph's end, so one less is the text's length.
  const int length = document->characterCount() - 1;
  position = std::clamp(position, 0, length);
  // For "ab" with "c" typed at the end, Qt may report position 2 with 2 added, counting the final
  // paragraph's end; the length is 3, so added is clamped to 1.
  added = std::clamp(added, 0, length - position);
  QTextCursor range(input_box_->document());
  range.setPosition(position);
  range.setPosition(position + added, QTextCursor::KeepAnchor);
  const QString text = range.selectedText();  // paragraphs end in U+2029
  // Outside the change the text is as before, so the change removed the
  // old length less that.
  const auto from = static_cast<std::size_t>(position);
  const auto outside = static_cast<std::size_t>(length - added);
  const std::size_t old_length = results_.input_length();
  // Continuing the example: outside is 3 - 1 = 2 and the old length is 2, so removed is 0. An old
  // length at or below outside also gives 0.
  const std::size_t removed = old_length > outside ? old_length - outside : 0;
  // The model gets the old range [from, from + removed) and the new text, and answers with the
  // edit for the output box.
  ShowResults(results_.ChangeInput(from, from + removed, ToView(text)));
}

void MainWindow::ScientificClicked() {
  // isChecked already gives the state after the click.
  ShowResults(results_.SetScientific(scientific_check_->isChecked()));
  ShowCaretsResult();
}

void MainWindow::DecimalsChanged(const QString& text) {
  ShowResults(results_.SetDecimals(ToView(text)));
  ShowCaretsResult();
}

void MainWindow::CalculationPass() {
  ShowResults(results_.Recalculate());
  ShowCaretsResult();
}

void MainWindow::EditInput(const InputEdit& edit) {
  // The document's contentsChange runs InputChanged during this call, so the model sees the edit
  // before the caret is moved.
  input_box_->ReplaceRange(static_cast<int>(edit.from),
                           static_cast<int>(edit.to), ToQString(edit.text));
  QTextCursor caret(input_box_->document());
  caret.setPosition(static_cast<int>(edit.caret));
  input_box_->setTextCursor(caret);
  // An edit that changed nothing still makes a pass.
  CalculationPass();
}

void MainWindow::ShowResults(const BoxEdit& edit) {
  // An edit that changes nothing leaves the box and its undo history alone.
  if (!edit.Changes()) return;
  const QString text = ToQString(edit.text);
  writing_output_ = true;
  // A whole-text edit goes through ReplaceText; a range edit keeps the rest of the output box's
  // text and its scroll position.
  if (edit.everything) {
    output_box_->ReplaceText(text);
  } else {
    QTextDocument* document = output_box_->document();
    document->setUndoRedoEnabled(false);  // the box's text is not undoable
    output_box_->ReplaceRange(static_cast<int>(edit.from),
                              static_cast<int>(edit.to), text);
    document->setUndoRedoEnabled(true);
  }
  writing_output_ = false;
}

void MainWindow::ShowCaretsResult() {
  const std::size_t line = results_.ResultLineForCaret(
      static_cast<std::size_t>(input_box_->textCursor().position()));
  QTextDocument* document = output_box_->document();
  QTextCursor caret(document);
  // The model's offset is clamped to the output text's length, so the caret cannot land past its
  // end, for example after the user has typed into the box.
  caret.setPosition(static_cast<int>(std::min<std::size_t>(
      results_.ResultLineOffset(line),
      static_cast<std::size_t>(document->characterCount() - 1))));
  output_box_->setTextCursor(caret);
  output_box_->ensureCursorVisible();
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void MainWindow::SelectAll(QPlainTextEdit* box, int key_code, int modifiers) {
  // A new cursor starts at 0, so moving it to the end with KeepAnchor selects all the text.
  if (!IsSelectAllKey(key_code, modifiers)) return;
  QTextCursor all(box->document());
  all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  box->setTextCursor(all);
  box->ensureCursorVisible();
}

void MainWindow::CopyResults() {
  QString results = output_box_->toPlainText();
  if (results.isEmpty()) return;  // the clipboard keeps what it has
#ifdef Q_OS_WIN
  // toPlainText separates lines with LF; on Windows they become CRLF for the clipboard.
  results.replace(QChar(u'\n'), QStringLiteral("\r\n"));
#endif
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(results);
  }
}

void MainWindow::ClearInput() { EditInput(results_.Clear()); }

void MainWindow::SetTopmost() {
  // Through the native window, which keeps it; changing the widget's flags
  // would recreate it.
  if (QWindow* window = windowHandle()) {
    window->setFlag(Qt::WindowStaysOnTopHint, topmost_check_->isChecked());
  }
}

void MainWindow::ShowAbout() {
  // About may change the model's scientific setting, so the check box follows it before the edit
  // runs. setChecked does not emit clicked, so ScientificClicked does not run.
  const InputEdit about = results_.About(language_);
  scientific_check_->setChecked(results_.scientific());
  EditInput(about);
}

// ---------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // Key presses are handled only for the two text boxes; the focus events apply to all three
      // filtered boxes.
      if (watched == input_box_ || watched == output_box_) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        SelectAll(static_cast<QPlainTextEdit*>(watched), key.key(),
                  ModifierMask(key));
      }
      break;
    case QEvent::FocusIn:
      ShowSelection(static_cast<QWidget*>(watched), true);
      break;
    case QEvent::FocusOut:
      // A popup, such as a box's context menu, takes the focus with PopupFocusReason; the
      // selection stays visible then.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        ShowSelection(static_cast<QWidget*>(watched), false);
      }
      break;
    default:
      break;
  }
  return false;  // the box goes on with the event as usual
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Each state change gets a chance to record the normal size, for example just after leaving
  // maximised.
  if (event->type() == QEvent::WindowStateChange) NoteNormalSize();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout comes first, then any pending outer size, and only then the note of the normal
  // size, so the note sees a settled size.
  ApplyLayout();
  ApplyPendingOuterSize();
  NoteNormalSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  ApplyPendingOuterSize();
  NoteNormalSize();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ApplyPendingOuterSize();
  // The window manager may frame the window some time after the show; each timer retries, and once
  // the pending size is cleared they do nothing.
  for (int delay : kFrameChecksMs) {
    QTimer::singleShot(delay, this, &MainWindow::ApplyPendingOuterSize);
  }
}

// Only left presses that reach the window's background start a move. When the window system takes
// over the move, nothing else is needed.
void MainWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  QWindow* window = windowHandle();
  if (window && window->startSystemMove()) return;
  // Otherwise the offset from the frame's top-left corner is kept: a press at (500, 300) with the
  // frame at (400, 250) gives (100, 50), and a move to (620, 310) places the window at (520, 260).
  drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_offset_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *drag_offset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Ends any move by hand, whichever button was released.
  drag_offset_.reset();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace sumora
