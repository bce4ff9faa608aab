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

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()),
                 static_cast<qsizetype>(text.size()));
}

std::u16string_view ToView(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<std::size_t>(text.size()));
}

QColor ToColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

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

MainWindow::MainWindow(std::filesystem::path settings_path, QWidget* parent)
    : QWidget(parent), settings_path_(std::move(settings_path)) {
  const ControlSpec& window = Control(Role::kMainWindow);
  setWindowTitle(ToQString(window.caption));
  setWindowIcon(ApplicationIcon());
  setAccessibleName(ToQString(window.accessible_name));
  setAccessibleDescription(ToQString(window.accessible_description));
  setAttribute(Qt::WA_AlwaysShowToolTips);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, ToColor(window.background));
  colors.setColor(QPalette::WindowText, ToColor(kBlack));
  colors.setColor(QPalette::Base, ToColor(window.background));
  colors.setColor(QPalette::Text, ToColor(kBlack));
  setPalette(colors);
  setAutoFillBackground(true);
  setFont(WindowFont(window.font_pixels));

  BuildControls();
  ConnectEvents();

  // Designed size and place; the frame is not known before the first show,
  // so the outer size is the client size until then.
  ResizeOuter(QSize(kDesignedOuterWidth, kDesignedOuterHeight));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + CentredLeft(area.width()),
         area.y() + CentredTop(area.height()));
  }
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
  input_box_->document()->disconnect(this);
  output_box_->document()->disconnect(this);
}

QWidget* MainWindow::MakeControl(const ControlSpec& entry, QWidget* parent) {
  const QString caption = ToQString(entry.caption);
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
  control->setAccessibleName(ToQString(entry.accessible_name));
  control->setAccessibleDescription(ToQString(entry.accessible_description));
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
    controls_[Index(entry.role)] =
        MakeControl(entry, controls_[Index(entry.parent)]);
  }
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
    ShowSelection(box, false);
  }
  const std::span<const Role> order = TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(controls_[Index(order[i - 1])], controls_[Index(order[i])]);
  }
}

void MainWindow::ConnectEvents() {
  connect(input_box_->document(), &QTextDocument::contentsChange, this,
          &MainWindow::NoteInputChange);
  connect(input_box_, &QPlainTextEdit::textChanged, this,
          &MainWindow::CalculationPass);
  connect(decimals_box_, &QLineEdit::textChanged, this,
          &MainWindow::CalculationPass);
  connect(scientific_check_, &QCheckBox::clicked, this,
          &MainWindow::CalculationPass);
  connect(calc_button_, &QPushButton::clicked, this,
          &MainWindow::CalculationPass);
  connect(clear_button_, &QPushButton::clicked, this, &MainWindow::ClearInput);
  connect(copy_button_, &QPushButton::clicked, this, &MainWindow::CopyResults);
  connect(topmost_check_, &QCheckBox::clicked, this, &MainWindow::SetTopmost);
  connect(about_link_, &AboutLink::pressed, this, &MainWindow::ShowAbout);
  // Typing into the result box is allowed; the next pass then rewrites the
  // whole box instead of the changed lines only.
  connect(output_box_->document(), &QTextDocument::contentsChange, this,
          [this] {
            if (!writing_output_) output_edited_ = true;
          });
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
  QString help = ToQString(ScientificHelpText());
  help.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QToolTip::setFont(font());
  scientific_check_->setToolTip(help);
  RestoreStoredSize();
}

void MainWindow::ApplyLayout() {
  const ControlPlaces places = PlaceControls(width(), height());
  for (const ControlSpec& entry : ControlTable()) {
    if (entry.role != Role::kMainWindow) {
      controls_[Index(entry.role)]->setGeometry(
          ToQRect(places[Index(entry.role)]));
    }
  }
  const int caption_width = QFontMetrics(decimals_label_->font())
                                .horizontalAdvance(decimals_label_->text());
  decimals_label_->resize(DecimalsLabelWidth(caption_width),
                          decimals_label_->height());
}

// ---------------------------------------------------------------------------
// The window size and the settings file
// ---------------------------------------------------------------------------

