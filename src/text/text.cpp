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
  const std::size_t m = separator.size();
  std::size_t start = 0;
  std::size_t i = 0;
  while (text.size() - i >= m) {
    if (MatchesAt(text, i, separator)) {
      members.push_back(text.substr(start, i - start));
      i += m;
      start = i;
    } else {
      if (IsLoneFinalByte(text, i)) break;
      i += CharWidthAt(text, i);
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
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (IsLeadByte(result[i])) {
      ++i;  // the second byte is part of the character; past the end is fine
    } else if (result[i] >= 'A' && result[i] <= 'Z') {
      result[i] = static_cast<char>(result[i] + 0x20);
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
