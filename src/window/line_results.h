// Results of the calculation for the window, one line at a time.
//
// A line's result depends only on its own text, the mode and the decimals
// text, so the window keeps the results of the lines it has shown and
// computes only the lines that are new since the last pass. Plain C++: the
// window turns the lines into paragraphs of its result box.
#ifndef SUMORA_WINDOW_LINE_RESULTS_H_
#define SUMORA_WINDOW_LINE_RESULTS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"

namespace sumora {

// One result line in UTF-16, without its line break: "1+1=2". Shared, so that
// a pass hands out the same object for an unchanged line and comparing two
// passes is mostly comparing pointers.
using ResultLine = std::shared_ptr<const std::u16string>;

// The line break of the window's boxes. A box that reports its paragraphs
// with another break (a page's text area: LF) passes that one instead.
inline constexpr std::u16string_view kBoxLineBreak = u"\r\n";

// The smallest run of lines that turns `before` into `after`: the lines
// [first, first + removed) of `before` are replaced by the lines
// [first, first + inserted) of `after`; everything around them is common.
struct LineChange {
  std::size_t first = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
  bool Changes() const { return removed > 0 || inserted > 0; }
};

class LineResultCache {
 public:
  // The result lines for the input (code page 936), split into lines exactly
  // as the calculation pass splits it: concatenating every member followed by
  // "\r\n" and converting to code page 936 gives CalculationPass(input, ...).
  // A change of the mode or of the decimals text forgets every stored result.
  // Returns results(), valid until the next pass.
  const std::vector<ResultLine>& Calculate(std::string_view input,
                                           bool scientific,
                                           std::string_view decimals_text);

  // The same pass after an edit that touched only some lines: the lines
  // [first, first + removed) of the last pass's input are replaced by
  // `lines` (code page 936, without line breaks), everything else is as
  // before. Afterwards results() is what Calculate would return for the
  // whole new input. Returns the run of results that changed; a change of the
  // mode or of the decimals text changes every result.
  struct Change {
    LineChange lines;
    // Paragraphs (ParagraphBreaks) of the results that the change removed.
    std::size_t removed_paragraphs = 0;
    // The results that the change removed, lines.removed of them.
    std::vector<ResultLine> removed_results;

    // Whether a result box is better rewritten whole than edited: when
    // nothing of it is kept (every result is new, or there is none).
    bool ReplacesEverything(std::size_t result_count) const {
      return result_count == 0 ||
             (lines.first == 0 && lines.inserted == result_count);
    }
  };
  Change Replace(std::size_t first, std::size_t removed, TextArray lines,
                 bool scientific, std::string_view decimals_text);

  // The results of the last pass and the number of lines it had.
  const std::vector<ResultLine>& results() const { return last_results_; }
  std::size_t line_count() const { return last_lines_.size(); }

  // The UTF-16 offset at which result line `index` starts in a box that
  // shows every result line followed by `line_break`: ResultLineOffset of
  // results(), summed from the nearer end of the text.
  std::size_t Offset(std::size_t index,
                     std::u16string_view line_break = kBoxLineBreak) const;

  // The paragraph at which result line `line` starts in a box that shows
  // every result line followed by a line break (ParagraphBreaks).
  std::size_t ParagraphOf(std::size_t line) const;

  // Number of stored results; at most about twice the number of lines of the
  // largest recent input, so that memory follows what is on the screen.
  std::size_t size() const { return results_.size(); }

 private:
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

  // Forgets every stored result when the mode or the decimals text changed;
  // true when it did.
  bool Reset(bool scientific, std::string_view decimals_text);
  ResultLine Lookup(const Text& line);
  void Trim();

