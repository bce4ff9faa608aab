// The window model without any window: the control table and its layout,
// the texts, the decimals box rules, the result cache and the edits of the
// result box, and the window-size rules over the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "calc/pass.h"
#include "text/cp936.h"
#include "window/control_table.h"
#include "window/glyph.h"
#include "window/input_rules.h"
#include "window/layout.h"
#include "window/line_results.h"
#include "window/settings_file.h"
#include "window/window_size.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// The result lines of a pass joined as the window's result box holds them.
std::u16string Joined(const std::vector<ResultLine>& lines) {
  return JoinResults(lines, 0, lines.size());
}

std::vector<ResultLine> Lines(std::initializer_list<const char16_t*> texts) {
  std::vector<ResultLine> lines;
  for (const char16_t* text : texts) {
    lines.push_back(std::make_shared<const std::u16string>(text));
  }
  return lines;
}

std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find(u"\r\n"); at != text.npos;
       at = text.find(u"\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// --- The control table and the layout -------------------------------------

// The designed places, taken from the table: every control lies inside the
// designed window and inside its container's width, and no two shown
// controls of one container overlap, except the about link, which lies over
// the right end of the heading.
TEST(ControlTable, DesignedPlacesFitTheWindowWithoutOverlapping) {
  const Rect window = Control(Role::kMainWindow).place;
  ControlPlaces designed;
  for (const ControlSpec& control : ControlTable()) {
    designed[Index(control.role)] = control.place;
  }
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.left >= 0 && inner.top >= 0 && inner.width > 0 &&
           inner.height > 0 && inner.left + inner.width <= outer.width &&
           inner.top + inner.height <= outer.height;
  };
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width &&
           a.top < b.top + b.height && b.top < a.top + a.height;
  };
  for (const ControlSpec& control : ControlTable()) {
    if (control.role == Role::kMainWindow) continue;
    SCOPED_TRACE(control.name);
    EXPECT_TRUE(inside(PlaceInWindow(designed, control.role), window));
    const Rect parent = Control(control.parent).place;
    EXPECT_LE(control.place.left + control.place.width, parent.width);
    for (const ControlSpec& other : ControlTable()) {
      if (other.role <= control.role || other.parent != control.parent ||
          control.hidden || other.hidden) {
        continue;
      }
      const bool may_overlap =
          control.role == Role::kHeadingLabel && other.role == Role::kAboutLink;
      EXPECT_EQ(overlap(control.place, other.place), may_overlap) << other.name;
    }
  }
  // Only the calculate button is hidden; only the about link has 14 px.
  for (const ControlSpec& control : ControlTable()) {
    SCOPED_TRACE(control.name);
    EXPECT_EQ(control.hidden, control.role == Role::kCalcButton);
    EXPECT_EQ(control.font_pixels, control.role == Role::kAboutLink ? 14 : 12);
    const Rgb background =
        control.role == Role::kOutputBox ? Rgb{247, 247, 247} : kWhite;
    EXPECT_EQ(control.background, background);
  }
}

TEST(ControlTable, EveryControlAScreenReaderCanReachHasAName) {
  std::set<std::string_view> names;
  for (const ControlSpec& control : ControlTable()) {
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    const bool reachable = control.kind != ControlKind::kContainer &&
                           control.kind != ControlKind::kPicture;
    EXPECT_EQ(!control.accessible_name.empty(), reachable) << control.name;
  }
  for (Role box : {Role::kInputBox, Role::kOutputBox}) {
    EXPECT_FALSE(Control(box).accessible_description.empty());
  }
}

TEST(ControlTable, TabOrderReachesEveryVisibleFocusableControlOnce) {
  std::set<Role> seen;
  for (Role role : TabOrder()) {
    EXPECT_TRUE(seen.insert(role).second);
    EXPECT_FALSE(Control(role).hidden);
  }
  for (const ControlSpec& control : ControlTable()) {
    const bool focusable = control.kind == ControlKind::kButton ||
                           control.kind == ControlKind::kCheckBox ||
                           control.kind == ControlKind::kMultiLineEdit ||
                           control.kind == ControlKind::kOneLineEdit;
    EXPECT_EQ(seen.count(control.role) == 1, focusable && !control.hidden)
        << control.name;
  }
  EXPECT_TRUE(seen.count(kFirstFocus));
}

