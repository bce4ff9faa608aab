// The pass's shortcut against its plain references: plain arithmetic against
// the evaluator, the pass against the pass through the evaluator alone, over
// the tables of cases and generated lines, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/arithmetic.h"
#include "calc/pass.h"
#include "calc/script/interpreter.h"
#include "calc/standard.h"
#include "text/cp936.h"

namespace sumora {
namespace {

// Reads the whole file as raw bytes, binary so that no line break is translated; a file that
// cannot be opened gives the empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  return data.str();
}

// The expressions of the evaluator's table of cases.
std::vector<std::string> OracleExpressions() {
  // Each row's text before its first tab; a row with no tab is taken whole, since substr up to
  // npos takes the rest.
  std::vector<std::string> expressions;
  std::ifstream oracle(SUMORA_TEST_DATA_DIR "/script_oracle.tsv");
  for (std::string row; std::getline(oracle, row);) {
    expressions.push_back(row.substr(0, row.find('\t')));
  }
  return expressions;
}

// Random text over the bytes of plain arithmetic and its near misses:
// leading zeros, long and exact-edge literals, points, signs, stray
// parentheses, exponents, names.
class ArithmeticGenerator {
 public:
  explicit ArithmeticGenerator(unsigned seed) : random_(seed) {}

  std::string Next(std::size_t max_pieces) {
    // "(", ")" and each of the five operators appear twice, so each is drawn twice as often as a
    // single entry.
    static const char* const kPieces[] = {
        "0",
        "1",
        "7",
        "9",
        "12.5",
        "0.1",
        "0.2",
        "3",
        "007",
        "08",
        "2.",
        ".5",
        "1e3",
        "+",
        "-",
        "*",
        "/",
        "^",
        "(",
        "(",
        ")",
        ")",
        "+",
        "*",
        "-",
        "/",
        "^",
        "4294967296",
        "2147483648",
        "9007199254740993",
        "123456789012345678901234567",
        "0.30000000000000004",
        "1e400",
        "Math.PI",
        " ",
        ",",
        "100",
        "1000000",
        "33.333",
        "5",
        "6",
        "0.0",
        "0.",
    };
    // Between 1 and max_pieces pieces, inclusive: Next(7) joins 1 to 7 draws.
    const std::size_t pieces = Uniform(max_pieces) + 1;
    std::string text;
    for (std::size_t k = 0; k < pieces; ++k) {
      text += kPieces[Uniform(std::size(kPieces))];
    }
    return text;
  }

