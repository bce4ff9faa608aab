// The result-box model alone, as every shell drives it: a key typed into the
// middle of a text of 1,000 to 100,000 lines (a digit, then a line break,
// each taken back again), and a paste of 1 MB into an empty box. A key is
// meant to cost the same at any length; the paste is linear in its text.
#include <benchmark/benchmark.h>

#include <string>

#include "sample_text.h"
#include "window/result_box.h"

namespace {

using sumora::BoxLines;
using sumora::ResultBox;

// The offset of the end of line `line` in the page's text (LF lines).
std::size_t EndOfLine(const std::u16string& text, int line) {
  std::size_t at = 0;
  for (int i = 0; i <= line; ++i) at = text.find(u'\n', at) + 1;
  return at - 1;
}

void TypeInTheMiddle(benchmark::State& state, std::u16string_view key) {
  const int lines = static_cast<int>(state.range(0));
  const std::u16string text = sumora::bench::SampleText(lines, u"\n");
  ResultBox model(BoxLines::kLf);
  model.ChangeInput(0, 0, text);
  const std::size_t at = EndOfLine(text, lines / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.ChangeInput(at, at, key));
    benchmark::DoNotOptimize(
        model.ResultLineOffset(model.ResultLineForCaret(at + key.size())));
    benchmark::DoNotOptimize(model.ChangeInput(at, at + key.size(), u""));
  }
  state.SetItemsProcessed(2 * state.iterations());
}

void BM_Digit(benchmark::State& state) { TypeInTheMiddle(state, u"5"); }
void BM_LineBreak(benchmark::State& state) { TypeInTheMiddle(state, u"\n"); }
BENCHMARK(BM_Digit)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_LineBreak)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// A megabyte pasted into an empty box, and taken out again (untimed).
void BM_PasteMegabyte(benchmark::State& state) {
  const std::u16string text =
      sumora::bench::SampleTextOfBytes(1'000'000, u"\n");
  ResultBox model(BoxLines::kLf);
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.ChangeInput(0, 0, text));
    state.PauseTiming();
    model.ChangeInput(0, text.size(), u"");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_PasteMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
