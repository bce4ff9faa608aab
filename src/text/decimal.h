// Decimal digits to a double: the one digit reader, the one table of powers
// of ten and the one correctly rounded conversion behind every number the
// calculator reads (TextToNumber, and the evaluator's numeric literals and
// ToNumber of strings). Each caller reads its own grammar and hands over the
// digits it found.
#ifndef SUMORA_TEXT_DECIMAL_H_
#define SUMORA_TEXT_DECIMAL_H_

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace sumora {

// kPowersOfTen[n] is the double nearest to 10 to the power n (the compiler
// reads each literal correctly rounded); 10^308 is the largest finite one.
// Up to 10^22 they are exact.
inline constexpr double kPowersOfTen[] = {
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,
    1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,
    1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,
    1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
    1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,
    1e55,  1e56,  1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64,  1e65,
    1e66,  1e67,  1e68,  1e69,  1e70,  1e71,  1e72,  1e73,  1e74,  1e75,  1e76,
    1e77,  1e78,  1e79,  1e80,  1e81,  1e82,  1e83,  1e84,  1e85,  1e86,  1e87,
    1e88,  1e89,  1e90,  1e91,  1e92,  1e93,  1e94,  1e95,  1e96,  1e97,  1e98,
    1e99,  1e100, 1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107, 1e108, 1e109,
    1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118, 1e119, 1e120,
    1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129, 1e130, 1e131,
    1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139, 1e140, 1e141, 1e142,
    1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152, 1e153,
    1e154, 1e155, 1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164,
    1e165, 1e166, 1e167, 1e168, 1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175,
    1e176, 1e177, 1e178, 1e179, 1e180, 1e181, 1e182, 1e183, 1e184, 1e185, 1e186,
    1e187, 1e188, 1e189, 1e190, 1e191, 1e192, 1e193, 1e194, 1e195, 1e196, 1e197,
    1e198, 1e199, 1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207, 1e208,
    1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218, 1e219,
    1e220, 1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228, 1e229, 1e230,
    1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237, 1e238, 1e239, 1e240, 1e241,
    1e242, 1e243, 1e244, 1e245, 1e246, 1e247, 1e248, 1e249, 1e250, 1e251, 1e252,
    1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259, 1e260, 1e261, 1e262, 1e263,
    1e264, 1e265, 1e266, 1e267, 1e268, 1e269, 1e270, 1e271, 1e272, 1e273, 1e274,
    1e275, 1e276, 1e277, 1e278, 1e279, 1e280, 1e281, 1e282, 1e283, 1e284, 1e285,
    1e286, 1e287, 1e288, 1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296,
    1e297, 1e298, 1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307,
    1e308,
};
inline constexpr int kMaxPowerOfTen = 308;
static_assert(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) ==
              kMaxPowerOfTen + 1);

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles, so one
// multiplication or division of them is correctly rounded.
inline constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
inline constexpr int kMaxExactPowerOfTen = 22;

// Digits that always fit 64 bits.
inline constexpr int kMaxUint64Digits = 19;

// The digit reader: reads the run of decimal digits that starts at p,
// appends each to `value`, and returns the run's end. `value` is exact while
// it holds at most 19 digits in all; past that it wraps, so a caller that
// may read more counts the digits (the run's length) and does not use it.
// ReadDigits("12.5", end, v = 0) -> points at ".", v == 12.
inline const char* ReadDigits(const char* p, const char* end,
                              std::uint64_t& value) {
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  return p;
}

// integer * 10^scale when both are exact doubles (integer <= 2^53,
// |scale| <= 22): then one operation rounds correctly. False otherwise.
inline bool ExactDecimalToDouble(std::uint64_t integer, std::int64_t scale,
                                 double& out) {
  if (integer > kMaxExactInteger) return false;
  // Below 2^63 the integer converts as a signed one, in one step.
  const double value = static_cast<double>(static_cast<std::int64_t>(integer));
  if (scale == 0) {  // spares a slow division by 10^0
    out = value;
    return true;
  }
  if (scale < -kMaxExactPowerOfTen || scale > kMaxExactPowerOfTen) {
    return false;
  }
  out = scale > 0 ? value * kPowersOfTen[scale] : value / kPowersOfTen[-scale];
  return true;
}

