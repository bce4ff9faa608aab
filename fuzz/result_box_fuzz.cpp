// The result-box model under random sequences of edits: inserts and deletes
// across line breaks, CR LF pairs split and joined, double-byte characters
// and surrogates, whole texts compared for their change, mode and decimals
// changes, Clear, About and a result box the user typed into. After every
// step the result box a shell holds by applying the model's edits must be
// what the whole calculation pass gives for the input box's text, and the
// caret's result line must be the one counted from the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/result_box_reference.h"
#include "window/result_box.h"

namespace {

using sumora::BoxEdit;
using sumora::BoxLines;
using sumora::ResultBox;

// Pieces of text an edit is made of: line breaks of every kind and their
// halves, characters the calculation reads, double-byte characters, a
// surrogate pair and its halves, a no-break space.
constexpr std::u16string_view kPieces[] = {
    u"1",      u"2",    u"+",  u"-",    u"*",      u"/",      u"(",
    u")",      u".",    u"%",  u"^",    u"e",      u"sqrt(",  u"x",
    u" ",      u"\r",   u"\n", u"\r\n", u"\u2029", u"\u2028", u"\uFDD0",
    u"\u00A0", u"午餐", u"（", u"€",    u"\xD83D", u"\xDE00", u"\U0001F600",
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Offset(std::size_t limit) {
    const unsigned value = Byte() | (Byte() << 8);
    return limit == 0 ? 0 : value % (limit + 1);
  }
  std::u16string Text() {
    std::u16string text;
    for (unsigned n = Byte() % 8; n > 0; --n) {
      const unsigned b = Byte();
      if (b < 0xF0) {
        text += kPieces[b % std::size(kPieces)];
      } else {
        text.push_back(static_cast<char16_t>(Byte() | (Byte() << 8)));
      }
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Shell {
  explicit Shell(BoxLines l) : lines(l), model(l) {}

  BoxLines lines;
  ResultBox model;
  std::u16string input;
  sumora::testing::BoxCopy box;
  bool scientific = false;
  std::u16string decimals;
  bool typed = false;  // the user typed into the result box

  void Apply(const BoxEdit& edit) {
    if (typed) {
      // The box is not what the model last described: only a whole rewrite
      // may come.
      if (!edit.everything && !(edit.from == 0 && edit.to == 0 &&
                                edit.text.empty() && box.text.empty())) {
        std::abort();
      }
      box.text = edit.text;
      typed = false;
    } else if (!box.Apply(edit)) {
      std::abort();
    }
  }
  void Change(std::size_t from, std::size_t to, std::u16string_view text) {
    to = std::min(to, input.size());
    from = std::min(from, to);
    input.replace(from, to - from, text);
    Apply(model.ChangeInput(from, to, text));
  }

  // The input line of a caret, counted from the start of the text.
  std::size_t LineOf(std::size_t caret) const {
    std::size_t line = 0;
    for (std::size_t i = 0; i < caret && i < input.size(); ++i) {
      const char16_t c = input[i];
      if (lines == BoxLines::kCrLf) {
        line += c == u'\n' && i > 0 && input[i - 1] == u'\r';
      } else if (lines == BoxLines::kLf) {
        line += c == u'\n';
      } else {
        line += c == u'\u2029' || c == u'\u2028' || c == u'\n' ||
                c == u'\uFDD0' || c == u'\uFDD1';
      }
    }
    // A caret between CR and LF is still on the line before.
    return line;
  }

  void Check(std::size_t caret) const {
    const std::u16string expected =
        sumora::testing::PassBox(lines, input, scientific, decimals);
    if (!typed && box.text != expected) std::abort();
    if (model.box_length() != expected.size()) std::abort();
    if (model.input_length() != input.size()) std::abort();
    if (model.scientific() != scientific) std::abort();
    // The caret's result line and where it starts in the box.
    const std::size_t count = model.result_count();
    const std::size_t line = model.ResultLineForCaret(caret);
    const std::size_t want =
        count == 0 ? 0
                   : std::min(LineOf(std::min(caret, input.size())), count - 1);
    if (line != want) std::abort();
    if (model.BoxText() != expected) std::abort();
    // Where that line starts: the lengths of the results before it, each
    // computed from its line alone.
    const std::u16string text =
        sumora::testing::PassInput(lines, input.substr(0, caret));
    const BoxLines box_lines =
        lines == BoxLines::kCrLf ? BoxLines::kCrLf : BoxLines::kLf;
    std::size_t offset = 0;
    std::size_t start = 0;
    for (std::size_t passed = 0; passed < line; ++passed) {
      const std::size_t end = text.find(u"\r\n", start);
      if (end == text.npos) std::abort();
      // With its line break: an empty line alone would make no line.
      std::u16string one = text.substr(start, end - start);
      one += box_lines == BoxLines::kCrLf ? u"\r\n" : u"\n";
      offset +=
          sumora::testing::PassBox(box_lines, one, scientific, decimals).size();
      start = end + 2;
    }
    if (model.ResultLineOffset(line) != offset) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Input in(data, size);
  const BoxLines kinds[] = {BoxLines::kCrLf, BoxLines::kLf,
                            BoxLines::kDocument};
  Shell shell(kinds[in.Byte() % 3]);
  // Whole texts are compared for their change while no range came between.
  while (!in.empty()) {
    const unsigned op = in.Byte() % 16;
    if (op < 9) {
      const std::size_t from = in.Offset(shell.input.size());
      const std::size_t to = from + in.Byte() % 8;
      shell.Change(from, to, in.Text());
    } else if (op < 11) {
      // The toolkit gives the whole new text.
      std::u16string next = shell.input;
      const std::size_t from = in.Offset(next.size());
      const std::size_t to = std::min(next.size(), from + in.Byte() % 8);
      next.replace(from, to - from, in.Text());
      shell.input = next;
      shell.Apply(shell.model.SetInput(std::move(next)));
    } else if (op == 11) {
      shell.scientific = !shell.scientific;
      shell.Apply(shell.model.SetScientific(shell.scientific));
    } else if (op == 12) {
      constexpr std::u16string_view kDecimals[] = {u"",  u"2",  u"-1", u"0",
                                                   u"x", u" 3", u"15"};
      shell.decimals = kDecimals[in.Byte() % std::size(kDecimals)];
      shell.Apply(shell.model.SetDecimals(shell.decimals));
    } else if (op == 13) {
      const sumora::InputEdit about = shell.model.About();
      shell.scientific = true;
      if (about.from != 0 || about.to != 0 || about.caret != 0) std::abort();
      shell.Change(about.from, about.to, about.text);
    } else if (op == 14) {
      const sumora::InputEdit clear = shell.model.Clear();
      if (clear.from != 0 || clear.to != shell.input.size() ||
          !clear.text.empty() || clear.caret != 0) {
        std::abort();
      }
      shell.Change(clear.from, clear.to, clear.text);
      shell.Apply(shell.model.Recalculate());
    } else {
      // The user types into the result box; a pass rewrites it.
      shell.box.text += u"typed";
      shell.typed = true;
      shell.model.ResultBoxTyped();
      if (in.Byte() % 2) shell.Apply(shell.model.Recalculate());
    }
    shell.Check(in.Offset(shell.input.size() + 2));
  }
  if (shell.model.Results() !=
      sumora::testing::PassResults(shell.lines, shell.input, shell.scientific,
                                   shell.decimals)) {
    std::abort();
  }
  return 0;
}
