#include "calc/script/lexer.h"

#include <array>

#include "calc/script/name_index.h"
#include "calc/script/numeric.h"
#include "calc/script/regexp.h"
#include "text/cp936_char.h"
#include "text/decimal.h"

namespace sumora::script {
namespace {

// Classes of bytes, looked up in one table on the lexer's hot path.
enum : std::uint8_t {
  kClassBlank = 1,       // TAB VT FF SP
  kClassNewline = 2,     // LF CR
  kClassDigit = 4,       // 0-9
  kClassNameStart = 8,   // a-z A-Z $ _ and every lead byte
  kClassPunctuator = 16  // the first byte of a punctuator
};
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (const char c : std::string_view("\t\v\f ")) {
    table[static_cast<unsigned char>(c)] = kClassBlank;
  }
  table['\n'] = table['\r'] = kClassNewline;
  for (int c = '0'; c <= '9'; ++c) table[c] = kClassDigit;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kClassNameStart;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kClassNameStart;
  table['$'] = table['_'] = kClassNameStart;
  for (int c = 0x80; c <= 0xFF; ++c) {
    if (IsLeadByte(static_cast<char>(c))) table[c] = kClassNameStart;
  }
  for (const char c : std::string_view("()[].,?:~!+-*/%^&|<>={};")) {
    table[static_cast<unsigned char>(c)] = kClassPunctuator;
  }
  return table;
}();
// The ASCII bytes that may go on a name: letters, digits, "$" and "_".
constexpr std::array<bool, 256> kAsciiNamePart = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x80; ++c) {
    table[c] = kByteClass[c] == kClassNameStart || kByteClass[c] == kClassDigit;
  }
  return table;
}();
std::uint8_t ByteClass(char c) {
  return kByteClass[static_cast<unsigned char>(c)];
}

// The token a punctuator's first byte makes on its own ("+" is kPlus; "++"
// and "+=" are longer punctuators that begin with it); kError for a byte
// that begins no punctuator.
constexpr std::array<TokenKind, 256> kOneByteToken = [] {
  std::array<TokenKind, 256> table{};
  table.fill(TokenKind::kError);
  const auto set = [&table](char c, TokenKind kind) {
    table[static_cast<unsigned char>(c)] = kind;
  };
  set('(', TokenKind::kLeftParen);
  set(')', TokenKind::kRightParen);
  set('[', TokenKind::kLeftBracket);
  set(']', TokenKind::kRightBracket);
  set('.', TokenKind::kDot);
  set(',', TokenKind::kComma);
  set('?', TokenKind::kQuestion);
  set(':', TokenKind::kColon);
  set('~', TokenKind::kTilde);
  set('!', TokenKind::kBang);
  set('+', TokenKind::kPlus);
  set('-', TokenKind::kMinus);
  set('*', TokenKind::kStar);
  set('/', TokenKind::kSlash);
  set('%', TokenKind::kPercent);
  set('^', TokenKind::kCaret);
  set('&', TokenKind::kAmp);
  set('|', TokenKind::kPipe);
  set('<', TokenKind::kLess);
  set('>', TokenKind::kGreater);
  set('=', TokenKind::kAssign);
  set('{', TokenKind::kOther);
  set('}', TokenKind::kOther);
  set(';', TokenKind::kOther);
  return table;
}();

bool IsDigit(char c) { return ByteClass(c) == kClassDigit; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsAsciiIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' ||
         c == '_';
}
bool IsLineTerminator(char c) { return c == '\n' || c == '\r'; }

// Whether an identifier may start at s[i]: a letter, "$", "_", a double-byte
// character other than the ideographic space, or a \u escape.
bool IsIdentifierStartAt(std::string_view s, std::size_t i) {
  if (i >= s.size()) return false;
  const char c = s[i];
  if (IsAsciiIdentifierStart(c) || c == '\\') return true;
  return IsLeadByte(c) && !IsIdeographicSpaceAt(s, i);
}

