#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace sumora {
namespace {

// Code page 936 bytes used below.
const Text kIdeographicSpace = "\xA1\xA1";
const Text kFullWidthOne = "\xA3\xB1";
const Text kAbsSign = "\xA8\x55";  // ║: its second byte is the value of "U"

TEST(ReplaceAll, LeftToRightNonOverlappingAtBoundaries) {
  struct Row {
    Text text, sought, replacement, expected;
  };
  const Row rows[] = {
      {"a+b+c", "+", "++", "a++b++c"},      // doubles once and ends
      {"aaa", "aa", "b", "ba"},             // non-overlapping
      {"", "a", "b", ""},                   // empty text
      {"abc", "", "x", "abc"},              // empty sought text
      {"a-b", "-", "", "ab"},               // deletion
      {kAbsSign + "U", "U", "", kAbsSign},  // second byte untouched
      {"\xB0\xA1\xEE\xA1", "\xA1\xEE", "X", "\xB0\xA1\xEE\xA1"},
      {"ab\xB0", "b", "c", "ac"},      // the scan reaches the lone final byte
      {"ab\xB0", "ab", "c", "c\xB0"},  // copied with the remaining bytes
      {"Math.sqrt(9)", "Math.sqrt", "sqrt", "sqrt(9)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReplaceAll(row.text, row.sought, row.replacement), row.expected)
        << row.text;
  }
}

TEST(SplitText, AtCrLf) {
  struct Row {
    Text text;
    TextArray members;
  };
  const Row rows[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\n", {"a"}},
      {"\r\na", {"", "a"}},
      {"a\rb\nc", {"a\rb\nc"}},  // lone CR and LF stay inside the line
      {"a\r\n\r\n", {"a", ""}},
      // "\r\n" hidden inside a double-byte character is no separator.
      {"\xB0\r\nx", {"\xB0\r\nx"}},
      // Lead bytes pair up from the start of the text or of a line, or from
      // the byte after any other byte.
      {"\xB0\xB0\r\nx", {"\xB0\xB0", "x"}},
      {"\xB0\xB0\xB0\r\nx", {"\xB0\xB0\xB0\r\nx"}},
      {"a\xB0\r\n\r\nb", {"a\xB0\r\n", "b"}},
      {"\r\n\xB0\r\n", {"", "\xB0\r\n"}},
      {"1\xB0\xA1\xB0\r\n2\xB0\xA1\r\n3", {"1\xB0\xA1\xB0\r\n2\xB0\xA1", "3"}},
      {"\xB0\r", {"\xB0\r"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SplitText(row.text, "\r\n"), row.members) << row.text;
  }
}

TEST(CaseAndWidth, ScanByCharacters) {
  EXPECT_EQ(ToLowerCase("SIN(0)+Cos"), "sin(0)+cos");
  EXPECT_EQ(ToLowerCase(kAbsSign + "U"), kAbsSign + "u");
  EXPECT_EQ(ToLowerCase("A\xB0"), "a\xB0");  // lone final byte kept

  struct Row {
    Text text, expected;
  };
  const Row half_width[] = {
      {"", ""},
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", "12.5"},  // １２．５
      {"\xA3\xA8\xA3\xA9", "()"},                    // （）
      {kIdeographicSpace, " "},
      {"\xA1\xAB", "~"},
      {"\xA1\xEE\xA1\xEF", "**"},                                // ☆★
      {"\xA3\xA4\xA3\xFE", "$~"},                                // ￥￣
      {"\xA1\xA3\xA1\xC1\xA1\xC2", "\xA1\xA3\xA1\xC1\xA1\xC2"},  // 。×÷ kept
      {"1\xA3", "1"},  // lone final byte dropped
      {kFullWidthOne + "\xC4\xE3", "1\xC4\xE3"},
  };
  for (const Row& row : half_width) {
    EXPECT_EQ(ToHalfWidth(row.text), row.expected) << row.text;
  }
}

TEST(RemoveAllSpaces, SpacesAndIdeographicSpacesOnly) {
  EXPECT_EQ(RemoveAllSpaces(" 1 \t2" + kIdeographicSpace + "3\r\n"),
            "1\t23\r\n");
  EXPECT_EQ(RemoveAllSpaces("a\xA1"), "a");  // lone final byte dropped
  // A1 A1 must start at a character boundary to count as a space.
  EXPECT_EQ(RemoveAllSpaces("\xB0\xA1\xA1\xA1"), "\xB0\xA1");
  EXPECT_EQ(RemoveAllSpaces("\xB0\xA1\xA1"), "\xB0\xA1");
}

// 0x80 (the euro sign) and 0xFF are characters of one byte: no double-byte
// character begins with them, so they never take the byte after them along.
TEST(EuroSignAndFF, AreCharactersOfOneByte) {
  EXPECT_FALSE(IsLeadByte('\x80'));
  EXPECT_FALSE(IsLeadByte('\xFF'));
  EXPECT_TRUE(IsLeadByte('\x81'));
  EXPECT_TRUE(IsLeadByte('\xFE'));
  // The line break after "1€" splits the text.
  EXPECT_EQ(SplitText("1\x80\r\n4", "\r\n"), (TextArray{"1\x80", "4"}));
  EXPECT_EQ(SplitText("\xFF\r\n4", "\r\n"), (TextArray{"\xFF", "4"}));
  // The byte after the sign is a character of its own.
  EXPECT_EQ(ReplaceAll("\x80"
                       "5",
                       "5", "6"),
            "\x80"
            "6");
  EXPECT_EQ(ReplaceAll("\x80"
                       "5+\x80"
                       "3",
                       "\x80", ""),
            "5+3");
  EXPECT_EQ(ToLowerCase("\x80X\xFFY"), "\x80x\xFFy");
  EXPECT_EQ(ToHalfWidth("\x80\xA3\xB1"),
            "\x80"
            "1");
  EXPECT_EQ(RemoveAllSpaces("\x80 \xFF"), "\x80\xFF");
  // At the end of a text they are whole characters, not lone final bytes.
  EXPECT_EQ(ToHalfWidth("1\x80"), "1\x80");
  EXPECT_EQ(ReplaceAll("1\x80", "x", "y"), "1\x80");
  EXPECT_EQ(CharacterCount("1\x80\xB0\xA1\xFF"), 4u);
}

}  // namespace
}  // namespace sumora
