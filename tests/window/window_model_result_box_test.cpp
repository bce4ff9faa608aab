// The result-box model against the whole calculation pass: after every
// change its edit, applied to a copy of the result box, gives the pass's
// results over the input box's text, and it touches only the results that
// changed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/result_box_reference.h"
#include "text/cp936.h"
#include "window/result_box.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

using testing::BoxCopy;
using testing::PassBox;
using testing::PassResults;

// Gives each line mode a readable label for failure messages and traces; "?" is returned only for
// a value outside the three enumerators.
const char* Name(BoxLines lines) {
  switch (lines) {
    case BoxLines::kCrLf:
      return "CR LF";
    case BoxLines::kLf:
      return "LF";
    case BoxLines::kDocument:
      return "document";
  }
  return "?";
}

// Converts the text to UTF-8 and spells CR and LF as backslash escapes, so a failure message shows
// a whole box on one line. For example, u"1\r\n2" is printed as 1\r\n2 with literal backslashes.
std::string Shown(std::u16string_view text) {
  std::string out;
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// A shell over the model: the input box's text, a copy of the result box,
// and the mode, as a shell has them.
class Shell {
 public:
  // The model and the shell's reference pass share one line mode, so PassBox and PassResults split
  // the input exactly as the model does.
  explicit Shell(BoxLines lines) : lines_(lines), model_(lines) {}

  ::testing::AssertionResult Change(std::size_t from, std::size_t to,
                                    std::u16string_view text) {
    // The range is clamped before either side sees it: to is clamped to the input's length, then
    // from to to. For example, Change(9, 12, u"3") on a three-character input becomes an insertion
    // at (3, 3), and the model gets that same clamped range.
    to = std::min(to, input_.size());
    from = std::min(from, to);
    // The shell's input is updated before Check, so the reference pass runs over the text as it is
    // after the change.
    input_.replace(from, to - from, text);
    return Check(model_.ChangeInput(from, to, text));
  }
  ::testing::AssertionResult Set(std::u16string text) {
    // Each setter records the new state in the shell before calling the model, so Check's
    // reference pass is computed from the same input, mode and decimals the model now has.
    input_ = text;
    return Check(model_.SetInput(std::move(text)));
  }
  ::testing::AssertionResult Scientific(bool on) {
    scientific_ = on;
    return Check(model_.SetScientific(on));
  }
  ::testing::AssertionResult Decimals(std::u16string text) {
    decimals_ = text;
    return Check(model_.SetDecimals(text));
  }
  ::testing::AssertionResult Apply(const InputEdit& edit) {
    // An InputEdit from About or Clear is fed back as a change to the input box, as a real shell
    // would apply it.
    return Change(edit.from, edit.to, edit.text);
  }

  ::testing::AssertionResult Check(const BoxEdit& edit) {
    // The edit is kept before it is applied, so a test can inspect from, to, text and everything
    // even when the check fails.
    last_ = edit;
    // The model's edit is replayed on an independent copy of the box; a false return means its
    // range does not fit the copy's current length.
    if (!box_.Apply(edit)) {
      return ::testing::AssertionFailure()
             << Name(lines_) << ": edit [" << edit.from << ", " << edit.to
             << ") does not fit a box of " << box_.text.size();
    }
    const std::u16string expected =
        PassBox(lines_, input_, scientific_, decimals_);
    // Four things must agree with the whole pass: the replayed copy, the model's own box text, its
    // reported box length, and its per-line results.
    if (box_.text != expected || model_.BoxText() != expected ||
        model_.box_length() != expected.size() ||
        model_.Results() !=
            PassResults(lines_, input_, scientific_, decimals_)) {
      return ::testing::AssertionFailure()
             << Name(lines_) << ": input \"" << Shown(input_) << "\" box \""
             << Shown(box_.text) << "\" model \"" << Shown(model_.BoxText())
             << "\" pass \"" << Shown(expected) << "\"";
    }
    return ::testing::AssertionSuccess();
  }

  ResultBox& model() { return model_; }
  const BoxEdit& last() const { return last_; }
  const std::u16string& input() const { return input_; }
  // Changes only the shell's mode, not the model's; it is used after About, which switches the
  // model to scientific mode by itself.
  void set_scientific(bool on) { scientific_ = on; }

 private:
  BoxLines lines_;
  ResultBox model_;
  std::u16string input_;
  BoxCopy box_;
  bool scientific_ = false;
  std::u16string decimals_;
  BoxEdit last_;
};

// A change in input-box coordinates: the characters in [from, to) are replaced by text.
struct Edit {
  std::size_t from;
  std::size_t to;
  const char16_t* text;
};

// --- Edits against the whole pass -----------------------------------------

TEST(ResultBox, EditsGiveTheWholePass) {
  struct Case {
    const char* what;
    BoxLines lines;
    std::vector<Edit> edits;
  };
  const Case cases[] = {
      {"typed line by line",
       BoxLines::kCrLf,
       {{0, 0, u"1"},
        {1, 1, u"+"},
        {2, 2, u"1"},
        {3, 3, u"\r\n"},
        {5, 5, u"2"},
        {6, 6, u"*3"}}},
      {"a line break typed in a line and taken out again",
       BoxLines::kCrLf,
       {{0, 0, u"12+34"}, {2, 2, u"\r\n"}, {2, 4, u""}}},
      {"a CR LF split by a character and joined again",
       BoxLines::kCrLf,
       {{0, 0, u"1\r\n2"}, {2, 2, u"x"}, {2, 3, u""}}},
      {"only the CR, then only the LF of a break deleted",
       BoxLines::kCrLf,
       {{0, 0, u"1\r\n2\r\n3"}, {1, 2, u""}, {3, 4, u""}}},
      {"a CR typed before a lone LF makes a break",
       BoxLines::kCrLf,
       {{0, 0, u"1\n2"}, {1, 1, u"\r"}, {0, 0, u"\n"}, {1, 1, u"\r"}}},
      {"a range from inside one break to inside another",
       BoxLines::kCrLf,
       {{0, 0, u"1\r\n2\r\n3\r\n4"}, {2, 5, u"+"}, {1, 4, u"\r"}}},
      {"final line breaks: the first adds no line, the second one",
       BoxLines::kCrLf,
       {{0, 0, u"1+1"}, {3, 3, u"\r\n"}, {5, 5, u"\r\n"}, {5, 7, u""}}},
      {"a paste of lines into the middle, then everything deleted",
       BoxLines::kCrLf,
       {{0, 0, u"1\r\n2"}, {1, 1, u"+1\r\n3*3\r\n\r\n4"}, {0, 100, u""}}},
      {"double-byte characters, surrogates and their halves",
       BoxLines::kCrLf,
       {{0, 0, u"午餐 35.5 + 饮料 12"},
        {3, 3, u"\U0001F600"},
        {4, 5, u""},
        {0, 0, u"€2\r\n"}}},
      {"a range beyond the end counts to the end",
       BoxLines::kCrLf,
       {{0, 0, u"1\r\n2"}, {9, 12, u"3"}, {2, 50, u"\r\n5"}}},
      {"LF lines, a CR is a character of its line",
       BoxLines::kLf,
       {{0, 0, u"1\n2"}, {1, 1, u"\r"}, {3, 3, u"\n"}, {1, 3, u""}}},
      {"LF lines joined and split",
       BoxLines::kLf,
       {{0, 0, u"3x+（2\n\n4"}, {5, 7, u""}, {2, 2, u"\n\n"}}},
      {"paragraphs, line separators, no-break spaces",
       BoxLines::kDocument,
       {{0, 0, u"1\u20292\u20283"},
        {1, 2, u"\u00A0+\u00A01"},
        {0, 0, u"\uFDD0\n"},
        {3, 6, u""}}},
  };
  // ASSERT_TRUE returns from the whole test, so the first edit that breaks agreement ends every
  // remaining case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shell shell(c.lines);
    for (const Edit& edit : c.edits) {
      ASSERT_TRUE(shell.Change(edit.from, edit.to, edit.text));
    }
  }
}

