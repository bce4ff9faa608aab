// The text operations the step-by-step references of the sanitizer and the
// rewriter are written with (standard_test.cpp, scientific_step_by_step.h):
// 1-based byte positions and counts, cuts of raw bytes, searches that scan by
// characters. The calculator itself has no use for them; they stay here, as
// plain as they are, because the references read best in their terms.
#ifndef SUMORA_TESTS_CALC_TEXT_OPERATIONS_H_
#define SUMORA_TESTS_CALC_TEXT_OPERATIONS_H_

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "text/cp936_char.h"
#include "text/text.h"

namespace sumora::test_support {

// Byte positions and counts. 64-bit so that no length can wrap.
using TextPos = std::int64_t;

// True when the sought.size() bytes at offset i equal the sought text (the
// caller guarantees they exist).
inline bool MatchesAt(std::string_view text, std::size_t i,
                      std::string_view sought) {
  return text.substr(i, sought.size()) == sought;
}

// Shared scan of FindText and FindTextReverse: calls visit(offset) for every
// candidate offset (0-based) whose bytes equal the sought text, in order, until
// visit returns false.
template <typename Visit>
inline void ScanMatches(std::string_view text, std::string_view sought,
                        Visit visit) {
  const std::size_t m = sought.size();
  std::size_t i = 0;
  while (m <= text.size() && i <= text.size() - m) {
    if (MatchesAt(text, i, sought) && !visit(i)) return;
    if (IsLoneFinalByte(text, i)) return;
    i += CharWidthAt(text, i);
  }
}

// Number of bytes; a double-byte character counts 2.
inline TextPos TextLength(std::string_view text) {
  return static_cast<TextPos>(text.size());
}

// The first min(n, length) bytes; empty for n <= 0.
inline Text TextLeft(std::string_view text, TextPos n) {
  if (n <= 0) return {};
  return Text(text.substr(
      0, static_cast<std::size_t>(std::min<TextPos>(n, TextLength(text)))));
}

// The last min(n, length) bytes; empty for n <= 0.
inline Text TextRight(std::string_view text, TextPos n) {
  if (n <= 0) return {};
  const TextPos count = std::min<TextPos>(n, TextLength(text));
  return Text(text.substr(text.size() - static_cast<std::size_t>(count)));
}

// Bytes p .. min(p + n - 1, length); empty for p < 1, p > length or n <= 0.
// TextMid("ab", 0, 1) -> "", TextMid("ab", 2, 1) -> "b".
inline Text TextMid(std::string_view text, TextPos p, TextPos n) {
  const TextPos length = TextLength(text);
  if (p < 1 || p > length || n <= 0) return {};
  const TextPos count = std::min<TextPos>(n, length - p + 1);
  return Text(text.substr(static_cast<std::size_t>(p - 1),
                          static_cast<std::size_t>(count)));
}

// Position of the first occurrence that starts at a character boundary, or -1.
// An empty sought text gives 1 in a non-empty text and -1 in the empty text.
// FindText("()+*-/^", "") -> 1.
inline TextPos FindText(std::string_view text, std::string_view sought) {
  if (sought.empty()) return text.empty() ? -1 : 1;
  TextPos found = -1;
  ScanMatches(text, sought, [&](std::size_t i) {
    found = static_cast<TextPos>(i) + 1;
    return false;
  });
  return found;
}

// Position of the last occurrence at a character boundary (occurrences may
// overlap: "aaa", "aa" -> 2), or -1; the empty sought text as in FindText.
inline TextPos FindTextReverse(std::string_view text, std::string_view sought) {
  if (sought.empty()) return text.empty() ? -1 : 1;
  TextPos found = -1;
  ScanMatches(text, sought, [&](std::size_t i) {
    found = static_cast<TextPos>(i) + 1;
    return true;
  });
  return found;
}

// Removes k bytes at p (p clamped to 1 .. length + 1; nothing for k <= 0) and
// inserts the replacement there, if one is given. Byte-wise.
// ReplaceAt("abc", 9, 1, "d") -> "abcd", ReplaceAt("abc", 0, 1) -> "bc".
inline Text ReplaceAt(
    std::string_view text, TextPos p, TextPos k,
    std::optional<std::string_view> replacement = std::nullopt) {
  const TextPos length = TextLength(text);
  const TextPos s = std::clamp<TextPos>(p - 1, 0, length);
  const TextPos r = k <= 0 ? 0 : std::min<TextPos>(k, length - s);
  Text result;
  result.reserve(text.size() + (replacement ? replacement->size() : 0));
  result.append(text.substr(0, static_cast<std::size_t>(s)));
  if (replacement) result.append(*replacement);
  result.append(text.substr(static_cast<std::size_t>(s + r)));
  return result;
}

// The bytes of all arguments, in order.
inline Text ConcatText(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  Text result;
  result.reserve(size);
  for (std::string_view part : parts) result.append(part);
  return result;
}

// -1, 0 or +1 by unsigned byte comparison; a proper prefix is smaller.
inline int CompareText(std::string_view a, std::string_view b) {
  // std::string_view compares through char_traits<char>, which compares as
  // unsigned char.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace sumora::test_support

#endif  // SUMORA_TESTS_CALC_TEXT_OPERATIONS_H_