TEST(ControlTable, DecimalsLabelGrowsOnlyUpToTheBox) {
  EXPECT_EQ(DecimalsLabelWidth(40), 48);  // never below its design
  EXPECT_EQ(DecimalsLabelWidth(51), 52);
  EXPECT_EQ(DecimalsLabelWidth(200), 87 - 34);
}

TEST(ControlTable, CentredByTheDesignedSize) {
  EXPECT_EQ(CentredLeft(1280), (1280 - 428) / 2);
  EXPECT_EQ(CentredTop(1024), (1024 - 367) / 2);
  EXPECT_EQ(CentredTop(367 - 3), -1);  // integer division toward zero
}

TEST(Layout, PlanForClientSizes) {
  struct Case {
    int cw, ch;
    // options left, input w, output w, output h, input h, bar w, panel left,
    // bar top, output top
    std::array<int, 9> expected;
  };
  const Case cases[] = {
      {412, 328, {260, 408, 408, 131, 131, 412, 244, 163, 195}},
      {412, 329, {260, 408, 408, 131, 131, 412, 244, 163, 195}},
      {424, 342, {272, 420, 420, 138, 138, 424, 256, 170, 202}},
      {300, 65, {148, 296, 296, 0, 0, 300, 132, 32, 64}},
      {0, 0, {-152, 0, 0, 0, 0, 0, -168, 32, 64}},
      {40000,
       40000,
       {32627, 32627, 32627, 19967, 19967, 32627, 32627, 19999, 20031}},
  };
  for (const Case& c : cases) {
    const LayoutPlan plan = PlanLayout(c.cw, c.ch);
    const std::array<int, 9> got{
        plan.options_frame_left,  plan.input_box_width,  plan.output_box_width,
        plan.output_box_height,   plan.input_box_height, plan.button_bar_width,
        plan.decimals_panel_left, plan.button_bar_top,   plan.output_box_top};
    EXPECT_EQ(got, c.expected) << c.cw << " x " << c.ch;
  }
}

TEST(Layout, PlacesInTheWindowFollowTheContainers) {
  const ControlPlaces places = PlaceControls(412, 328);
  const std::pair<Role, Rect> rows[] = {
      {Role::kInputBox, {2, 32, 408, 131}},
      {Role::kButtonBar, {0, 163, 412, 32}},
      {Role::kClearButton, {8, 167, 48, 24}},
      {Role::kCopyButton, {60, 167, 80, 24}},
      {Role::kDecimalsPanel, {244, 161, 168, 32}},
      {Role::kDecimalsBox, {244 + 87, 161 + 6, 73, 24}},
      {Role::kIconBox, {244 + 16, 161 + 9, 16, 16}},
      {Role::kOutputBox, {2, 195, 408, 131}},
      {Role::kOptionsFrame, {260, 2, 152, 24}},
      {Role::kScientificCheck, {268, 8, 72, 16}},
      {Role::kTopmostCheck, {356, 8, 56, 16}},
      {Role::kHeadingLabel, {14, 6, 216, 24}},
      {Role::kAboutLink, {182, 9, 44, 15}},
      {Role::kMainWindow, {0, 0, 412, 328}},
  };
  for (const auto& [role, rect] : rows) {
    EXPECT_EQ(PlaceInWindow(places, role), rect) << Control(role).name;
  }
  // Children keep their places inside their containers.
  EXPECT_EQ(places[Index(Role::kDecimalsBox)],
            Control(Role::kDecimalsBox).place);
}

// --- Texts ------------------------------------------------------------------

TEST(WindowTexts, HelpHasEightLinesAndAboutElevenSharingTheExamples) {
  const auto help = SplitLines(ScientificHelpText());
  const auto about = SplitLines(AboutText());
  ASSERT_EQ(help.size(), 8u);
  ASSERT_EQ(about.size(), 11u);
  EXPECT_EQ(help[0], u"是否支持科学计算");
  EXPECT_EQ(help[1], u"平方：2^2 ");
  EXPECT_EQ(help[7], u"反三角函数：asin(2) + atan(2)+ acos(2)");
  EXPECT_EQ(about[0], u" Sumora v1.8（161105）");
  EXPECT_EQ(about[3], u"科学计算示例");
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(about[i + 3], help[i]);
  EXPECT_NE(AboutText().substr(AboutText().size() - 2), u"\r\n");
}

