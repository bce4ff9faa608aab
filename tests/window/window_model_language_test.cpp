// The window's two languages: which one a user's preferred languages give,
// and the texts in each, side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/pass.h"
#include "text/cp936.h"
#include "window/control_table.h"
#include "window/language.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

constexpr Language kLanguages[] = {Language::kChinese, Language::kEnglish};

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

// A Chinese character or Chinese punctuation: what an English reader could
// not read. (Full-width Latin letters and digits are not in these blocks.)
bool HoldsChinese(std::u16string_view text) {
  for (char16_t c : text) {
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) ||
        c == 0xFF08 || c == 0xFF09 || c == 0xFF0C || c == 0xFF1A ||
        c == 0xFF1B) {
      return true;
    }
  }
  return false;
}

std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

TEST(Language, AnyChineseGivesChineseAnythingElseEnglish) {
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
    ASSERT_EQ(help.size(), 8u);
    ASSERT_EQ(about.size(), 11u);
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(about[i + 3], help[i]);
  }
  for (const std::u16string& line :
       SplitLines(ScientificHelpText(Language::kEnglish))) {
    EXPECT_FALSE(HoldsChinese(line)) << Narrow(line);
  }
  const auto about = SplitLines(AboutText(Language::kEnglish));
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
    EXPECT_EQ(Cp936ToUtf16(CalculateLine(Utf16ToCp936(english[i]), true, "")),
              Cp936ToUtf16(CalculateLine(Utf16ToCp936(chinese[i]), true, "")));
  }
  EXPECT_NE(chinese, english);
}

}  // namespace
}  // namespace sumora
