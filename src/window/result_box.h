// The result box of the window as a model: the input box's lines and their
// results, kept between keys, and the one edit of the result box that each
// change of the input, of the mode or of the decimals text asks for.
//
// A shell reads its widget's change (a replaced range and its new text, or
// the whole new text where the toolkit does not say what changed), hands it
// over, and applies the answer to its result box; it keeps no line counts,
// diffs or results of its own. A change costs what it touched: the lines are
// held in a balanced tree that also answers "which line holds this offset"
// and "where does this result line start" without walking the text. The
// box's text is always what the calculation pass gives for the input box's
// text. Plain C++: no toolkit.
#ifndef SUMORA_WINDOW_RESULT_BOX_H_
#define SUMORA_WINDOW_RESULT_BOX_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/text.h"

namespace sumora {

// How a shell's text boxes write their lines. Every offset is a count of
// UTF-16 code units of the box's text, as the toolkit counts them.
enum class BoxLines {
  // Win32 edit controls: CR LF ends a line, and a lone CR or LF is a
  // character of its line, as in the calculation pass. The result box holds
  // every result line followed by CR LF.
  kCrLf,
  // The page's editors: LF ends a line; a CR is a character of its line.
  // The result box holds every result line followed by LF, a CR LF or a
  // lone CR inside a result written as LF.
  kLf,
  // Qt's text document, as its cursors count: U+2029 between paragraphs. A
  // line separator (U+2028), LF and the frame marks U+FDD0 and U+FDD1 end a
  // line as well and a no-break space reads as a space, as in the
  // document's plain text. The result box as for kLf.
  kDocument,
};

// One edit of the result box: its range [from, to) becomes `text`.
// `everything` when the edit replaces the box's whole text, which a shell
// may rather do by setting the text: from == 0 and `to` is the box's length
// as the model last described it (a box the user typed into is set whole
// this way too).
struct BoxEdit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::u16string text;
  bool everything = false;
  bool Changes() const { return everything || from != to || !text.empty(); }
};

// An edit of the input box that an action asks the shell to make: the range
// [from, to) becomes `text`, then the caret goes to `caret`. The shell
// reports the edit back like any other change.
struct InputEdit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::u16string text;
  std::size_t caret = 0;
};

// A result line (UTF-16, without a line break), shared between the lines
// that give it: "1+1=2".
using ResultLine = std::shared_ptr<const std::u16string>;

struct ResultBoxTree;

class ResultBox {
 public:
  // An empty input box, standard mode, empty decimals box.
  explicit ResultBox(BoxLines lines);
  ~ResultBox();
  ResultBox(ResultBox&&) noexcept;
  ResultBox& operator=(ResultBox&&) noexcept;

  // The input box's range [from, to) became `text`. An offset beyond the
  // text's end counts as its end, a `from` beyond `to` as `to`. Returns the
  // result box's edit ("1+1" typed into an empty box -> [0, 0) becomes
  // "1+1=2\r\n").
  BoxEdit ChangeInput(std::size_t from, std::size_t to,
                      std::u16string_view text);

  // The input box's whole new text, for a toolkit that does not say what
  // changed: compared with the text this was last given, the change is the
  // part in between their common start and end.
  BoxEdit SetInput(std::u16string text);

  // The scientific check box and the decimals box's text as typed. A change
  // gives every line a new result: the edit is everything.
  BoxEdit SetScientific(bool scientific);
  BoxEdit SetDecimals(std::u16string_view decimals_text);
  bool scientific() const { return scientific_; }

  // The user typed into the result box: the next edit rewrites it whole.
  void ResultBoxTyped() { rewrite_ = true; }
  // A pass with nothing changed (after Clear, or the calculate button):
  // rewrites a box the user typed into, else changes nothing.
  BoxEdit Recalculate();

  // Clear: the input box becomes empty, the caret at its start.
  InputEdit Clear() const;
  // About: the about text goes in front of the input, the caret at its start,
  // and the mode becomes scientific (the shell ticks its check box). The
  // edit answered for the reported input change covers the new mode.
  InputEdit About();

  // The result line to keep in view for a caret at `caret` in the input box:
  // the one of the caret's line, the last one for a caret after a final line
  // break. ResultLineForCaret(3) in "1\r\n2\r\n3" -> 1.
  std::size_t ResultLineForCaret(std::size_t caret) const;
  // The offset in the result box at which result line `line` starts; the
  // box's length for line == result_count().
  std::size_t ResultLineOffset(std::size_t line) const;

  std::size_t result_count() const;
  std::size_t input_length() const;
  std::size_t box_length() const;
  // The result box's whole text.
  std::u16string BoxText() const;
  // Every result line followed by CR LF, whatever the box's line breaks:
  // what the copy button puts on the clipboard.
  std::u16string Results() const;

  // Results remembered by line text; at most about twice the input's lines,
  // so that memory follows what is in the box.
  std::size_t remembered() const { return results_.size(); }

 private:
  friend struct ResultBoxTree;
  struct Piece;
  struct Place {
    std::size_t index = 0;
    std::size_t start = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a == b;
    }
  };

  BoxEdit Replace(std::size_t from, std::size_t to, std::u16string_view text);
  BoxEdit SetMode(bool scientific, Text decimals_text);
  // The edit that rewrites a box of `old_length` units whole.
  BoxEdit Everything(std::size_t old_length);
  // Gives every line its result again (after a change of mode or decimals).
  void RecomputeAll();
  // The line as the calculation reads it (code page 936), and its result.
  Text LineKey(std::u16string_view line) const;
  ResultLine ResultOf(std::u16string_view line);
  void Trim();
  Place Locate(std::size_t offset) const;
  // A piece followed by a line break of `breaks` units; a final one (no
  // break) that is empty makes no result line.
  std::unique_ptr<Piece> NewPiece(std::u16string text, std::size_t breaks);

  BoxLines lines_;
  std::unique_ptr<Piece> root_;
  std::uint32_t seed_ = 0x9E3779B9u;
  bool scientific_ = false;
  Text decimals_text_;
  // The results shown are of an earlier mode (About changed it): the next
  // edit computes every line again and rewrites the box.
  bool stale_ = false;
  // The user typed into the result box: the next edit rewrites it.
  bool rewrite_ = false;
  // The text SetInput was last given, while no ChangeInput came in between.
  std::u16string whole_;
  bool whole_known_ = true;
  std::unordered_map<Text, ResultLine, Hash, Equal> results_;
};

}  // namespace sumora

#endif  // SUMORA_WINDOW_RESULT_BOX_H_