TEST(WindowTexts, MakerAndContactLinesComputeToNothingOfTheirOwn) {
  // In scientific mode a function name or a digit in these lines would make
  // a result of its own (a web address with "exp" in it once gave
  // ".exp.exp=0"); what is left of them is at most the points of the
  // addresses.
  const auto about = SplitLines(AboutText());
  for (std::size_t i : {1u, 2u}) {
    {
      const std::u16string line =
          Cp936ToUtf16(CalculateLine(Utf16ToCp936(about[i]), true, ""));
      const std::u16string shown = line.substr(0, line.rfind(u'='));
      EXPECT_EQ(shown.find_first_not_of(u"."), shown.npos)
          << "line " << i + 1 << " gives "
          << std::string(line.begin(), line.end());
      EXPECT_EQ(line.substr(line.rfind(u'=')), u"=0");
    }
  }
}

// --- Keys and the decimals box ---------------------------------------------

TEST(InputRules, SelectAllIsCtrlAAlone) {
  EXPECT_TRUE(IsSelectAllKey('A', kCtrlMask));
  EXPECT_FALSE(IsSelectAllKey('A', kCtrlMask | kShiftMask));
  EXPECT_FALSE(IsSelectAllKey('A', kCtrlMask | kAltMask));
  EXPECT_FALSE(IsSelectAllKey('A', 0));
  EXPECT_FALSE(IsSelectAllKey('a', kCtrlMask));
  EXPECT_FALSE(IsSelectAllKey('C', kCtrlMask));
}

TEST(InputRules, DecimalsBoxTakesDigitsMinusAndControlCharacters) {
  for (char32_t c : std::u32string_view(U"-0123456789")) {
    EXPECT_TRUE(DecimalsBoxTakesTyped(c));
  }
  for (char32_t c : {U'\b', U'\x16', U'\x03', U'\x7f'}) {
    EXPECT_TRUE(DecimalsBoxTakesTyped(c));  // Backspace, Ctrl+V, Ctrl+C, Del
  }
  for (char32_t c : std::u32string_view(U".+ aZ中１€")) {
    EXPECT_FALSE(DecimalsBoxTakesTyped(c)) << static_cast<int>(c);
  }
}

TEST(InputRules, DecimalsTextNormalisedOnLeaving) {
  const std::pair<std::u16string_view, std::u16string_view> rows[] = {
      {u"", u""},
      {u"0", u""},
      {u"-0", u""},
      {u"007", u"7"},
      {u"12abc", u"12"},
      {u"abc", u""},
      {u" \t-5x", u"-5"},
      {u"+3", u"3"},
      {u"-", u""},
      {u"3-4", u"3"},
      {u"2147483647", u"2147483647"},
      {u"2147483648", u"2147483647"},
      {u"-2147483648", u"-2147483648"},
      {u"-2147483649", u"-2147483648"},
      {u"99999999999999999999999", u"2147483647"},
      {u"-99999999999999999999999", u"-2147483648"},
      {u"１２", u""},  // full-width digits are no digits here
  };
  for (const auto& [text, normal] : rows) {
    EXPECT_EQ(NormalizeDecimalsText(text), normal)
        << std::string(text.begin(), text.end());
  }
}

// --- Results, the cache and the result box's edits -------------------------

TEST(LineResults, CachedLinesEqualThePass) {
  // Lines that repeat, a blank line, a trailing break, and a line ending in
  // the one-byte euro sign.
  const std::u16string inputs[] = {
      u"1+1\r\n2*3\r\n1+1",
      u"午餐 35.5 + 饮料 12\r\n\r\n3x+（2\r\n",
      u"1€\r\n2+2\r\n3",
      u"\r\n",
      u"",
  };
  LineResultCache cache;
  for (bool scientific : {false, true}) {
    for (const char* decimals : {"", "2"}) {
      for (int round = 0; round < 2; ++round) {  // the second from the cache
        for (const std::u16string& input : inputs) {
          const Text text = Utf16ToCp936(input);
          EXPECT_EQ(Joined(cache.Calculate(text, scientific, decimals)),
                    Cp936ToUtf16(CalculationPass(text, scientific, decimals)));
        }
      }
    }
  }
}

