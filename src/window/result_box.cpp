#include "window/result_box.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "calc/pass.h"
#include "text/cp936.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// Remembered results beyond this many per current line (plus a fixed
// allowance) are forgotten, so that editing a long text for hours does not
// keep every line it ever held.
constexpr std::size_t kKeptPerLine = 2;
constexpr std::size_t kKeptAllowance = 4096;

// Characters compared at a time by memcmp, which is vectorised, before the
// last ones are compared one by one.
constexpr std::size_t kCompareBlock = 256;

constexpr char16_t kNoBreakSpace = u'\u00A0';

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kCompareBlock <= shorter &&
         std::memcmp(a.data() + at, b.data() + at,
                     kCompareBlock * sizeof(char16_t)) == 0) {
    at += kCompareBlock;
  }
  while (at < shorter && a[at] == b[at]) ++at;
  return at;
}

std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b,
                         std::size_t limit) {
  limit = std::min({limit, a.size(), b.size()});
  std::size_t length = 0;
  while (length + kCompareBlock <= limit &&
         std::memcmp(a.data() + a.size() - length - kCompareBlock,
                     b.data() + b.size() - length - kCompareBlock,
                     kCompareBlock * sizeof(char16_t)) == 0) {
    length += kCompareBlock;
  }
  while (length < limit &&
         a[a.size() - 1 - length] == b[b.size() - 1 - length]) {
    ++length;
  }
  return length;
}

// The line break that starts at `at` in the input box's text, and its
// length; 0 when none does.
std::size_t BreakAt(BoxLines lines, std::u16string_view text, std::size_t at) {
  const char16_t c = text[at];
  switch (lines) {
    case BoxLines::kCrLf:
      return c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2
                                                                         : 0;
    case BoxLines::kLf:
      return c == u'\n' ? 1 : 0;
    case BoxLines::kDocument:
      return c == u'\u2029' || c == u'\u2028' || c == u'\n' || c == u'\uFDD0' ||
                     c == u'\uFDD1'
                 ? 1
                 : 0;
  }
  return 0;
}

// Units of a result line in the result box, its line break included. A box
// whose lines end in LF gets an LF for a CR LF and for a lone CR inside a
// result too: its toolkit would take either for one line break (Qt's text
// cursor and the page's editors both do), and so count one unit.
std::size_t BoxUnits(BoxLines lines, std::u16string_view result) {
  if (lines == BoxLines::kCrLf) return result.size() + 2;
  std::size_t units = result.size() + 1;
  for (std::size_t at = result.find(u"\r\n"); at != result.npos;
       at = result.find(u"\r\n", at + 2)) {
    --units;  // written as LF
  }
  return units;
}

void AppendToBox(BoxLines lines, std::u16string_view result,
                 std::u16string& out) {
  if (lines == BoxLines::kCrLf) {
    out.append(result);
    out.append(u"\r\n");
    return;
  }
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (result[i] != u'\r') {
      out.push_back(result[i]);
    } else if (i + 1 == result.size() || result[i + 1] != u'\n') {
      out.push_back(u'\n');
    }
  }
  out.push_back(u'\n');
}

