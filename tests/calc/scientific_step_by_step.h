// The scientific rewriter read line by line: every search from the start of
// the line (or, for the powers, outwards from each "^"), every replacement a
// fresh text. Quadratic in the number of replacements, and the plainest
// statement of what the rewriter must give; the tests and the fuzz target
// hold the rewriter to it.
#ifndef SUMORA_TESTS_CALC_SCIENTIFIC_STEP_BY_STEP_H_
#define SUMORA_TESTS_CALC_SCIENTIFIC_STEP_BY_STEP_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/functions.h"
#include "calc/scientific.h"
#include "text/number.h"
#include "text/pattern.h"
#include "text/text.h"
#include "text_operations.h"

namespace sumora::test_support {

// [^0-9（√☆║㏒⊿∟∠╠╣%╬㏑）()\+\-\*/\^\.] in code page 936 bytes.
inline constexpr char kScientificFilter[] =
    "[^0-9\xA3\xA8\xA1\xCC\xA1\xEE\xA8\x55\xA9\x53\xA8\x53\xA8\x4E\xA1\xCF"
    "\xA8\x64\xA8\x67%\xA8\x70\xA9\x52\xA3\xA9()\\+\\-\\*/\\^\\.]";

// The power rule read as it is written: every "^" from the right, its
// operands found by counting parentheses outwards from it, and the text
// rebuilt around each power rewritten.
inline bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The start of the number, group or call that ends right before `end`.
inline std::optional<std::size_t> BaseStart(std::string_view text,
                                            std::size_t end) {
  if (end == 0) return std::nullopt;
  std::size_t i = end;
  if (IsNumberChar(text[i - 1])) {
    while (i > 0 && IsNumberChar(text[i - 1])) --i;
    return i;
  }
  if (text[i - 1] != ')') return std::nullopt;
  int depth = 0;
  while (i > 0) {
    --i;
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) break;
  }
  if (depth != 0) return std::nullopt;
  for (const ScientificFunction& n : kScientificFunctions) {
    if (text.substr(0, i).ends_with(n.call)) {
      return i - n.call.size();
    }
  }
  return i;
}

// The end of one optional sign and the number, group or call from `start`.
inline std::optional<std::size_t> ExponentEnd(std::string_view text,
                                              std::size_t start) {
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && IsNumberChar(text[i])) {
    while (i < text.size() && IsNumberChar(text[i])) ++i;
    return i;
  }
  for (const ScientificFunction& n : kScientificFunctions) {
    if (text.substr(i).starts_with(n.call)) {
      i += n.call.size();
      break;
    }
  }
  if (i >= text.size() || text[i] != '(') return std::nullopt;
  int depth = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  return std::nullopt;
}

inline Text PowersStepByStep(Text text) {
  for (std::size_t caret = text.rfind('^'); caret != Text::npos;) {
    const std::optional<std::size_t> base = BaseStart(text, caret);
    const std::optional<std::size_t> end = ExponentEnd(text, caret + 1);
    std::size_t next = caret;  // the next "^" lies before this offset
    if (base && end) {
      text = ConcatText({text.substr(0, *base), "Math.pow(",
                         text.substr(*base, caret - *base), ",",
                         text.substr(caret + 1, *end - caret - 1), ")",
                         text.substr(*end)});
      next = caret + 9;  // the "," that took the place of the "^"
    }
    caret = next == 0 ? Text::npos : text.rfind('^', next - 1);
  }
  return text;
}

inline ScientificRewrite ScientificStepByStep(std::string_view line) {
  Text text(line);
  // The full-width block but （ ） and the letters, then × and ÷.
  for (int second = 0xA1; second <= 0xFE; ++second) {
    if (second == 0xA8 || second == 0xA9) continue;
    if ((second >= 0xC1 && second <= 0xDA) ||
        (second >= 0xE1 && second <= 0xFA)) {
      continue;
    }
    const char full_width[] = {'\xA3', static_cast<char>(second), '\0'};
    const char ascii[] = {static_cast<char>(second - 0x80), '\0'};
    text = ReplaceAll(text, full_width, ascii);
  }
  text = ReplaceAll(text, "\xA1\xC1", "*");  // ×
  text = ReplaceAll(text, "\xA1\xC2", "/");  // ÷
  text = ToLowerCase(text);
  for (const ScientificFunction& n : kScientificFunctions) {
    text = ReplaceAll(text, n.name, n.placeholder);
  }
  text = PatternReplace(Pattern(kScientificFilter), text, "");
  for (const ScientificFunction& n : kScientificFunctions) {
    text = ReplaceAll(text, n.placeholder, n.call);
  }
  const Pattern percentage("[0-9\\.]+\\%");
  for (MatchResult m = PatternSearch(percentage, text); m.is_matched;
       m = PatternSearch(percentage, text)) {
    const Text value =
        NumberToText(static_cast<double>(TextToFloat(m.match_text)) / 100);
    text =
        ReplaceAt(text, m.match_start + 1, m.match_end - m.match_start, value);
  }
  const Text snapshot = text;
  text = ReplaceAll(text, "\xA3\xA9", ")");  // ）
  text = ReplaceAll(text, "\xA3\xA8", "(");  // （
  return {PowersStepByStep(text), snapshot};
}

}  // namespace sumora::test_support

#endif  // SUMORA_TESTS_CALC_SCIENTIFIC_STEP_BY_STEP_H_
