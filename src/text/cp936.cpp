#include "text/cp936.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "text/cp936_char.h"

namespace sumora {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char kUnmappable = '?';
constexpr char16_t kEuroSignUnit = u'\u20AC';  // the byte kEuroSign

// The double-byte characters, as Windows converts them; the same table on
// every platform (no converter of the C library or the system is asked).
constexpr int kTrailCount = 0xFE - 0x40 + 1;
constexpr char16_t kPairs[] = {
#include "text/cp936_table.inc"
};
static_assert(sizeof(kPairs) / sizeof(kPairs[0]) ==
              (kLastLeadByte - kFirstLeadByte + 1) * kTrailCount);

// The UTF-16 unit of the pair lead, trail, or 0 when it is no character.
constexpr char16_t PairUnit(unsigned char lead, unsigned char trail) {
  if (!IsLeadByte(static_cast<char>(lead)) || trail < 0x40 || trail > 0xFE) {
    return 0;
  }
  return kPairs[(lead - kFirstLeadByte) * kTrailCount + (trail - 0x40)];
}

// The unit of a character of one byte, or 0 for a lead byte and for 0xFF,
// which is no character.
constexpr char16_t SingleUnit(unsigned char b) {
  if (b < 0x80) return b;
  return b == static_cast<unsigned char>(kEuroSign) ? kEuroSignUnit : 0;
}

// Encoding: for every UTF-16 code unit, the one or two bytes of its character
// (0: none), made once from the table above.
struct Cp936Table {
  std::array<std::uint16_t, 0x10000> encode{};
};

std::unique_ptr<Cp936Table> BuildTable() {
  auto table = std::make_unique<Cp936Table>();
  for (int b = 0; b < 0x100; ++b) {
    const char16_t c = SingleUnit(static_cast<unsigned char>(b));
    if (c != 0) table->encode[c] = static_cast<std::uint16_t>(b);
  }
  for (int lead = kFirstLeadByte; lead <= kLastLeadByte; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char16_t c = PairUnit(static_cast<unsigned char>(lead),
                                  static_cast<unsigned char>(trail));
      // The first pair found for a character wins, so that a character the
      // code page held twice would always encode the same way.
      if (c != 0 && table->encode[c] == 0) {
        table->encode[c] = static_cast<std::uint16_t>(lead << 8 | trail);
      }
    }
  }
  return table;
}

const Cp936Table& Table() {
  static const std::unique_ptr<Cp936Table> table = BuildTable();
  return *table;
}

// Appends the code page bytes of one Unicode code point.
void AppendEncoded(const Cp936Table& table, char32_t c, Text& out) {
  if (c == 0 || c > 0xFFFF || table.encode[c] == 0) {
    out.push_back(kUnmappable);
    return;
  }
  const std::uint16_t code = table.encode[c];
  if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// Calls emit(code unit) for every character of the text, U+FFFD for a byte
// sequence that is not a character of the code page. A lead byte whose pair is
// not a character is replaced alone, so the byte after it is read anew.
template <typename Emit>
void DecodeCp936(std::string_view text, Emit emit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const char16_t single = SingleUnit(b);
    if (single != 0 || b == 0) {
      emit(static_cast<char32_t>(single));
      continue;
    }
    const char16_t pair =
        i + 1 < text.size()
            ? PairUnit(b, static_cast<unsigned char>(text[i + 1]))
            : 0;
    if (pair != 0) {
      emit(static_cast<char32_t>(pair));
      ++i;
    } else {
      emit(static_cast<char32_t>(kReplacement));
    }
  }
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one UTF-8 sequence at i and advances i past it. An invalid sequence
// (bad lead byte, missing continuation, overlong form, surrogate, beyond
// U+10FFFF) yields U+FFFD and advances by one byte.
char32_t ReadUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (s.size() - i < static_cast<std::size_t>(length)) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<std::size_t>(length);
  return c;
}

// Length of the leading run of bytes 0x01 to 0x7F, which read the same in
// every encoding here and need no conversion.
std::size_t AsciiPrefix(std::string_view s) {
  std::size_t i = 0;
  // Eight bytes at a time: with every byte from 0x01 to 0x7F, subtracting 1
  // from each borrows nowhere and leaves every top bit clear, as the bytes
  // themselves do; a zero byte (the lowest one borrows nothing from below)
  // or a byte from 0x80 up sets a top bit. The word that has one is finished
  // a byte at a time.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  const auto word_at = [&s](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    return word;
  };
  const auto all_ascii = [](std::uint64_t word) {
    return (((word - kOnes) | word) & kTops) == 0;
  };
  for (; s.size() - i >= sizeof(std::uint64_t); i += sizeof(std::uint64_t)) {
    if (!all_ascii(word_at(i))) break;
  }
  // Fewer than eight bytes left after whole words: the last eight bytes,
  // overlapping those already seen, settle the rest in one step.
  if (s.size() - i < sizeof(std::uint64_t) && i > 0 &&
      all_ascii(word_at(s.size() - sizeof(std::uint64_t)))) {
    return s.size();
  }
  while (i < s.size() && static_cast<unsigned char>(s[i] - 1) < 0x7F) ++i;
  return i;
}

}  // namespace

bool IsPlainAscii(std::string_view text) {
  return AsciiPrefix(text) == text.size();
}

Text Utf8ToCp936(std::string_view utf8) {
  const std::size_t ascii = AsciiPrefix(utf8);
  Text out(utf8.substr(0, ascii));
  if (ascii == utf8.size()) return out;
  out.reserve(utf8.size());
  for (std::size_t i = ascii; i < utf8.size();) {
    // ASCII is the same in both, and needs no table.
    if (IsAsciiByte(utf8[i]) && utf8[i] != '\0') {
      out.push_back(utf8[i++]);
      continue;
    }
    const char32_t c = ReadUtf8(utf8, i);
    AppendEncoded(Table(), c == kReplacement ? 0 : c, out);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() + utf16.size() / 2);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() &&
        utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(c, out);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    if (IsAsciiByte(utf8[i])) {
      out.push_back(static_cast<char16_t>(utf8[i++]));
      continue;
    }
    const char32_t c = ReadUtf8(utf8, i);
    if (c > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Cp936ToUtf8(std::string_view text) {
  const std::size_t ascii = AsciiPrefix(text);
  std::string out(text.substr(0, ascii));
  if (ascii == text.size()) return out;
  out.reserve(text.size() + text.size() / 2);
  DecodeCp936(text.substr(ascii), [&](char32_t c) { AppendUtf8(c, out); });
  return out;
}

Text Utf16ToCp936(std::u16string_view utf16) {
  Text out;
  out.reserve(utf16.size() * 2);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (c < 0x80 && c != 0) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() &&
               utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      ++i;  // a pair: a character beyond the code page
      out.push_back(kUnmappable);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(kUnmappable);  // a lone surrogate
    } else {
      AppendEncoded(Table(), c, out);
    }
  }
  return out;
}

std::u16string Cp936ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  DecodeCp936(text,
              [&](char32_t c) { out.push_back(static_cast<char16_t>(c)); });
  return out;
}

}  // namespace sumora
