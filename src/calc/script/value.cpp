#include "calc/script/value.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "calc/script/numeric.h"
#include "text/cp936_char.h"
#include "text/decimal.h"

namespace sumora::script {
namespace {

constexpr std::array<std::string_view, 18> kMathFunctionNames = {
    "abs", "acos", "asin", "atan", "atan2",  "ceil",  "cos", "exp",  "floor",
    "log", "max",  "min",  "pow",  "random", "round", "sin", "sqrt", "tan"};

// White space of a numeric string: TAB, VT, FF, SP, the line terminators, and
// the ideographic space.
std::size_t SkipStringSpace(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
      ++i;
    } else if (IsIdeographicSpaceAt(s, i)) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view MathFunctionName(MathFunction f) {
  return kMathFunctionNames[static_cast<std::size_t>(f)];
}

void AppendNumber(double d, std::string& out) {
  // Number::toString, base 10:
  // 1. NaN, zero and the infinities have fixed texts; a negative number is
  //    "-" followed by the text of its magnitude.
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (d == 0) {
    out += '0';
    return;
  }
  if (d < 0) {
    out += '-';
    d = -d;
  }
  if (std::isinf(d)) {
    out += "Infinity";
    return;
  }
  // 2. Fast paths for the everyday results, integers and short fractions
  //    (36.75): the first k for which d x 10^k is an integer m that reads
  //    back as m / 10^k == d gives the shortest digits. Below 2^50 the
  //    product rounds to m exactly, and a shorter string would have been
  //    found at a smaller k. Only values written in fixed notation qualify.
  constexpr double kExactLimit = 1125899906842624.0;  // 2^50
  if (d >= 1e-6 && d < kExactLimit) {
    for (int k = 0; k < 16; ++k) {
      const double m = d * kPowersOfTen[k];
      if (m >= kExactLimit) break;
      const auto integer = static_cast<std::uint64_t>(m + 0.5);
      if (static_cast<double>(integer) / kPowersOfTen[k] != d) continue;
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, integer);
      const std::string_view text(digits,
                                  static_cast<std::size_t>(end.ptr - digits));
      const auto places = static_cast<std::size_t>(k);
      if (text.size() > places) {
        out += text.substr(0, text.size() - places);
        if (places > 0) {
          out += '.';
          out += text.substr(text.size() - places);
        }
      } else {
        out += "0.";
        out.append(places - text.size(), '0');
        out += text;
      }
      return;
    }
  }
  // 3. Otherwise take the shortest digits s (k of them) and the exponent n
  //    such that s x 10^(n-k) reads back as d. {fmt} writes the shortest
  //    digits, in fixed ("0.000123", "1500") or exponent ("1e+21") form: the
  //    digits without the point and the zeros at either end are s, and the
  //    point's place plus the exponent give n.
  char buffer[32];
  const char* const end = fmt::format_to_n(buffer, sizeof buffer, "{}", d).out;
  char digits[20];
  int k = 0;
  int point = 0;  // digits (leading zeros included) before the point
  bool seen_point = false;
  int leading_zeros = 0;  // zeros before the first significant digit
  const char* p = buffer;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      seen_point = true;
    } else {
      if (!seen_point) ++point;
      if (k == 0 && *p == '0') {
        ++leading_zeros;
      } else {
        digits[k++] = *p;
      }
    }
  }
  while (k > 1 && digits[k - 1] == '0') --k;
  int exponent = 0;
  if (p < end) {
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  }
  const int n = point - leading_zeros + exponent;
  const std::string_view s(digits, static_cast<std::size_t>(k));
  // 4. Up to 21 integer digits are written out in full, with zeros after the
  //    digits if needed; a point goes inside them when there is a fraction.
  if (k <= n && n <= 21) {
    out += s;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += s.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += s.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 5. Small magnitudes down to 1e-7 get "0." and leading zeros.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += s;
  } else {
    // 6. Everything else is e-notation with an explicit exponent sign.
    out += s[0];
    if (k > 1) {
      out += '.';
      out += s.substr(1);
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    char exp_text[8];
    const auto e = std::to_chars(exp_text, exp_text + sizeof exp_text,
                                 n - 1 < 0 ? 1 - n : n - 1);
    out.append(exp_text, e.ptr);
  }
}

std::string NumberToString(double d) {
  std::string out;
  AppendNumber(d, out);
  return out;
}