  bool scientific_ = false;
  Text decimals_text_;
  // Paragraphs of last_results_ beyond one per line: while there are none,
  // line and paragraph numbers are the same.
  std::size_t extra_paragraphs_ = 0;
  // The UTF-16 length of last_results_, without line breaks.
  std::size_t result_chars_ = 0;
  std::unordered_map<Text, ResultLine, Hash, Equal> results_;
  // The lines of the last pass and their results: an edit changes a run of
  // lines in between an unchanged start and end, which are taken from here
  // without a look-up.
  TextArray last_lines_;
  std::vector<ResultLine> last_results_;
};

// Two results are the same when they are one object or equal texts.
bool SameResult(const ResultLine& a, const ResultLine& b);

// The smallest run of lines that turns `before` into `after`.
LineChange DiffResults(const std::vector<ResultLine>& before,
                       const std::vector<ResultLine>& after);

// A place in a text of lines that end in CR LF (UTF-16) known to start a
// line: `offset` characters in, the start of line `line` (0-based).
struct LineStart {
  std::size_t offset = 0;
  std::size_t line = 0;
};

// The lines an edit changed in a text of lines that end in CR LF (UTF-16),
// found by comparing the text before and after it: the lines
// [first, first + removed) of `before` became `lines`, the code page 936
// lines of `after` that lie in between the unchanged start and end. A final
// empty line is no line, as in the calculation pass.
// `known`, a line start in `before`, spares counting the lines before it
// when the edit lies after it (pass the last edit's StartOfEdit()).
struct EditedLines {
  std::size_t first = 0;
  std::size_t removed = 0;
  TextArray lines;
  // The UTF-16 offset in `after` at which line `first` starts.
  std::size_t start = 0;
  LineStart StartOfEdit() const { return {start, first}; }
};
EditedLines FindEditedLines(std::u16string_view before,
                            std::u16string_view after, LineStart known = {});

// The length of the common start of two texts, and of their common end, at
// most `limit` long.
std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b);
std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b,
                         std::size_t limit);

// The result box's text for `count` lines from `first`: each line and its
// line break.
std::u16string JoinResults(const std::vector<ResultLine>& lines,
                           std::size_t first, std::size_t count,
                           std::u16string_view line_break = kBoxLineBreak);

// The UTF-16 offset at which result line `index` starts in a box that holds
// every line followed by a line break; index == lines.size() gives the text's
// end.
std::size_t ResultLineOffset(const std::vector<ResultLine>& lines,
                             std::size_t index,
                             std::u16string_view line_break = kBoxLineBreak);

// The UTF-16 length of the result lines [first, last), each followed by a
// line break.
std::size_t ResultRunLength(const std::vector<ResultLine>& lines,
                            std::size_t first, std::size_t last,
                            std::u16string_view line_break = kBoxLineBreak);

// One replacement that turns a box showing `before` into one showing
// `after`: the UTF-16 range [from, to) of the old text becomes `text`.
struct ResultBoxEdit {
  LineChange lines;
  std::size_t from = 0;
  std::size_t to = 0;
  std::u16string text;
  bool Changes() const { return lines.Changes(); }
};
ResultBoxEdit PlanResultBoxEdit(const std::vector<ResultLine>& before,
                                const std::vector<ResultLine>& after,
                                std::u16string_view line_break = kBoxLineBreak);

// The result line to keep in view after a pass: the one of the input line
// that holds the caret. The input's lines end in CR LF and `caret` is a
// UTF-16 offset into it; a caret on the empty line after a final line break
// (which makes no result line) shows the last result.
// ResultLineForCaret(u"1\r\n2\r\n3", 3, 3) -> 1.
std::size_t ResultLineForCaret(std::u16string_view input, std::size_t caret,
                               std::size_t result_count);
// The input line (0-based) that holds a caret at UTF-16 offset `caret`,
// counting the CR LF breaks from `known` when it lies at or before the caret
// (after an edit, its StartOfEdit()), so that only the text in between is
// read. InputLineAt(u"1\r\n2\r\n3", 6, {3, 1}) -> 2.
std::size_t InputLineAt(std::u16string_view input, std::size_t caret,
                        LineStart known = {});
// The same for a caret on input line `input_line` (0-based).
std::size_t ResultLineToShow(std::size_t input_line, std::size_t result_count);

// How many paragraphs the line, followed by its "\r\n", makes in a plain text
// box that starts a paragraph at CR LF, at a lone CR and at a lone LF.
// ParagraphBreaks(u"1+1=2") -> 1, ParagraphBreaks(u"a\rb") -> 2.
std::size_t ParagraphBreaks(std::u16string_view line);

}  // namespace sumora

#endif  // SUMORA_WINDOW_LINE_RESULTS_H_
