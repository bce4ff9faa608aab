// The text operations the step-by-step references are written with
// (text_operations.h): byte cuts that clamp, searches at character
// boundaries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text_operations.h"

namespace sumora::test_support {
namespace {

// Code page 936 bytes used below.
const Text kAbsSign = "\xA8\x55";  // ║: its second byte is the value of "U"

TEST(TextCuts, CountRawBytesAndClamp) {
  struct Row {
    Text text;
    TextPos p, n;
    Text mid;
  };
  const Row rows[] = {
      {"abc", 0, 1, ""},  {"abc", 4, 1, ""},           {"", 1, 1, ""},
      {"abc", 2, 1, "b"}, {"abc", 2, 99, "bc"},        {"abc", 1, 0, ""},
      {"abc", -5, 2, ""}, {"\xB0\xA1x", 2, 1, "\xA1"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TextMid(row.text, row.p, row.n), row.mid)
        << row.text << " p=" << row.p << " n=" << row.n;
  }
  EXPECT_EQ(TextLeft("", 1), "");
  EXPECT_EQ(TextRight("", 1), "");
  EXPECT_EQ(TextLeft("abc", 10), "abc");
  EXPECT_EQ(TextRight("abc", 10), "abc");
  EXPECT_EQ(TextRight("abc", 0), "");
  EXPECT_EQ(TextLeft("abc", -1), "");
  EXPECT_EQ(TextLeft("\xB0\xA1", 1), "\xB0");  // half a character
  EXPECT_EQ(TextLength("\xB0\xA1"
                       "a"),
            3);
}

TEST(FindText, EmptySoughtTextIsFoundInAnyNonEmptyText) {
  EXPECT_EQ(FindText("()+*-/^", ""), 1);
  EXPECT_EQ(FindText("", ""), -1);
  EXPECT_EQ(FindTextReverse("()+*-/^", ""), 1);
  EXPECT_EQ(FindTextReverse("", ""), -1);
  EXPECT_EQ(FindText("", "a"), -1);
}

TEST(FindText, FindsAtCharacterBoundariesOnly) {
  EXPECT_EQ(FindText("#12", "#"), 1);
  EXPECT_EQ(FindTextReverse("12#", "#"), 3);
  EXPECT_EQ(FindTextReverse("aaa", "aa"), 2);  // overlapping occurrences
  EXPECT_EQ(FindText("abcabc", "ca"), 3);
  EXPECT_EQ(FindText("ab", "abc"), -1);
  // "U" is the second byte of ║ and is not a character there.
  EXPECT_EQ(FindText(kAbsSign, "U"), -1);
  EXPECT_EQ(FindText(kAbsSign + "U", "U"), 3);
  // A1 EE straddles the two characters B0 A1 and EE A1.
  EXPECT_EQ(FindText("\xB0\xA1\xEE\xA1", "\xA1\xEE"), -1);
  EXPECT_EQ(FindTextReverse("\xB0\xA1\xEE\xA1", "\xA1\xEE"), -1);
  // A lone final byte is still a candidate, and the last one.
  EXPECT_EQ(FindText("a\xB0", "\xB0"), 2);
}

TEST(ReplaceAt, ClampsPositionAndCount) {
  struct Row {
    Text text;
    TextPos p, k;
    std::optional<std::string_view> replacement;
    Text expected;
  };
  const Row rows[] = {
      {"abc", 0, 1, std::nullopt, "bc"},
      {"abc", 1, 1, std::nullopt, "bc"},
      {"abc", 9, 1, "d", "abcd"},
      {"abc", 3, 5, std::nullopt, "ab"},
      {"abc", 2, 0, "X", "aXbc"},
      {"abc", 2, -3, std::nullopt, "abc"},
      {"abc", 2, 1, "", "ac"},
      {"abc", 2, 1, "*(", "a*(c"},
      {"", 1, 1, "#", "#"},
      {"\xB0\xA1", 2, 1, std::nullopt, "\xB0"},  // byte-wise: splits
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReplaceAt(row.text, row.p, row.k, row.replacement), row.expected)
        << row.text << " p=" << row.p << " k=" << row.k;
  }
}

TEST(ConcatAndCompare, BytesInOrderUnsignedComparison) {
  EXPECT_EQ(ConcatText({"#", "12", "", "#"}), "#12#");
  EXPECT_EQ(ConcatText({"", ""}), "");
  EXPECT_EQ(CompareText("", ""), 0);
  EXPECT_EQ(CompareText(std::string_view(), ""), 0);
  EXPECT_EQ(CompareText("a", "b"), -1);
  EXPECT_EQ(CompareText("ab", "a"), 1);
  EXPECT_EQ(CompareText("a", "ab"), -1);
  EXPECT_EQ(CompareText("\xB0", "a"), 1);  // 0xB0 is above 0x61
}

}  // namespace
}  // namespace sumora::test_support