TEST(LineResults, CacheForgetsOnSettingsChange) {
  LineResultCache cache;
  const Text input = "1/3\r\n2^2";
  const auto plain = cache.Calculate(input, false, "");
  EXPECT_EQ(Joined(cache.Calculate(input, false, "2")),
            Cp936ToUtf16(CalculationPass(input, false, "2")));
  EXPECT_EQ(Joined(cache.Calculate(input, true, "2")),
            Cp936ToUtf16(CalculationPass(input, true, "2")));
  EXPECT_EQ(Joined(cache.Calculate(input, false, "")), Joined(plain));
}

TEST(LineResults, CacheStaysBounded) {
  LineResultCache cache;
  for (int round = 0; round < 50; ++round) {
    Text input;
    for (int i = 0; i < 1000; ++i) {
      input += std::to_string(round * 1000 + i) + "+1\r\n";
    }
    EXPECT_EQ(cache.Calculate(input, false, "").size(), std::size_t{1000});
  }
  EXPECT_LE(cache.size(), std::size_t{2 * 1000 + 4096});
}

// Random edits of random lines: the pass over the changed lines only gives
// the bytes of the whole pass, and its change turns the old result box into
// the new one.
TEST(LineResults, ReplacingChangedLinesEqualsTheWholePass) {
  const std::u16string pieces[] = {u"1", u"+",       u"2*3", u"/0", u"x",
                                   u"(", u"午餐 ",   u"€",   u"\r", u"1e3",
                                   u" ", u"sqrt(2)", u"-",   u"%",  u"1/3"};
  std::mt19937 random(13);
  const auto random_line = [&] {
    Text line;
    const int length = static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i) {
      line += Utf16ToCp936(pieces[random() % std::size(pieces)]);
    }
    return line;
  };
  LineResultCache fast;
  LineResultCache reference;
  TextArray lines;
  bool scientific = false;
  Text decimals;
  for (int step = 0; step < 600; ++step) {
    if (random() % 20 == 0) scientific = !scientific;
    if (random() % 25 == 0) decimals = random() % 2 ? "2" : "";
    const std::size_t first = random() % (lines.size() + 1);
    const std::size_t removed =
        std::min<std::size_t>(random() % 4, lines.size() - first);
    TextArray inserted(random() % 4);
    for (Text& line : inserted) line = random_line();
    // SplitText drops a final empty line; the shells never hand one in.
    TextArray next(lines.begin(), lines.begin() + first);
    next.insert(next.end(), inserted.begin(), inserted.end());
    next.insert(next.end(), lines.begin() + first + removed, lines.end());
    if (!next.empty() && next.back().empty()) continue;

    const std::vector<ResultLine> before = fast.results();
    const LineResultCache::Change change =
        fast.Replace(first, removed, inserted, scientific, decimals);
    lines = std::move(next);
    Text input;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      input += lines[i];
      if (i + 1 < lines.size()) input += "\r\n";
    }
    ASSERT_EQ(Joined(fast.results()),
              Cp936ToUtf16(CalculationPass(input, scientific, decimals)))
        << "step " << step;
    ASSERT_EQ(Joined(fast.results()),
              Joined(reference.Calculate(input, scientific, decimals)));

    // The change applied to the old box gives the new box.
    std::u16string box = JoinResults(before, 0, before.size());
    const std::size_t from = ResultLineOffset(before, change.lines.first);
    const std::size_t to =
        ResultLineOffset(before, change.lines.first + change.lines.removed);
    box.replace(
        from, to - from,
        JoinResults(fast.results(), change.lines.first, change.lines.inserted));
    ASSERT_EQ(box, Joined(fast.results())) << "step " << step;
    std::size_t paragraphs = 0;
    for (std::size_t i = change.lines.first;
         i < change.lines.first + change.lines.removed; ++i) {
      paragraphs += ParagraphBreaks(*before[i]);
    }
    EXPECT_EQ(change.removed_paragraphs, paragraphs);
    std::size_t paragraph = 0;
    for (std::size_t i = 0; i < change.lines.first; ++i) {
      paragraph += ParagraphBreaks(*fast.results()[i]);
    }
    EXPECT_EQ(fast.ParagraphOf(change.lines.first), paragraph);
  }
}

