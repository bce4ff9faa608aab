// The filter's line stream over any bytes, in UTF-8 or code page 936, cut
// into blocks anywhere (between CR and LF, inside a character):
//   - every input line gives exactly one result line, and blocks cut anywhere
//     give the same output as the whole input at once;
//   - each result line is the pass over that line alone;
//   - where no line ends in a lone lead byte, the output is the pass over the
//     whole text, its lines joined by CR LF, as the window computes it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pass.h"
#include "cli/line_filter.h"
#include "text/cp936.h"
#include "text/cp936_char.h"

namespace {

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "filter_fuzz: %s\n", what);
    std::abort();
  }
}

std::string Run(const sumora::FilterOptions& options,
                const std::vector<std::string_view>& blocks) {
  sumora::LineFilter filter(options);
  std::string out;
  for (std::string_view block : blocks) filter.Feed(block, out);
  filter.Finish(out);
  return out;
}

// The input's lines as the filter promises to read them: split at LF, one CR
// before the LF dropped, the last line only when it is not empty.
std::vector<std::string_view> Lines(std::string_view input) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = input.find('\n', start);
    if (lf == std::string_view::npos) break;
    std::string_view line = input.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  if (start < input.size()) lines.push_back(input.substr(start));
  return lines;
}

// A line as code page 936 text, read as the filter's options say.
sumora::Text ToText(std::string_view line, bool gbk) {
  if (!gbk) return sumora::Utf8ToCp936(line);
  sumora::Text text(line);
  for (char& c : text) {
    if (c == '\0') c = '?';
  }
  return text;
}

// Whether the text's last character is a lead byte without its second byte.
bool EndsInLoneLeadByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += sumora::CharWidthAt(text, i)) {
    if (sumora::IsLoneFinalByte(text, i)) return true;
  }
  return false;
}

// The pass's output written as the filter writes it.
std::string AsOutput(const std::string& pass, const sumora::FilterOptions& o) {
  std::string out = o.gbk ? pass : sumora::Cp936ToUtf8(pass);
  if (o.crlf) return out;
  std::string lf;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    lf.push_back(out[i]);
  }
  return lf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  sumora::FilterOptions options;
  const std::uint8_t flags = provider.ConsumeIntegral<std::uint8_t>();
  options.scientific = flags & 1;
  options.gbk = flags & 2;
  options.crlf = flags & 4;
  static const char* const kDecimals[] = {"", "2", "-1", "0", "15"};
  options.decimals = kDecimals[(flags >> 3) % 5];
  std::vector<std::size_t> cuts;
  const std::size_t cut_count = provider.ConsumeIntegralInRange(0, 8);
  for (std::size_t i = 0; i < cut_count; ++i) {
    cuts.push_back(provider.ConsumeIntegralInRange<std::size_t>(0, 64));
  }
  const std::string input = provider.ConsumeRemainingBytesAsString();

  // 1. The whole input at once, and cut into blocks.
  const std::string whole = Run(options, {input});
  std::vector<std::string_view> blocks;
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    const std::size_t length = std::min(cut, input.size() - at);
    blocks.push_back(std::string_view(input).substr(at, length));
    at += length;
  }
  blocks.push_back(std::string_view(input).substr(at));
  Require(Run(options, blocks) == whole, "blocks give another output");

  // 2. One result line for every input line, each the pass over that line.
  const std::vector<std::string_view> lines = Lines(input);
  std::size_t breaks = 0;
  for (char c : whole) breaks += c == '\n';
  Require(breaks == lines.size(), "not one result line for each input line");
  const sumora::Text decimals = options.gbk
                                    ? sumora::Text(options.decimals)
                                    : sumora::Utf8ToCp936(options.decimals);
  std::string by_line;
  bool lone_lead = false;
  for (std::string_view line : lines) {
    const sumora::Text text = ToText(line, options.gbk);
    by_line += sumora::CalculateLine(text, options.scientific, decimals);
    by_line += "\r\n";
    lone_lead = lone_lead || EndsInLoneLeadByte(text);
  }
  Require(AsOutput(by_line, options) == whole,
          "a result line is not the pass over its line");

  // 3. The pass over the whole text, where its lines are the filter's.
  if (!lone_lead && !input.empty()) {
    sumora::Text joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) joined += "\r\n";
      joined += ToText(lines[i], options.gbk);
    }
    if (input.back() == '\n') joined += "\r\n";
    const std::string pass =
        sumora::CalculationPass(joined, options.scientific, decimals);
    Require(AsOutput(pass, options) == whole,
            "the output is not the pass over the whole text");
  }
  return 0;
}
