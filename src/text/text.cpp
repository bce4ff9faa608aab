#include "text/text.h"

#include <algorithm>

namespace sumora {
namespace {

// True when the m = sought.size() bytes at offset i equal the sought text (the
// caller guarantees they exist). The first byte decides most comparisons.
inline bool MatchesAt(std::string_view text, std::size_t i,
                      std::string_view sought) {
  return text[i] == sought[0] &&
         text.substr(i + 1, sought.size() - 1) == sought.substr(1);
}

}  // namespace

Text ReplaceAll(std::string_view text, std::string_view sought,
                std::string_view replacement) {
  if (text.empty() || sought.empty()) return Text(text);
  const std::size_t m = sought.size();
  Text result;
  result.reserve(text.size());
  std::size_t copied = 0;  // text[0, copied) is in the result already
  std::size_t i = 0;
  while (text.size() - i >= m) {
    if (MatchesAt(text, i, sought)) {
      result.append(text.substr(copied, i - copied));
      result.append(replacement);
      i += m;
      copied = i;
    } else if (IsLeadByte(text[i])) {
      if (i + 1 == text.size()) {  // lone final byte: dropped
        result.append(text.substr(copied, i - copied));
        return result;
      }
      i += 2;
    } else {
      i += 1;
    }
  }
  result.append(text.substr(copied));
  return result;
}

std::vector<std::string_view> SplitTextViews(std::string_view text,
                                             std::string_view separator) {
  std::vector<std::string_view> members;
  if (text.empty()) return members;
  if (separator.empty()) {
    members.push_back(text);
    return members;
  }
  // The separator's first byte is looked for with the library's search, and
  // a hit counts only at the start of a character. Every byte after a byte
  // that is no lead byte starts a character, and so does `boundary`; from
  // there lead bytes pair up, so the hit starts a character unless an odd
  // run of lead bytes stands right before it (the last of them takes the hit
  // as its second byte). Each byte is looked at again at most once.
  const std::size_t m = separator.size();
  std::size_t start = 0;  // where the member being read begins
  std::size_t boundary =
      0;  // the start of a character, where the search goes on
  for (std::size_t hit = text.find(separator[0]);
       hit != std::string_view::npos && text.size() - hit >= m;
       hit = text.find(separator[0], boundary)) {
    std::size_t run = 0;
    while (hit - run > boundary && IsLeadByte(text[hit - run - 1])) ++run;
    if (run % 2 == 1) {
      boundary = hit + 1;  // the hit ends a double-byte character
    } else if (text.compare(hit, m, separator) == 0) {
      members.push_back(text.substr(start, hit - start));
      start = boundary = hit + m;
    } else {
      boundary = hit + CharWidthAt(text, hit);
    }
  }
  if (start < text.size()) members.push_back(text.substr(start));
  return members;
}

TextArray SplitText(std::string_view text, std::string_view separator) {
  const std::vector<std::string_view> views = SplitTextViews(text, separator);
  return TextArray(views.begin(), views.end());
}

Text ToLowerCase(std::string_view text) {
  Text result(text);
  // Through a pointer of its own: a store through the string's operator[]
  // may change the string itself as far as the compiler knows, so its size
  // and data would be read again after every byte.
  char* const bytes = result.data();
  const std::size_t n = result.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (IsLeadByte(bytes[i])) {
      ++i;  // the second byte is part of the character; past the end is fine
    } else {
      bytes[i] = AsciiLowerCase(bytes[i]);
    }
  }
  return result;
}

Text ToHalfWidth(std::string_view text) {
  Text result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLeadByte(text[i])) {
      result.push_back(text[i]);
      continue;
    }
    if (i + 1 == text.size()) break;  // lone final byte: dropped
    const char half_width = HalfWidthForm(text[i], text[i + 1]);
    if (half_width != 0) {
      result.push_back(half_width);
    } else {
      result.append(text.substr(i, 2));
    }
    ++i;
  }
  return result;
}

Text RemoveAllSpaces(std::string_view text) {
  Text result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLeadByte(text[i])) {
      if (text[i] != ' ') result.push_back(text[i]);
      continue;
    }
    if (i + 1 == text.size()) break;  // lone final byte: dropped
    if (!IsIdeographicSpaceAt(text, i)) result.append(text.substr(i, 2));
    ++i;
  }
  return result;
}

}  // namespace sumora
