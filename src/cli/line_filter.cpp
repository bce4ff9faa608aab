/*
 * Splits incoming blocks of bytes into lines and keeps an unfinished line in carry_ across Feed
 * calls. Emit turns each line into code page 936 text through ToText, appends its result line,
 * converts that result back to UTF-8 unless in gbk mode, then adds the line break. Finish emits a
 * last line that had no line end.
 */
#include "cli/line_filter.h"

#include "calc/pass.h"
#include "text/cp936.h"

namespace sumora {

LineFilter::LineFilter(const FilterOptions& options)
    : scientific_(options.scientific),
      gbk_(options.gbk),
      decimals_(options.gbk ? Text(options.decimals)
                            : Utf8ToCp936(options.decimals)),
      line_break_(options.crlf ? "\r\n" : "\n") {}

void LineFilter::Feed(std::string_view bytes, std::string& out) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) break;
    std::string_view line = bytes.substr(start, lf - start);
    // A line begun in an earlier block is completed in carry_, which is cleared only after Emit
    // because line then views it.
    if (!carry_.empty()) {
      carry_.append(line);
      line = carry_;
    }
    // Only the one CR right before the LF is removed; any other CR stays in the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Emit(line, out);
    carry_.clear();
    start = lf + 1;
  }
  carry_.append(bytes.substr(start));
}

void LineFilter::Finish(std::string& out) {
  if (carry_.empty()) return;
  Emit(carry_, out);
  carry_.clear();
}

std::string_view LineFilter::ToText(std::string_view raw) {
  // Plain ASCII holds no zero byte either.
  if (gbk_ ? raw.find('\0') == std::string_view::npos : IsPlainAscii(raw)) {
    return raw;
  }
  // A text never holds a zero byte, so each one reads as "?".
  if (gbk_) {
    converted_.assign(raw);
    for (char& c : converted_) {
      if (c == '\0') c = '?';
    }
  } else {
    converted_ = Utf8ToCp936(raw);
  }
  return converted_;
}

void LineFilter::Emit(std::string_view raw, std::string& out) {
  const std::size_t start = out.size();
  AppendResultLine(ToText(raw), scientific_, decimals_, out);
  const std::string_view result = std::string_view(out).substr(start);
  // Only the bytes appended for this line are converted, so earlier output stays as it was.
  if (!gbk_ && !IsPlainAscii(result)) {
    const std::string utf8 = Cp936ToUtf8(result);
    out.resize(start);
    out.append(utf8);
  }
  out.append(line_break_);
}

}  // namespace sumora
