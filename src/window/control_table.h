// The window and its controls as one fixed table: every shell builds its
// controls from it, so no place, size, caption, font size or colour is written
// in a shell. Plain C++: no toolkit.
//
// Places are left, top of a control's outer rectangle in pixels relative to
// its parent's client area, at 96 dots per inch; sizes are outer width x
// height. Captions and accessible texts are phrases in every language the
// window speaks; each fits its control at the designed size in each.
#ifndef SUMORA_WINDOW_CONTROL_TABLE_H_
#define SUMORA_WINDOW_CONTROL_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "window/language.h"

namespace sumora {

// Every control of the window, in the order they are created (which is also
// their stacking order: a later control lies above an earlier one).
enum class Role : std::uint8_t {
  kMainWindow,
  kHeadingLabel,
  kOptionsFrame,
  kScientificCheck,
  kTopmostCheck,
  kInputBox,
  kButtonBar,
  kClearButton,
  kCopyButton,
  kCalcButton,
  kDecimalsPanel,
  kIconBox,
  kDecimalsLabel,
  kDecimalsBox,
  kOutputBox,
  kAboutLink,  // last: it lies over the right end of the heading
};
inline constexpr std::size_t kRoleCount =
    static_cast<std::size_t>(Role::kAboutLink) + 1;

constexpr std::size_t Index(Role role) {
  return static_cast<std::size_t>(role);
}

enum class ControlKind : std::uint8_t {
  kWindow,         // the main window itself
  kLabel,          // one line of text, left-aligned, vertically centred
  kLink,           // a label that acts on a press of the left button
  kContainer,      // an invisible white box that only groups its children
  kCheckBox,       // box at the left, caption to its right
  kButton,         // plain push button, never a default button
  kPicture,        // a 16 x 16 image
  kMultiLineEdit,  // wraps at its width, vertical scroll bar, Enter = CR LF
  kOneLineEdit,    // scrolls horizontally as the text grows
};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kOutputBoxBackground{247, 247, 247};
inline constexpr Rgb kAboutLinkColor{192, 192, 192};
inline constexpr Rgb kAboutLinkHoverColor{128, 224, 0};

inline constexpr int kFontPixels = 12;

// One row of the table, written with designated initializers; what a row
// leaves out takes the default here.
struct ControlSpec {
  Role role;
  // The role's name ("InputBox"): the object name a shell gives the control.
  std::string_view name;
  ControlKind kind;
  Role parent;  // kMainWindow for the window itself
  Rect place;   // as designed; the layout moves and sizes some of them
  Phrase caption = {};
  int font_pixels = kFontPixels;  // character height
  Rgb background = kWhite;
  bool hidden = false;  // created but never shown
  // What a screen reader says for the control: its name, and for the boxes a
  // description of what they hold.
  Phrase accessible_name = {};
  Phrase accessible_description = {};
};

// The table, indexed by Role.
const std::array<ControlSpec, kRoleCount>& ControlTable();
inline const ControlSpec& Control(Role role) {
  return ControlTable()[Index(role)];
}

// The window. Its title is the program's name in every language; so is the
// page's.
inline constexpr std::u16string_view kWindowTitle = u"Sumora";
inline constexpr int kDesignedOuterWidth = 428;
inline constexpr int kDesignedOuterHeight = 367;

// The face the window is designed for, then faces that hold Latin and Chinese
// in one design, so that no caption mixes two faces when the first is
// missing. A shell takes the first one the system has.
std::span<const std::u16string_view> FontFamilies();

// The order in which Tab moves the keyboard focus, and the control that has
// it when the window is first shown.
std::span<const Role> TabOrder();
inline constexpr Role kFirstFocus = Role::kInputBox;

// The DecimalsLabel is designed 48 wide; a substitute face may draw its
// caption wider, and the label may then grow up to the DecimalsBox.
// `caption_width` is the caption's drawn width in pixels at 96 dpi.
int DecimalsLabelWidth(int caption_width);

// Centred on a screen of the given size by the designed outer size, in
// integer division: the window's outer left and top.
int CentredLeft(int screen_width);
int CentredTop(int screen_height);

}  // namespace sumora

#endif  // SUMORA_WINDOW_CONTROL_TABLE_H_
