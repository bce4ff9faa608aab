// Conversion between code page 936 (the calculator's own text) and Unicode, at
// the boundary to the window and the command-line filter only.
//
// Towards code page 936 a character it cannot hold, and U+0000 (a Text never
// holds a zero byte), becomes "?". Towards Unicode every byte sequence that is
// not valid code page 936 becomes U+FFFD. Invalid UTF-8 or UTF-16 input counts
// as characters code page 936 cannot hold.
#ifndef SUMORA_TEXT_CP936_H_
#define SUMORA_TEXT_CP936_H_

#include <string>
#include <string_view>

#include "text/text.h"

namespace sumora {

// True when every byte is 0x01 to 0x7F: such a text reads the same in code
// page 936 and UTF-8, and needs no conversion.
bool IsPlainAscii(std::string_view text);

Text Utf8ToCp936(std::string_view utf8);
std::string Cp936ToUtf8(std::string_view text);

Text Utf16ToCp936(std::u16string_view utf16);
std::u16string Cp936ToUtf16(std::string_view text);

// UTF-16 to UTF-8 without code page 936 in between (for a shell whose
// toolkit speaks UTF-8); a lone surrogate becomes U+FFFD, as a browser's
// encoder writes it. Utf16ToUtf8(u"午餐") -> "\xe5\x8d\x88\xe9\xa4\x90".
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-8 to UTF-16, the other way; a sequence that is no character becomes
// U+FFFD, one byte at a time. Utf8ToUtf16("\xf0\x9f\x98\x80") -> u"\U0001F600".
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace sumora

#endif  // SUMORA_TEXT_CP936_H_