// Reserved words of the language. The first group are the keywords the
// evaluator gives a meaning; every other one is kReserved.
using ReservedWords = NameIndex<TokenKind, 59>;
constexpr std::array<ReservedWords::Entry, 59> kReservedWordList = {{
    {"true", TokenKind::kTrue},
    {"false", TokenKind::kFalse},
    {"null", TokenKind::kNull},
    {"this", TokenKind::kThis},
    {"typeof", TokenKind::kTypeof},
    {"void", TokenKind::kVoid},
    {"delete", TokenKind::kDelete},
    {"new", TokenKind::kNew},
    {"in", TokenKind::kIn},
    {"instanceof", TokenKind::kInstanceof},
    {"break", TokenKind::kReserved},
    {"case", TokenKind::kReserved},
    {"catch", TokenKind::kReserved},
    {"continue", TokenKind::kReserved},
    {"default", TokenKind::kReserved},
    {"do", TokenKind::kReserved},
    {"else", TokenKind::kReserved},
    {"finally", TokenKind::kReserved},
    {"for", TokenKind::kReserved},
    {"function", TokenKind::kReserved},
    {"if", TokenKind::kReserved},
    {"return", TokenKind::kReserved},
    {"switch", TokenKind::kReserved},
    {"throw", TokenKind::kReserved},
    {"try", TokenKind::kReserved},
    {"var", TokenKind::kReserved},
    {"while", TokenKind::kReserved},
    {"with", TokenKind::kReserved},
    {"abstract", TokenKind::kReserved},
    {"boolean", TokenKind::kReserved},
    {"byte", TokenKind::kReserved},
    {"char", TokenKind::kReserved},
    {"class", TokenKind::kReserved},
    {"const", TokenKind::kReserved},
    {"debugger", TokenKind::kReserved},
    {"double", TokenKind::kReserved},
    {"enum", TokenKind::kReserved},
    {"export", TokenKind::kReserved},
    {"extends", TokenKind::kReserved},
    {"final", TokenKind::kReserved},
    {"float", TokenKind::kReserved},
    {"goto", TokenKind::kReserved},
    {"implements", TokenKind::kReserved},
    {"import", TokenKind::kReserved},
    {"int", TokenKind::kReserved},
    {"interface", TokenKind::kReserved},
    {"long", TokenKind::kReserved},
    {"native", TokenKind::kReserved},
    {"package", TokenKind::kReserved},
    {"private", TokenKind::kReserved},
    {"protected", TokenKind::kReserved},
    {"public", TokenKind::kReserved},
    {"short", TokenKind::kReserved},
    {"static", TokenKind::kReserved},
    {"super", TokenKind::kReserved},
    {"synchronized", TokenKind::kReserved},
    {"throws", TokenKind::kReserved},
    {"transient", TokenKind::kReserved},
    {"volatile", TokenKind::kReserved},
}};

constexpr ReservedWords kReservedWords(kReservedWordList);

TokenKind WordKind(std::string_view word) {
  const TokenKind* kind = kReservedWords.Find(word);
  return kind != nullptr ? *kind : TokenKind::kIdentifier;
}

// Reads a \uXXXX escape at s[i] == '\\'; -1 if malformed.
long ReadUnicodeEscape(std::string_view s, std::size_t i) {
  if (i + 6 > s.size() || s[i + 1] != 'u') return -1;
  long value = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHexDigit(s[k])) return -1;
    value = value * 16 + HexValue(s[k]);
  }
  return value;
}

Token Make(TokenKind kind, std::string_view source, std::size_t start,
           std::size_t end) {
  Token t;
  t.kind = kind;
  t.text = source.substr(start, end - start);
  return t;
}

}  // namespace

