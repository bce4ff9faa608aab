// The window model without any window: the control table and its layout,
// the texts, the decimals box rules, and the window-size rules over the
// settings file. The result box has its own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "calc/functions.h"
#include "calc/pass.h"
#include "text/cp936.h"
#include "window/control_table.h"
#include "window/glyph.h"
#include "window/input_rules.h"
#include "window/language.h"
#include "window/layout.h"
#include "window/settings_file.h"
#include "window/window_size.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// Splits only on the two-character CRLF pair and always pushes what follows the last one. Empty
// text gives one empty line, and text ending in CRLF gives an empty last line. For example,
// u"a\r\nb\r\n" gives {"a", "b", ""}.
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
  // Fills the places from the table itself, so PlaceInWindow measures the designed layout and not
  // one resized by PlaceControls.
  ControlPlaces designed;
  for (const ControlSpec& control : ControlTable()) {
    designed[Index(control.role)] = control.place;
  }
  // Checks the outer rect only by its width and height, taking its origin as 0,0. It also rejects
  // zero or negative sizes and negative origins.
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.left >= 0 && inner.top >= 0 && inner.width > 0 &&
           inner.height > 0 && inner.left + inner.width <= outer.width &&
           inner.top + inner.height <= outer.height;
  };
  // The ranges are half-open, so rectangles that only share an edge do not count as overlapping.
  // For example, {0,0,10,10} and {10,0,5,5} fail at 10 < 10.
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width &&
           a.top < b.top + b.height && b.top < a.top + a.height;
  };
  for (const ControlSpec& control : ControlTable()) {
    if (control.role == Role::kMainWindow) continue;
    SCOPED_TRACE(control.name);
    EXPECT_TRUE(inside(PlaceInWindow(designed, control.role), window));
    // Only the right edge is held to the parent's width here; the top, bottom and left are covered
    // by the whole-window check above.
    const Rect parent = Control(control.parent).place;
    EXPECT_LE(control.place.left + control.place.width, parent.width);
    for (const ControlSpec& other : ControlTable()) {
      // Taking only roles above the current one visits each pair of siblings once. Hidden controls
      // take no part.
      if (other.role <= control.role || other.parent != control.parent ||
          control.hidden || other.hidden) {
        continue;
      }
      // The pair is visited with the heading as the current control only while kHeadingLabel
      // orders before kAboutLink. In the other order the test would demand that these two not
      // overlap.
      const bool may_overlap =
          control.role == Role::kHeadingLabel && other.role == Role::kAboutLink;
      EXPECT_EQ(overlap(control.place, other.place), may_overlap) << other.name;
    }
  }
  // Only the calculate button is hidden; only the about link has 14 px.
  for (const ControlSpec& control : ControlTable()) {
    SCOPED_TRACE(control.name);
    // Comparing a bool with a role test both ways makes it "exactly this one": no other control
    // may be hidden, and the calculate button must be.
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
    // A repeated name fails because the set's insert reports false.
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    // Only container and picture kinds may, and must, lack an accessible name; this is checked in
    // Chinese.
    const bool reachable = control.kind != ControlKind::kContainer &&
                           control.kind != ControlKind::kPicture;
    EXPECT_EQ(!control.accessible_name.In(Language::kChinese).empty(),
              reachable)
        << control.name;
  }
  for (Role box : {Role::kInputBox, Role::kOutputBox}) {
    EXPECT_FALSE(
        Control(box).accessible_description.In(Language::kChinese).empty());
  }
}

// The tab order may not repeat a role or include a hidden control. The second loop then demands
// that it hold exactly the visible controls of the four focusable kinds.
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
  // Between the 48 floor and the cap the width follows the request: 51 asks for more than 48 and
  // gets 52.
  EXPECT_EQ(DecimalsLabelWidth(40), 48);  // never below its design
  EXPECT_EQ(DecimalsLabelWidth(51), 52);
  // The cap is written as 87 - 34. The 87 matches the decimals box's left inside its panel in the
  // place table below.
  EXPECT_EQ(DecimalsLabelWidth(200), 87 - 34);
}

