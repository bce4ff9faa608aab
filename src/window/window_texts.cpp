#include "window/window_texts.h"

#include <initializer_list>
#include <string_view>

namespace sumora {
namespace {

// The words before each example name what it shows without naming a
// function the scientific mode knows ("Absolute" would hold "abs"), so that
// they add nothing to the example's result.
constexpr Phrase kExamples[] = {
    {u"平方：2^2 ", u"Square: 2^2 "},
    {u"平方根：sqrt(4) ", u"Square root: sqrt(4) "},
    {u"绝对值：abs(-2)", u"Magnitude: abs(-2)"},
    {u"ＬＯＧ：log(8)", u"Natural ln: log(8)"},
    {u"指数函数：exp(2)", u"e to the x: exp(2)"},
    {u"三角函数：tan(2)+sin(2)+cos(2)", u"Trigonometry: tan(2)+sin(2)+cos(2)"},
    {u"反三角函数：asin(2) + atan(2)+ acos(2)",
     u"Inverse trigonometry: asin(2) + atan(2)+ acos(2)"},
};

std::u16string Join(Language language, std::initializer_list<Phrase> head) {
  std::u16string text;
  for (const Phrase& line : head) {
    text.append(line.In(language));
    text.append(u"\r\n");
  }
  for (const Phrase& line : kExamples) {
    text.append(line.In(language));
    text.append(u"\r\n");
  }
  text.resize(text.size() - 2);  // no break after the last line
  return text;
}

}  // namespace

std::u16string ScientificHelpText(Language language) {
  return Join(
      language,
      {{u"是否支持科学计算", u"Functions, percentages and powers:"},
       {u"乘方 ^（pow）从右算起：(1+2)^2、2^-1、2^3^2；不勾选时 ^ 为按位异或",
        u"Powers ^ (pow) from the right: (1+2)^2, 2^-1, 2^3^2; "
        u"unticked, ^ is bitwise exclusive or"}});
}

std::u16string AboutText(Language language) {
  return Join(language,
              {
                  Phrase::Same(u" Sumora v1.8（161105）"),
                  {u"© 二〇一二年 Sumora 团队", u"© MMXII the Sumora team"},
                  {u"网站 sumora.test  |  邮件 hello@sumora.test",
                   u"Web sumora.test  |  Mail hello@sumora.test"},
                  {u"科学计算示例", u"Scientific mode examples"},
              });
}

}  // namespace sumora