// The edit replaces the results that changed and nothing else.
TEST(ResultBox, EditIsTheChangedResultsOnly) {
  struct Case {
    const char* what;
    BoxLines lines;
    const char16_t* start;
    Edit edit;
    std::size_t from;
    std::size_t to;
    const char16_t* text;
    bool everything;
  };
  // Worked example for the first case: the box for "1\r\n2\r\n3" is "1=1\r\n2=2\r\n3=3\r\n". The
  // middle result spans [5, 10), and typing 0 after the 2 turns that line into 20, so only
  // "20=20\r\n" replaces it.
  const Case cases[] = {
      {"a key in the middle line",
       BoxLines::kCrLf,
       u"1\r\n2\r\n3",
       {4, 4, u"0"},
       5,
       10,
       u"20=20\r\n",
       false},
      {"a key that leaves the result as it was",
       BoxLines::kCrLf,
       u"1+1",
       {3, 3, u" "},
       0,
       0,
       u"",
       false},
      {"a final line break",
       BoxLines::kCrLf,
       u"1+1",
       {3, 3, u"\r\n"},
       0,
       0,
       u"",
       false},
      {"a second final line break",
       BoxLines::kCrLf,
       u"1+1\r\n",
       {5, 5, u"\r\n"},
       7,
       7,
       u"=0\r\n",
       false},
      {"a line break typed in the first line",
       BoxLines::kLf,
       u"12\n3",
       {1, 1, u"\n"},
       0,
       6,
       u"1=1\n2=2\n",
       false},
      {"two lines joined into one",
       BoxLines::kLf,
       u"1\n2",
       {1, 2, u""},
       0,
       8,
       u"12=12\n",
       true},
      {"the first key into an empty box",
       BoxLines::kCrLf,
       u"",
       {0, 0, u"1"},
       0,
       0,
       u"1=1\r\n",
       true},
      {"a key in a paragraph between two",
       BoxLines::kDocument,
       u"1\u20292\u20293",
       {3, 3, u"+2"},
       4,
       8,
       u"2+2=4\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shell shell(c.lines);
    // The start text is inserted into an empty model, so only the second change's edit is
    // compared.
    ASSERT_TRUE(shell.Change(0, 0, c.start));
    ASSERT_TRUE(shell.Change(c.edit.from, c.edit.to, c.edit.text));
    EXPECT_EQ(shell.last().from, c.from);
    EXPECT_EQ(shell.last().to, c.to);
    EXPECT_EQ(Shown(shell.last().text), Shown(c.text));
    EXPECT_EQ(shell.last().everything, c.everything);
  }
}

// Set hands the model a whole new text, with no range given, so the model has to find the change
// by comparing the old and new texts.
TEST(ResultBox, WholeTextsAreComparedForTheChange) {
  Shell shell(BoxLines::kCrLf);
  const std::u16string texts[] = {u"1",           u"1+1\r\n2",     u"1+1\r\n22",
                                  u"1+1\r2\r\n",  u"1+1\r\n2\r\n", u"",
                                  u"5\r\n6\r\n7", u"5\r\n7"};
  for (const std::u16string& text : texts) {
    ASSERT_TRUE(shell.Set(text));
  }
  // "5\r\n6\r\n7" -> "5\r\n7": only the result of 6 goes.
  EXPECT_EQ(shell.last().from, 5u);
  EXPECT_EQ(shell.last().to, 10u);
  EXPECT_EQ(shell.last().text, u"");
  // After a change reported as a range, a whole text still finds its way.
  ASSERT_TRUE(shell.Change(0, 0, u"9"));
  // After a ranged Change, the model's idea of the whole text must still be current for the next
  // Set to diff against it.
  ASSERT_TRUE(shell.Set(u"8\r\n9"));
}

// --- The caret's result line ----------------------------------------------

TEST(ResultBox, ResultLineForTheCaretAndWhereItStarts) {
  struct Case {
    BoxLines lines;
    const char16_t* input;
    std::size_t caret;
    std::size_t line;
    std::size_t offset;
  };
  const Case cases[] = {
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 0, 0, 0},
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 1, 0, 0},
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 2, 0, 0},  // between CR, LF
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 3, 1, 5},
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 7, 2, 12},
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 12, 2, 12},  // after the end
      {BoxLines::kCrLf, u"1\r\n22\r\n333\r\n", 99, 2, 12},
      {BoxLines::kLf, u"1\n22\n333", 2, 1, 4},
      {BoxLines::kLf, u"1\n22\n333", 9, 2, 10},
      {BoxLines::kLf, u"", 0, 0, 0},
      {BoxLines::kDocument, u"1\u202822\u2029333", 3, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.input) + " caret " + std::to_string(c.caret));
    ResultBox model(c.lines);
    model.ChangeInput(0, 0, c.input);
    EXPECT_EQ(model.ResultLineForCaret(c.caret), c.line);
    EXPECT_EQ(model.ResultLineOffset(model.ResultLineForCaret(c.caret)),
              c.offset);
  }
  // A line index past the last result, here 2 or 7 with only two results, gives the box's end.
  ResultBox model(BoxLines::kCrLf);
  model.ChangeInput(0, 0, u"1\r\n22");
  EXPECT_EQ(model.ResultLineOffset(2), model.box_length());
  EXPECT_EQ(model.ResultLineOffset(7), model.box_length());
}

