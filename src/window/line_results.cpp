#include "window/line_results.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "calc/pass.h"
#include "text/cp936.h"

namespace sumora {
namespace {

// Stored results beyond this many per current line (plus a fixed allowance)
// are dropped at the end of a pass, so that editing a long text for hours
// does not keep every line it ever held.
constexpr std::size_t kKeptPerLine = 2;
constexpr std::size_t kKeptAllowance = 4096;

}  // namespace

bool LineResultCache::Reset(bool scientific, std::string_view decimals_text) {
  if (scientific == scientific_ && decimals_text == decimals_text_) {
    return false;
  }
  results_.clear();
  scientific_ = scientific;
  decimals_text_ = Text(decimals_text);
  return true;
}

ResultLine LineResultCache::Lookup(const Text& line) {
  auto found = results_.find(std::string_view(line));
  if (found == results_.end()) {
    const Text result = CalculateLine(line, scientific_, decimals_text_);
    found = results_
                .emplace(line, std::make_shared<const std::u16string>(
                                   Cp936ToUtf16(result)))
                .first;
  }
  return found->second;
}

void LineResultCache::Trim() {
  const std::size_t count = last_lines_.size();
  if (results_.size() > kKeptPerLine * count + kKeptAllowance) {
    // Keep what the current text uses, forget the rest.
    results_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      results_.emplace(last_lines_[i], last_results_[i]);
    }
  }
}

const std::vector<ResultLine>& LineResultCache::Calculate(
    std::string_view input, bool scientific, std::string_view decimals_text) {
  if (Reset(scientific, decimals_text)) {
    last_lines_.clear();
    last_results_.clear();
  }
  TextArray lines = SplitText(input, "\r\n");
  const std::size_t count = lines.size();
  const std::size_t last_count = last_lines_.size();
  const std::size_t shorter = std::min(count, last_count);
  std::vector<ResultLine> shown(count);

  // The unchanged start and end of the text, as in the last pass.
  std::size_t prefix = 0;
  while (prefix < shorter && lines[prefix] == last_lines_[prefix]) {
    shown[prefix] = last_results_[prefix];
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         lines[count - 1 - suffix] == last_lines_[last_count - 1 - suffix]) {
    shown[count - 1 - suffix] = last_results_[last_count - 1 - suffix];
    ++suffix;
  }

  // The lines in between: known ones from the store, new ones computed.
  for (std::size_t i = prefix; i < count - suffix; ++i) {
    shown[i] = Lookup(lines[i]);
  }

  last_lines_ = std::move(lines);
  last_results_ = std::move(shown);
  extra_paragraphs_ = 0;
  result_chars_ = 0;
  for (const ResultLine& result : last_results_) {
    extra_paragraphs_ += ParagraphBreaks(*result) - 1;
    result_chars_ += result->size();
  }
  Trim();
  return last_results_;
}