QSize MainWindow::CurrentOuterSize() const {
  if (pending_outer_) return *pending_outer_;
  return frameGeometry().size();
}

QSize MainWindow::NormalOuterSize() const {
  const bool normal =
      !(windowState() &
        (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  if (normal || !normal_outer_) return CurrentOuterSize();
  return *normal_outer_;
}

void MainWindow::NoteNormalSize() {
  const bool normal =
      !(windowState() &
        (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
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
  const QSize got = size() + frame;
  // Until the window manager has framed the window, remember the outer size
  // it is to have; the frame is subtracted from it once it is known.
  const bool framed = isVisible() && !frame.isNull();
  pending_outer_.reset();
  if (!framed) pending_outer_ = got;
  if (!isVisible()) ApplyLayout();  // a hidden window gets its resize later
}

void MainWindow::ApplyPendingOuterSize() {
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
  pending_outer_.reset();
  resize((outer - frame).expandedTo(QSize(0, 0)));
}

void MainWindow::RestoreStoredSize() {
  sumora::LoadWindowSize(settings_path_, *this);
}

void MainWindow::StoreSize() {
  const QSize outer = NormalOuterSize();
  // A file that cannot be written keeps its old values; nothing to tell.
  sumora::SaveWindowSize(settings_path_, {outer.width(), outer.height()});
}

// ---------------------------------------------------------------------------
// Calculation
// ---------------------------------------------------------------------------

namespace {

// A paragraph of the input box as the calculation reads it: the characters
// that plain text turns into a line break make the paragraph more than one
// line (false), a no-break space is a space.
bool ParagraphLine(const QString& paragraph, Text& line) {
  QString text = paragraph;
  for (QChar& c : text) {
    switch (c.unicode()) {
      case u'\n':
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
      case 0xfdd0:  // beginning and end of a frame
      case 0xfdd1:
        return false;
      case QChar::Nbsp:
        c = u' ';
        break;
      default:
        break;
    }
  }
  line = Utf16ToCp936(ToView(text));
  return true;
}

// The input box's text as the core reads it: paragraphs joined with CR LF,
// in code page 936.
Text InputText(const QPlainTextEdit& box) {
  QString input = box.toPlainText();
  input.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return Utf16ToCp936(ToView(input));
}

// Lines the input box's text makes: one per paragraph, but a final empty
// paragraph makes none.
int LineCount(const QTextDocument& document) {
  return document.blockCount() - (document.lastBlock().length() <= 1 ? 1 : 0);
}

}  // namespace

void MainWindow::NoteInputChange(int position, int /*removed*/, int added) {
  const QTextDocument* document = input_box_->document();
  const int end = std::min(position + added, document->characterCount() - 1);
  const int first = document->findBlock(position).blockNumber();
  const int last = document->findBlock(end).blockNumber();
  const int tail = std::max(0, document->blockCount() - 1 - last);
  unchanged_head_ = std::min(unchanged_head_, std::max(0, first));
  unchanged_tail_ = std::min(unchanged_tail_, tail);
}

bool MainWindow::CalculateChangedLines(bool scientific,
                                       const Text& decimals_text) {
  // An edit that left no paragraph unchanged at either end (a paste into an
  // empty box, a replaced selection of everything) gains nothing from going
  // paragraph by paragraph; the whole pass reads the text in one piece.
  if (!paragraphs_are_lines_ ||
      (unchanged_head_ == 0 && unchanged_tail_ == 0)) {
    return false;
  }
  const QTextDocument* document = input_box_->document();
  const int blocks = document->blockCount();
  const int new_lines = LineCount(*document);
  const int old_lines = static_cast<int>(results_.line_count());
  // An unchanged final empty paragraph is no line, before or after.
  int tail = unchanged_tail_;
  if (tail > 0 && new_lines < blocks) --tail;
  const int head = std::min({unchanged_head_, new_lines, old_lines});
  tail = std::min({tail, new_lines - head, old_lines - head});
  TextArray lines;
  lines.reserve(static_cast<std::size_t>(new_lines - tail - head));
  QTextBlock block = document->findBlockByNumber(head);
  for (int i = head; i < new_lines - tail; ++i, block = block.next()) {
    Text line;
    if (!ParagraphLine(block.text(), line)) return false;
    lines.push_back(std::move(line));
  }
  ShowResults(
      results_.Replace(static_cast<std::size_t>(head),
                       static_cast<std::size_t>(old_lines - tail - head),
                       std::move(lines), scientific, decimals_text));
  return true;
}

void MainWindow::CalculationPass() {
  const bool scientific = scientific_check_->isChecked();
  const Text decimals_text = Utf16ToCp936(ToView(decimals_box_->text()));
  if (!CalculateChangedLines(scientific, decimals_text)) {
    const std::vector<ResultLine> before = results_.results();
    // The copies of the input text are gone before the result box is filled.
    const std::vector<ResultLine>& after =
        results_.Calculate(InputText(*input_box_), scientific, decimals_text);
    LineResultCache::Change change;
    change.lines = DiffResults(before, after);
    for (std::size_t i = change.lines.first;
         i < change.lines.first + change.lines.removed; ++i) {
      change.removed_paragraphs += ParagraphBreaks(*before[i]);
    }
    paragraphs_are_lines_ = static_cast<int>(results_.line_count()) ==
                            LineCount(*input_box_->document());
    ShowResults(change);
  }
  unchanged_head_ = input_box_->document()->blockCount();
  unchanged_tail_ = unchanged_head_;
}

void MainWindow::ShowResults(const LineResultCache::Change& change) {
  QTextDocument* document = output_box_->document();
  const std::vector<ResultLine>& lines = results_.results();

  writing_output_ = true;
  if (output_edited_ || change.ReplacesEverything(lines.size())) {
    // One copy of the results' text at a time while the box grows.
    const QString text = ToQString(JoinResults(lines, 0, lines.size()));
    output_box_->ReplaceText(text);
  } else if (change.lines.Changes()) {
    // Only the lines that differ from what the box shows are replaced, in
    // one edit; the box then holds exactly the text of the whole pass.
    const int first =
        static_cast<int>(results_.ParagraphOf(change.lines.first));
    const int from = document->findBlockByNumber(first).position();
    const int to = document
                       ->findBlockByNumber(
                           first + static_cast<int>(change.removed_paragraphs))
                       .position();
    const QString inserted = ToQString(
        JoinResults(lines, change.lines.first, change.lines.inserted));
    output_box_->PrepareForParagraph(LongestParagraph(inserted));
    document->setUndoRedoEnabled(false);  // the box's text is not undoable
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!inserted.isEmpty()) cursor.insertText(inserted);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
  }
  writing_output_ = false;
  output_edited_ = false;

  // The result of the line being edited stays in view.
  const std::size_t line = ResultLineToShow(
      static_cast<std::size_t>(input_box_->textCursor().blockNumber()),
      lines.size());
  QTextCursor caret(document->findBlockByNumber(
      static_cast<int>(results_.ParagraphOf(line))));
  output_box_->setTextCursor(caret);
  output_box_->ensureCursorVisible();
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void MainWindow::SelectAll(QPlainTextEdit* box, int key_code, int modifiers) {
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
  results.replace(QChar(u'\n'), QStringLiteral("\r\n"));
#endif
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(results);
  }
}

void MainWindow::ClearInput() { input_box_->SetText(QString()); }

void MainWindow::SetTopmost() {
  // Through the native window, which keeps it; changing the widget's flags
  // would recreate it.
  if (QWindow* window = windowHandle()) {
    window->setFlag(Qt::WindowStaysOnTopHint, topmost_check_->isChecked());
  }
}

void MainWindow::ShowAbout() {
  scientific_check_->setChecked(true);
  QString former = input_box_->toPlainText();
  former.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  input_box_->SetText(ToQString(AboutText()) + former);
}

// ---------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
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
  if (event->type() == QEvent::WindowStateChange) NoteNormalSize();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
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
  for (int delay : kFrameChecksMs) {
    QTimer::singleShot(delay, this, &MainWindow::ApplyPendingOuterSize);
  }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  QWindow* window = windowHandle();
  if (window && window->startSystemMove()) return;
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
  drag_offset_.reset();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace sumora