bool Lexer::SkipSpaceAndComments(bool& newline) {
  const std::string_view s = source_;
  while (pos_ < s.size()) {
    const char c = s[pos_];
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      ++pos_;
    } else if (IsLineTerminator(c)) {
      newline = true;
      ++pos_;
    } else if (IsIdeographicSpaceAt(s, pos_)) {
      pos_ += 2;
    } else if (c == '/' && pos_ + 1 < s.size() && s[pos_ + 1] == '/') {
      // A line comment runs to the next line terminator.
      pos_ += 2;
      while (pos_ < s.size() && !IsLineTerminator(s[pos_])) {
        pos_ += CharWidthAt(s, pos_);
      }
    } else if (c == '/' && pos_ + 1 < s.size() && s[pos_ + 1] == '*') {
      // A block comment must be closed; one that spans a line terminator
      // counts as one.
      pos_ += 2;
      for (;;) {
        if (pos_ >= s.size()) return false;
        if (s[pos_] == '*' && pos_ + 1 < s.size() && s[pos_ + 1] == '/') {
          pos_ += 2;
          break;
        }
        if (IsLineTerminator(s[pos_])) newline = true;
        pos_ += CharWidthAt(s, pos_);
      }
    } else {
      break;
    }
  }
  return true;
}

void Lexer::Next(bool operand_expected, Token& out) {
  const std::string_view s = source_;
  bool newline = false;
  // 1. Blanks, comments, line terminators and the ideographic space.
  if (!SkipSpaceAndComments(newline)) {
    out = Make(TokenKind::kError, s, pos_, pos_);
    return;
  }
  // 2. The token, whatever its kind.
  out = Scan(operand_expected);
  out.newline_before = newline;
}

Token Lexer::Scan(bool operand_expected) {
  const std::string_view s = source_;
  const std::size_t start = pos_;
  if (start >= s.size()) return Make(TokenKind::kEnd, s, start, start);
  const char c = s[start];
  switch (ByteClass(c)) {
    case kClassDigit:
      return Number(start);
    case kClassPunctuator:
      if (c == '.' && start + 1 < s.size() && IsDigit(s[start + 1])) {
        return Number(start);
      }
      if (c == '/' && operand_expected) return RegExpLiteral(start);
      return Punctuator(start);
    default:
      if (c == '"' || c == '\'') return StringLiteral(start);
      if (IsIdentifierStartAt(s, start)) {
        Token t;
        IdentifierOrKeyword(start, t);
        return t;
      }
      return Punctuator(start);
  }
}

Token Lexer::Number(std::size_t start) {
  const std::string_view s = source_;
  std::size_t i = start;
  Token t;
  bool ok = true;
  if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    // 1. Hexadecimal: at least one hex digit.
    i += 2;
    const std::size_t digits = i;
    while (i < s.size() && IsHexDigit(s[i])) ++i;
    ok = DigitsToDouble(s.substr(digits, i - digits), 16, t.number);
  } else {
    // 2. A 0 followed by digits is octal when every digit is below 8, and
    //    then the literal ends before any point (010.5 is 010 and .5); with
    //    an 8 or a 9 it is a decimal literal that may go on (08.5 is 8.5).
    bool octal = false;
    if (s[i] == '0' && i + 1 < s.size() && IsDigit(s[i + 1])) {
      std::size_t j = i + 1;
      octal = true;
      while (j < s.size() && IsDigit(s[j])) {
        octal = octal && IsOctalDigit(s[j]);
        ++j;
      }
      if (octal) ok = DigitsToDouble(s.substr(i + 1, j - i - 1), 8, t.number);
      i = j;
    }
    if (!octal) {
      // 3. Decimal: digits, a point and digits, an exponent (at least one
      //    digit); text/decimal.h turns them into the nearest double.
      const char* const begin = s.data();
      const char* const end = begin + s.size();
      const char* const integer = begin + start;
      // Their value is for DecimalToDouble to read.
      std::uint64_t unused = 0;
      const char* const integer_end = ReadDigits(integer, end, unused);
      const char* fraction = integer_end;
      const char* p = integer_end;
      if (p < end && *p == '.') {
        fraction = ++p;
        p = ReadDigits(p, end, unused);
      }
      const char* const fraction_end = p;
      std::int64_t exponent = 0;
      if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        const char* const digits = p;
        for (; p < end && IsDigit(*p); ++p) {
          if (exponent < kMaxDecimalExponent) {
            exponent = exponent * 10 + (*p - '0');
          }
        }
        ok = p > digits;
        if (negative) exponent = -exponent;
      }
      i = static_cast<std::size_t>(p - begin);
      if (ok) {
        t.number = DecimalToDouble(
            {std::string_view(integer,
                              static_cast<std::size_t>(integer_end - integer)),
             std::string_view(
                 fraction, static_cast<std::size_t>(fraction_end - fraction)),
             exponent});
      }
    }
  }
  // 4. The character after a numeric literal must not be a digit or begin an
  //    identifier: 3in and 2Math are errors, not two tokens.
  if (i < s.size() && (IsDigit(s[i]) || IsIdentifierStartAt(s, i))) ok = false;
  pos_ = i;
  const double value = t.number;
  t = Make(ok ? TokenKind::kNumber : TokenKind::kError, s, start, i);
  t.number = value;
  return t;
}

