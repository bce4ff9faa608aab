#include "ui/decimals_box.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>
#include <string>

#include "window/input_rules.h"

namespace sumora {
namespace {

// Drops from typed text every character the box does not take.
QString FilterTyped(const QString& text) {
  QString kept;
  for (QChar c : text) {
    if (DecimalsBoxTakesTyped(c.unicode())) kept.append(c);
  }
  return kept;
}

QString Normalized(const QString& text) {
  const std::u16string normal = NormalizeDecimalsText(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size())));
  return QString(reinterpret_cast<const QChar*>(normal.data()),
                 static_cast<qsizetype>(normal.size()));
}

}  // namespace

DecimalsBox::DecimalsBox(QWidget* parent) : QLineEdit(parent) {
  // Tells input methods and on-screen keyboards that a number comes.
  setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void DecimalsBox::Normalize() {
  const QString normal = Normalized(text());
  if (normal == text()) return;
  const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
  setText(normal);
  setCursorPosition(std::min<int>(caret, normal.size()));
}

void DecimalsBox::keyPressEvent(QKeyEvent* event) {
  // Shortcuts (Ctrl+V, Ctrl+C, ...) reach the box whatever text they carry,
  // so a paste can insert any text; the focus-out normalisation cleans it.
  const bool shortcut =
      event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  const QString typed = event->text();
  if (!shortcut && !typed.isEmpty()) {
    const QString kept = FilterTyped(typed);
    if (kept != typed) {
      if (!kept.isEmpty()) insert(kept);
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void DecimalsBox::inputMethodEvent(QInputMethodEvent* event) {
  // Text committed by an input method is typed text as well.
  const QString commit = event->commitString();
  const QString kept = FilterTyped(commit);
  if (kept != commit) {
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void DecimalsBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Opening the box's own context menu is no leaving.
  if (event->reason() != Qt::PopupFocusReason) Normalize();
}

}  // namespace sumora
