/*
 * Holds the window's controls as one constant table and hands it, the font faces and the tab order
 * to the shells through accessors that return a reference or spans over the static arrays. A
 * compile-time check makes sure the rows are in role order and that each parent comes before its
 * children. The file also works out two layout numbers from the table: how wide the decimals label
 * may grow, and the outer left and top that centre the window on a screen.
 */
#include "window/control_table.h"

#include <algorithm>

namespace sumora {
namespace {

using K = ControlKind;
using R = Role;

// Rows must stay in Role order, one per role. The main window row names itself as its parent,
// which the order check below allows only for row 0.
constexpr std::array<ControlSpec, kRoleCount> kTable = {{
    {.role = R::kMainWindow,
     .name = "MainWindow",
     .kind = K::kWindow,
     .parent = R::kMainWindow,
     .place = {0, 0, kDesignedOuterWidth, kDesignedOuterHeight},
     .caption = Phrase::Same(kWindowTitle),
     .accessible_name = Phrase::Same(kWindowTitle),
     .accessible_description = {u"文本行计算器", u"Text line calculator"}},
    {.role = R::kHeadingLabel,
     .name = "HeadingLabel",
     .kind = K::kLabel,
     .parent = R::kMainWindow,
     .place = {14, 6, 216, 24},
     .caption = {u"计算文本中的数学算式（每行）", u"Arithmetic in each line"},
     .accessible_name = {u"计算文本中的数学算式（每行）",
                         u"Arithmetic in each line"}},
    {.role = R::kOptionsFrame,
     .name = "OptionsFrame",
     .kind = K::kContainer,
     .parent = R::kMainWindow,
     .place = {264, 2, 152, 24}},
    {.role = R::kScientificCheck,
     .name = "ScientificCheck",
     .kind = K::kCheckBox,
     .parent = R::kOptionsFrame,
     .place = {8, 6, 72, 16},
     .caption = {u"科学计算", u"Scientific"},
     .accessible_name = {u"科学计算", u"Scientific"},
     .accessible_description = {u"函数、百分数和乘方",
                                u"Functions, percentages and powers"}},
    {.role = R::kTopmostCheck,
     .name = "TopmostCheck",
     .kind = K::kCheckBox,
     .parent = R::kOptionsFrame,
     .place = {96, 6, 56, 16},
     .caption = {u"置顶", u"Pin"},  // "On top" is wider than the box
     .accessible_name = {u"置顶", u"Pin on top"},
     .accessible_description = {u"窗口总在最前",
                                u"The window stays above the others"}},
    {.role = R::kInputBox,
     .name = "InputBox",
     .kind = K::kMultiLineEdit,
     .parent = R::kMainWindow,
     .place = {2, 32, 420, 144},
     .accessible_name = {u"算式", u"Expressions"},
     .accessible_description = {u"每行一个算式", u"One expression per line"}},
    {.role = R::kButtonBar,
     .name = "ButtonBar",
     .kind = K::kContainer,
     .parent = R::kMainWindow,
     .place = {0, 176, 424, 32}},
    {.role = R::kClearButton,
     .name = "ClearButton",
     .kind = K::kButton,
     .parent = R::kButtonBar,
     .place = {8, 4, 48, 24},
     .caption = Phrase::Same(u"CE"),
     .accessible_name = {u"清空算式", u"Clear the expressions"}},
    {.role = R::kCopyButton,
     .name = "CopyButton",
     .kind = K::kButton,
     .parent = R::kButtonBar,
     .place = {60, 4, 80, 24},
     .caption = {u"复制结果", u"Copy results"},
     .accessible_name = {u"复制结果", u"Copy results"}},
    {.role = R::kCalcButton,
     .name = "CalcButton",
     .kind = K::kButton,
     .parent = R::kButtonBar,
     .place = {127, 4, 57, 24},
     .caption = {u"计算", u"Calculate"},
     .hidden = true,
     .accessible_name = {u"计算", u"Calculate"}},
    {.role = R::kDecimalsPanel,
     .name = "DecimalsPanel",
     .kind = K::kContainer,
     .parent = R::kButtonBar,
     .place = {253, -2, 168, 32}},
    {.role = R::kIconBox,
     .name = "IconBox",
     .kind = K::kPicture,
     .parent = R::kDecimalsPanel,
     .place = {16, 9, 16, 16}},
    {.role = R::kDecimalsLabel,
     .name = "DecimalsLabel",
     .kind = K::kLabel,
     .parent = R::kDecimalsPanel,
     .place = {34, 9, 48, 16},
     .caption = {u"保留小数:", u"Decimals:"},
     .accessible_name = {u"保留小数", u"Decimals"}},
    {.role = R::kDecimalsBox,
     .name = "DecimalsBox",
     .kind = K::kOneLineEdit,
     .parent = R::kDecimalsPanel,
     .place = {87, 6, 73, 24},
     .accessible_name = {u"保留小数", u"Decimals"},
     .accessible_description = {u"小数位数；空为自动",
                                u"Decimal places; empty for automatic"}},
    {.role = R::kOutputBox,
     .name = "OutputBox",
     .kind = K::kMultiLineEdit,
     .parent = R::kMainWindow,
     .place = {2, 208, 420, 128},
     .background = kOutputBoxBackground,
     .accessible_name = {u"结果", u"Results"},
     .accessible_description = {u"每行算式的结果：算式=值",
                                u"Each line's result: expression=value"}},
    {.role = R::kAboutLink,
     .name = "AboutLink",
     .kind = K::kLink,
     .parent = R::kMainWindow,
     .place = {182, 9, 44, 15},
     .caption = {u"关于", u"About"},
     .font_pixels = 14,
     .accessible_name = {u"关于", u"About"},
     .accessible_description =
         {u"把说明和示例放在算式前",
          u"Puts notes and examples before the expressions"}},
}};

// Each row's role must equal its position, so Control(role) can index the array directly. Each
// later row must name a parent at a lower index, so a shell that creates rows in table order
// always has the parent already made. Row 0 is exempt, since the window is its own parent.
constexpr bool TableIsIndexedByRole() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (Index(kTable[i].role) != i) return false;
    // A parent comes before its children.
    if (i > 0 && Index(kTable[i].parent) >= i) return false;
  }
  return true;
}
// This runs at compile time, so a row out of place stops the build rather than failing at run
// time.
static_assert(TableIsIndexedByRole());

