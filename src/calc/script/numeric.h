// Reading octal and hexadecimal literals into doubles, correctly rounded
// (decimal ones: text/decimal.h).
#ifndef SUMORA_CALC_SCRIPT_NUMERIC_H_
#define SUMORA_CALC_SCRIPT_NUMERIC_H_

#include <string_view>

namespace sumora::script {

// Reads `digits` in radix 8 or 16 and rounds the exact integer to the nearest
// double (ties to even), however many digits there are. False, leaving `out`
// alone, when `digits` is empty or holds a byte that is not a digit of the
// radix. ("777", 8) -> 511; ("20000000000001", 16) -> 2^53.
bool DigitsToDouble(std::string_view digits, int radix, double& out);

}  // namespace sumora::script

#endif  // SUMORA_CALC_SCRIPT_NUMERIC_H_
