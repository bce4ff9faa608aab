/*
 * Turns key presses and typed characters into what the edit boxes accept. It also rewrites the
 * decimals box's text as a plain 32-bit integer once that box loses focus.
 */
#include "window/input_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sumora {
namespace {

// Blank covers the space plus the characters from tab through carriage return.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

bool IsSelectAllKey(int key_code, int modifier_mask) {
  return key_code == 'A' && modifier_mask == kCtrlMask;
}

bool IsDecimalsCharacter(char32_t c) {
  return c == U'-' || (c >= U'0' && c <= U'9');
}

bool DecimalsBoxTakesTyped(char32_t c) {
  return c < 32 || c == 127 || IsDecimalsCharacter(c);
}

std::u16string NormalizeDecimalsText(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulated as a magnitude; a value beyond 64 bits stays at the limit.
  constexpr std::uint64_t kLimit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  // kLimit is 2^63, one past the largest int64, so the magnitude of the most negative int64 is
  // held exactly.
  std::uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const std::uint64_t digit = text[i] - u'0';
    // The check comes before multiplying: once the next step would pass kLimit, the magnitude
    // stays at kLimit for every later digit.
    magnitude =
        magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
  }
  std::int64_t value;
  if (negative) {
    value = magnitude >= kLimit ? std::numeric_limits<std::int64_t>::min()
                                : -static_cast<std::int64_t>(magnitude);
  } else {
    value = static_cast<std::int64_t>(std::min(magnitude, kLimit - 1));
  }
  // The value is then held to 32 bits, so "5000000000" becomes 2147483647.
  value =
      std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
  if (value == 0) return std::u16string();
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace sumora