LineResultCache::Change LineResultCache::Replace(
    std::size_t first, std::size_t removed, TextArray lines, bool scientific,
    std::string_view decimals_text) {
  const std::size_t old_count = last_lines_.size();
  first = std::min(first, old_count);
  removed = std::min(removed, old_count - first);
  const bool reset = Reset(scientific, decimals_text);

  Change change;
  if (reset) {
    // Every result is new: the whole text is the change.
    change.lines = {0, old_count, 0};
    change.removed_paragraphs = old_count + extra_paragraphs_;
    change.removed_results = last_results_;
  }
  const auto lines_at =
      last_lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto results_at =
      last_results_.begin() + static_cast<std::ptrdiff_t>(first);
  std::vector<ResultLine> old_results(
      std::make_move_iterator(results_at),
      std::make_move_iterator(results_at +
                              static_cast<std::ptrdiff_t>(removed)));
  // Replace the run in place: overwrite the common part, then erase or
  // insert the rest, so that the lines around it move at most once.
  const std::size_t common = std::min(removed, lines.size());
  std::move(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(common),
            lines_at);
  if (removed > common) {
    last_lines_.erase(lines_at + static_cast<std::ptrdiff_t>(common),
                      lines_at + static_cast<std::ptrdiff_t>(removed));
    last_results_.erase(results_at + static_cast<std::ptrdiff_t>(common),
                        results_at + static_cast<std::ptrdiff_t>(removed));
  } else if (lines.size() > common) {
    last_lines_.insert(lines_at + static_cast<std::ptrdiff_t>(common),
                       std::make_move_iterator(
                           lines.begin() + static_cast<std::ptrdiff_t>(common)),
                       std::make_move_iterator(lines.end()));
    last_results_.insert(results_at + static_cast<std::ptrdiff_t>(common),
                         lines.size() - common, nullptr);
  }
  const std::size_t inserted = lines.size();

  if (reset) {
    extra_paragraphs_ = 0;
    result_chars_ = 0;
    for (std::size_t i = 0; i < last_lines_.size(); ++i) {
      last_results_[i] = Lookup(last_lines_[i]);
      extra_paragraphs_ += ParagraphBreaks(*last_results_[i]) - 1;
      result_chars_ += last_results_[i]->size();
    }
    change.lines.inserted = last_lines_.size();
    return change;
  }

  for (std::size_t i = first; i < first + inserted; ++i) {
    last_results_[i] = Lookup(last_lines_[i]);
    extra_paragraphs_ += ParagraphBreaks(*last_results_[i]) - 1;
    result_chars_ += last_results_[i]->size();
  }
  for (const ResultLine& result : old_results) {
    extra_paragraphs_ -= ParagraphBreaks(*result) - 1;
    result_chars_ -= result->size();
  }
  // The results that really changed: an edit inside a line whose result
  // stays the same changes none.
  std::size_t prefix = 0;
  const std::size_t shorter = std::min(removed, inserted);
  while (prefix < shorter &&
         SameResult(old_results[prefix], last_results_[first + prefix])) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         SameResult(old_results[removed - 1 - suffix],
                    last_results_[first + inserted - 1 - suffix])) {
    ++suffix;
  }
  change.lines = {first + prefix, removed - prefix - suffix,
                  inserted - prefix - suffix};
  for (std::size_t i = prefix; i < removed - suffix; ++i) {
    change.removed_paragraphs += ParagraphBreaks(*old_results[i]);
  }
  change.removed_results.assign(
      std::make_move_iterator(old_results.begin() +
                              static_cast<std::ptrdiff_t>(prefix)),
      std::make_move_iterator(old_results.begin() +
                              static_cast<std::ptrdiff_t>(removed - suffix)));
  Trim();
  return change;
}

std::size_t LineResultCache::Offset(std::size_t index,
                                    std::u16string_view line_break) const {
  const std::size_t count = last_results_.size();
  index = std::min(index, count);
  // Summed from the nearer end of the text.
  if (index <= count / 2) {
    return ResultRunLength(last_results_, 0, index, line_break);
  }
  return result_chars_ + count * line_break.size() -
         ResultRunLength(last_results_, index, count, line_break);
}

std::size_t LineResultCache::ParagraphOf(std::size_t line) const {
  line = std::min(line, last_results_.size());
  if (extra_paragraphs_ == 0) return line;
  std::size_t paragraph = 0;
  for (std::size_t i = 0; i < line; ++i) {
    paragraph += ParagraphBreaks(*last_results_[i]);
  }
  return paragraph;
}

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// Characters compared at a time by memcmp, which is vectorised, before the
// last ones are compared one by one.
constexpr std::size_t kCompareBlock = 256;

}  // namespace

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kCompareBlock <= shorter &&
         std::memcmp(a.data() + at, b.data() + at,
                     kCompareBlock * sizeof(char16_t)) == 0) {
    at += kCompareBlock;
  }
  while (at < shorter && a[at] == b[at]) ++at;
  return at;
}

std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b,
                         std::size_t limit) {
  limit = std::min({limit, a.size(), b.size()});
  std::size_t length = 0;
  while (length + kCompareBlock <= limit &&
         std::memcmp(a.data() + a.size() - length - kCompareBlock,
                     b.data() + b.size() - length - kCompareBlock,
                     kCompareBlock * sizeof(char16_t)) == 0) {
    length += kCompareBlock;
  }
  while (length < limit &&
         a[a.size() - 1 - length] == b[b.size() - 1 - length]) {
    ++length;
  }
  return length;
}

namespace {

// Lines of `text` that starts a line: the members between CR LF, where a
// text that runs to the end of the whole text has no final empty member.
std::size_t CountLines(std::u16string_view text, bool at_end) {
  std::size_t count = 1;
  for (std::size_t at = text.find(kCrLf); at != text.npos;
       at = text.find(kCrLf, at + 2)) {
    ++count;
  }
  if (at_end && (text.empty() || text.ends_with(kCrLf))) --count;
  return count;
}

}  // namespace