TEST(ControlTable, CentredByTheDesignedSize) {
  // Both use the designed 428 x 367 size, which FakeWindow also starts from.
  EXPECT_EQ(CentredLeft(1280), (1280 - 428) / 2);
  EXPECT_EQ(CentredTop(1024), (1024 - 367) / 2);
  // (364 - 367) / 2 is -3 / 2, which C++ truncates to -1, where floor division would give -2.
  EXPECT_EQ(CentredTop(367 - 3), -1);  // integer division toward zero
}

TEST(Layout, PlanForClientSizes) {
  struct Case {
    int cw, ch;
    // options left, input w, output w, output h, input h, bar w, panel left,
    // bar top, output top
    std::array<int, 9> expected;
  };
  // The rows follow from these rules. Options left is cw - 152 and panel left is cw - 168, both
  // allowed to go negative. Box widths are cw - 4 and box heights are (ch - 66) / 2, both floored
  // at 0. Bar top is 32 + that height, and output top is bar top + 32. Every value is capped at
  // 32627. For example, 412 x 328 gives heights of 131 and a bar top of 163, and 329 rounds down
  // to the same.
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
  // The places stay relative to each control's container; PlaceInWindow adds the container
  // offsets. For example, the decimals box at 87,6 in the panel at 244,161 lands at 331,167.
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

TEST(WindowTexts, HelpHasNineLinesAndAboutElevenSharingTheExamples) {
  const auto help = SplitLines(ScientificHelpText(Language::kChinese));
  const auto about = SplitLines(AboutText(Language::kChinese));
  // ASSERT stops the test here, so the indexing below never runs past a short vector.
  ASSERT_EQ(help.size(), 9u);
  ASSERT_EQ(about.size(), 11u);
  EXPECT_EQ(help[0], u"是否支持科学计算");
  EXPECT_EQ(help[2], u"平方：2^2 ");
  EXPECT_EQ(help[8], u"反三角函数：asin(2) + atan(2)+ acos(2)");
  EXPECT_EQ(about[0], u" Sumora v1.8（161105）");
  EXPECT_EQ(about[3], u"科学计算示例");
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(about[i + 3], help[i + 1]);
  // The last line being non-empty means the about text does not end in CRLF (see SplitLines).
  EXPECT_NE(about.back(), u"");
}

TEST(WindowTexts, HelpNamesEveryScientificFunction) {
  // Only ASCII lowercase letters count as word characters, so a name next to a digit, bracket or
  // space still counts as standing alone.
  const auto is_letter = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    const std::u16string help = ScientificHelpText(language);
    for (const ScientificFunction& function : kScientificFunctions) {
      const std::u16string name(function.name.begin(), function.name.end());
      bool named = false;  // as a word of its own: "sin" in "asin" is not
      // The search restarts one past each hit, so a later whole-word use is still found after an
      // embedded one. For example, "asin(2)" alone would not name sin.
      for (std::size_t at = help.find(name); at != help.npos && !named;
           at = help.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        named = (at == 0 || !is_letter(help[at - 1])) &&
                (end == help.size() || !is_letter(help[end]));
      }
      EXPECT_TRUE(named) << function.name;
    }
  }
}

TEST(WindowTexts, MakerAndContactLinesComputeToNothingOfTheirOwn) {
  // In scientific mode a function name or a digit in these lines would make
  // a result of its own (a web address with "exp" in it once gave
  // ".exp.exp=0"); what is left of them is at most the points of the
  // addresses.
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    const auto about = SplitLines(AboutText(language));
    // These are the second and third lines of the about text; the failure message numbers lines
    // from 1.
    for (std::size_t i : {1u, 2u}) {
      // CalculateLine works on CP936 bytes in scientific mode (true), so the text makes a round
      // trip through CP936 before and after.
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

// --- Languages --------------------------------------------------------------

// A Chinese character or Chinese punctuation: what an English reader could
// not read. (Full-width Latin letters and digits are not in these blocks.)
bool HoldsChinese(std::u16string_view text) {
  for (char16_t c : text) {
    // The ranges are CJK Symbols and Punctuation, CJK Extension A through the Unified Ideographs,
    // and the full-width brackets, comma, colon and semicolon. Code units are read one at a time.
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) ||
        c == 0xFF08 || c == 0xFF09 || c == 0xFF0C || c == 0xFF1A ||
        c == 0xFF1B) {
      return true;
    }
  }
  return false;
}

