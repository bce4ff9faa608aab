// The calculation pass over a mixed corpus of realistic lines: everyday sums
// written with words, full-width forms, broken input, in both modes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pass.h"
#include "text/cp936.h"

namespace {

// UTF-8 here; the pass sees code page 936 bytes.
const char* const kLines[] = {
    "午餐 35.5 + 饮料 12",
    "房租 2,000 + 水电 150.5",
    "12.5*(3+4)/2-7",
    "１２＋３４．５",
    "3x+（2",
    ".5++2)(",
    "(1+2)*3-4/5",
    "打车 23 + 地铁 4 + 公交 2",
    "1/3",
    "2*(3+4",
    "总计：128.8 × 3",
    "100-25.5-13.25",
    "50%+20%",
    "sqrt(16)+2^3",
    "sin(0)+cos(0)",
    "200*15%",
    "",
    "abc",
    "8/(2(1+1))",
    "1e5",
};

std::string Corpus(int copies) {
  std::string text;
  for (int i = 0; i < copies; ++i) {
    for (const char* line : kLines) {
      text += sumora::Utf8ToCp936(line);
      text += "\r\n";
    }
  }
  return text;
}

constexpr int kCopies = 500;
constexpr int kLinesPerPass = kCopies * static_cast<int>(std::size(kLines));

// As many lines of the same kinds with numbers that change from line to
// line, as a real text has them: the corpus above repeats 20 lines, which
// lets the processor learn every branch of them.
std::string VariedCorpus(int lines) {
  const char* const kForms[] = {
      "午餐 {} + 饮料 {}",
      "{}*({}+{})/{}-{}",
      "房租 {}/{}",
      "{}-{}-{}",
      "{}%+{}%",
      "sqrt({})+{}^2",
      "{}*{}%",
      "打车 {} + 地铁 {}",
  };
  std::mt19937 random(42);
  std::uniform_int_distribution<int> tenths(1, 99999);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = kForms[i % std::size(kForms)];
    for (std::size_t at; (at = line.find("{}")) != std::string::npos;) {
      const int n = tenths(random);
      line.replace(at, 2,
                   std::to_string(n / 10) + "." + std::to_string(n % 10));
    }
    text += sumora::Utf8ToCp936(line);
    text += "\r\n";
  }
  return text;
}

using PassFunction = sumora::Text (*)(std::string_view, bool, std::string_view);

void RunPass(benchmark::State& state, bool scientific, const char* decimals,
             const std::string& input = Corpus(kCopies),
             PassFunction pass = sumora::CalculationPass) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(pass(input, scientific, decimals));
  }
  state.SetItemsProcessed(state.iterations() * kLinesPerPass);
  // Seconds per line, printed with an SI prefix ("350n" is 350 ns a line).
  state.counters["per_line"] = benchmark::Counter(
      kLinesPerPass, benchmark::Counter::kIsIterationInvariantRate |
                         benchmark::Counter::kInvert);
}

void BM_PassStandard(benchmark::State& state) { RunPass(state, false, ""); }
void BM_PassStandardDecimals(benchmark::State& state) {
  RunPass(state, false, "2");
}
void BM_PassScientific(benchmark::State& state) { RunPass(state, true, ""); }
void BM_PassStandardVaried(benchmark::State& state) {
  RunPass(state, false, "", VariedCorpus(kLinesPerPass));
}
void BM_PassScientificVaried(benchmark::State& state) {
  RunPass(state, true, "", VariedCorpus(kLinesPerPass));
}
// The same lines through the reference pass, every expression through the
// evaluator: what plain arithmetic (calc/arithmetic.h) saves the pass.
void BM_ReferencePassStandardVaried(benchmark::State& state) {
  RunPass(state, false, "", VariedCorpus(kLinesPerPass),
          sumora::ReferenceCalculationPass);
}
void BM_ReferencePassScientificVaried(benchmark::State& state) {
  RunPass(state, true, "", VariedCorpus(kLinesPerPass),
          sumora::ReferenceCalculationPass);
}

BENCHMARK(BM_PassStandard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassStandardDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassScientific)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassStandardVaried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassScientificVaried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencePassStandardVaried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencePassScientificVaried)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
