#include "text/number.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "text/decimal.h"
#include "text/double_bits.h"

namespace sumora {
namespace {

// The exact digit path needs 128-bit integers, which GCC and Clang have on
// every 64-bit target this program is built for (MSVC has none and is not
// supported: the build refuses it).
#ifndef __SIZEOF_INT128__
#error "unsigned __int128 is needed (GCC or Clang on a 64-bit target)"
#endif
__extension__ typedef unsigned __int128 Uint128;

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// The powers of ten are kPowersOfTen (text/decimal.h), one for each place.
static_assert(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) ==
              1 - kMinDecimals);

// kPow10Int[n] is 10 to the power n, exactly (n <= 19 fits 64 bits).
struct Pow10IntTable {
  std::uint64_t value[20];
  constexpr Pow10IntTable() : value() {
    value[0] = 1;
    for (int n = 1; n < 20; ++n) value[n] = value[n - 1] * 10;
  }
  constexpr std::uint64_t operator[](int n) const { return value[n]; }
};
constexpr Pow10IntTable kPow10Int;

// kPow5[k] is 5 to the power k, exactly, for the exact digit path below.
constexpr int kMaxPow5 = 32;  // 2^53 * 5^32 < 2^128
struct Pow5Table {
  Uint128 value[kMaxPow5 + 1];
  constexpr Pow5Table() : value() {
    value[0] = 1;
    for (int k = 1; k <= kMaxPow5; ++k) value[k] = value[k - 1] * 5;
  }
};
constexpr Pow5Table kPow5;

// kNegativePow10[n] is the double nearest to 10 to the power -n, for the
// first guess of a decimal exponent (not exact, and not needed to be).
constexpr int kNegativePow10Count = 18;
constexpr double kNegativePow10[kNegativePow10Count] = {
    1e0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
    1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17};

// The double nearest to one trillionth, added to every scaled magnitude
// before rounding to places.
constexpr double kOneTrillionth = 1e-12;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Applies `read` to the half-width form of the text. ToHalfWidth changes
// only double-byte characters, so a plain ASCII text is read in place, without
// a copy.
template <typename Read>
auto ReadHalfWidth(std::string_view text, Read read) {
  if (!HasNonAsciiByte(text)) return read(text);
  const Text half_width = ToHalfWidth(text);
  return read(std::string_view(half_width));
}

// Moves p past leading white space and an optional sign; true for "-".
bool SkipBlanksAndSign(const char*& p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  if (p < end && (*p == '+' || *p == '-')) return *p++ == '-';
  return false;
}

double ReadNumber(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();

  // 1. Leading white space. 2. An optional sign, followed directly by the
  //    mantissa.
  const bool negative = SkipBlanksAndSign(p, end);

  // 3. The mantissa: integer digits [p, integer_end), then after a point the
  // fraction digits [fraction_begin, fraction_end). Their value is for step 6
  // to read.
  std::uint64_t unused = 0;
  const char* const integer_begin = p;
  p = ReadDigits(p, end, unused);
  const char* const integer_end = p;
  const char* fraction_begin = p;
  const char* fraction_end = p;
  if (p < end && *p == '.') {
    fraction_begin = ++p;
    p = ReadDigits(p, end, unused);
    fraction_end = p;
  }
  // 4. No mantissa digit (a lone point, a sign alone, a word): 0.
  if (integer_begin == integer_end && fraction_begin == fraction_end) return 0;

  // 5. The exponent: a letter, an optional sign and at least one digit, or
  // nothing (the number then ends before the letter). Whatever follows is
  // ignored.
  std::int64_t exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
      exponent_negative = *q == '-';
      ++q;
    }
    for (; q < end && IsDigit(*q) && exponent < kMaxDecimalExponent; ++q) {
      exponent = exponent * 10 + (*q - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }

  // 6. The first kMaxMantissaDigits significant digits, correctly rounded;
  // zeros, of either sign, read as +0.
  const DecimalNumber number{
      std::string_view(integer_begin,
                       static_cast<std::size_t>(integer_end - integer_begin)),
      std::string_view(fraction_begin,
                       static_cast<std::size_t>(fraction_end - fraction_begin)),
      exponent};
  const double magnitude = DecimalToDouble(number, kMaxMantissaDigits);
  if (magnitude == 0) return 0;
  return negative ? -magnitude : magnitude;
}

std::int32_t ReadInteger(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = SkipBlanksAndSign(p, end);
  // Unsigned arithmetic wraps by definition; the conversion back to a signed
  // integer is modulo 2^32 (C++20).
  std::uint32_t value = 0;
  for (; p < end && IsDigit(*p); ++p) {
    value = value * 10U + static_cast<std::uint32_t>(*p - '0');
  }
  return static_cast<std::int32_t>(negative ? 0U - value : value);
}

// ---------------------------------------------------------------------------
// The general form
// ---------------------------------------------------------------------------

// A positive value rounded to kExactDigits significant digits: `digits` has
// exactly 17 digits (10^16 <= digits < 10^17) and the value is about
// digits * 10^(exponent - 16), so `exponent` is that of the first digit.
struct ExactDigits {
  std::uint64_t digits;
  int exponent;
};

constexpr std::uint64_t kMinExact = kPow10Int[kExactDigits - 1];
constexpr std::uint64_t kMaxExact = kPow10Int[kExactDigits];  // exclusive

// The exact path, for normal magnitudes from about 10^-16 to 10^36 (false
// elsewhere). The double is M * 2^q exactly. Below 10^17 the 17 digits are
// floor(M * 2^q * 10^k) with k = 16 - exponent, computed exactly as M * 5^k
// shifted by q + k in 128 bits, the bits shifted out deciding the rounding;
// from 10^17 on they are the integer M * 2^q divided by 10^-k, the remainder
// deciding. Either way half up: the rule (an 18th digit of 5 or more
// rounds up) also when the expansion ends in that 5 exactly, which
// std::to_chars would round to even. Such ties need a double odd * 2^q with
// -25 <= q <= -1 whose expansion has 18 digits, so they all lie between
// 10^-8 and 10^17, inside this path.
//
// It pays for itself beside ExactDigitsByFormatting below: pass_bench's
// BM_PassStandardVaried runs at 173 ns a line with it and at 334 with every
// value formatted (18.2 M against 40.7 M instructions for the 10,000 lines);
// scientific 398 against 580 ns (45.5 M against 69.6 M).
// number_oracle_test.cpp's GeneralFormOracle tests hold the writer to the
// exact expansion in every binade, on this path and off it.
bool ExactDigitsByShift(double magnitude, ExactDigits* out) {
  const std::uint64_t bits = DoubleBits(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal: far below 10^-16
  const std::uint64_t significand = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int q = biased - 1075;
  // floor(log10(2) * binary exponent) is the decimal exponent or one less
  // (78913 / 2^18 approximates log10(2)); a comparison with the next power of
  // ten mostly settles which. The loop corrects any miss either way.
  int exponent = ((biased - 1023) * 78913) >> 18;
  if (exponent + 1 >= 0) {
    if (magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
  } else if (-(exponent + 1) < kNegativePow10Count &&
             magnitude >= kNegativePow10[-(exponent + 1)]) {
    ++exponent;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kExactDigits - 1 - exponent;
    Uint128 whole;
    bool round_up = false;
    if (k < 0) {
      // At 10^17 and above the double is the integer M * 2^q (q >= 4):
      // divided by 10^-k exactly in 128 bits, while M * 2^q < 2^127 and
      // 10^-k fits 64 bits (below 10^36).
      if (q < 0 || q > 74 || -k > kMaxUint64Digits) return false;
      const std::uint64_t divisor = kPow10Int[-k];
      const Uint128 integer = static_cast<Uint128>(significand) << q;
      whole = integer / divisor;
      round_up = integer - whole * divisor >= divisor / 2;
    } else {
      if (k > kMaxPow5) return false;
      const Uint128 product =
          static_cast<Uint128>(significand) * kPow5.value[k];
      const int shift = -(q + k);
      if (shift <= 0) {
        if (shift < -8) return false;  // cannot happen below 10^17
        whole = product << -shift;
      } else {
        whole = product >> shift;
        const Uint128 rest = product - (whole << shift);
        round_up = rest >= (static_cast<Uint128>(1) << (shift - 1));
      }
    }
    if (whole >= kMaxExact) {
      ++exponent;
    } else if (whole < kMinExact) {
      --exponent;
    } else {
      std::uint64_t digits = static_cast<std::uint64_t>(whole) + round_up;
      if (digits == kMaxExact) {  // 99...9 carried into a new digit
        digits = kMinExact;
        ++exponent;
      }
      *out = {digits, exponent};
      return true;
    }
  }
  return false;
}

// Any other positive finite value: {fmt} with precision 16 writes the
// correctly rounded 17-digit scientific form "d.dddddddddddddddde-123".
ExactDigits ExactDigitsByFormatting(double magnitude) {
  char buffer[32];
  const char* const buffer_end =
      fmt::format_to_n(buffer, sizeof buffer, "{:.{}e}", magnitude,
                       kExactDigits - 1)
          .out;
  std::uint64_t digits = static_cast<std::uint64_t>(buffer[0] - '0');
  for (int i = 2; i <= kExactDigits; ++i)
    digits = digits * 10 + (buffer[i] - '0');
  const char* p = buffer + kExactDigits + 1;  // the 'e'
  const bool negative = p[1] == '-';
  int exponent = 0;
  for (p += 2; p < buffer_end; ++p) exponent = exponent * 10 + (*p - '0');
  return {digits, negative ? -exponent : exponent};
}

// Exponent notation for X below this or at or above kGeneralFormDigits.
constexpr int kMinFixedExponent = -4;
constexpr int kMinExponentDigits = 3;

// "00" "01" ... "99": two digits a step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324"
    "25262728293031323334353637383940414243444546474849"
    "50515253545556575859606162636465666768697071727374"
    "75767778798081828384858687888990919293949596979899";

// The digits are put together as bytes of one 128-bit integer, the first
// in the lowest byte, and stored in one go: a text built in memory a few
// bytes at a time and read back whole would stall the processor.
static_assert(std::endian::native == std::endian::little);

// The four digits of value < 10^4 as ASCII bytes, the first in the lowest.
std::uint32_t FourDigits(std::uint32_t value) {
  std::uint16_t high;
  std::uint16_t low;
  std::memcpy(&high, kDigitPairs + 2 * (value / 100), 2);
  std::memcpy(&low, kDigitPairs + 2 * (value % 100), 2);
  return high | (std::uint32_t{low} << 16);
}

// How many of the four digits of 0 < group < 10^4 are zeros at its end.
int TrailingZeros(std::uint32_t group) {
  return (group % 10 == 0) + (group % 100 == 0) + (group % 1000 == 0);
}

struct Digits {
  Uint128 text;     // the 13 digits, the first in the lowest byte
  int significant;  // how many remain once zeros at the end are dropped
};

// The 13 digits of 10^12 <= value < 10^13: the first, then three groups of
// four, each independent of the others.
Digits ThirteenDigits(std::uint64_t value) {
  const auto high = static_cast<std::uint32_t>(value / 100000000);  // 5 digits
  const auto low = static_cast<std::uint32_t>(value % 100000000);   // 8 digits
  const std::uint32_t groups[3] = {high % 10000, low / 10000, low % 10000};
  const Uint128 text = Uint128{'0' + high / 10000} |  // never 0
                       Uint128{FourDigits(groups[0])} << 8 |
                       Uint128{FourDigits(groups[1])} << 40 |
                       Uint128{FourDigits(groups[2])} << 72;
  const int significant = groups[2] != 0   ? 13 - TrailingZeros(groups[2])
                          : groups[1] != 0 ? 9 - TrailingZeros(groups[1])
                          : groups[0] != 0 ? 5 - TrailingZeros(groups[0])
                                           : 1;
  return {text, significant};
}

// Stores are sixteen bytes at a time, the digits' text and what lies beyond
// it; a caller keeps room for all sixteen.
constexpr int kStoreBytes = 16;

void StoreSixteen(char* at, Uint128 text) {
  static_assert(sizeof text == kStoreBytes);
  std::memcpy(at, &text, kStoreBytes);
}

// Stores the text with `point` put in after its first `bytes` bytes
// (bytes < 16): the text, the point over its byte there, and the rest of the
// text after the point.
void StoreWithPoint(char* at, Uint128 text, int bytes, char point) {
  StoreSixteen(at, text);
  at[bytes] = point;
  StoreSixteen(at + bytes + 1, text >> (8 * bytes));
}

struct GeneralForm {
  int length;           // bytes written
  int fraction_digits;  // digits after the point (fixed notation)
  bool exponent_form;   // exponent notation
};

// Room WriteGeneralForm needs at `out`: it stores sixteen bytes at a time
// and moves on by only as many as belong. Its furthest store is the one after
// the point of a fixed form with every digit before the point: a sign,
// kGeneralFormDigits digits, the point, then sixteen bytes (each store below
// asserts its own end against this room).
constexpr int kGeneralFormRoom = 1 + kGeneralFormDigits + 1 + kStoreBytes;

// Writes the general form of a finite value at `out` (room for
// kGeneralFormRoom bytes) and tells its shape. (The shape goes out through a
// reference, field by field: a small struct returned whole may be put
// together in memory and read back at once, which stalls.)
void WriteGeneralForm(double value, char* out, GeneralForm& form) {
  // 1. Zero, positive or negative, is 0.
  if (value == 0) {
    out[0] = '0';
    form = {1, 0, false};
    return;
  }
  // 2. The 17-digit rounding of the exact expansion, then the 13-digit cut of
  // that digit string: a 14th digit of 5 or more rounds up.
  const double magnitude = std::fabs(value);
  ExactDigits exact;
  if (!ExactDigitsByShift(magnitude, &exact)) {
    exact = ExactDigitsByFormatting(magnitude);
  }
  constexpr std::uint64_t kCut = kPow10Int[kExactDigits - kGeneralFormDigits];
  std::uint64_t kept = exact.digits / kCut;
  if (exact.digits - kept * kCut >= kCut / 2) ++kept;
  // 3. X after the carry: thirteen nines become 1 and twelve zeros.
  int x = exact.exponent;
  if (kept == kPow10Int[kGeneralFormDigits]) {
    kept = kPow10Int[kGeneralFormDigits - 1];
    ++x;
  }
  // 4. Zeros at the end of the digits are never shown (after the point they
  // are removed; before it they are written as place holders below).
  const Digits digits = ThirteenDigits(kept);
  const int significant = digits.significant;

  // 5. The sign: written always, kept when negative.
  char* p = out;
  *p = '-';
  p += value < 0;
  if (x < kMinFixedExponent || x >= kGeneralFormDigits) {
    // 6. Exponent notation: d.ddd e, sign, the exponent in three digits (it
    // never needs more: doubles lie between 10^-324 and 10^309). The point
    // is kept only before more digits.
    // The furthest store ends after a sign, a digit, the point and sixteen.
    static_assert(1 + 1 + 1 + kStoreBytes <= kGeneralFormRoom);
    StoreWithPoint(p, digits.text, 1, '.');
    p += significant > 1 ? significant + 1 : 1;
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int magnitude_x = x < 0 ? -x : x;
    static_assert(kMinExponentDigits == 3);
    *p++ = static_cast<char>('0' + magnitude_x / 100);
    std::memcpy(p, kDigitPairs + 2 * (magnitude_x % 100), 2);
    p += 2;
    form = {static_cast<int>(p - out), 0, true};
    return;
  }
  int fraction_digits;
  if (x >= 0) {
    // 7. Otherwise fixed notation, the point after the first X + 1 digits,
    // kept only before decimals.
    const int integer_digits = x + 1;
    // At most kGeneralFormDigits before the point (x < kGeneralFormDigits).
    static_assert(1 + kGeneralFormDigits + 1 + kStoreBytes <= kGeneralFormRoom);
    StoreWithPoint(p, digits.text, integer_digits, '.');
    fraction_digits =
        significant > integer_digits ? significant - integer_digits : 0;
    p += integer_digits + (fraction_digits > 0) + fraction_digits;
  } else {
    // 7. Fixed notation below 1: 0, the point and -X - 1 zeros (at most
    // three) first.
    static_assert(kMinFixedExponent == -4);
    const int zeros = -x - 1;
    static_assert(1 + 2 + (-kMinFixedExponent - 1) + kStoreBytes <=
                  kGeneralFormRoom);
    std::memcpy(p, "0.000", 5);
    StoreSixteen(p + 2 + zeros, digits.text);
    p += 2 + zeros + significant;
    fraction_digits = zeros + significant;
  }
  form = {static_cast<int>(p - out), fraction_digits, false};
}

std::string_view NonFiniteText(double value) {
  if (std::isnan(value)) return kNaNText;
  return value < 0 ? kNegativeInfinityText : kInfinityText;
}

// ---------------------------------------------------------------------------
// Rounding to places
// ---------------------------------------------------------------------------

// The integer part of u, plus one if its fraction is 0.5 or more. u - i is
// exact for every double u >= 0 (and 0 from 2^52 on).
double RoundHalfUp(double u) {
  double i = std::trunc(u);
  if (u - i >= 0.5) i += 1;
  return i;
}

// Rounding to `places` (already capped at kMaxDecimals). Every
// step is a separate statement, each result a double, so that no compiler
// fuses a multiplication and an addition.
double RoundToPlaces(double value, std::int32_t places) {
  // 1. Zero (either sign) is returned unchanged.
  if (value == 0) return value;
  // 2. The magnitude and the sign.
  const bool negative = value < 0;
  const double m = std::fabs(value);
  double rounded;
  if (places > 0) {
    // 3. u = m * f + 1e-12, rounded half up, divided by f. An overflowing
    // m * f (m above 10^124) leaves the value as it is: it has no digits at
    // that place anyway.
    const double f = kPowersOfTen[places];
    const double t = m * f;
    if (!std::isfinite(t)) return value;
    const double u = t + kOneTrillionth;
    rounded = RoundHalfUp(u) / f;
  } else if (places == 0) {
    // 4. u = m + 1e-12, rounded half up.
    const double u = m + kOneTrillionth;
    rounded = RoundHalfUp(u);
  } else if (places < kMinDecimals) {
    // 10^-places is beyond the double range: every finite value rounds to 0.
    rounded = 0;
  } else {
    // 5. u = m / f + 1e-12, rounded half up, times f (may overflow to
    // infinity when m lies within half a unit of the largest double).
    const double f = kPowersOfTen[-places];
    const double t = m / f;
    const double u = t + kOneTrillionth;
    rounded = RoundHalfUp(u) * f;
  }
  // 6. The sign back; a negative value rounding to 0 becomes -0 (shown as 0).
  return negative ? -rounded : rounded;
}

// Room for the longest result, and for the general form's stores.
constexpr int kFormatBufferSize =
    std::max(kMaxFormattedLength, kGeneralFormRoom);

}  // namespace

// ---------------------------------------------------------------------------
// The interface
// ---------------------------------------------------------------------------

double TextToNumber(std::string_view text) {
  return ReadHalfWidth(text, [](std::string_view t) { return ReadNumber(t); });
}

std::int32_t TextToInteger(std::string_view text) {
  return ReadHalfWidth(text, [](std::string_view t) { return ReadInteger(t); });
}

float TextToFloat(std::string_view text) {
  const double value = TextToNumber(text);
  // The double halfway between the largest single and 2^128: from it on the
  // nearest single (ties to even) is infinity; between the largest single and
  // it, the largest single. Handled here because the conversion of a value
  // beyond the single range is not defined by the language.
  constexpr double kSingleOverflow = 0x1.ffffffp127;
  constexpr float kMaxSingle = std::numeric_limits<float>::max();
  const double magnitude = std::fabs(value);
  if (magnitude >= kSingleOverflow) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return value < 0 ? -kInfinity : kInfinity;
  }
  if (magnitude > kMaxSingle) return value < 0 ? -kMaxSingle : kMaxSingle;
  return static_cast<float>(value);
}

Text NumberToText(double value) {
  if (!std::isfinite(value)) return Text(NonFiniteText(value));
  char buffer[kFormatBufferSize];
  GeneralForm form;
  WriteGeneralForm(value, buffer, form);
  return Text(buffer, static_cast<std::size_t>(form.length));
}

Text NumberToText(std::int32_t value) {
  char buffer[16];
  char* const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return Text(buffer, end);
}

namespace {

// FormatNumber, appended to out.
void AppendFormatted(double value, std::optional<std::int32_t> decimals,
                     Text& out) {
  if (!std::isfinite(value)) {
    out.append(NonFiniteText(value));
    return;
  }
  // 1. Rounding to the (capped) number of places.
  const std::int32_t places = decimals ? std::min(*decimals, kMaxDecimals) : 0;
  if (decimals) {
    value = RoundToPlaces(value, places);
    if (!std::isfinite(value)) {
      out.append(NonFiniteText(value));
      return;
    }
  }
  // 2. The general form.
  char buffer[kFormatBufferSize];
  GeneralForm form;
  WriteGeneralForm(value, buffer, form);
  int length = form.length;
  // 3. Zeros up to exactly `places` decimals, in fixed notation only; an
  // exponent form is returned as it is.
  if (decimals && places > form.fraction_digits && !form.exponent_form) {
    if (form.fraction_digits == 0) buffer[length++] = '.';
    const int zeros = places - form.fraction_digits;
    std::memset(buffer + length, '0', zeros);
    length += zeros;
  }
  out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

Text FormatNumber(double value, std::optional<std::int32_t> decimals) {
  Text text;
  AppendFormatted(value, decimals, text);
  return text;
}

void AppendFormattedNumber(double value, std::optional<std::int32_t> decimals,
                           Text& out) {
  AppendFormatted(value, decimals, out);
}

std::int32_t TruncateToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);  // toward zero
}

}  // namespace sumora