bool SameResult(const ResultLine& a, const ResultLine& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace

// One line of the input box (a piece of its text between line breaks) and
// its result: a node of a tree kept balanced by random priorities (a treap),
// in the order of the text, each node summing its subtree.
struct ResultBox::Piece {
  std::u16string text;  // without its line break
  // Null for a final empty piece, which makes no result line (as the text
  // after a final line break makes none in the calculation pass).
  ResultLine result;
  std::uint32_t priority = 0;
  // Units of the line break after it; 0 for the final piece only.
  std::size_t breaks = 0;
  // Units its result takes in the result box, its line break included.
  std::size_t box_units = 0;

  // Of the subtree rooted here.
  std::size_t count = 1;
  std::size_t input_sum = 0;
  std::size_t box_sum = 0;
  std::size_t result_sum = 0;
  std::unique_ptr<Piece> left;
  std::unique_ptr<Piece> right;

  std::size_t input_units() const { return text.size() + breaks; }
  void Update();
};

namespace {

template <typename P>
std::size_t Count(const P& p) {
  return p ? p->count : 0;
}
template <typename P>
std::size_t InputSum(const P& p) {
  return p ? p->input_sum : 0;
}
template <typename P>
std::size_t BoxSum(const P& p) {
  return p ? p->box_sum : 0;
}
template <typename P>
std::size_t ResultSum(const P& p) {
  return p ? p->result_sum : 0;
}

}  // namespace

void ResultBox::Piece::Update() {
  count = 1 + Count(left) + Count(right);
  input_sum = input_units() + InputSum(left) + InputSum(right);
  box_sum = box_units + BoxSum(left) + BoxSum(right);
  result_sum = (result ? 1 : 0) + ResultSum(left) + ResultSum(right);
}

// The tree operations, in a friend of the model so that they may name its
// pieces.
struct ResultBoxTree {
  using Piece = ResultBox::Piece;
  using PiecePtr = std::unique_ptr<Piece>;

  // The pieces of `a` followed by those of `b`.
  static PiecePtr Merge(PiecePtr a, PiecePtr b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority > b->priority) {
      a->right = Merge(std::move(a->right), std::move(b));
      a->Update();
      return a;
    }
    b->left = Merge(std::move(a), std::move(b->left));
    b->Update();
    return b;
  }

  // The first `k` pieces of `tree` into `first`, the rest into `rest`.
  static void Split(PiecePtr tree, std::size_t k, PiecePtr& first,
                    PiecePtr& rest) {
    if (!tree) {
      first.reset();
      rest.reset();
      return;
    }
    const std::size_t left = Count(tree->left);
    if (k <= left) {
      Split(std::move(tree->left), k, first, tree->left);
      tree->Update();
      rest = std::move(tree);
    } else {
      Split(std::move(tree->right), k - left - 1, tree->right, rest);
      tree->Update();
      first = std::move(tree);
    }
  }

  // A tree of the pieces in this order, in time linear in their number: the
  // priorities decide the shape (a Cartesian tree built along its right
  // spine).
  static PiecePtr Build(std::vector<PiecePtr>& pieces) {
    Piece* root = nullptr;
    std::vector<Piece*> spine;
    for (PiecePtr& owned : pieces) {
      Piece* piece = owned.release();
      Piece* below = nullptr;
      while (!spine.empty() && spine.back()->priority < piece->priority) {
        // Nothing more comes below this one: its subtree is complete.
        below = spine.back();
        spine.pop_back();
        below->Update();
      }
      if (below) {
        if (!spine.empty()) {
          [[maybe_unused]] Piece* same = spine.back()->right.release();
        }
        piece->left.reset(below);
      }
      if (spine.empty()) {
        root = piece;
      } else {
        spine.back()->right.reset(piece);
      }
      spine.push_back(piece);
    }
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) (*it)->Update();
    return PiecePtr(root);
  }

  // The pieces of the tree in order.
  static void Collect(Piece* tree, std::vector<Piece*>& out) {
    std::vector<Piece*> path;
    while (tree || !path.empty()) {
      while (tree) {
        path.push_back(tree);
        tree = tree->left.get();
      }
      tree = path.back();
      path.pop_back();
      out.push_back(tree);
      tree = tree->right.get();
    }
  }

  // The sum of box units of the first `index` pieces.
  static std::size_t BoxBefore(const Piece* tree, std::size_t index) {
    std::size_t sum = 0;
    while (tree) {
      const std::size_t left = Count(tree->left);
      if (index <= left) {
        tree = tree->left.get();
      } else {
        sum += BoxSum(tree->left) + tree->box_units;
        index -= left + 1;
        tree = tree->right.get();
      }
    }
    return sum;
  }

  // Calls f for every piece in order, then updates each subtree's sums.
  template <typename F>
  static void ForEach(Piece* tree, F&& f) {
    if (!tree) return;
    ForEach(tree->left.get(), f);
    f(*tree);
    ForEach(tree->right.get(), f);
    tree->Update();
  }
  template <typename F>
  static void Visit(const Piece* tree, F&& f) {
    if (!tree) return;
    Visit(tree->left.get(), f);
    f(*tree);
    Visit(tree->right.get(), f);
  }
};

