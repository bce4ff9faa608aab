// The characters of code page 936 (GBK as Windows has it), as every layer
// reads them: which byte begins a double-byte character, how wide a character
// is, the ideographic space and the full-width forms. Header-only facts, no
// tables of the code page's characters (text/cp936.h converts).
//
// A double-byte character begins with a byte from 0x81 to 0xFE and takes the
// byte after it along, whatever that byte is. Every other byte is a character
// of one byte: ASCII, and also 0x80 (the euro sign) and 0xFF, with which no
// double-byte character begins.
#ifndef SUMORA_TEXT_CP936_CHAR_H_
#define SUMORA_TEXT_CP936_CHAR_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sumora {

inline constexpr unsigned char kFirstLeadByte = 0x81;
inline constexpr unsigned char kLastLeadByte = 0xFE;

// The euro sign, a character of one byte.
inline constexpr char kEuroSign = '\x80';

// True for a byte that begins a double-byte character: 0x81 to 0xFE.
// IsLeadByte('\x80') -> false, IsLeadByte('\xA1') -> true.
constexpr bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= kFirstLeadByte && b <= kLastLeadByte;
}

// True for a byte below 0x80, the same character in every encoding here.
constexpr bool IsAsciiByte(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

// True for a lead byte that is the last byte of the text, left by a byte-wise
// cut: a "lone final byte", which has no second byte.
constexpr bool IsLoneFinalByte(std::string_view s, std::size_t i) {
  return IsLeadByte(s[i]) && i + 1 == s.size();
}

// The bytes of the character that starts at s[i] (i < s.size()): 2 for a lead
// byte with a byte after it, 1 otherwise (a lone final byte counts 1).
constexpr std::size_t CharWidthAt(std::string_view s, std::size_t i) {
  return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

// The number of characters of the text, a double-byte character counted once
// (as UTF-16 counts it).
constexpr std::size_t CharacterCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CharWidthAt(s, i)) ++count;
  return count;
}

// The ideographic space, white space wherever a space is.
inline constexpr std::string_view kIdeographicSpace = "\xA1\xA1";

// True when the two bytes at s[i] are the ideographic space. A caller that
// scans by characters asks only at a character's first byte.
constexpr bool IsIdeographicSpaceAt(std::string_view s, std::size_t i) {
  return i + 1 < s.size() && s[i] == kIdeographicSpace[0] &&
         s[i + 1] == kIdeographicSpace[1];
}

// The text model's lower case: A-Z become a-z, every other byte stays.
// (Only ever applied to a character of one byte.)
constexpr char AsciiLowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// The ASCII form of a character of the full-width block A3 A1..A3 FE
// (！ to ￣, the digits, signs and letters among them): 0x21..0x7E; 0 for
// any other character.
constexpr char FullWidthBlockForm(char first, char second) {
  const auto a = static_cast<unsigned char>(first);
  const auto b = static_cast<unsigned char>(second);
  if (a == 0xA3 && b >= 0xA1 && b <= 0xFE) return static_cast<char>(b - 0x80);
  return 0;
}

// The one-byte form of a double-byte character, or 0 when it has none:
// the full-width block (FullWidthBlockForm), the ideographic space a space,
// ～ "~", ☆ and ★ "*". 。(A1 A3), × (A1 C1) and ÷ (A1 C2) have none.
constexpr char HalfWidthForm(char first, char second) {
  if (const char form = FullWidthBlockForm(first, second); form != 0) {
    return form;
  }
  const auto a = static_cast<unsigned char>(first);
  const auto b = static_cast<unsigned char>(second);
  if (a == 0xA1) {
    if (b == 0xA1) return ' ';               // the ideographic space
    if (b == 0xAB) return '~';               // ～
    if (b == 0xEE || b == 0xEF) return '*';  // ☆ and ★
  }
  return 0;
}

// The multiplication sign × (A1 C1) and the division sign ÷ (A1 C2), the
// signs people write arithmetic with, as the operators they stand for:
// "*" and "/"; 0 for any other character.
constexpr char OperatorSignForm(char first, char second) {
  if (static_cast<unsigned char>(first) != 0xA1) return 0;
  switch (static_cast<unsigned char>(second)) {
    case 0xC1:
      return '*';
    case 0xC2:
      return '/';
    default:
      return 0;
  }
}

// True when a byte of the text is 0x80 or more: the text may hold a
// double-byte character (each begins with such a byte) or the euro sign or
// 0xFF. Eight bytes a step; a text for which it is false is plain ASCII.
inline bool HasNonAsciiByte(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t any = 0;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    any |= word;
  }
  for (; p < end; ++p) any |= static_cast<unsigned char>(*p);
  return (any & kHighBits) != 0;
}

static_assert(!IsAsciiByte(static_cast<char>(kFirstLeadByte)),
              "every lead byte is a byte of 0x80 or more");

}  // namespace sumora

#endif  // SUMORA_TEXT_CP936_CHAR_H_
