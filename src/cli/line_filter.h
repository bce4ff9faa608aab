// The filter's stream of lines: bytes in, result lines out, in blocks of any
// size, with no I/O of its own (src/cli/main.cpp reads and writes the
// streams).
//
// Every input line gives exactly one result line, "display form=value",
// whatever the input holds: lines end in LF or CR LF (one CR before the LF
// belongs to the line end; any other CR stays in its line), and the last line
// needs no line end. Each line is computed by itself, as the window computes
// it. Memory stays bounded by the longest line.
//   Feed("1+1\r\n2*", out); Feed("3", out); Finish(out)
//     -> out == "1+1=2\n2*3=6\n"
#ifndef SUMORA_CLI_LINE_FILTER_H_
#define SUMORA_CLI_LINE_FILTER_H_

#include <string>
#include <string_view>

#include "text/text.h"

namespace sumora {

struct FilterOptions {
  bool scientific = false;
  bool crlf = false;  // result lines end in CR LF, not LF
  // Input and output are code page 936 bytes, not UTF-8. A zero byte of the
  // input reads as "?" (a text never holds one); UTF-8 input that code page
  // 936 cannot hold, or that is not UTF-8, reads as "?" too.
  bool gbk = false;
  std::string decimals;  // the decimal places box as typed, input encoding
};

class LineFilter {
 public:
  explicit LineFilter(const FilterOptions& options);

  // Takes the next bytes of the input and appends the result line of every
  // line they complete to out.
  void Feed(std::string_view bytes, std::string& out);

  // Ends the input: appends the result line of a last line that had no line
  // end (nothing when the input ended with its line end, or was empty).
  void Finish(std::string& out);

 private:
  // The line as code page 936 text: the input itself where it needs no
  // conversion, otherwise converted into converted_.
  std::string_view ToText(std::string_view raw);
  // Appends the result line of one input line (without its line end).
  void Emit(std::string_view raw, std::string& out);

  bool scientific_;
  bool gbk_;
  Text decimals_;
  std::string_view line_break_;
  std::string carry_;  // the start of a line whose end has not come yet
  Text converted_;
};

}  // namespace sumora

#endif  // SUMORA_CLI_LINE_FILTER_H_
