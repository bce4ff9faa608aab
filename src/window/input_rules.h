// What the edit boxes do with keys and typed characters, apart from any
// toolkit: the select-all key of the two large boxes and the integer input
// mode of the decimals box.
#ifndef SUMORA_WINDOW_INPUT_RULES_H_
#define SUMORA_WINDOW_INPUT_RULES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace sumora {

// Modifier mask of a key press, added together; a modifier key does not set
// its own bit when it is itself the key pressed.
inline constexpr int kCtrlMask = 1;
inline constexpr int kShiftMask = 2;
inline constexpr int kAltMask = 4;

// True for Ctrl+A with no other modifier (key code 65, the upper-case
// letter): the input box and the result box then select their whole text.
// Ctrl+Shift+A and Ctrl+Alt+A are not it.
bool IsSelectAllKey(int key_code, int modifier_mask);

// True for a character the decimals box takes from the keyboard: "-" and the
// digits. Other characters of code 32 or more (".", letters, double-byte
// characters) are dropped; control characters (Backspace, the clipboard
// shortcuts) reach the box, so a paste can insert any text.
bool IsDecimalsCharacter(char32_t c);
bool DecimalsBoxTakesTyped(char32_t c);

// The decimals box's text after it loses the focus: read as a signed 64-bit
// decimal integer (leading white space skipped, an optional sign, digits up
// to the first non-digit, no digits giving 0, saturating beyond 64 bits),
// limited to the 32-bit range, written plainly; 0 gives the empty text.
// NormalizeDecimalsText(u" 007x") -> u"7", NormalizeDecimalsText(u"-0") -> u"".
std::u16string NormalizeDecimalsText(std::u16string_view text);

}  // namespace sumora

#endif  // SUMORA_WINDOW_INPUT_RULES_H_