constexpr std::u16string_view kFontFamilies[] = {
    u"微软雅黑", u"Microsoft YaHei", u"WenQuanYi Micro Hei",
    u"Noto Sans CJK SC"};

// Only focusable controls are listed. The labels, containers, picture, hidden Calculate button and
// About link are left out of the Tab cycle.
constexpr Role kTabOrder[] = {
    R::kScientificCheck, R::kTopmostCheck, R::kInputBox, R::kClearButton,
    R::kCopyButton,      R::kDecimalsBox,  R::kOutputBox};

}  // namespace

const std::array<ControlSpec, kRoleCount>& ControlTable() { return kTable; }

std::span<const std::u16string_view> FontFamilies() { return kFontFamilies; }

std::span<const Role> TabOrder() { return kTabOrder; }

// The label gets the caption width plus one, but never less than its designed 48 and never more
// than the room up to the decimals box, 87 - 34 = 53. For example, a caption 50 wide gives 51, one
// 60 wide gives 53, and one 30 wide gives 48.
int DecimalsLabelWidth(int caption_width) {
  const Rect label = Control(Role::kDecimalsLabel).place;
  const int room = Control(Role::kDecimalsBox).place.left - label.left;
  return std::clamp(caption_width + 1, label.width, room);
}

// For example, a 1920-wide screen gives (1920 - 428) / 2 = 746. A screen narrower than 428 gives a
// negative left.
int CentredLeft(int screen_width) {
  return (screen_width - kDesignedOuterWidth) / 2;
}

// For example, a 1080-high screen gives (1080 - 367) / 2 = 356, with the odd half pixel dropped.
int CentredTop(int screen_height) {
  return (screen_height - kDesignedOuterHeight) / 2;
}

}  // namespace sumora
