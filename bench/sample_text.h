// The text the latency benchmarks of both windows type into and paste:
// lines of the kind people compute, prices, sums and a little noise.
#ifndef SUMORA_BENCH_SAMPLE_TEXT_H_
#define SUMORA_BENCH_SAMPLE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace sumora::bench {

// `lines` lines joined by line_break, each ending in its number.
inline std::u16string SampleText(int lines, std::u16string_view line_break) {
  static constexpr std::u16string_view kLines[] = {
      u"午餐 35.5 + 饮料 12",
      u"3x+（2",
      u"房租 2400/3",
      u"(1+2)*3-4/5",
      u"12.5%*8",
      u"油费 300 + 停车 15 + 过路 45",
      u"2^10",
      u"备注：无",
  };
  std::u16string text;
  for (int i = 0; i < lines; ++i) {
    if (i > 0) text.append(line_break);
    text.append(kLines[i % 8]);
    const std::string number = std::to_string(i);
    text.append(number.begin(), number.end());
  }
  return text;
}

// The bytes of the text in UTF-8 (the sample has no surrogate pairs).
inline std::size_t Utf8Bytes(std::u16string_view text) {
  std::size_t bytes = 0;
  for (char16_t c : text) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  return bytes;
}

// A sample of whole lines that is at least `bytes` long in UTF-8: "a 1 MB
// paste" means this with 1,000,000.
inline std::u16string SampleTextOfBytes(std::size_t bytes,
                                        std::u16string_view line_break) {
  int lines = 4096;
  std::u16string text = SampleText(lines, line_break);
  while (Utf8Bytes(text) < bytes) text = SampleText(lines += 4096, line_break);
  return text;
}

}  // namespace sumora::bench

#endif  // SUMORA_BENCH_SAMPLE_TEXT_H_