ResultBox::ResultBox(BoxLines lines) : lines_(lines) {
  root_ = NewPiece(u"", 0);
}

ResultBox::~ResultBox() = default;
ResultBox::ResultBox(ResultBox&&) noexcept = default;
ResultBox& ResultBox::operator=(ResultBox&&) noexcept = default;

std::unique_ptr<ResultBox::Piece> ResultBox::NewPiece(std::u16string text,
                                                      std::size_t breaks) {
  auto piece = std::make_unique<Piece>();
  // xorshift32: the tree's shape needs no better randomness.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  piece->priority = seed_;
  piece->breaks = breaks;
  if (breaks > 0 || !text.empty()) {
    piece->result = ResultOf(text);
    piece->box_units = BoxUnits(lines_, *piece->result);
  }
  piece->text = std::move(text);
  piece->Update();
  return piece;
}

Text ResultBox::LineKey(std::u16string_view line) const {
  if (lines_ == BoxLines::kDocument && line.find(kNoBreakSpace) != line.npos) {
    std::u16string spaced(line);
    std::replace(spaced.begin(), spaced.end(), kNoBreakSpace, u' ');
    return Utf16ToCp936(spaced);
  }
  return Utf16ToCp936(line);
}

ResultLine ResultBox::ResultOf(std::u16string_view line) {
  Text key = LineKey(line);
  auto found = results_.find(std::string_view(key));
  if (found == results_.end()) {
    ResultLine result = std::make_shared<const std::u16string>(
        Cp936ToUtf16(CalculateLine(key, scientific_, decimals_text_)));
    found = results_.emplace(std::move(key), std::move(result)).first;
  }
  return found->second;
}

void ResultBox::Trim() {
  if (results_.size() <= kKeptPerLine * Count(root_) + kKeptAllowance) return;
  // Keep what the current text uses, forget the rest.
  results_.clear();
  ResultBoxTree::Visit(root_.get(), [&](const Piece& piece) {
    if (piece.result) results_.emplace(LineKey(piece.text), piece.result);
  });
}

ResultBox::Place ResultBox::Locate(std::size_t offset) const {
  const Piece* piece = root_.get();
  const std::size_t total = piece->input_sum;
  Place place;
  if (offset >= total) {
    // At the end: the final piece.
    while (piece->right) piece = piece->right.get();
    return {Count(root_) - 1, total - piece->input_units()};
  }
  while (true) {
    const std::size_t left = InputSum(piece->left);
    if (offset < left) {
      piece = piece->left.get();
      continue;
    }
    offset -= left;
    place.index += Count(piece->left);
    place.start += left;
    if (offset < piece->input_units()) return place;
    offset -= piece->input_units();
    place.index += 1;
    place.start += piece->input_units();
    piece = piece->right.get();
  }
}

BoxEdit ResultBox::ChangeInput(std::size_t from, std::size_t to,
                               std::u16string_view text) {
  whole_known_ = false;
  whole_ = std::u16string();
  return Replace(from, to, text);
}

