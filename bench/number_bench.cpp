// The number forms on the calculator's hot path: every line of every
// keystroke reads the evaluator's answer (TextToNumber) and writes it
// (FormatNumber). Target: under 150 ns a call; the whole line has 0.4 us.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "text/number.h"

namespace {

void BM_TextToNumber(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(sumora::TextToNumber(text));
  }
}
BENCHMARK_CAPTURE(BM_TextToNumber, short, std::string_view("12.5"));
BENCHMARK_CAPTURE(BM_TextToNumber, third,
                  std::string_view("0.3333333333333333"));
BENCHMARK_CAPTURE(BM_TextToNumber, money, std::string_view("1234567.89"));
BENCHMARK_CAPTURE(BM_TextToNumber, exponent, std::string_view("1e+21"));
BENCHMARK_CAPTURE(BM_TextToNumber, digits17,
                  std::string_view("0.30000000000000004"));
BENCHMARK_CAPTURE(BM_TextToNumber, digits24_slow_path,
                  std::string_view("1.23456789012345678901234e-300"));
BENCHMARK_CAPTURE(BM_TextToNumber, infinity, std::string_view("Infinity"));
BENCHMARK_CAPTURE(BM_TextToNumber, full_width,
                  std::string_view("\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5"));

void BM_FormatNumber(benchmark::State& state, double value,
                     std::optional<std::int32_t> decimals) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sumora::FormatNumber(value, decimals));
  }
}
BENCHMARK_CAPTURE(BM_FormatNumber, short_general, 12.5, std::nullopt);
BENCHMARK_CAPTURE(BM_FormatNumber, third_general, 1.0 / 3, std::nullopt);
BENCHMARK_CAPTURE(BM_FormatNumber, money_general, 1234567.89, std::nullopt);
BENCHMARK_CAPTURE(BM_FormatNumber, short_2, 12.5, 2);
BENCHMARK_CAPTURE(BM_FormatNumber, third_2, 1.0 / 3, 2);
BENCHMARK_CAPTURE(BM_FormatNumber, money_2, 1234567.89, 2);
BENCHMARK_CAPTURE(BM_FormatNumber, tiny_general_slow_path, 1.5e-300,
                  std::nullopt);
BENCHMARK_CAPTURE(BM_FormatNumber, huge_general_slow_path, 1e21, std::nullopt);
BENCHMARK_CAPTURE(BM_FormatNumber, third_184, 1.0 / 3, 184);

// Values that change from call to call, as a text's lines give them: the
// results of lines like "12.5*(3+4)/2-7" with numbers that vary. (One value
// written again and again lets the processor learn every branch.)
void BM_FormatNumberVaried(benchmark::State& state) {
  std::vector<double> values;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> tenths(0, 999), digit(1, 9), small(0, 99);
  for (int i = 0; i < 4096; ++i) {
    values.push_back(tenths(random) / 10.0 * (digit(random) + digit(random)) /
                         digit(random) -
                     small(random));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        sumora::FormatNumber(values[i++ % values.size()], std::nullopt));
  }
}
BENCHMARK(BM_FormatNumberVaried);

// The pair one line costs: the answer read, then written.
void BM_ReadThenFormat(benchmark::State& state) {
  const std::string_view answer = "0.3333333333333333";
  for (auto _ : state) {
    benchmark::DoNotOptimize(answer);
    benchmark::DoNotOptimize(
        sumora::FormatNumber(sumora::TextToNumber(answer), std::nullopt));
  }
}
BENCHMARK(BM_ReadThenFormat);

}  // namespace

BENCHMARK_MAIN();
