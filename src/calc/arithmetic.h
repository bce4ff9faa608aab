// Plain arithmetic: the evaluator's number for the expressions most lines
// give it, computed straight from the text.
//
// An expression qualifies when it holds only decimal literals (digits, at most
// one point, no exponent, no leading zero before a digit), the binary
// operators + - * / ^ and parentheses, and is well formed: no sign, no empty
// pair, no operator without both operands, nesting at most kMaxPlainNesting
// deep. The operators are the evaluator's: ^ is the bitwise exclusive or of
// both operands taken as 32-bit integers and binds loosest, * and / bind
// tighter than + and -, all group from the left. For such an expression the
// result is the very double the evaluator gives; for any other nothing, and
// the caller asks the evaluator.
#ifndef SUMORA_CALC_ARITHMETIC_H_
#define SUMORA_CALC_ARITHMETIC_H_

#include <optional>
#include <string_view>

namespace sumora {

// Deeper nesting is left to the evaluator and its own limit.
inline constexpr int kMaxPlainNesting = 64;

// PlainArithmeticValue("12.5*(3+4)/2-7") -> 36.75;
// PlainArithmeticValue("1^3") -> 2; PlainArithmeticValue("(5+)"),
// PlainArithmeticValue("007"), PlainArithmeticValue("-5"),
// PlainArithmeticValue("") -> nothing.
std::optional<double> PlainArithmeticValue(std::string_view expression);

}  // namespace sumora

#endif  // SUMORA_CALC_ARITHMETIC_H_
