// The filter's line stream without a process: blocks cut anywhere, one
// result line for every input line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calc/pass.h"
#include "cli/line_filter.h"

namespace sumora {
namespace {

std::string Filter(const FilterOptions& options,
                   std::initializer_list<std::string_view> blocks) {
  LineFilter filter(options);
  std::string out;
  for (std::string_view block : blocks) filter.Feed(block, out);
  filter.Finish(out);
  return out;
}

// Blocks may end anywhere: inside a line, between CR and LF, inside a
// character's bytes.
TEST(LineFilter, BlocksCutAnywhereGiveTheSameLines) {
  const FilterOptions utf8;
  const std::string whole = "1+1\r\n\xE5\x8D\x88\xE9\xA4\x90 35.5+12\n2*3";
  const std::string expected = "1+1=2\n35.5+12=47.5\n2*3=6\n";
  EXPECT_EQ(Filter(utf8, {whole}), expected);
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    for (std::size_t second = cut; second <= whole.size(); ++second) {
      const std::string_view text = whole;
      EXPECT_EQ(
          Filter(utf8, {text.substr(0, cut), text.substr(cut, second - cut),
                        text.substr(second)}),
          expected)
          << cut << " " << second;
    }
  }
  FilterOptions crlf;
  crlf.crlf = true;
  EXPECT_EQ(Filter(crlf, {"1+1\r", "\n\r", "\n"}), "1+1=2\r\n=0\r\n");
  EXPECT_EQ(Filter(utf8, {}), "");
  EXPECT_EQ(Filter(utf8, {"", ""}), "");
}

// In code page 936 a lead byte at the end of a line has no second byte: the
// line still ends at its LF and is computed as it stands (such a line once
// took the next line with it, one result line for two input lines).
TEST(LineFilter, ALoneLeadByteEndsItsLineAllTheSame) {
  FilterOptions gbk;
  gbk.gbk = true;
  gbk.crlf = true;
  for (const bool scientific : {false, true}) {
    gbk.scientific = scientific;
    EXPECT_EQ(Filter(gbk, {"1\xB0\n2+3\r\n4"}),
              CalculationPass("1\xB0", scientific, "") +
                  CalculationPass("2+3\r\n4", scientific, ""));
    EXPECT_EQ(Filter(gbk, {"1\xB0", "\r", "\n", "7\xB0\n"}),
              CalculationPass("1\xB0", scientific, "") +
                  CalculationPass("7\xB0", scientific, ""));
  }
}

}  // namespace
}  // namespace sumora