// A decimal number as a reader found it: the digits before the point, the
// digits after it (either may be empty) and the written exponent, which the
// reader caps (kMaxDecimalExponent) so that no sum below can overflow.
struct DecimalNumber {
  std::string_view integer;
  std::string_view fraction;
  std::int64_t exponent = 0;
};

// The largest exponent magnitude a reader needs to keep: beyond it every
// number of a text that fits in memory is infinite or 0.
inline constexpr std::int64_t kMaxDecimalExponent = 1'000'000'000'000'000;

// No digit limit for DecimalToDouble: every digit counts.
inline constexpr std::size_t kEveryDigit =
    std::numeric_limits<std::size_t>::max();

// The double nearest to the number (ties to even): infinity beyond the
// largest double, 0 at or below half the smallest subnormal; +0 for zeros.
// Only the first `max_digits` significant digits are read; the rest are cut
// (not rounded). Time linear in the digits; memory constant unless more
// than 64 significant digits are read, then linear.
//   DecimalToDouble({"12", "5", 0}) -> 12.5
//   DecimalToDouble({"1", "", 400}) -> infinity
inline double DecimalToDouble(const DecimalNumber& number,
                              std::size_t max_digits = kEveryDigit) {
  // 1. The significant digits run from the first non-zero digit to the end;
  //    leading zeros are skipped in place.
  const char* const integer_end = number.integer.data() + number.integer.size();
  const char* const fraction_begin = number.fraction.data();
  const char* const fraction_end = fraction_begin + number.fraction.size();
  const char* first = number.integer.data();
  while (first < integer_end && *first == '0') ++first;
  const char* fraction_first = fraction_begin;
  if (first == integer_end) {
    while (fraction_first < fraction_end && *fraction_first == '0') {
      ++fraction_first;
    }
  }
  const std::int64_t significant =
      (integer_end - first) + (fraction_end - fraction_first);
  if (significant == 0) return 0;

  // 2. The value is the integer of the kept digits times 10^scale; each cut
  //    digit shifts the scale by one. `lead` is the exponent of the first
  //    digit.
  //    Compared as 64-bit counts: a size_t may have 32 bits.
  const auto kept = static_cast<std::int64_t>(std::min<std::uint64_t>(
      {static_cast<std::uint64_t>(significant), std::uint64_t{max_digits},
       static_cast<std::uint64_t>(kMaxDecimalExponent)}));
  const std::int64_t scale = number.exponent -
                             static_cast<std::int64_t>(number.fraction.size()) +
                             (significant - kept);
  const std::int64_t lead = scale + kept - 1;

  // 3. Certainly infinite (10^309 > largest double) or certainly 0 (10^-324
  //    is below half the smallest subnormal).
  if (lead > kMaxPowerOfTen) return std::numeric_limits<double>::infinity();
  if (lead < -324) return 0;

  // 4. Exact operands: one correctly rounded operation.
  double value;
  if (kept <= kMaxUint64Digits) {
    const std::int64_t from_integer =
        std::min<std::int64_t>(kept, integer_end - first);
    std::uint64_t head = 0;
    ReadDigits(first, first + from_integer, head);
    ReadDigits(fraction_first, fraction_first + (kept - from_integer), head);
    if (ExactDecimalToDouble(head, scale, value)) return value;
  }

  // 5. Otherwise the normalised form "ddd...e-123", read by fast_float,
  //    locale-independent and correctly rounded for any number of digits
  //    (infinity past the largest double, 0 below the smallest).
  constexpr std::size_t kRoom = 64 + 24;
  char room[kRoom];
  std::string long_form;
  char* buffer = room;
  if (static_cast<std::size_t>(kept) + 24 > kRoom) {
    long_form.resize(static_cast<std::size_t>(kept) + 24);
    buffer = long_form.data();
  }
  char* out = buffer;
  std::int64_t left = kept;
  for (const char* d = first; d < integer_end && left > 0; ++d, --left) {
    *out++ = *d;
  }
  for (const char* d = fraction_first; left > 0; ++d, --left) *out++ = *d;
  *out++ = 'e';
  out = std::to_chars(out, out + 24, scale).ptr;
  fast_float::from_chars(buffer, out, value,
                         fast_float::chars_format::scientific);
  return value;
}

}  // namespace sumora

#endif  // SUMORA_TEXT_DECIMAL_H_
