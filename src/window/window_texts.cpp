#include "window/window_texts.h"

#include <initializer_list>
#include <string_view>

namespace sumora {
namespace {

constexpr std::u16string_view kExamples[] = {
    u"平方：2^2 ",
    u"平方根：sqrt(4) ",
    u"绝对值：abs(-2)",
    u"ＬＯＧ：log(8)",
    u"指数函数：exp(2)",
    u"三角函数：tan(2)+sin(2)+cos(2)",
    u"反三角函数：asin(2) + atan(2)+ acos(2)",
};

std::u16string Join(std::initializer_list<std::u16string_view> head) {
  std::u16string text;
  for (std::u16string_view line : head) {
    text.append(line);
    text.append(u"\r\n");
  }
  for (std::u16string_view line : kExamples) {
    text.append(line);
    text.append(u"\r\n");
  }
  text.resize(text.size() - 2);  // no break after the last line
  return text;
}

}  // namespace

std::u16string ScientificHelpText() {
  return Join({
      u"是否支持科学计算",
      u"乘方 ^（pow）从右算起：(1+2)^2、2^-1、2^3^2；不勾选时 ^ 为按位异或",
  });
}

std::u16string AboutText() {
  return Join({
      u" Sumora v1.8（161105）",
      u"© 二〇一二年 Sumora 团队",
      u"网站 sumora.test  |  邮件 hello@sumora.test",
      u"科学计算示例",
  });
}

}  // namespace sumora