// --- Mode, decimals, About, Clear, a box the user typed into ----------------

TEST(ResultBox, ModeAndDecimalsRewriteEveryResult) {
  // Switching the mode or changing the decimals rewrites every result (everything is true).
  // Setting the same decimals text again produces an edit that changes nothing.
  Shell shell(BoxLines::kCrLf);
  ASSERT_TRUE(shell.Change(0, 0, u"2^3\r\n1/3"));
  ASSERT_TRUE(shell.Scientific(true));
  EXPECT_TRUE(shell.last().everything);
  EXPECT_EQ(shell.last().text, u"2^3=8\r\n1/3=0.3333333333333\r\n");
  ASSERT_TRUE(shell.Decimals(u"2"));
  EXPECT_TRUE(shell.last().everything);
  ASSERT_TRUE(shell.Decimals(u"2"));  // the same text: nothing
  EXPECT_FALSE(shell.last().Changes());
  ASSERT_TRUE(shell.Scientific(false));
  ASSERT_TRUE(shell.Decimals(u""));
  ASSERT_TRUE(shell.Change(0, 0, u"4\r\n"));
}

TEST(ResultBox, AboutPutsItsTextInFrontInScientificMode) {
  for (BoxLines lines : {BoxLines::kCrLf, BoxLines::kLf, BoxLines::kDocument}) {
    SCOPED_TRACE(Name(lines));
    Shell shell(lines);
    ASSERT_TRUE(shell.Change(0, 0, u"1+1"));
    // About returns an insertion at 0 with the caret at 0, and turns the model's scientific mode
    // on itself.
    const InputEdit about = shell.model().About();
    EXPECT_TRUE(shell.model().scientific());
    EXPECT_EQ(about.from, 0u);
    EXPECT_EQ(about.to, 0u);
    EXPECT_EQ(about.caret, 0u);
    std::u16string expected = AboutText();
    // In the LF and document modes, the about text is expected with single LF breaks: the CR of
    // each CR LF is erased, and the search resumes at the LF that now sits at the same index.
    if (lines != BoxLines::kCrLf) {
      for (std::size_t at = expected.find(u"\r\n"); at != expected.npos;
           at = expected.find(u"\r\n", at)) {
        expected.erase(at, 1);
      }
    }
    EXPECT_EQ(about.text, expected);
    shell.set_scientific(true);
    ASSERT_TRUE(shell.Apply(about));
    EXPECT_TRUE(shell.last().everything);
    EXPECT_EQ(shell.model().result_count(), 11u);
    // The mode is already on: ticking the box changes nothing more.
    ASSERT_TRUE(shell.Scientific(true));
    EXPECT_FALSE(shell.last().Changes());
  }
}