BoxEdit ResultBox::SetInput(std::u16string text) {
  BoxEdit edit;
  if (whole_known_) {
    const std::size_t prefix = CommonPrefix(whole_, text);
    const std::size_t suffix = CommonSuffix(
        whole_, text, std::min(whole_.size(), text.size()) - prefix);
    edit = Replace(prefix, whole_.size() - suffix,
                   std::u16string_view(text).substr(
                       prefix, text.size() - suffix - prefix));
  } else {
    edit = Replace(0, input_length(), text);
  }
  whole_ = std::move(text);
  whole_known_ = true;
  return edit;
}

BoxEdit ResultBox::Replace(std::size_t from, std::size_t to,
                           std::u16string_view text) {
  using PiecePtr = std::unique_ptr<Piece>;
  // 1. Clamp the range and find the pieces that hold its ends.
  const std::size_t total = input_length();
  to = std::min(to, total);
  from = std::min(from, to);
  const std::size_t old_box = box_length();
  const Place first = Locate(from);
  const Place last = Locate(to);

  // 2. Take the pieces from the first to the last out of the tree. An end
  // between the CR and the LF of a break splits that break: the piece after
  // it is read again too.
  PiecePtr left;
  PiecePtr rest;
  PiecePtr middle;
  PiecePtr right;
  ResultBoxTree::Split(std::move(root_), first.index, left, rest);
  ResultBoxTree::Split(std::move(rest), last.index - first.index + 1, middle,
                       right);
  std::vector<Piece*> old_pieces;
  ResultBoxTree::Collect(middle.get(), old_pieces);
  const std::size_t tail = to - last.start;
  const bool split_break = tail > old_pieces.back()->text.size();
  if (split_break) {
    PiecePtr next;
    ResultBoxTree::Split(std::move(right), 1, next, rest);
    right = std::move(rest);
    old_pieces.push_back(next.get());
    middle = ResultBoxTree::Merge(std::move(middle), std::move(next));
  }
  const Piece& head_piece = *old_pieces.front();
  const Piece& tail_piece = *old_pieces.back();

  // 3. The new text of those lines: the first one's text before the range,
  // the range's new text, the last one's text after the range.
  const std::size_t head = from - first.start;
  std::u16string lines;
  lines.reserve(head + text.size() + tail_piece.text.size() + 2);
  lines.append(head_piece.text, 0, std::min(head, head_piece.text.size()));
  if (head > head_piece.text.size()) lines.push_back(u'\r');
  lines.append(text);
  if (split_break) {
    lines.push_back(u'\n');
    lines.append(tail_piece.text);
  } else {
    lines.append(tail_piece.text, tail);
  }

  // 4. Those lines as pieces, each with its result; the last keeps the line
  // break that followed the old ones.
  std::vector<PiecePtr> new_pieces;
  std::size_t begin = 0;
  for (std::size_t at = 0; at < lines.size();) {
    if (const std::size_t breaks = BreakAt(lines_, lines, at)) {
      new_pieces.push_back(NewPiece(lines.substr(begin, at - begin), breaks));
      at += breaks;
      begin = at;
    } else {
      ++at;
    }
  }
  new_pieces.push_back(NewPiece(lines.substr(begin), tail_piece.breaks));

  // 5. The result box's edit: the results between the unchanged ones at
  // either end.
  const std::size_t old_count = old_pieces.size();
  const std::size_t new_count = new_pieces.size();
  const std::size_t shorter = std::min(old_count, new_count);
  std::size_t same_head = 0;
  while (same_head < shorter && SameResult(old_pieces[same_head]->result,
                                           new_pieces[same_head]->result)) {
    ++same_head;
  }
  std::size_t same_tail = 0;
  while (same_tail < shorter - same_head &&
         SameResult(old_pieces[old_count - 1 - same_tail]->result,
                    new_pieces[new_count - 1 - same_tail]->result)) {
    ++same_tail;
  }
  BoxEdit edit;
  edit.from = BoxSum(left);
  for (std::size_t i = 0; i < same_head; ++i) {
    edit.from += old_pieces[i]->box_units;
  }
  edit.to = edit.from;
  for (std::size_t i = same_head; i < old_count - same_tail; ++i) {
    edit.to += old_pieces[i]->box_units;
  }
  for (std::size_t i = same_head; i < new_count - same_tail; ++i) {
    if (const ResultLine& result = new_pieces[i]->result) {
      AppendToBox(lines_, *result, edit.text);
    }
  }

  // 6. The new pieces go in place of the old ones.
  old_pieces.clear();
  middle.reset();
  root_ = ResultBoxTree::Merge(
      ResultBoxTree::Merge(std::move(left), ResultBoxTree::Build(new_pieces)),
      std::move(right));
  Trim();

  if (stale_) {
    RecomputeAll();
    return Everything(old_box);
  }
  if (rewrite_) return Everything(old_box);
  if (!edit.Changes()) return {};
  edit.everything = edit.from == 0 && edit.to == old_box;
  return edit;
}

