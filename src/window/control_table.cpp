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
     kWindowTitle,
     kFontPixels,
     kWhite,
     false,
     kWindowTitle,
     u"文本行计算器"},
    {R::kHeadingLabel,
     "HeadingLabel",
     K::kLabel,
     R::kMainWindow,
     {14, 6, 216, 24},
     u"计算文本中的数学算式（每行）",
     kFontPixels,
     kWhite,
     false,
     u"计算文本中的数学算式（每行）",
     u""},
    {R::kOptionsFrame,
     "OptionsFrame",
     K::kContainer,
     R::kMainWindow,
     {264, 2, 152, 24},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"",
     u""},
    {R::kScientificCheck,
     "ScientificCheck",
     K::kCheckBox,
     R::kOptionsFrame,
     {8, 6, 72, 16},
     u"科学计算",
     kFontPixels,
     kWhite,
     false,
     u"科学计算",
     u"函数、百分数和乘方"},
    {R::kTopmostCheck,
     "TopmostCheck",
     K::kCheckBox,
     R::kOptionsFrame,
     {96, 6, 56, 16},
     u"置顶",
     kFontPixels,
     kWhite,
     false,
     u"置顶",
     u"窗口总在最前"},
    {R::kInputBox,
     "InputBox",
     K::kMultiLineEdit,
     R::kMainWindow,
     {2, 32, 420, 144},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"算式",
     u"每行一个算式"},
    {R::kButtonBar,
     "ButtonBar",
     K::kContainer,
     R::kMainWindow,
     {0, 176, 424, 32},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"",
     u""},
    {R::kClearButton,
     "ClearButton",
     K::kButton,
     R::kButtonBar,
     {8, 4, 48, 24},
     u"CE",
     kFontPixels,
     kWhite,
     false,
     u"清空算式",
     u""},
    {R::kCopyButton,
     "CopyButton",
     K::kButton,
     R::kButtonBar,
     {60, 4, 80, 24},
     u"复制结果",
     kFontPixels,
     kWhite,
     false,
     u"复制结果",
     u""},
    {R::kCalcButton,
     "CalcButton",
     K::kButton,
     R::kButtonBar,
     {127, 4, 57, 24},
     u"计算",
     kFontPixels,
     kWhite,
     true,
     u"计算",
     u""},
    {R::kDecimalsPanel,
     "DecimalsPanel",
     K::kContainer,
     R::kButtonBar,
     {253, -2, 168, 32},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"",
     u""},
    {R::kIconBox,
     "IconBox",
     K::kPicture,
     R::kDecimalsPanel,
     {16, 9, 16, 16},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"",
     u""},
    {R::kDecimalsLabel,
     "DecimalsLabel",
     K::kLabel,
     R::kDecimalsPanel,
     {34, 9, 48, 16},
     u"保留小数:",
     kFontPixels,
     kWhite,
     false,
     u"保留小数",
     u""},
    {R::kDecimalsBox,
     "DecimalsBox",
     K::kOneLineEdit,
     R::kDecimalsPanel,
     {87, 6, 73, 24},
     u"",
     kFontPixels,
     kWhite,
     false,
     u"保留小数",
     u"小数位数；空为自动"},
    {R::kOutputBox,
     "OutputBox",
     K::kMultiLineEdit,
     R::kMainWindow,
     {2, 208, 420, 128},
     u"",
     kFontPixels,
     kOutputBoxBackground,
     false,
     u"结果",
     u"每行算式的结果：算式=值"},
    {R::kAboutLink,
     "AboutLink",
     K::kLink,
     R::kMainWindow,
     {182, 9, 44, 15},
     u"关于",
     14,
     kWhite,
     false,
     u"关于",
     u"把说明和示例放在算式前"},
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
