// The text of a private-profile (INI) file of sections and key=value lines,
// read and changed the way the Windows profile functions do it, with every
// other line kept byte for byte. Bytes in, bytes out: no file is touched here
// (window/settings_file.h reads and writes the file).
//
// The format, as read:
//   - Lines end in CR LF, LF or a lone CR. A UTF-8 byte order mark at the very
//     start is skipped (and kept when the file is written).
//   - Blanks (the bytes 1 to 32) around a line, a name or a value are ignored.
//   - "[name]" starts a section; what follows the first "]" is ignored. A line
//     starting with "[" but without a "]" is not a section line.
//   - A line starting with ";" is a comment.
//   - "key=value" is a key line: the key is what precedes the first "=".
//     A line without "=" is neither a key nor a section and is ignored.
//   - Lines before the first section belong to no section.
//   - Section and key names compare without regard to ASCII case. A
//     double-byte character of code page 936 (text/cp936_char.h) compares
//     exactly, so a second byte that happens to be an ASCII letter or a "]"
//     is never folded or taken for the end of a section name.
//   - When a section or a key appears more than once, the first section of
//     that name and the first key of that name in it are the ones read and
//     written; a key in a later section of the same name is never seen.
//
#ifndef SUMORA_WINDOW_PROFILE_TEXT_H_
#define SUMORA_WINDOW_PROFILE_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sumora {

// Values are read into a buffer of this many bytes, the last one reserved for
// the terminating zero, so a value longer than kMaxProfileValueBytes is cut to
// that length (never in the middle of a double-byte character). A longer value
// could never be read back whole, so it is not written either.
inline constexpr std::size_t kProfileValueBufferBytes = 10240;
inline constexpr std::size_t kMaxProfileValueBytes =
    kProfileValueBufferBytes - 1;

// Text-level lookup: the value of key in section of the file's bytes, or
// nullopt when the section or the key is not there.
//   - Leading blanks (bytes 1 to 32) of section and key are skipped and their
//     trailing blanks dropped; a name that is then empty finds nothing. A name
//     ends at its first zero byte, if any.
//   - The value is cut at its first zero byte, stripped of the blanks around
//     it and of one pair of enclosing quotes ("..." or '...'), then cut to
//     kMaxProfileValueBytes.
//   - A key present with an empty value gives the empty text, not nullopt.
// Never fails on any bytes, zero bytes included; time linear in the input.
//   ProfileLookup("[Window]\r\nHIEGHT = \"600\" \r\n", "window", "hieght")
//     -> "600"
std::optional<std::string> ProfileLookup(std::string_view file_bytes,
                                         std::string_view section,
                                         std::string_view key);

// Text-level update: the file's bytes with key in section set to value, or
// nullopt when the names or the value cannot be written as one line each
// (see below). Every byte outside the changed part stays as it was.
//   - An existing key (the one ProfileLookup reads) keeps its line, its key
//     spelling, the blanks around "=" and its line end; only the value between
//     them is replaced: "Hieght = 600\n" -> "Hieght = 500\n".
//   - A missing key is added as "key=value" CR LF right after the last
//     non-blank line of the section (after a CR LF if that line is the last
//     line of the file and has no line end).
//   - A missing section is added at the end as "[section]" CR LF and then
//     "key=value" CR LF, after a CR LF if the file is not empty and does not
//     end in a line end.
// Names are skipped and trimmed as in ProfileLookup. Refused (nullopt): an
// empty section or key; a line end or a zero byte in section, key or value;
// a "]" in the section, or a section that ends in a lead byte without its
// second byte (the "]" after it would be taken for that byte); a "=" in the
// key, or a key starting with "[" or ";" (it would read back as something
// else); a value longer than kMaxProfileValueBytes.
//   ProfileUpdate("", "window", "hieght", "600") ->
//   "[window]\r\nhieght=600\r\n"
std::optional<std::string> ProfileUpdate(std::string_view file_bytes,
                                         std::string_view section,
                                         std::string_view key,
                                         std::string_view value);

// A section or key name as the caller gives it: up to its first zero byte,
// without the blanks (bytes 1 to 32) around it. An empty result names nothing.
std::string_view NormalizeProfileName(std::string_view name);

// A value cut to kMaxProfileValueBytes, never in the middle of a double-byte
// character.
std::string_view CutToProfileValueLimit(std::string_view value);

}  // namespace sumora

#endif  // SUMORA_WINDOW_PROFILE_TEXT_H_
