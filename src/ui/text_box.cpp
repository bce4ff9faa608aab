#include "ui/text_box.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace sumora {

qsizetype LongestParagraph(QStringView text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
      longest = std::max(longest, i - start);
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  return std::max(longest, text.size() - start);
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  connect(document(), &QTextDocument::contentsChange, this,
          &TextBox::NoteChange);
  connect(this, &QPlainTextEdit::textChanged, this, &TextBox::AfterChange);
}

bool TextBox::WrapsAnywhere() const {
  return wordWrapMode() == QTextOption::WrapAnywhere;
}

void TextBox::PrepareForParagraph(qsizetype length) {
  if (length > kLongParagraph && !WrapsAnywhere()) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
}

void TextBox::SetText(const QString& text) {
  PrepareForParagraph(LongestParagraph(text));
  setPlainText(text);
}

void TextBox::ReplaceText(const QString& text) {
  PrepareForParagraph(LongestParagraph(text));
  document()->setPlainText(text);
}

void TextBox::ReplaceRange(int from, int to, const QString& text) {
  PrepareForParagraph(LongestParagraph(text));
  QTextCursor range(document());
  range.beginEditBlock();
  range.setPosition(from);
  range.setPosition(to, QTextCursor::KeepAnchor);
  if (text.isEmpty()) {
    range.removeSelectedText();
  } else {
    range.insertText(text);
  }
  range.endEditBlock();
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  // Qt reads a clipboard that offers Markdown first as rich text; that case,
  // a clipboard without text and a read-only box stay Qt's.
  if (!source || !source->hasText() || isReadOnly() ||
      source->formats().value(0) == u"text/markdown") {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // Plain text goes straight into the document, in one edit (one undo
  // step) that replaces the selection, as Qt's own paste does; Qt first
  // builds a document of its own from the text and then copies it over
  // paragraph by paragraph, which costs more than the insertion itself.
  const QString text = source->text();
  PrepareForParagraph(LongestParagraph(text));
  if (!text.isEmpty()) insertPlainText(text);
  ensureCursorVisible();
}

void TextBox::NoteChange(int position, int /*removed*/, int added) {
  // Only looked at here; the wrapping changes once the edit is complete.
  // The paragraphs from the one at `position` to the one that holds the
  // end of the inserted text, walked without asking each for its position
  // (a search of the document each): a paste makes tens of thousands.
  const QTextDocument* text = document();
  const QTextBlock last = text->findBlock(position + added);
  for (QTextBlock block = text->findBlock(position); block.isValid();
       block = block.next()) {
    if (block.length() > kLongParagraph) {
      long_paragraph_touched_ = true;
      return;
    }
    if (block == last) return;
  }
}

void TextBox::AfterChange() {
  const bool touched = long_paragraph_touched_;
  long_paragraph_touched_ = false;
  if (!WrapsAnywhere()) {
    if (touched) setWordWrapMode(QTextOption::WrapAnywhere);
    return;
  }
  // Back to word boundaries when no long paragraph is left.
  const QTextDocument* text = document();
  if (text->characterCount() > kLongParagraph) {
    for (QTextBlock block = text->begin(); block.isValid();
         block = block.next()) {
      if (block.length() > kLongParagraph) return;
    }
  }
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace sumora
