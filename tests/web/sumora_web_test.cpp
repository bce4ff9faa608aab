// The page module's C API, called natively as the page calls it: UTF-8 texts,
// UTF-16 offsets, the result box's edits applied to a copy of the box.
#include "web/sumora_web.h"

#include <gtest/gtest.h>

#include <string>

#include "support/result_box_reference.h"
#include "text/cp936.h"

namespace sumora {
namespace {

// The page's lines end in LF.
std::string WithLf(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != text.npos;
       at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

// The page's two boxes (UTF-16, as its strings count) driven through the C
// API. The module keeps one state, so each test starts from an empty input.
class Page {
 public:
  Page() {
    // Whatever an earlier test left: the results as the box shows them, an
    // input of the module's length.
    output_ = Utf8ToUtf16(WithLf(sumora_results()));
    sumora_clear();
    input_.assign(sumora_input_edit_to(), u' ');
    Type(sumora_input_edit_from(), sumora_input_edit_to(),
         sumora_input_edit_text());
    sumora_set_scientific(0);
    ApplyEdit();
    sumora_set_decimals("");
    ApplyEdit();
  }
  void Type(std::size_t from, std::size_t to, std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    input_.replace(from, to - from, text);
    sumora_input_change(from, to, std::string(utf8).c_str());
    ApplyEdit();
  }
  void ApplyEdit() {
    const std::size_t from = sumora_edit_from();
    const std::size_t to = sumora_edit_to();
    ASSERT_LE(from, to);
    ASSERT_LE(to, output_.size());
    output_.replace(from, to - from, Utf8ToUtf16(sumora_edit_text()));
  }
  std::string Output() const { return Utf16ToUtf8(output_); }
  std::string Input() const { return Utf16ToUtf8(input_); }

 private:
  std::u16string input_;
  std::u16string output_;
};

TEST(PageModule, EditsCountUtf16UnitsAndCarryUtf8) {
  Page page;
  page.Type(0, 0, "午餐 35.5 + 饮料 12\n1/4");
  EXPECT_EQ(page.Output(), "35.5+12=47.5\n1/4=0.25\n");
  // "😀" is two UTF-16 units: the offset after it counts both.
  page.Type(0, 0, "😀");
  page.Type(2, 2, "1+");
  EXPECT_EQ(page.Output(), "1+35.5+12=48.5\n1/4=0.25\n");
  EXPECT_EQ(sumora_edit_from(), 0u);
  EXPECT_EQ(sumora_edit_to(), 13u);
  EXPECT_STREQ(sumora_results(), "1+35.5+12=48.5\r\n1/4=0.25\r\n");
  EXPECT_EQ(sumora_result_line_for_caret(page.Input().size()), 1u);
  EXPECT_EQ(sumora_result_line_offset(1), 15u);
}

TEST(PageModule, ModeDecimalsClearAndAbout) {
  Page page;
  page.Type(0, 0, "2^3");
  sumora_set_scientific(1);
  page.ApplyEdit();
  EXPECT_EQ(page.Output(), "2^3=8\n");
  sumora_set_decimals("2");
  page.ApplyEdit();
  EXPECT_EQ(page.Output(), "2^3=8.00\n");
  sumora_set_decimals("");
  page.ApplyEdit();
  sumora_set_scientific(0);
  page.ApplyEdit();

  sumora_about();
  EXPECT_EQ(sumora_input_edit_from(), 0u);
  EXPECT_EQ(sumora_input_edit_to(), 0u);
  EXPECT_EQ(sumora_input_caret(), 0u);
  page.Type(0, 0, sumora_input_edit_text());
  EXPECT_EQ(
      Utf8ToUtf16(page.Output()),
      testing::PassBox(BoxLines::kLf, Utf8ToUtf16(page.Input()), true, u""));
  EXPECT_TRUE(page.Input().ends_with("acos(2)2^3"));

  sumora_clear();
  EXPECT_EQ(sumora_input_edit_from(), 0u);
  EXPECT_EQ(sumora_input_edit_to(), Utf8ToUtf16(page.Input()).size());
  page.Type(sumora_input_edit_from(), sumora_input_edit_to(),
            sumora_input_edit_text());
  EXPECT_EQ(page.Output(), "");
  EXPECT_STREQ(sumora_results(), "");
}

TEST(PageModule, InvalidUtf8IsReplacedUnitByUnit) {
  Page page;
  // A lone continuation byte, a lone surrogate's encoding and a cut-off
  // sequence: each byte one U+FFFD, so the page's offsets follow.
  page.Type(0, 0,
            "1\x80+\xED\xA0\x80"
            "2\xE5");
  EXPECT_EQ(Utf8ToUtf16(sumora_results()),
            testing::PassResults(BoxLines::kLf, Utf8ToUtf16(page.Input()),
                                 false, u""));
  EXPECT_EQ(Utf8ToUtf16(page.Input()).size(), 8u);
  sumora_input_change(0, 0, nullptr);  // no text: nothing changes
  EXPECT_EQ(sumora_edit_from(), sumora_edit_to());
}

// A page that gives its whole text each time still gets one edit that turns
// its box into the new one.
TEST(PageModule, WholeTextsFindTheirChange) {
  Page page;
  std::u16string box;
  const auto apply = [&] {
    box.replace(sumora_edit_from(), sumora_edit_to() - sumora_edit_from(),
                Utf8ToUtf16(sumora_edit_text()));
  };
  box = Utf8ToUtf16(WithLf(sumora_results()));
  EXPECT_EQ(sumora_calculate("1+1\n2", 0, ""), 2u);
  apply();
  EXPECT_EQ(sumora_calculate("1+1\n22", 0, ""), 2u);
  apply();
  EXPECT_EQ(sumora_edit_from(), 6u);
  EXPECT_EQ(sumora_calculate("1+1\n22", 1, "2"), 2u);
  apply();
  EXPECT_EQ(box, u"1+1=2.00\n22=22.00\n");
  // The page then reports its edits instead.
  sumora_input_change(0, 0, "3");
  apply();
  EXPECT_EQ(box, u"31+1=32.00\n22=22.00\n");
}

}  // namespace
}  // namespace sumora