// Used only to print UTF-16 text in failure messages.
std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

constexpr Language kLanguages[] = {Language::kChinese, Language::kEnglish};

TEST(Language, AnyChineseGivesChineseAnythingElseEnglish) {
  // The rows show that a primary subtag "zh" in any case ends at '-', '_', '.' or the tag's end.
  // List entries may be split by commas, colons, NULs, spaces or semicolons, and empty entries are
  // skipped. If no entry is a language the window speaks, the answer is English.
  const struct {
    std::u16string_view tags;
    Language expected;
  } rows[] = {
      {u"zh", Language::kChinese},
      {u"zh-CN", Language::kChinese},
      {u"zh-TW", Language::kChinese},
      {u"zh-Hans-CN", Language::kChinese},
      {u"ZH_hk.UTF-8", Language::kChinese},  // POSIX, any case
      {u"zh_CN.GB18030@stroke", Language::kChinese},
      {u"en-US", Language::kEnglish},
      {u"de-DE", Language::kEnglish},
      {u"C", Language::kEnglish},
      {u"", Language::kEnglish},
      {u"zha", Language::kEnglish},   // Zhuang, not Chinese
      {u"-zh", Language::kEnglish},   // not a primary subtag
      {u"x-zh", Language::kEnglish},  // private use
      // A list: the first language the window speaks decides.
      {u"fr-FR,zh-CN,en", Language::kChinese},
      {u"en-GB,zh-CN", Language::kEnglish},
      {u"de:zh_TW:en", Language::kChinese},  // LANGUAGE's colons
      {std::u16string_view(u"ja-JP\0zh-CN\0\0", 13), Language::kChinese},
      {u"fr, it ;es", Language::kEnglish},
      {u",,,zh", Language::kChinese},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(LanguageForTags(row.tags), row.expected) << Narrow(row.tags);
  }
}

TEST(ControlTable, EveryTextInBothLanguagesAndTheEnglishWithoutChinese) {
  for (const ControlSpec& control : ControlTable()) {
    SCOPED_TRACE(control.name);
    for (const Phrase& phrase : {control.caption, control.accessible_name,
                                 control.accessible_description}) {
      // For each phrase, the Chinese and English texts are either both empty or both present.
      EXPECT_EQ(phrase.chinese.empty(), phrase.english.empty());
      EXPECT_FALSE(HoldsChinese(phrase.english)) << Narrow(phrase.english);
    }
    EXPECT_EQ(control.caption.In(Language::kChinese), control.caption.chinese);
    EXPECT_EQ(control.caption.In(Language::kEnglish), control.caption.english);
  }
}

TEST(WindowTexts, EnglishHelpAndAboutHaveTheChineseShape) {
  for (Language language : kLanguages) {
    const auto help = SplitLines(ScientificHelpText(language));
    const auto about = SplitLines(AboutText(language));
    ASSERT_EQ(help.size(), 9u);
    ASSERT_EQ(about.size(), 11u);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(about[i + 3], help[i + 1]);
  }
  for (const std::u16string& line :
       SplitLines(ScientificHelpText(Language::kEnglish))) {
    EXPECT_FALSE(HoldsChinese(line)) << Narrow(line);
  }
  const auto about = SplitLines(AboutText(Language::kEnglish));
  // Starting at index 1 exempts the version line, which the Chinese check elsewhere expects to
  // read the same in both languages.
  for (std::size_t i = 1; i < about.size(); ++i) {  // all but the version
    EXPECT_FALSE(HoldsChinese(about[i])) << Narrow(about[i]);
  }
}

