#include "calc/scientific.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scientific_step_by_step.h"
#include "text/text.h"

namespace sumora {
namespace {

// Code page 936 bytes of the characters the cases use.
#define FW_OPEN "\xA3\xA8"   // （
#define FW_CLOSE "\xA3\xA9"  // ）
#define ROOT "\xA1\xCC"      // √
#define ABS_SIGN "\xA8\x55"  // ║, the abs placeholder

struct RewriteCase {
  std::string_view line;
  std::string_view expression;
  std::string_view snapshot;
};

void ExpectRewrites(const RewriteCase& c) {
  const ScientificRewrite rewrite = ScientificRewriter(c.line);
  EXPECT_EQ(rewrite.expression, c.expression) << c.line;
  EXPECT_EQ(rewrite.snapshot, c.snapshot) << c.line;
}

TEST(ScientificRewriterTest, FunctionNamesAndTheFilter) {
  const RewriteCase cases[] = {
      {"sqrt(16)+2^3", "Math.sqrt(16)+Math.pow(2,3)", "Math.sqrt(16)+2^3"},
      {"SIN(0)", "Math.sin(0)", "Math.sin(0)"},
      {"asin(1)", "Math.asin(1)", "Math.asin(1)"},
      {"basin(1)", "Math.asin(1)", "Math.asin(1)"},
      {ROOT "(9)", "Math.sqrt(9)", "Math.sqrt(9)"},
      {"sqrt 9", "Math.sqrt9", "Math.sqrt9"},
      {"pow(2,10)", "Math.pow(210)", "Math.pow(210)"},
      {"3,000 + 1", "3000+1", "3000+1"},
      {"2x+1", "2+1", "2+1"},
      {"", "", ""},
      {"\xCE\xE7\xB2\xCD \xD2\xFB\xC1\xCF", "", ""},  // 午餐 饮料
      // Every name, in the order that keeps the inverse ones whole.
      {"atan(1)+acos(1)+tan(1)+cos(1)+log(2)*exp(1)-abs(-1)",
       "Math.atan(1)+Math.acos(1)+Math.tan(1)+Math.cos(1)+Math.log(2)*"
       "Math.exp(1)-Math.abs(-1)",
       "Math.atan(1)+Math.acos(1)+Math.tan(1)+Math.cos(1)+Math.log(2)*"
       "Math.exp(1)-Math.abs(-1)"},
      // An earlier name wins over a later one that overlaps it.
      {"cosqrt(4)", "Math.sqrt(4)", "Math.sqrt(4)"},
      {"tangent(0)", "Math.tan(0)", "Math.tan(0)"},
      // A placeholder the user typed counts like a name.
      {ABS_SIGN "(-2)", "Math.abs(-2)", "Math.abs(-2)"},
      // A double-byte character goes whole, with a second byte that looks
      // like a digit; so does a lone final byte.
      {"\x81"
       "5+1",
       "+1", "+1"},
      {"7\xA8", "7", "7"},
  };
  for (const RewriteCase& c : cases) ExpectRewrites(c);
}

TEST(ScientificRewriterTest, Percentages) {
  // Beyond the single range: the general form of an infinity.
  const std::string beyond = "1" + std::string(39, '0') + "%";
  const RewriteCase cases[] = {
      {beyond, "Infinity", "Infinity"},
      {"200*15%", "200*0.15", "200*0.15"},
      {"50%+20%", "0.5+0.2", "0.5+0.2"},
      {"12.3%", "0.1230000019073", "0.1230000019073"},
      {"5%3", "0.053", "0.053"},
      {"1.2.3%", "0.01200000047684", "0.01200000047684"},
      {".%", "0", "0"},
      {"100%%", "0.01", "0.01"},
      {FW_OPEN "50%" FW_CLOSE "*2", "(0.5)*2", FW_OPEN "0.5" FW_CLOSE "*2"},
      {"2^50%", "Math.pow(2,0.5)", "2^0.5"},
      {"%5", "%5", "%5"},
      {"0.01%", "9.999999776483e-005", "9.999999776483e-005"},
      // A value in exponent form: only its exponent digits meet the next "%".
      {"0.01%%", "9.999999776483e-0.05", "9.999999776483e-0.05"},
      // A value joins the digits after it: 0.012%.
      {"1%2%", "0.0001200000010431", "0.0001200000010431"},
  };
  for (const RewriteCase& c : cases) ExpectRewrites(c);
}

TEST(ScientificRewriterTest, Powers) {
  const RewriteCase cases[] = {
      {FW_OPEN "1+2^3" FW_CLOSE, "(1+Math.pow(2,3))", FW_OPEN "1+2^3" FW_CLOSE},
      {"1.5^2", "Math.pow(1.5,2)", "1.5^2"},
      {"2^(3)", "Math.pow(2,(3))", "2^(3)"},
      // Full-width parentheses count, and are shown as typed.
      {"2^" FW_OPEN "1+1" FW_CLOSE, "Math.pow(2,(1+1))",
       "2^" FW_OPEN "1+1" FW_CLOSE},
      // From the right: an exponent may be a power already rewritten.
      {"2^3^2", "Math.pow(2,Math.pow(3,2))", "2^3^2"},
      {"2^0.5^2", "Math.pow(2,Math.pow(0.5,2))", "2^0.5^2"},
      {"2^-3^2", "Math.pow(2,-Math.pow(3,2))", "2^-3^2"},
      // Signs: one before the exponent belongs to it; one before the base
      // stays outside the call.
      {"2^-1", "Math.pow(2,-1)", "2^-1"},
      {"2^+1", "Math.pow(2,+1)", "2^+1"},
      {"-2^2", "-Math.pow(2,2)", "-2^2"},
      {"10^-2*5", "Math.pow(10,-2)*5", "10^-2*5"},
      // Groups and calls on either side.
      {"(1+2)^2", "Math.pow((1+2),2)", "(1+2)^2"},
      {"(2^3)^2", "Math.pow((Math.pow(2,3)),2)", "(2^3)^2"},
      {"2^(1+2)", "Math.pow(2,(1+2))", "2^(1+2)"},
      {"sqrt(2)^2", "Math.pow(Math.sqrt(2),2)", "Math.sqrt(2)^2"},
      {"abs(-2)^3", "Math.pow(Math.abs(-2),3)", "Math.abs(-2)^3"},
      {"2^sqrt(4)", "Math.pow(2,Math.sqrt(4))", "2^Math.sqrt(4)"},
      {"asin(1)^cos(0)", "Math.pow(Math.asin(1),Math.cos(0))",
       "Math.asin(1)^Math.cos(0)"},
      {"2^(3)^(4)", "Math.pow(2,Math.pow((3),(4)))", "2^(3)^(4)"},
      {"2^3+4^(5)+6^7", "Math.pow(2,3)+Math.pow(4,(5))+Math.pow(6,7)",
       "2^3+4^(5)+6^7"},
      {"3%^2", "Math.pow(0.03,2)", "0.03^2"},
      // A "^" without a base or an exponent stays; its neighbours still
      // become powers.
      {"2^", "2^", "2^"},
      {"^2", "^2", "^2"},
      {"2^^3", "2^^3", "2^^3"},
      {"2^--1", "2^--1", "2^--1"},
      {"2^(3", "2^(3", "2^(3"},
      {"2)^3", "2)^3", "2)^3"},
      {"(2^3", "(Math.pow(2,3)", "(2^3"},
      {"2^3^", "Math.pow(2,3)^", "2^3^"},
      {"sqrt 9^2", "Math.sqrtMath.pow(9,2)", "Math.sqrt9^2"},
      {"2^sqrt 9", "2^Math.sqrt9", "2^Math.sqrt9"},
  };
  for (const RewriteCase& c : cases) ExpectRewrites(c);
}

TEST(ScientificRewriterTest, FullWidthFormsAndTimesAndDivideSigns) {
  const RewriteCase cases[] = {
      // １＋２×３, １０÷４
      {"\xA3\xB1\xA3\xAB\xA3\xB2\xA1\xC1\xA3\xB3", "1+2*3", "1+2*3"},
      {"\xA3\xB1\xA3\xB0\xA1\xC2\xA3\xB4", "10/4", "10/4"},
      // ２＾３×５０％
      {"\xA3\xB2\xA3\xDE\xA3\xB3\xA1\xC1\xA3\xB5\xA3\xB0\xA3\xA5",
       "Math.pow(2,3)*0.5", "2^3*0.5"},
      // ＳＱＲＴ（９）．５: full-width letters name nothing and go; the
      // full-width parentheses keep their own step.
      {"\xA3\xD3\xA3\xD1\xA3\xD2\xA3\xD4" FW_OPEN "9" FW_CLOSE
       "\xA3\xAE\xA3\xB5",
       "(9).5", FW_OPEN "9" FW_CLOSE ".5"},
      // ＬＯＧ：log(8), a label in front of a call, as the about text has it.
      {"\xA3\xCC\xA3\xCF\xA3\xC7\xA3\xBA"
       "log(8)",
       "Math.log(8)", "Math.log(8)"},
      // Other signs still go: 。 ★ ～ and the ideographic space.
      {"1\xA1\xA3"
       "2\xA1\xEF"
       "3\xA1\xAB"
       "4\xA1\xA1"
       "5",
       "12345", "12345"},
      // × and ÷ only as whole characters.
      {"\x81\xA1\xC1\xA1"
       "2",
       "2", "2"},
  };
  for (const RewriteCase& c : cases) ExpectRewrites(c);
}

// --- Against the line-by-line reading of the steps -------------------------

TEST(ScientificRewriterTest, AgreesWithSearchingFromTheStartEveryTime) {
  // Pieces that meet in every way the steps care about: digits and dots
  // around "%" and "^", parentheses of both widths, names and placeholders,
  // letters the filter deletes (also "e" of an exponent form), a double-byte
  // character whose second byte is a digit, bytes from 0x80 up that start no
  // double-byte character, the ideographic space, and a lone final byte.
  const std::vector<std::string> pieces = {
      "1",
      "2",
      "0",
      "9",
      ".",
      "%",
      "%%",
      "^",
      "^(",
      "(",
      ")",
      FW_OPEN,
      FW_CLOSE,
      "+",
      "-",
      "*",
      "/",
      " ",
      "x",
      "e",
      "e-",
      ",",
      "12.5",
      "0.01",
      "3",
      "sqrt",
      "pow",
      "sin",
      "asin",
      "SIN",
      "ta",
      "n",
      ROOT,
      "\x81"
      "5",
      "\xB0\xA1",
      "\x80",
      "\xFF",
      "\xA1\xA1",
      "1e39",
      "1000000000000000000000000000000000000000",
      "^-",
      "^+",
      "-",
      "abs",
      "\xA1\xC1",   // ×
      "\xA1\xC2",   // ÷
      "\xA3\xB2",   // ２
      "\xA3\xDE",   // ＾
      "\xA3\xA5",   // ％
      "\xA3\xD3",   // Ｓ
      "\xA3\xC9",   // Ｉ
      "\xA3\xCE"};  // Ｎ
  std::mt19937 random(7);
  for (int round = 0; round < 30000; ++round) {
    std::string line;
    const int count = static_cast<int>(random() % 14);
    for (int i = 0; i < count; ++i) line += pieces[random() % pieces.size()];
    if (random() % 16 == 0) line += '\xA8';
    const ScientificRewrite expected = test_support::ScientificStepByStep(line);
    const ScientificRewrite actual = ScientificRewriter(line);
    ASSERT_EQ(actual.expression, expected.expression) << line;
    ASSERT_EQ(actual.snapshot, expected.snapshot) << line;
  }
}

TEST(ScientificRewriterTest, LongRunsOfReplacementsAgreeWithSearchingAgain) {
  // Each replacement of these lines meets the next: the value of "1%" joins
  // the next "1%", each call is followed by "^" and digits.
  for (const std::string_view unit : {"1%", "2^2", "2^(2)", "9.5%%", "3^4%"}) {
    std::string line;
    while (line.size() < 3000) line += unit;
    const ScientificRewrite expected = test_support::ScientificStepByStep(line);
    const ScientificRewrite actual = ScientificRewriter(line);
    EXPECT_EQ(actual.expression, expected.expression) << unit;
    EXPECT_EQ(actual.snapshot, expected.snapshot) << unit;
  }
}

TEST(ScientificRewriterTest, MegabyteLinesAreRewrittenWhole) {
  // Searching from the start after every replacement would take hours here.
  constexpr std::size_t kUnits = 350000;  // "2^2" repeated: about 1 MB
  std::string powers;
  for (std::size_t i = 0; i < kUnits; ++i) powers += "2^2";
  // 2^22^22^2...: from the right, every "^" becomes a call whose exponent
  // is the call made just before it.
  const ScientificRewrite rewrite = ScientificRewriter(powers);
  std::size_t calls = 0;
  for (std::size_t at = rewrite.expression.find("Math.pow(2,Math.pow(22,");
       at != Text::npos; at = rewrite.expression.find("Math.pow(", at + 1)) {
    ++calls;
  }
  EXPECT_EQ(calls, kUnits);
  EXPECT_TRUE(rewrite.expression.ends_with(",2" + std::string(kUnits, ')')));
  EXPECT_EQ(rewrite.snapshot, powers);

  // Groups nested a megabyte deep, each with a power on its right.
  std::string nested(kUnits, '(');
  for (std::size_t i = 0; i < kUnits; ++i) nested += ")^2";
  const ScientificRewrite deep = ScientificRewriter(nested);
  EXPECT_EQ(deep.expression.find('^'), Text::npos);
  EXPECT_TRUE(deep.expression.starts_with("Math.pow((Math.pow((Math.pow(("));
  EXPECT_TRUE(deep.expression.ends_with("),2)),2)"));

  std::string percentages;
  for (std::size_t i = 0; i < 500000; ++i) percentages += "1%";
  const ScientificRewrite rewritten = ScientificRewriter(percentages);
  EXPECT_EQ(rewritten.expression.find('%'), Text::npos);
  EXPECT_EQ(rewritten.expression, rewritten.snapshot);
}

}  // namespace
}  // namespace sumora