// Random edits of a CR LF text, found by comparing the text before and
// after: the pass over the lines found gives the bytes of the whole pass.
TEST(LineResults, EditedLinesFoundInTheTextEqualTheWholePass) {
  const std::u16string pieces[] = {u"1",  u"+2", u"\r\n",     u"\r\n",
                                   u"\r", u"\n", u"€",        u"午餐 ",
                                   u"*3", u"/0", u"\r\n\r\n", u"1/3"};
  std::mt19937 random(7);
  LineResultCache cache;
  std::u16string text;
  LineStart known;
  for (int step = 0; step < 1500; ++step) {
    std::u16string next = text;
    const std::size_t at = random() % (next.size() + 1);
    const std::size_t removed =
        std::min<std::size_t>(random() % 5, next.size() - at);
    std::u16string inserted;
    for (int i = static_cast<int>(random() % 3); i > 0; --i) {
      inserted += pieces[random() % std::size(pieces)];
    }
    next.replace(at, removed, inserted);
    if (step % 300 == 299) next.clear();
    const bool scientific = step % 400 >= 200;
    EditedLines edit = FindEditedLines(text, next, known);
    // `start` begins line `first`: counting the caret's line from there
    // gives what counting from the text's start gives.
    ASSERT_LE(edit.start, next.size());
    ASSERT_TRUE(edit.start == 0 ||
                next.substr(edit.start - 2, 2) == std::u16string(u"\r\n"));
    ASSERT_EQ(InputLineAt(next, edit.start), edit.first) << "step " << step;
    const std::size_t caret =
        edit.start + random() % (next.size() - edit.start + 1);
    ASSERT_EQ(InputLineAt(next, caret, edit.StartOfEdit()),
              InputLineAt(next, caret))
        << "step " << step;
    known = edit.StartOfEdit();
    cache.Replace(edit.first, edit.removed, std::move(edit.lines), scientific,
                  "");
    text = next;
    const Text input = Utf16ToCp936(text);
    ASSERT_EQ(Joined(cache.results()),
              Cp936ToUtf16(CalculationPass(input, scientific, "")))
        << "step " << step;
    // Result offsets summed from either end agree with the box's text.
    const std::size_t count = cache.results().size();
    for (std::size_t index :
         {std::size_t{0}, count / 3, count - count / 4, count, count + 1}) {
      ASSERT_EQ(cache.Offset(index), ResultLineOffset(cache.results(), index))
          << "step " << step << ", line " << index;
    }
  }
}

TEST(LineResults, DiffFindsTheChangedRun) {
  struct Case {
    std::vector<ResultLine> before, after;
    std::size_t first, removed, inserted;
  };
  const Case cases[] = {
      {Lines({u"a", u"b", u"c"}), Lines({u"a", u"b", u"c"}), 3, 0, 0},
      {Lines({u"a", u"b", u"c"}), Lines({u"a", u"x", u"c"}), 1, 1, 1},
      {Lines({u"a", u"c"}), Lines({u"a", u"b", u"c"}), 1, 0, 1},
      {Lines({u"a", u"b", u"c"}), Lines({u"a", u"c"}), 1, 1, 0},
      {Lines({}), Lines({u"a"}), 0, 0, 1},
      {Lines({u"a"}), Lines({}), 0, 1, 0},
      // Repeated lines: prefix and suffix may not overlap.
      {Lines({u"a", u"a"}), Lines({u"a", u"a", u"a"}), 2, 0, 1},
      {Lines({u"a", u"a", u"a"}), Lines({u"a"}), 1, 2, 0},
  };
  for (const Case& c : cases) {
    const LineChange change = DiffResults(c.before, c.after);
    EXPECT_EQ(change.first, c.first);
    EXPECT_EQ(change.removed, c.removed);
    EXPECT_EQ(change.inserted, c.inserted);
  }
}