Token Lexer::StringLiteral(std::size_t start) {
  const std::string_view s = source_;
  const char quote = s[start];
  std::size_t i = start + 1;
  bool escapes = false;
  for (;;) {
    if (i >= s.size() || IsLineTerminator(s[i])) {
      pos_ = i;
      return Make(TokenKind::kError, s, start, i);
    }
    const char c = s[i];
    if (c == quote) break;
    if (c == '\\') {
      escapes = true;
      ++i;
      if (i >= s.size() || IsLineTerminator(s[i])) {
        pos_ = i;
        return Make(TokenKind::kError, s, start, i);
      }
      if (s[i] == 'x' || s[i] == 'u') {
        // \x takes exactly two hex digits and \u four.
        const std::size_t n = s[i] == 'x' ? 2 : 4;
        for (std::size_t k = 1; k <= n; ++k) {
          if (i + k >= s.size() || !IsHexDigit(s[i + k])) {
            pos_ = i;
            return Make(TokenKind::kError, s, start, i);
          }
        }
        i += n + 1;
        continue;
      }
    }
    i += CharWidthAt(s, i);
  }
  pos_ = i + 1;
  Token t = Make(TokenKind::kString, s, start + 1, i);
  t.has_escapes = escapes;
  return t;
}

Token Lexer::RegExpLiteral(std::size_t start) {
  const std::string_view s = source_;
  std::size_t i = start + 1;
  bool in_class = false;
  // 1. The body runs to the first "/" outside a class; a backslash takes the
  //    next character along. It may not hold a line terminator.
  for (;;) {
    if (i >= s.size() || IsLineTerminator(s[i])) {
      pos_ = i;
      return Make(TokenKind::kError, s, start, i);
    }
    const char c = s[i];
    if (c == '/' && !in_class) break;
    if (c == '\\') {
      ++i;
      if (i >= s.size() || IsLineTerminator(s[i])) {
        pos_ = i;
        return Make(TokenKind::kError, s, start, i);
      }
    } else if (c == '[') {
      in_class = true;
    } else if (c == ']') {
      in_class = false;
    }
    i += CharWidthAt(s, i);
  }
  const std::size_t body_end = i;
  ++i;
  // 2. The flags are the identifier characters that follow.
  const std::size_t flags_start = i;
  while (i < s.size() &&
         (IsAsciiIdentifierStart(s[i]) || IsDigit(s[i]) || s[i] == '\\' ||
          (IsLeadByte(s[i]) && !IsIdeographicSpaceAt(s, i)))) {
    i += CharWidthAt(s, i);
  }
  pos_ = i;
  const std::string_view body = s.substr(start + 1, body_end - start - 1);
  std::uint8_t flags = 0;
  if (!ParseRegExpFlags(s.substr(flags_start, i - flags_start), flags) ||
      !IsValidRegExpPattern(body)) {
    return Make(TokenKind::kError, s, start, i);
  }
  Token t = Make(TokenKind::kRegExp, s, start + 1, body_end);
  t.regexp_flags = flags;
  return t;
}