 private:
  // A value in [0, n - 1]; n must be at least 1 for the range to be valid.
  std::size_t Uniform(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  // A fixed seed makes every run draw the same lines with the same standard library.
  std::mt19937 random_;
};

// Plain arithmetic gives exactly the evaluator's number, or nothing; counts
// the expressions it gave a number for.
int ExpectPlainMatchesEvaluator(const std::vector<std::string>& expressions) {
  int plain_count = 0;
  for (const std::string& expression : expressions) {
    const std::optional<double> plain = PlainArithmeticValue(expression);
    // Expressions that plain arithmetic declines are left to the evaluator and not checked here.
    if (!plain) continue;
    ++plain_count;
    const script::Evaluation evaluated = script::Evaluate(expression);
    EXPECT_EQ(evaluated.failure, script::Failure::kNone) << expression;
    EXPECT_EQ(evaluated.kind, script::ValueKind::kNumber) << expression;
    // The same bits: NaN for NaN, -0 for -0.
    EXPECT_EQ(std::memcmp(&*plain, &evaluated.number, sizeof(double)), 0)
        << expression << ": " << *plain << " vs " << evaluated.number;
  }
  // The count lets callers require that the plain path actually handled enough expressions for the
  // comparison to mean something.
  return plain_count;
}

TEST(PlainArithmetic, WorkedExamples) {
  // ^ is exclusive or and binds looser than + and *: "1^3" is 1 xor 3 = 2, "1+2^3*4" is (1+2) xor
  // (3*4) = 15, and "2.^3" reads 2. as 2, giving 1.
  EXPECT_EQ(PlainArithmeticValue("12.5*(3+4)/2-7"), 36.75);
  EXPECT_EQ(PlainArithmeticValue("1^3"), 2);
  EXPECT_EQ(PlainArithmeticValue("1+2^3*4"), 3 ^ 12);
  EXPECT_EQ(PlainArithmeticValue("2.^3"), 1);
  // Subtraction and division group from the left: (8-2)-1 = 5 and (8/2)/2 = 2.
  EXPECT_EQ(PlainArithmeticValue("8-2-1"), 5);
  EXPECT_EQ(PlainArithmeticValue("8/2/2"), 2);
  // Leading zeros, signs, exponents, leading points, implied products, spaces, names and commas
  // are all declined, as are unbalanced parentheses.
  for (const char* other :
       {"", "(5+)", "()", "(1))*(", "007", "08", "-5", "1e5", ".5", "2(3)",
        "1+", "(1", "1)", "1 +2", "Math.PI", "1,2"}) {
    EXPECT_FALSE(PlainArithmeticValue(other)) << other;
  }
}

TEST(PlainArithmetic, NestingBeyondItsLimitIsLeftToTheEvaluator) {
  // Exactly kMaxPlainNesting parentheses are still handled and one more level is declined; 100000
  // levels must be declined too rather than evaluated.
  const std::string deep = std::string(kMaxPlainNesting, '(') + "1" +
                           std::string(kMaxPlainNesting, ')');
  EXPECT_EQ(PlainArithmeticValue(deep), 1);
  const std::string deeper = "(" + deep + ")";
  EXPECT_FALSE(PlainArithmeticValue(deeper));
  const std::string far =
      std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_FALSE(PlainArithmeticValue(far));
}

TEST(PlainArithmetic, GivesTheEvaluatorsNumberOnTheTableOfCases) {
  const std::vector<std::string> expressions = OracleExpressions();
  // Stops the test when the table was not found, so that an empty read cannot make the count check
  // meaningless.
  ASSERT_GT(expressions.size(), 1000u);
  EXPECT_GT(ExpectPlainMatchesEvaluator(expressions), 100);
}

TEST(PlainArithmetic, GivesTheEvaluatorsNumberOnGeneratedExpressions) {
  ArithmeticGenerator generator(20261212);
  std::vector<std::string> expressions;
  for (int k = 0; k < 40000; ++k) {
    // One line in three (k = 0, 3, 6, ...) may have up to 25 pieces; the others have up to 7.
    const std::string text = generator.Next(k % 3 ? 7 : 25);
    expressions.push_back(text);
    // Each line is also checked in the form StandardSanitizer gives it, which is the text plain
    // arithmetic receives in use.
    expressions.push_back(StandardSanitizer(text));
  }
  EXPECT_GT(ExpectPlainMatchesEvaluator(expressions), 10000);
}

// The lines of the filter's tables and generated lines, joined as the pass
// sees them.
std::vector<std::string> PassInputs() {
  std::vector<std::string> inputs;
  for (const char* name : {"/cli/everyday.txt", "/cli/scientific.txt"}) {
    std::string text =
        Utf8ToCp936(ReadFile(SUMORA_TEST_DATA_DIR + std::string(name)));
    std::string joined;
    for (char c : text) {
      // A CR goes before each LF so every line ends in CR LF, the break the pass splits on.
      if (c == '\n') joined += '\r';
      joined += c;
    }
    inputs.push_back(joined);
  }
  std::string oracle;
  for (const std::string& expression : OracleExpressions()) {
    oracle += expression + "\r\n";
  }
  // All oracle expressions go into a single input, one per line.
  inputs.push_back(oracle);
  ArithmeticGenerator generator(7);
  // Twenty blocks of 500 generated lines each, seeded apart from the plain-arithmetic test.
  for (int block = 0; block < 20; ++block) {
    std::string lines;
    for (int k = 0; k < 500; ++k) lines += generator.Next(12) + "\r\n";
    inputs.push_back(lines);
  }
  return inputs;
}

TEST(CalculationPass, GivesTheBytesOfThePassThroughTheEvaluatorAlone) {
  for (const std::string& input : PassInputs()) {
    for (const bool scientific : {false, true}) {
      // No decimals, two, a negative count that rounds to tens, and a large count.
      for (const char* decimals : {"", "2", "-1", "20"}) {
        // Both forms must give the same bytes for every input, mode and decimals text.
        EXPECT_EQ(CalculationPass(input, scientific, decimals),
                  ReferenceCalculationPass(input, scientific, decimals))
            << "scientific " << scientific << ", decimals \"" << decimals
            << "\", input starting " << input.substr(0, 80);
      }
    }
  }
}

}  // namespace
}  // namespace sumora
