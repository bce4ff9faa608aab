#include "text/cp936.h"

#include <gtest/gtest.h>

#include <string>

namespace sumora {
namespace {

struct Row {
  const char* utf8;
  Text cp936;
};

// Characters the window and the pipeline rely on, with their code page bytes.
const Row kRows[] = {
    {"1+2", "1+2"},
    {"\xEF\xBC\x91\xEF\xBC\x92", "\xA3\xB1\xA3\xB2"},  // １２
    {"\xEF\xBC\x88\xEF\xBC\x89", "\xA3\xA8\xA3\xA9"},  // （）
    {"\xEF\xBC\x8E\xEF\xBC\x8B", "\xA3\xAE\xA3\xAB"},  // ．＋
    {"\xE3\x80\x80", "\xA1\xA1"},                      // ideographic space
    {"\xC3\x97\xC3\xB7", "\xA1\xC1\xA1\xC2"},          // × ÷
    {"\xE2\x98\x86", "\xA1\xEE"},                      // ☆
    {"\xE2\x88\x9A", "\xA1\xCC"},                      // √
    {"\xE2\x95\x91", "\xA8\x55"},                      // ║
    {"\xE3\x8F\x92", "\xA9\x53"},                      // ㏒
    {"\xE3\x8F\x91", "\xA9\x52"},                      // ㏑
    {"\xE2\x95\xA0", "\xA8\x64"},                      // ╠
    {"\xE2\x95\xAC", "\xA8\x70"},                      // ╬
    {"\xE2\x95\xA3", "\xA8\x67"},                      // ╣
    {"\xE2\x8A\xBF", "\xA8\x53"},                      // ⊿
    {"\xE2\x88\x9F", "\xA8\x4E"},                      // ∟
    {"\xE2\x88\xA0", "\xA1\xCF"},                      // ∠
    {"\xE5\x8D\x88\xE9\xA4\x90", "\xCE\xE7\xB2\xCD"},  // 午餐
    {"\xE2\x82\xAC", "\x80"},                          // € is one byte
};

TEST(Cp936, RoundTripsTheCharactersTheCalculatorUses) {
  for (const Row& row : kRows) {
    EXPECT_EQ(Utf8ToCp936(row.utf8), row.cp936) << row.utf8;
    EXPECT_EQ(Cp936ToUtf8(row.cp936), row.utf8) << row.utf8;
    const std::u16string utf16 = Cp936ToUtf16(row.cp936);
    EXPECT_EQ(Utf16ToCp936(utf16), row.cp936) << row.utf8;
  }
  EXPECT_EQ(Cp936ToUtf16("\xA1\xEE"
                         "1"),
            u"\u26061");
}

TEST(Cp936, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp936("1\xF0\x9F\x98\x80+2"), "1?+2");  // an emoji
  EXPECT_EQ(Utf16ToCp936(u"1\U0001F600+2"), "1?+2");      // surrogate pair
  EXPECT_EQ(Utf16ToCp936(std::u16string(u"a") + char16_t(0xD800) + u"b"),
            "a?b");                                       // lone surrogate
  EXPECT_EQ(Utf8ToCp936("\xD7\x90"), "?");                // Hebrew alef
  EXPECT_EQ(Utf8ToCp936(std::string("a\0b", 3)), "a?b");  // never a zero byte
  // Malformed UTF-8: a stray continuation byte, a truncated sequence, an
  // overlong form, an encoded surrogate.
  EXPECT_EQ(Utf8ToCp936("a\x80"
                        "b"),
            "a?b");
  EXPECT_EQ(Utf8ToCp936("a\xE4\xB8"), "a??");
  EXPECT_EQ(Utf8ToCp936("\xC0\xAF"), "??");
  EXPECT_EQ(Utf8ToCp936("\xED\xA0\x80"), "???");
}

// The table is Windows' own: the same bytes on every platform, the
// user-defined areas (private-use characters) included.
TEST(Cp936, WindowsTableOnEveryPlatform) {
  const struct {
    std::u16string utf16;
    Text cp936;
  } rows[] = {
      {u"\u4E02", "\x81\x40"},  // the first pair of the code page
      {u"\u9FA5", "\xFD\x9B"}, {u"\uE4C6", "\xA1\x40"},  // user-defined areas
      {u"\uE000", "\xAA\xA1"}, {u"\uE765", "\xA7\xA0"},
      {u"\u20AC", "\x80"},     {u"\uFFE5", "\xA3\xA4"},  // ￥
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Cp936ToUtf16(row.cp936), row.utf16);
    EXPECT_EQ(Utf16ToCp936(row.utf16), row.cp936);
  }
  // A trail of 0x7F or below 0x40 is no pair.
  EXPECT_EQ(Cp936ToUtf16("\x81\x7F"), u"\uFFFD\u007F");
  EXPECT_EQ(Cp936ToUtf16("\x81\x3F"), u"\uFFFD?");
}