void Lexer::IdentifierOrKeyword(std::size_t start, Token& out) {
  const std::string_view s = source_;
  // 1. A name without escapes, the usual kind, runs over ASCII letters,
  //    digits, "$", "_" and double-byte characters but the ideographic
  //    space, and views the source.
  std::size_t i = start;
  for (;;) {
    while (i < s.size() && kAsciiNamePart[static_cast<unsigned char>(s[i])]) {
      ++i;
    }
    if (i >= s.size() || !IsLeadByte(s[i]) || IsIdeographicSpaceAt(s, i)) break;
    i += CharWidthAt(s, i);
  }
  if (i < s.size() && s[i] == '\\') {
    out = EscapedIdentifier(start);
    return;
  }
  pos_ = i;
  out.text = s.substr(start, i - start);
  out.kind = WordKind(out.text);
  out.has_escapes = false;
}

Token Lexer::EscapedIdentifier(std::size_t start) {
  const std::string_view s = source_;
  std::size_t i = start;
  bool escaped = false;
  bool first = true;
  decoded_name_.clear();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      // A \u escape stands for the character it names, which must itself be
      // allowed here. A character beyond ASCII is kept as one marker byte:
      // no such name is known, so all that matters is that it is a name.
      const long code = ReadUnicodeEscape(s, i);
      const bool allowed =
          code >= 0x80 ||
          (code >= 0 && (IsAsciiIdentifierStart(static_cast<char>(code)) ||
                         (!first && IsDigit(static_cast<char>(code)))));
      if (!allowed) {
        pos_ = i;
        return Make(TokenKind::kError, s, start, i);
      }
      if (!escaped) decoded_name_.assign(s.substr(start, i - start));
      escaped = true;
      decoded_name_ += code >= 0x80 ? '\x80' : static_cast<char>(code);
      i += 6;
    } else if (IsAsciiIdentifierStart(c) || IsDigit(c) ||
               (IsLeadByte(c) && !IsIdeographicSpaceAt(s, i))) {
      const std::size_t w = CharWidthAt(s, i);
      if (escaped) decoded_name_.append(s.substr(i, w));
      i += w;
    } else {
      break;
    }
    first = false;
  }
  pos_ = i;
  Token t = Make(TokenKind::kIdentifier, s, start, i);
  if (escaped) t.text = decoded_name_;
  t.has_escapes = escaped;
  const TokenKind kind = WordKind(t.text);
  // A reserved word may not be spelled with escapes.
  if (kind != TokenKind::kIdentifier) {
    t.kind = escaped ? TokenKind::kError : kind;
  }
  return t;
}