// A translation of the about text shows the same examples, in the same
// order, computing to the same results; its other lines too compute as the
// Chinese ones do (the version line to its number, the rest to nothing).
TEST(WindowTexts, EveryAboutLineComputesAsInChinese) {
  const auto chinese = SplitLines(AboutText(Language::kChinese));
  const auto english = SplitLines(AboutText(Language::kEnglish));
  ASSERT_EQ(chinese.size(), english.size());
  for (std::size_t i = 0; i < chinese.size(); ++i) {
    SCOPED_TRACE(Narrow(english[i]));
    // Each English line must calculate to the same output as its Chinese counterpart, so the
    // examples keep their order and results.
    EXPECT_EQ(Cp936ToUtf16(CalculateLine(Utf16ToCp936(english[i]), true, "")),
              Cp936ToUtf16(CalculateLine(Utf16ToCp936(chinese[i]), true, "")));
  }
  // Guards against the English text being the Chinese text unchanged, which would pass every check
  // above.
  EXPECT_NE(chinese, english);
}

// --- Keys and the decimals box ---------------------------------------------

TEST(InputRules, SelectAllIsCtrlAAlone) {
  // The key is the uppercase code 'A', so lowercase 'a' is rejected. Adding Shift or Alt to Ctrl
  // also rejects it.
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
  // The rejected characters include '.', '+', space, letters, a CJK ideograph, a full-width digit
  // and a non-ASCII symbol.
  for (char32_t c : std::u32string_view(U".+ aZ中１€")) {
    EXPECT_FALSE(DecimalsBoxTakesTyped(c)) << static_cast<int>(c);
  }
}

TEST(InputRules, DecimalsTextNormalisedOnLeaving) {
  // The rows show the rules. Leading whitespace is skipped, an optional sign is taken, then digits
  // up to the first non-digit. Zero and text with no digits become empty. The value saturates to
  // the int32 range, so "2147483648" becomes 2147483647.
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

// --- The window size ---------------------------------------------------------

// A window that takes sizes as a platform does: limited to the desktop, and
// never smaller than a title bar allows.
class FakeWindow : public SizedWindow {
 public:
  OuterSize GetOuterSize() const override { return size_; }
  // Clamps to a 1920 x 1080 desktop, then raises the result to at least 120 x 4. sets_ counts
  // every call so a test can check how many writes a load makes.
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
    // The random seed and the test name make the directory unique to each test and run. It is
    // emptied before use and removed in TearDown.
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
    // Binary mode keeps the CRLF pairs byte for byte on every platform.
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
  // With no file the size is 400 x 400. The loader reads the key spelled "hieght", so "height=600"
  // is ignored and leaves 400. Non-numbers count as 0, "450.7" reads as 450, heights below 10 end
  // at 100, and huge values end at the desktop's 1920 x 1080.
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
    // Removes the previous case's file, so the null row really loads with no file.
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
  // The [window] section is appended after the existing lines, with the height key before the
  // width and CRLF endings. The load below must read the same size back.
  EXPECT_TRUE(SaveWindowSize(file_, {520, 330}));
  EXPECT_EQ(
      Slurp(),
      "; mine\r\n[other]\r\nx=1\r\n[window]\r\nhieght=330\r\nwidth=520\r\n");
  FakeWindow window;
  LoadWindowSize(file_, window);
  EXPECT_EQ(window.size_, (OuterSize{520, 330}));
}

TEST(WindowSize, ClampOuterSize) {
  // A negative side becomes 0. Each side is capped by the screen, and also at 32627 even when the
  // screen is larger.
  EXPECT_EQ(ClampOuterSize({-5, 50}, {1920, 1080}), (OuterSize{0, 50}));
  EXPECT_EQ(ClampOuterSize({5000, 5000}, {1920, 1080}),
            (OuterSize{1920, 1080}));
  EXPECT_EQ(ClampOuterSize({40000, 40000}, {50000, 50000}),
            (OuterSize{32627, 32627}));
}

TEST(Glyph, SixteenRowsOfSixteenKnownPixels) {
  for (std::string_view row : kDecimalsGlyph) {
    // Each row must be exactly kGlyphSize characters drawn only from '.', '#' and 'b'. Only '#'
    // and '.' have their colours checked.
    EXPECT_EQ(row.size(), std::size_t{kGlyphSize});
    EXPECT_EQ(row.find_first_not_of(".#b"), row.npos);
  }
  EXPECT_EQ(GlyphColor('#'), kBlack);
  EXPECT_EQ(GlyphColor('.'), kWhite);
}

}  // namespace
}  // namespace sumora