TEST(ResultBox, ClearEmptiesTheInput) {
  Shell shell(BoxLines::kLf);
  ASSERT_TRUE(shell.Change(0, 0, u"1+1\n2+2"));
  // Clear's edit covers the whole input, here [0, 7) for "1+1\n2+2"; on an empty input its range
  // ends at 0.
  const InputEdit clear = shell.model().Clear();
  EXPECT_EQ(clear.from, 0u);
  EXPECT_EQ(clear.to, 7u);
  EXPECT_EQ(clear.text, u"");
  EXPECT_EQ(clear.caret, 0u);
  ASSERT_TRUE(shell.Apply(clear));
  EXPECT_TRUE(shell.last().everything);
  EXPECT_EQ(shell.model().result_count(), 0u);
  EXPECT_EQ(shell.model().Clear().to, 0u);
}

TEST(ResultBox, ABoxTheUserTypedIntoIsRewrittenByTheNextPass) {
  ResultBox model(BoxLines::kCrLf);
  model.ChangeInput(0, 0, u"1+1");
  // After ResultBoxTyped, the next Recalculate or ChangeInput rewrites the whole box even if no
  // result changed; a Recalculate that follows with no new typing changes nothing.
  model.ResultBoxTyped();
  BoxEdit edit = model.Recalculate();
  EXPECT_TRUE(edit.everything);
  EXPECT_EQ(edit.text, u"1+1=2\r\n");
  EXPECT_FALSE(model.Recalculate().Changes());
  model.ResultBoxTyped();
  edit = model.ChangeInput(3, 3, u" ");  // a key that changes no result
  EXPECT_TRUE(edit.everything);
  EXPECT_EQ(edit.text, u"1+1=2\r\n");
}

