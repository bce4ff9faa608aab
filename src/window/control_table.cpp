#include "window/control_table.h"

#include <algorithm>

namespace sumora {
namespace {

using K = ControlKind;
using R = Role;

constexpr std::array<ControlSpec, kRoleCount> kTable = {{
    {R::kMainWindow,
     "MainWindow",
     K::kWindow,
     R::kMainWindow,
     {0, 0, kDesignedOuterWidth, kDesignedOuterHeight},
     Phrase::Same(kWindowTitle),
     kFontPixels,
     kWhite,
     false,
     Phrase::Same(kWindowTitle),
     {u"文本行计算器", u"Text line calculator"}},
    {R::kHeadingLabel,
     "HeadingLabel",
     K::kLabel,
     R::kMainWindow,
     {14, 6, 216, 24},
     {u"计算文本中的数学算式（每行）", u"Arithmetic in each line"},
     kFontPixels,
     kWhite,
     false,
     {u"计算文本中的数学算式（每行）", u"Arithmetic in each line"},
     {}},
    {R::kOptionsFrame,
     "OptionsFrame",
     K::kContainer,
     R::kMainWindow,
     {264, 2, 152, 24},
     {},
     kFontPixels,
     kWhite,
     false,
     {},
     {}},
    {R::kScientificCheck,
     "ScientificCheck",
     K::kCheckBox,
     R::kOptionsFrame,
     {8, 6, 72, 16},
     {u"科学计算", u"Scientific"},
     kFontPixels,
     kWhite,
     false,
     {u"科学计算", u"Scientific"},
     {u"函数、百分数和乘方", u"Functions, percentages and powers"}},
    {R::kTopmostCheck,
     "TopmostCheck",
     K::kCheckBox,
     R::kOptionsFrame,
     {96, 6, 56, 16},
     {u"置顶", u"Pin"},  // "On top" is wider than the box
     kFontPixels,
     kWhite,
     false,
     {u"置顶", u"Pin on top"},
     {u"窗口总在最前", u"The window stays above the others"}},
    {R::kInputBox,
     "InputBox",
     K::kMultiLineEdit,
     R::kMainWindow,
     {2, 32, 420, 144},
     {},
     kFontPixels,
     kWhite,
     false,
     {u"算式", u"Expressions"},
     {u"每行一个算式", u"One expression per line"}},
    {R::kButtonBar,
     "ButtonBar",
     K::kContainer,
     R::kMainWindow,
     {0, 176, 424, 32},
     {},
     kFontPixels,
     kWhite,
     false,
     {},
     {}},
    {R::kClearButton,
     "ClearButton",
     K::kButton,
     R::kButtonBar,
     {8, 4, 48, 24},
     Phrase::Same(u"CE"),
     kFontPixels,
     kWhite,
     false,
     {u"清空算式", u"Clear the expressions"},
     {}},
    {R::kCopyButton,
     "CopyButton",
     K::kButton,
     R::kButtonBar,
     {60, 4, 80, 24},
     {u"复制结果", u"Copy results"},
     kFontPixels,
     kWhite,
     false,
     {u"复制结果", u"Copy results"},
     {}},
    {R::kCalcButton,
     "CalcButton",
     K::kButton,
     R::kButtonBar,
     {127, 4, 57, 24},
     {u"计算", u"Calculate"},
     kFontPixels,
     kWhite,
     true,
     {u"计算", u"Calculate"},
     {}},
    {R::kDecimalsPanel,
     "DecimalsPanel",
     K::kContainer,
     R::kButtonBar,
     {253, -2, 168, 32},
     {},
     kFontPixels,
     kWhite,
     false,
     {},
     {}},
    {R::kIconBox,
     "IconBox",
     K::kPicture,
     R::kDecimalsPanel,
     {16, 9, 16, 16},
     {},
     kFontPixels,
     kWhite,
     false,
     {},
     {}},
    {R::kDecimalsLabel,
     "DecimalsLabel",
     K::kLabel,
     R::kDecimalsPanel,
     {34, 9, 48, 16},
     {u"保留小数:", u"Decimals:"},
     kFontPixels,
     kWhite,
     false,
     {u"保留小数", u"Decimals"},
     {}},
    {R::kDecimalsBox,
     "DecimalsBox",
     K::kOneLineEdit,
     R::kDecimalsPanel,
     {87, 6, 73, 24},
     {},
     kFontPixels,
     kWhite,
     false,
     {u"保留小数", u"Decimals"},
     {u"小数位数；空为自动", u"Decimal places; empty for automatic"}},
    {R::kOutputBox,
     "OutputBox",
     K::kMultiLineEdit,
     R::kMainWindow,
     {2, 208, 420, 128},
     {},
     kFontPixels,
     kOutputBoxBackground,
     false,
     {u"结果", u"Results"},
     {u"每行算式的结果：算式=值", u"Each line's result: expression=value"}},
    {R::kAboutLink,
     "AboutLink",
     K::kLink,
     R::kMainWindow,
     {182, 9, 44, 15},
     {u"关于", u"About"},
     14,
     kWhite,
     false,
     {u"关于", u"About"},
     {u"把说明和示例放在算式前",
      u"Puts notes and examples before the expressions"}},
}};

constexpr bool TableIsIndexedByRole() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (Index(kTable[i].role) != i) return false;
    // A parent comes before its children.
    if (i > 0 && Index(kTable[i].parent) >= i) return false;
  }
  return true;
}
static_assert(TableIsIndexedByRole());

constexpr std::u16string_view kFontFamilies[] = {
    u"微软雅黑", u"Microsoft YaHei", u"WenQuanYi Micro Hei",
    u"Noto Sans CJK SC"};

constexpr Role kTabOrder[] = {
    R::kScientificCheck, R::kTopmostCheck, R::kInputBox, R::kClearButton,
    R::kCopyButton,      R::kDecimalsBox,  R::kOutputBox};

}  // namespace

const std::array<ControlSpec, kRoleCount>& ControlTable() { return kTable; }

std::span<const std::u16string_view> FontFamilies() { return kFontFamilies; }

std::span<const Role> TabOrder() { return kTabOrder; }

int DecimalsLabelWidth(int caption_width) {
  const Rect label = Control(Role::kDecimalsLabel).place;
  const int room = Control(Role::kDecimalsBox).place.left - label.left;
  return std::clamp(caption_width + 1, label.width, room);
}

int CentredLeft(int screen_width) {
  return (screen_width - kDesignedOuterWidth) / 2;
}

int CentredTop(int screen_height) {
  return (screen_height - kDesignedOuterHeight) / 2;
}

}  // namespace sumora