TEST(Cp936, InvalidBytesBecomeReplacementCharacters) {
  // A lead byte at the end, a lead byte whose trail is no character (the
  // trail is then read on its own), and 0xFF.
  EXPECT_EQ(Cp936ToUtf8("1\xA3"), "1\xEF\xBF\xBD");
  EXPECT_EQ(Cp936ToUtf8("\x81\x30"
                        "5"),
            "\xEF\xBF\xBD"
            "05");
  EXPECT_EQ(Cp936ToUtf16("\xFF"), u"\uFFFD");
  EXPECT_EQ(Cp936ToUtf8(""), "");
}

// The scan reads whole words; every byte that ends plain ASCII must count,
// at every place in the word and in the bytes after the last whole word.
TEST(IsPlainAscii, FindsTheOneByteThatIsNotAtAnyPlace) {
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string plain(length, 'a');
    EXPECT_TRUE(IsPlainAscii(plain)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char odd : {'\0', '\x80', '\x81', '\xFF', '\x7F', '\x01'}) {
        std::string text = plain;
        text[at] = odd;
        const bool expected = odd == '\x7F' || odd == '\x01';
        EXPECT_EQ(IsPlainAscii(text), expected)
            << "length " << length << ", byte " << int(odd) << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace sumora

namespace sumora {
namespace {

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  const std::pair<std::u16string_view, std::string_view> rows[] = {
      {u"", ""},
      {u"1+1=2", "1+1=2"},
      {u"午餐€", "\xe5\x8d\x88\xe9\xa4\x90\xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},  // a pair
      {std::u16string_view(u"a\xd83d"
                           "b",
                           3),
       "a\xef\xbf\xbd"
       "b"},                                                // lone high
      {std::u16string_view(u"\xde00", 1), "\xef\xbf\xbd"},  // lone low
  };
  for (const auto& [utf16, utf8] : rows) {
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
  }
}

TEST(Utf8ToUtf16, DecodesPairsAndReplacesBadSequencesByteByByte) {
  const std::pair<std::string_view, std::u16string_view> rows[] = {
      {"", u""},
      {"1+1=2\r\n", u"1+1=2\r\n"},
      {"\xe5\x8d\x88\xe9\xa4\x90\xe2\x82\xac", u"午餐€"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},      // a pair
      {"a\xe5\x8d", u"a\xfffd\xfffd"},          // cut short
      {"\xc0\xaf", u"\xfffd\xfffd"},            // overlong
      {"\xed\xa0\x80", u"\xfffd\xfffd\xfffd"},  // a surrogate
      {"\xff"
       "1",
       u"\uFFFD1"},
  };
  for (const auto& [utf8, utf16] : rows) {
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
    // Back again: what was a character is the same bytes.
    if (utf16.find(u'\xfffd') == utf16.npos) {
      EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
    }
  }
}

}  // namespace
}  // namespace sumora
