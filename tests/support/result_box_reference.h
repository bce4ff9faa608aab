// What the result box must hold, from the whole calculation pass, for the
// tests and the fuzz target of the result-box model; and a copy of a result
// box that the model's edits are applied to, as a shell applies them.
#ifndef SUMORA_TESTS_SUPPORT_RESULT_BOX_REFERENCE_H_
#define SUMORA_TESTS_SUPPORT_RESULT_BOX_REFERENCE_H_

#include <string>
#include <string_view>

#include "calc/pass.h"
#include "text/cp936.h"
#include "window/result_box.h"

namespace sumora::testing {

// The input box's text as the calculation reads it: lines joined by CR LF,
// as the shell's toolkit gives its plain text.
inline std::u16string PassInput(BoxLines lines, std::u16string_view input) {
  std::u16string text;
  text.reserve(input.size() + input.size() / 8);
  for (char16_t c : input) {
    const bool ends_line = (lines == BoxLines::kLf && c == u'\n') ||
                           (lines == BoxLines::kDocument &&
                            (c == u'\u2029' || c == u'\u2028' || c == u'\n' ||
                             c == u'\uFDD0' || c == u'\uFDD1'));
    if (ends_line) {
      text.append(u"\r\n");
    } else if (lines == BoxLines::kDocument && c == u'\u00A0') {
      text.push_back(u' ');
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// The whole pass's result text, every line followed by CR LF.
inline std::u16string PassResults(BoxLines lines, std::u16string_view input,
                                  bool scientific,
                                  std::u16string_view decimals) {
  return Cp936ToUtf16(CalculationPass(Utf16ToCp936(PassInput(lines, input)),
                                      scientific, Utf16ToCp936(decimals)));
}

// The same in the result box's units: LF for every CR LF and every lone CR
// where the box breaks its lines at LF.
inline std::u16string PassBox(BoxLines lines, std::u16string_view input,
                              bool scientific, std::u16string_view decimals) {
  std::u16string results = PassResults(lines, input, scientific, decimals);
  if (lines == BoxLines::kCrLf) return results;
  std::u16string box;
  box.reserve(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i] != u'\r') {
      box.push_back(results[i]);
    } else if (i + 1 == results.size() || results[i + 1] != u'\n') {
      box.push_back(u'\n');
    }
  }
  return box;
}

// A result box as a shell holds it. Apply is false for an edit that does not
// fit the box (a range beyond its end, an `everything` that is not the whole
// box).
struct BoxCopy {
  std::u16string text;
  bool Apply(const BoxEdit& edit) {
    if (edit.from > edit.to || edit.to > text.size()) return false;
    if (edit.everything && (edit.from != 0 || edit.to != text.size())) {
      return false;
    }
    text.replace(edit.from, edit.to - edit.from, edit.text);
    return true;
  }
};

}  // namespace sumora::testing

#endif  // SUMORA_TESTS_SUPPORT_RESULT_BOX_REFERENCE_H_