BoxEdit ResultBox::SetScientific(bool scientific) {
  return SetMode(scientific, decimals_text_);
}

BoxEdit ResultBox::SetDecimals(std::u16string_view decimals_text) {
  return SetMode(scientific_, Utf16ToCp936(decimals_text));
}

BoxEdit ResultBox::SetMode(bool scientific, Text decimals_text) {
  if (scientific != scientific_ || decimals_text != decimals_text_) {
    scientific_ = scientific;
    decimals_text_ = std::move(decimals_text);
    results_.clear();
    stale_ = true;
  }
  return Recalculate();
}

BoxEdit ResultBox::Recalculate() {
  const std::size_t old_box = box_length();
  if (stale_) {
    RecomputeAll();
    return Everything(old_box);
  }
  if (rewrite_) return Everything(old_box);
  return {};
}

void ResultBox::RecomputeAll() {
  results_.clear();
  ResultBoxTree::ForEach(root_.get(), [this](Piece& piece) {
    if (piece.result) {
      piece.result = ResultOf(piece.text);
      piece.box_units = BoxUnits(lines_, *piece.result);
    }
  });
  stale_ = false;
}

BoxEdit ResultBox::Everything(std::size_t old_length) {
  rewrite_ = false;
  BoxEdit edit;
  edit.to = old_length;
  edit.text = BoxText();
  edit.everything = true;
  return edit;
}

InputEdit ResultBox::Clear() const { return {0, input_length(), u"", 0}; }

InputEdit ResultBox::About() {
  if (!scientific_) {
    scientific_ = true;
    results_.clear();
    stale_ = true;
  }
  std::u16string text = AboutText();
  if (lines_ != BoxLines::kCrLf) {
    std::u16string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
        lines.push_back(text[i]);
      }
    }
    text = std::move(lines);
  }
  return {0, 0, std::move(text), 0};
}

std::size_t ResultBox::ResultLineForCaret(std::size_t caret) const {
  const std::size_t count = result_count();
  if (count == 0) return 0;
  return std::min(Locate(caret).index, count - 1);
}

std::size_t ResultBox::ResultLineOffset(std::size_t line) const {
  return ResultBoxTree::BoxBefore(root_.get(), std::min(line, result_count()));
}

std::size_t ResultBox::result_count() const { return root_->result_sum; }

std::size_t ResultBox::input_length() const { return root_->input_sum; }

std::size_t ResultBox::box_length() const { return root_->box_sum; }

std::u16string ResultBox::BoxText() const {
  std::u16string text;
  text.reserve(box_length());
  ResultBoxTree::Visit(root_.get(), [&](const Piece& piece) {
    if (piece.result) AppendToBox(lines_, *piece.result, text);
  });
  return text;
}

std::u16string ResultBox::Results() const {
  std::u16string text;
  ResultBoxTree::Visit(root_.get(), [&](const Piece& piece) {
    if (piece.result) {
      text.append(*piece.result);
      text.append(u"\r\n");
    }
  });
  return text;
}

}  // namespace sumora