void AppendToString(const Value& v, std::string& out) {
  switch (v.kind) {
    case ValueKind::kUndefined:
      out += "undefined";
      return;
    case ValueKind::kNull:
      out += "null";
      return;
    case ValueKind::kBoolean:
      out += v.boolean ? "true" : "false";
      return;
    case ValueKind::kNumber:
      AppendNumber(v.number, out);
      return;
    case ValueKind::kString:
      out += v.text;
      return;
    case ValueKind::kGlobal:
      out += "[object Object]";
      return;
    case ValueKind::kMath:
      out += "[object Math]";
      return;
    case ValueKind::kFunction:
      out += "function ";
      out += MathFunctionName(v.function_id);
      out += "() { [native code] }";
      return;
    case ValueKind::kRegExp:
      // "/" source "/" and the flags in the order g, i, m.
      out += '/';
      out += v.text;
      out += '/';
      if (v.regexp_flags & kRegExpGlobal) out += 'g';
      if (v.regexp_flags & kRegExpIgnoreCase) out += 'i';
      if (v.regexp_flags & kRegExpMultiline) out += 'm';
      return;
  }
}

std::string ToString(const Value& v) {
  if (v.kind == ValueKind::kString) return std::string(v.text);
  std::string out;
  AppendToString(v, out);
  return out;
}

double StringToNumber(std::string_view s) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // 1. Blanks around the literal are ignored; a blank string is 0.
  std::size_t begin = SkipStringSpace(s, 0);
  std::size_t end = s.size();
  while (end > begin) {
    const unsigned char c = static_cast<unsigned char>(s[end - 1]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
      --end;
    } else if (end - begin >= 2 && IsIdeographicSpaceAt(s, end - 2)) {
      end -= 2;
    } else {
      break;
    }
  }
  std::string_view t = s.substr(begin, end - begin);
  if (t.empty()) return 0;
  // 2. A hexadecimal integer (no sign).
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    double value = 0;
    return DigitsToDouble(t.substr(2), 16, value) ? value : kNaN;
  }
  // 3. A sign, then "Infinity" or a decimal literal: digits with at most one
  //    point and at least one digit, then an optional exponent.
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t == "Infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  std::size_t i = 0;
  while (i < t.size() && IsDigit(t[i])) ++i;
  const std::string_view integer = t.substr(0, i);
  std::string_view fraction;
  if (i < t.size() && t[i] == '.') {
    const std::size_t fraction_start = ++i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    fraction = t.substr(fraction_start, i - fraction_start);
  }
  if (integer.empty() && fraction.empty()) return kNaN;
  std::int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    const bool exponent_negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
      if (exponent < kMaxDecimalExponent)
        exponent = exponent * 10 + (t[i] - '0');
    }
    if (i == exponent_start) return kNaN;
    if (exponent_negative) exponent = -exponent;
  }
  if (i != t.size()) return kNaN;
  const double value = DecimalToDouble({integer, fraction, exponent});
  return negative ? -value : value;
}

double ToNumber(const Value& v) {
  switch (v.kind) {
    case ValueKind::kUndefined:
      return std::numeric_limits<double>::quiet_NaN();
    case ValueKind::kNull:
      return 0;
    case ValueKind::kBoolean:
      return v.boolean ? 1 : 0;
    case ValueKind::kNumber:
      return v.number;
    case ValueKind::kString:
      return StringToNumber(v.text);
    default:
      // No object text we produce is a numeric literal.
      return std::numeric_limits<double>::quiet_NaN();
  }
}

bool ToBoolean(const Value& v) {
  switch (v.kind) {
    case ValueKind::kUndefined:
    case ValueKind::kNull:
      return false;
    case ValueKind::kBoolean:
      return v.boolean;
    case ValueKind::kNumber:
      return !(v.number == 0 || std::isnan(v.number));
    case ValueKind::kString:
      return !v.text.empty();
    default:
      return true;
  }
}

std::uint32_t ToUint32(double d) {
  // Fast path: a number that already is a 32-bit integer.
  if (d >= -2147483648.0 && d <= 4294967295.0) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(d));
  }
  if (!std::isfinite(d)) return 0;
  // Drop the fraction and reduce modulo 2^32; fmod is exact.
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

std::int32_t ToInt32(double d) {
  return static_cast<std::int32_t>(ToUint32(d));
}

std::string_view TypeOf(const Value& v) {
  switch (v.kind) {
    case ValueKind::kUndefined:
      return "undefined";
    case ValueKind::kBoolean:
      return "boolean";
    case ValueKind::kNumber:
      return "number";
    case ValueKind::kString:
      return "string";
    case ValueKind::kFunction:
      return "function";
    default:
      return "object";
  }
}

}  // namespace sumora::script
