// The page module's C API with arbitrary UTF-8 (invalid sequences, the
// encodings of lone surrogates, NUL ending a text early) and arbitrary
// offsets: the edits it hands out, applied to a copy of the result box as
// the page applies them, give the whole pass's results over the input box's
// text, and so does the copy button's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/result_box_reference.h"
#include "text/cp936.h"
#include "web/sumora_web.h"

namespace {

using sumora::BoxLines;

struct Page {
  std::u16string input;  // as the module reads it
  sumora::testing::BoxCopy box;
  bool scientific = false;
  std::u16string decimals;

  void TakeEdit() {
    sumora::BoxEdit edit;
    edit.from = sumora_edit_from();
    edit.to = sumora_edit_to();
    edit.text = sumora::Utf8ToUtf16(sumora_edit_text());
    if (!box.Apply(edit)) std::abort();
  }
  void Change(std::size_t from, std::size_t to, const std::string& utf8) {
    // The module reads the text up to its first NUL.
    const std::u16string text = sumora::Utf8ToUtf16(utf8.c_str());
    const std::size_t end = std::min(to, input.size());
    const std::size_t start = std::min(from, end);
    input.replace(start, end - start, text);
    sumora_input_change(from, to, utf8.c_str());
    TakeEdit();
  }
  void Check() const {
    if (box.text !=
        sumora::testing::PassBox(BoxLines::kLf, input, scientific, decimals)) {
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The module keeps one state across runs: start from an empty input box in
  // standard mode, the box copy taken from what the module shows.
  static Page page;
  sumora_set_scientific(0);
  page.TakeEdit();
  sumora_set_decimals("");
  page.TakeEdit();
  page.scientific = false;
  page.decimals.clear();
  sumora_clear();
  page.Change(sumora_input_edit_from(), sumora_input_edit_to(),
              sumora_input_edit_text());
  if (!page.input.empty()) std::abort();

  std::size_t at = 0;
  const auto byte = [&]() -> unsigned { return at < size ? data[at++] : 0; };
  const auto text = [&]() {
    const std::size_t length = std::min<std::size_t>(byte() % 32, size - at);
    std::string bytes(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return bytes;
  };
  while (at < size) {
    const unsigned op = byte() % 8;
    if (op < 5) {
      // Offsets anywhere, past the end and backwards included.
      const std::size_t from = byte() | (byte() << 8);
      const std::size_t to = op == 0 ? from / 2 : from + byte() % 16;
      page.Change(from % (page.input.size() + 3), to % (page.input.size() + 3),
                  text());
    } else if (op == 5) {
      page.scientific = byte() % 2;
      sumora_set_scientific(page.scientific ? 1 : 0);
      page.TakeEdit();
    } else if (op == 6) {
      const std::string decimals = text();
      page.decimals = sumora::Utf8ToUtf16(decimals.c_str());
      sumora_set_decimals(decimals.c_str());
      page.TakeEdit();
    } else if (byte() % 4 == 0) {
      // A page that gives its whole text, mode and decimals at once.
      std::u16string next = page.input;
      const std::size_t from = byte() % (next.size() + 1);
      next.erase(from, byte() % 8);
      const std::string utf8 = sumora::Utf16ToUtf8(next) + text();
      page.input = sumora::Utf8ToUtf16(utf8.c_str());
      page.scientific = byte() % 2;
      const std::string decimals = byte() % 2 ? "" : "3";
      page.decimals = sumora::Utf8ToUtf16(decimals);
      if (sumora_calculate(utf8.c_str(), page.scientific ? 1 : 0,
                           decimals.c_str()) > page.input.size() + 1) {
        std::abort();
      }
      page.TakeEdit();
    } else {
      if (byte() % 2) {
        sumora_about();
        page.scientific = true;
      } else {
        sumora_clear();
      }
      if (sumora_input_caret() > page.input.size()) std::abort();
      page.Change(sumora_input_edit_from(), sumora_input_edit_to(),
                  sumora_input_edit_text());
    }
    page.Check();
    const std::size_t caret = byte() % (page.input.size() + 2);
    const std::size_t line = sumora_result_line_for_caret(caret);
    if (sumora_result_line_offset(line) > page.box.text.size()) std::abort();
  }
  const std::u16string results = sumora::testing::PassResults(
      BoxLines::kLf, page.input, page.scientific, page.decimals);
  if (sumora::Utf8ToUtf16(sumora_results()) != results) std::abort();
  return 0;
}
