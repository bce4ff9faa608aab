// The text model and the text operations every stage of the calculator uses.
//
// A Text is a byte string in code page 936 (GBK): a byte from 0x81 to 0xFE
// starts a double-byte character together with the byte after it, whatever
// that byte is; every other byte, 0x80 (the euro sign) and 0xFF among them, is
// a character of one byte (text/cp936_char.h holds these facts). An absent
// text and the empty text are the same value. Every operation is a pure
// function that returns a fresh value.
//
// The operations scan by characters: they step over double-byte characters
// whole, so a second byte is never looked at on its own. A "lone final byte"
// is a lead byte at the very end of a text, left by a cut of raw bytes.
#ifndef SUMORA_TEXT_TEXT_H_
#define SUMORA_TEXT_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/cp936_char.h"

namespace sumora {

using Text = std::string;
using TextArray = std::vector<Text>;

// Every non-overlapping occurrence at a character boundary, left to right,
// replaced; the inserted text is never searched again. A lone final byte that
// the scan reaches (only possible with a one-byte sought text) is dropped.
Text ReplaceAll(std::string_view text, std::string_view sought,
                std::string_view replacement);

// Splits at every occurrence of the (non-empty) separator at a character
// boundary. The empty text gives no member; a final separator adds no empty
// member. SplitText("a\r\n\r\nb", "\r\n") -> {"a", "", "b"}.
TextArray SplitText(std::string_view text, std::string_view separator);

// The same members as views into the text, which must outlive them.
std::vector<std::string_view> SplitTextViews(std::string_view text,
                                             std::string_view separator);

// A-Z to a-z for single-byte characters; double-byte characters unchanged,
// a lone final byte kept.
Text ToLowerCase(std::string_view text);

// The full-width block A3A1..A3FE to ASCII 0x21..0x7E, the ideographic space
// to a space, ～ to "~", ☆ and ★ to "*"; other characters unchanged; a lone
// final byte dropped.
Text ToHalfWidth(std::string_view text);

// Removes spaces and ideographic spaces (A1 A1); a lone final byte dropped.
Text RemoveAllSpaces(std::string_view text);

}  // namespace sumora

#endif  // SUMORA_TEXT_TEXT_H_