// --- Random edits -----------------------------------------------------------

TEST(ResultBox, RandomEditsGiveTheWholePass) {
  // The pieces include a lone CR, a lone LF, paragraph and line separators, a no-break space, a
  // full surrogate pair and a lone high surrogate, so that line splitting and half characters are
  // exercised in every mode.
  const std::u16string pieces[] = {
      u"1",      u"+",      u"2*3",        u"/0",      u"x",    u"(",
      u"午餐 ",  u"€",      u"\r",         u"\n",      u"\r\n", u"1e3",
      u" ",      u"-",      u"%",          u"sqrt(2)", u"2^3",  u"\u2029",
      u"\u2028", u"\u00A0", u"\U0001F600", u"\xD800"};
  for (BoxLines lines : {BoxLines::kCrLf, BoxLines::kLf, BoxLines::kDocument}) {
    SCOPED_TRACE(Name(lines));
    Shell shell(lines);
    // The fixed seed makes all 600 steps the same on every run, so a failing step number from the
    // trace can be reproduced.
    std::mt19937 random(18);
    for (int step = 0; step < 600; ++step) {
      SCOPED_TRACE(step);
      const std::size_t size = shell.input().size();
      const std::size_t from = random() % (size + 1);
      // About one step in four replaces a range of up to 11 characters; the rest only insert. The
      // range end is clamped to the input's size.
      const std::size_t to =
          std::min(size, from + (random() % 4 == 0 ? random() % 12 : 0));
      std::u16string text;
      for (unsigned n = random() % 4; n > 0; --n) {
        text += pieces[random() % std::size(pieces)];
      }
      // The mode toggle, a decimals change, About and Clear each come up on 1 draw in 40; the
      // other 36 draws are plain edits.
      switch (random() % 40) {
        case 0:
          ASSERT_TRUE(shell.Scientific(!shell.model().scientific()));
          break;
        case 1:
          ASSERT_TRUE(shell.Decimals(random() % 2 ? u"" : u"2"));
          break;
        case 2:
          shell.set_scientific(true);
          ASSERT_TRUE(shell.Apply(shell.model().About()));
          break;
        case 3:
          ASSERT_TRUE(shell.Apply(shell.model().Clear()));
          break;
        default:
          ASSERT_TRUE(shell.Change(from, to, text));
      }
    }
  }
}

TEST(ResultBox, RememberedResultsStayBounded) {
  ResultBox model(BoxLines::kCrLf);
  for (int round = 0; round < 50; ++round) {
    std::u16string input;
    for (int i = 0; i < 1000; ++i) {
      // Every line is "N+1\r\n" with N unique across all rounds, for example "2005+1\r\n" in round
      // 2, so no result repeats between rounds.
      for (char c : std::to_string(round * 1000 + i) + "+1\r\n") {
        input.push_back(static_cast<char16_t>(c));
      }
    }
    model.SetInput(input);
    EXPECT_EQ(model.result_count(), 1000u);
  }
  // After 50,000 distinct lines, the count the model reports as remembered must stay within
  // 2*1001+4096, so it cannot keep every result it ever computed.
  EXPECT_LE(model.remembered(), std::size_t{2 * 1001 + 4096});
}

}  // namespace
}  // namespace sumora