TEST(LineResults, ResultBoxEditTurnsTheOldTextIntoTheNew) {
  // Random edits of a small vocabulary, so that lines repeat and runs of
  // equal lines meet the changed part: applying the planned replacement to
  // the old box text must give exactly the new one.
  std::mt19937 random(7);
  const char16_t* vocabulary[] = {u"1+1=2", u"2*3=6", u"=0",
                                  u"",      u"x\ry",  u"\U0001F600=1"};
  std::vector<ResultLine> before;
  for (int round = 0; round < 2000; ++round) {
    std::vector<ResultLine> after = before;
    const std::size_t at = after.empty() ? 0 : random() % (after.size() + 1);
    const std::size_t cut = std::min<std::size_t>(
        random() % 3, after.size() - std::min(at, after.size()));
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(at),
                after.begin() + static_cast<std::ptrdiff_t>(at + cut));
    for (std::size_t n = random() % 3; n > 0; --n) {
      after.insert(
          after.begin() + static_cast<std::ptrdiff_t>(at),
          std::make_shared<const std::u16string>(vocabulary[random() % 6]));
    }
    std::u16string box = Joined(before);
    const ResultBoxEdit edit = PlanResultBoxEdit(before, after);
    box.replace(edit.from, edit.to - edit.from, edit.text);
    ASSERT_EQ(box, Joined(after)) << "round " << round;
    EXPECT_EQ(edit.Changes(),
              Joined(before) != Joined(after) || before.size() != after.size());
    before = std::move(after);
  }
}

TEST(LineResults, CommonStartAndEndOfLongTexts) {
  // Texts long enough to be compared block by block, differing on and
  // around the blocks' edges.
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char16_t>(u'a' + i % 23);
  for (std::size_t at : {0, 1, 255, 256, 257, 511, 512, 1000, 2999}) {
    std::u16string other = text;
    other[at] = u'#';
    EXPECT_EQ(CommonPrefix(text, other), at);
    EXPECT_EQ(CommonSuffix(text, other, text.size()), text.size() - 1 - at);
    EXPECT_EQ(CommonSuffix(text, other, 100),
              std::min<std::size_t>(100, text.size() - 1 - at));
    // A longer text that starts, or ends, with the other.
    const std::u16string longer = other + text;
    EXPECT_EQ(CommonPrefix(longer, other), other.size());
    EXPECT_EQ(CommonSuffix(longer, text, longer.size()), text.size());
  }
  EXPECT_EQ(CommonPrefix(text, text), text.size());
  EXPECT_EQ(CommonPrefix(u"", text), 0u);
  EXPECT_EQ(CommonSuffix(text, u"", 10), 0u);
}

TEST(LineResults, ResultLineOffsetsAndTheCaretsLine) {
  const auto lines = Lines({u"1=1", u"22=22", u"3=3"});
  EXPECT_EQ(ResultLineOffset(lines, 0), 0u);
  EXPECT_EQ(ResultLineOffset(lines, 1), 5u);
  EXPECT_EQ(ResultLineOffset(lines, 2), 12u);
  EXPECT_EQ(ResultLineOffset(lines, 3), 17u);

  const std::u16string input = u"1\r\n22\r\n3";
  struct Case {
    std::size_t caret, count, line;
  };
  const Case cases[] = {
      {0, 3, 0}, {1, 3, 0}, {2, 3, 0},  // before the CR, between CR and LF
      {3, 3, 1}, {6, 3, 1}, {7, 3, 2},
      {8, 3, 2},  // the end of the text: the last line
      {8, 0, 0},  // no results at all
      {8, 2, 1},  // on the empty line after a final break: the last result
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultLineForCaret(input, c.caret, c.count), c.line)
        << "caret " << c.caret;
  }
}