Token Lexer::Punctuator(std::size_t start) {
  const std::string_view s = source_;
  // The longest punctuator that matches wins: look at up to three more
  // bytes after the first.
  const auto at = [&](std::size_t k) {
    return start + k < s.size() ? s[start + k] : '\0';
  };
  const char c = s[start];
  TokenKind kind = kOneByteToken[static_cast<unsigned char>(c)];
  // Not a punctuator: the whole character is the error.
  std::size_t length = kind == TokenKind::kError ? CharWidthAt(s, start) : 1;
  const auto longer = [&](TokenKind longer_kind, std::size_t longer_length) {
    kind = longer_kind;
    length = longer_length;
  };
  switch (c) {
    case '+':
    case '-':
    case '&':
    case '|':
      // Doubled ("++", "&&") or with "=".
      if (at(1) == c) {
        longer(c == '+'   ? TokenKind::kPlusPlus
               : c == '-' ? TokenKind::kMinusMinus
               : c == '&' ? TokenKind::kAndAnd
                          : TokenKind::kOrOr,
               2);
      } else if (at(1) == '=') {
        longer(c == '+'   ? TokenKind::kPlusAssign
               : c == '-' ? TokenKind::kMinusAssign
               : c == '&' ? TokenKind::kAmpAssign
                          : TokenKind::kPipeAssign,
               2);
      }
      break;
    case '*':
    case '/':
    case '%':
    case '^':
      if (at(1) == '=') {
        longer(c == '*'   ? TokenKind::kStarAssign
               : c == '/' ? TokenKind::kSlashAssign
               : c == '%' ? TokenKind::kPercentAssign
                          : TokenKind::kCaretAssign,
               2);
      }
      break;
    case '=':
    case '!':
      // "==" "===" "!=" "!=="
      if (at(1) == '=') {
        const bool strict = at(2) == '=';
        longer(c == '=' ? (strict ? TokenKind::kStrictEqual : TokenKind::kEqual)
                        : (strict ? TokenKind::kStrictNotEqual
                                  : TokenKind::kNotEqual),
               strict ? 3 : 2);
      }
      break;
    case '<':
      if (at(1) == '<') {
        longer(
            at(2) == '=' ? TokenKind::kShiftLeftAssign : TokenKind::kShiftLeft,
            at(2) == '=' ? 3 : 2);
      } else if (at(1) == '=') {
        longer(TokenKind::kLessEqual, 2);
      }
      break;
    case '>':
      if (at(1) == '>' && at(2) == '>') {
        longer(at(3) == '=' ? TokenKind::kShiftRightUnsignedAssign
                            : TokenKind::kShiftRightUnsigned,
               at(3) == '=' ? 4 : 3);
      } else if (at(1) == '>') {
        longer(at(2) == '=' ? TokenKind::kShiftRightAssign
                            : TokenKind::kShiftRight,
               at(2) == '=' ? 3 : 2);
      } else if (at(1) == '=') {
        longer(TokenKind::kGreaterEqual, 2);
      }
      break;
    default:
      break;
  }
  pos_ = start + length;
  return Make(kind, s, start, pos_);
}

void DecodeStringLiteral(std::string_view s, std::string& out) {
  out.reserve(out.size() + s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c != '\\' || i + 1 >= s.size()) {
      const std::size_t w = CharWidthAt(s, i);
      out.append(s.substr(i, w));
      i += w;
      continue;
    }
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'b':
        out += '\b';
        continue;
      case 't':
        out += '\t';
        continue;
      case 'n':
        out += '\n';
        continue;
      case 'v':
        out += '\v';
        continue;
      case 'f':
        out += '\f';
        continue;
      case 'r':
        out += '\r';
        continue;
      case 'x':
      case 'u': {
        // The lexer has checked the hex digits.
        const std::size_t n = e == 'x' ? 2 : 4;
        long code = 0;
        for (std::size_t k = 0; k < n; ++k)
          code = code * 16 + HexValue(s[i + k]);
        i += n;
        out += code < 0x80 ? static_cast<char>(code) : '?';
        continue;
      }
      default:
        break;
    }
    if (IsOctalDigit(e)) {
      // A legacy octal escape: up to three digits, at most \377.
      int code = e - '0';
      const std::size_t limit = e <= '3' ? 2 : 1;
      for (std::size_t k = 0; k < limit && i < s.size() && IsOctalDigit(s[i]);
           ++k, ++i) {
        code = code * 8 + (s[i] - '0');
      }
      out += code < 0x80 ? static_cast<char>(code) : '?';
      continue;
    }
    // Any other escaped character stands for itself.
    const std::size_t w = CharWidthAt(s, i - 1);
    out.append(s.substr(i - 1, w));
    i += w - 1;
  }
}

}  // namespace sumora::script