EditedLines FindEditedLines(std::u16string_view before,
                            std::u16string_view after, LineStart known) {
  const std::size_t shorter = std::min(before.size(), after.size());
  const std::size_t prefix = CommonPrefix(before, after);
  const std::size_t suffix = CommonSuffix(before, after, shorter - prefix);
  // The changed lines start after the last line break of the common start
  // and end before the first line break of the common end.
  const std::u16string_view head = after.substr(0, prefix);
  const std::size_t last_break = head.rfind(kCrLf);
  const std::size_t start = last_break == head.npos ? 0 : last_break + 2;
  const std::size_t changed_end = after.size() - suffix;
  const std::size_t next_break = after.find(kCrLf, changed_end);
  const std::size_t tail =
      next_break == after.npos ? 0 : after.size() - next_break;
  const bool at_end = tail == 0;

  EditedLines edit;
  edit.start = start;
  // The text before `start` is the same in both: a line start known in the
  // old text up to there holds in the new one.
  if (known.offset > start) known = {};
  edit.first = InputLineAt(after, start, known);
  edit.removed =
      CountLines(before.substr(start, before.size() - tail - start), at_end);
  const std::u16string_view lines =
      after.substr(start, after.size() - tail - start);
  if (CountLines(lines, at_end) > 0) {
    edit.lines =
        SplitText(Utf16ToCp936(lines) + (at_end ? "" : "\r\n"), "\r\n");
  }
  return edit;
}

bool SameResult(const ResultLine& a, const ResultLine& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

LineChange DiffResults(const std::vector<ResultLine>& before,
                       const std::vector<ResultLine>& after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && SameResult(before[prefix], after[prefix])) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         SameResult(before[before.size() - 1 - suffix],
                    after[after.size() - 1 - suffix])) {
    ++suffix;
  }
  return LineChange{prefix, before.size() - prefix - suffix,
                    after.size() - prefix - suffix};
}

std::size_t ParagraphBreaks(std::u16string_view line) {
  // The line's own breaks, then the CR LF that ends it. A CR at the end of
  // the line is followed by that CR and stays a break of its own.
  std::size_t breaks = 1;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == u'\r') {
      if (i + 1 < line.size() && line[i + 1] == u'\n') ++i;
      ++breaks;
    } else if (line[i] == u'\n' || line[i] == u'\u2029') {
      ++breaks;
    }
  }
  return breaks;
}

std::u16string JoinResults(const std::vector<ResultLine>& lines,
                           std::size_t first, std::size_t count,
                           std::u16string_view line_break) {
  std::size_t size = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    size += lines[i]->size() + line_break.size();
  }
  std::u16string text;
  text.reserve(size);
  for (std::size_t i = first; i < first + count; ++i) {
    text.append(*lines[i]);
    text.append(line_break);
  }
  return text;
}

std::size_t ResultRunLength(const std::vector<ResultLine>& lines,
                            std::size_t first, std::size_t last,
                            std::u16string_view line_break) {
  last = std::min(last, lines.size());
  std::size_t length = 0;
  for (std::size_t i = first; i < last; ++i) {
    length += lines[i]->size() + line_break.size();
  }
  return length;
}

std::size_t ResultLineOffset(const std::vector<ResultLine>& lines,
                             std::size_t index,
                             std::u16string_view line_break) {
  return ResultRunLength(lines, 0, index, line_break);
}

ResultBoxEdit PlanResultBoxEdit(const std::vector<ResultLine>& before,
                                const std::vector<ResultLine>& after,
                                std::u16string_view line_break) {
  ResultBoxEdit edit;
  edit.lines = DiffResults(before, after);
  if (!edit.Changes()) return edit;
  edit.from = ResultLineOffset(before, edit.lines.first, line_break);
  edit.to = edit.from + ResultRunLength(before, edit.lines.first,
                                        edit.lines.first + edit.lines.removed,
                                        line_break);
  edit.text =
      JoinResults(after, edit.lines.first, edit.lines.inserted, line_break);
  return edit;
}

std::size_t InputLineAt(std::u16string_view input, std::size_t caret,
                        LineStart known) {
  caret = std::min(caret, input.size());
  if (known.offset > caret) known = {};
  std::size_t line = known.line;
  for (std::size_t i = known.offset + 1; i < caret; ++i) {
    if (input[i] == u'\n' && input[i - 1] == u'\r') ++line;
  }
  return line;
}

std::size_t ResultLineForCaret(std::u16string_view input, std::size_t caret,
                               std::size_t result_count) {
  return ResultLineToShow(InputLineAt(input, caret), result_count);
}

std::size_t ResultLineToShow(std::size_t input_line, std::size_t result_count) {
  return result_count == 0 ? 0 : std::min(input_line, result_count - 1);
}

}  // namespace sumora