TEST(LineResults, ParagraphBreaks) {
  EXPECT_EQ(ParagraphBreaks(u""), 1u);
  EXPECT_EQ(ParagraphBreaks(u"1+1=2"), 1u);
  EXPECT_EQ(ParagraphBreaks(u"a\rb"), 2u);
  EXPECT_EQ(ParagraphBreaks(u"a\nb"), 2u);
  EXPECT_EQ(ParagraphBreaks(u"a\r\nb"), 2u);
  EXPECT_EQ(ParagraphBreaks(u"a\r"), 2u);
  EXPECT_EQ(ParagraphBreaks(u"\na"), 2u);
}

// --- The window size ---------------------------------------------------------

// A window that takes sizes as a platform does: limited to the desktop, and
// never smaller than a title bar allows.
class FakeWindow : public SizedWindow {
 public:
  OuterSize GetOuterSize() const override { return size_; }
  void SetOuterSize(OuterSize size) override {
    size_ = ClampOuterSize(size, {1920, 1080});
    size_.width = std::max(size_.width, 120);  // room for the title bar
    size_.height = std::max(size_.height, 4);
    ++sets_;
  }
  OuterSize size_{428, 367};
  int sets_ = 0;
};

class WindowSizeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() /
        ("sumora-window-size-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    file_ = directory_ / std::string(kSettingsFileName);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  void Put(const std::string& bytes) const {
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  std::string Slurp() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path directory_;
  std::filesystem::path file_;
};

TEST_F(WindowSizeFile, LoadedSizes) {
  struct Case {
    const char* file;
    OuterSize expected;
  };
  const Case cases[] = {
      {nullptr, {400, 400}},
      {"[window]\r\nhieght=600\r\nwidth=800\r\n", {800, 600}},
      {"[window]\r\nheight=600\r\nwidth=500\r\n", {500, 400}},
      {"[window]\r\nhieght=abc\r\nwidth=x1\r\n", {120, 100}},
      {"[window]\r\nhieght=9\r\nwidth=10\r\n", {120, 100}},
      {"[window]\r\nhieght=-300\r\nwidth=450.7\r\n", {450, 100}},
      {"[window]\r\nhieght=99999\r\nwidth=2147483647\r\n", {1920, 1080}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file_);
    if (c.file) Put(c.file);
    FakeWindow window;
    LoadWindowSize(file_, window);
    EXPECT_EQ(window.size_, c.expected) << (c.file ? c.file : "no file");
  }
}

TEST_F(WindowSizeFile, HeightIsSetBeforeTheWidthAndSmallSidesRaised) {
  Put("[window]\r\nhieght=3\r\nwidth=700\r\n");
  FakeWindow window;
  LoadWindowSize(file_, window);
  // height, width, then the height of 4 (below 10) raised to 100.
  EXPECT_EQ(window.sets_, 3);
  EXPECT_EQ(window.size_, (OuterSize{700, 100}));
}

TEST_F(WindowSizeFile, SavedHeightFirstKeepingOtherLines) {
  Put("; mine\r\n[other]\r\nx=1\r\n");
  EXPECT_TRUE(SaveWindowSize(file_, {520, 330}));
  EXPECT_EQ(
      Slurp(),
      "; mine\r\n[other]\r\nx=1\r\n[window]\r\nhieght=330\r\nwidth=520\r\n");
  FakeWindow window;
  LoadWindowSize(file_, window);
  EXPECT_EQ(window.size_, (OuterSize{520, 330}));
}

TEST(WindowSize, ClampOuterSize) {
  EXPECT_EQ(ClampOuterSize({-5, 50}, {1920, 1080}), (OuterSize{0, 50}));
  EXPECT_EQ(ClampOuterSize({5000, 5000}, {1920, 1080}),
            (OuterSize{1920, 1080}));
  EXPECT_EQ(ClampOuterSize({40000, 40000}, {50000, 50000}),
            (OuterSize{32627, 32627}));
}

TEST(Glyph, SixteenRowsOfSixteenKnownPixels) {
  for (std::string_view row : kDecimalsGlyph) {
    EXPECT_EQ(row.size(), std::size_t{kGlyphSize});
    EXPECT_EQ(row.find_first_not_of(".#b"), row.npos);
  }
  EXPECT_EQ(GlyphColor('#'), kBlack);
  EXPECT_EQ(GlyphColor('.'), kWhite);
}

}  // namespace
}  // namespace sumora
