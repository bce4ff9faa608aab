#include "calc/arithmetic.h"

#include <cstdint>

#include "calc/script/value.h"
#include "text/decimal.h"

namespace sumora {
namespace {

// Digits a literal may have and still be read with one exact operation.
constexpr std::ptrdiff_t kMaxExactDigits = 15;

// Binding strength of a binary operator, 0 for any other byte.
constexpr int Strength(char c) {
  switch (c) {
    case '^':
      return 1;
    case '+':
    case '-':
      return 2;
    case '*':
    case '/':
      return 3;
    default:
      return 0;
  }
}

// A recursive-descent reader over [p, end). Every function returns false on
// anything outside the plain form; nothing is then known about the value.
class Reader {
 public:
  Reader(const char* p, const char* end) : p_(p), end_(end) {}

  bool AtEnd() const { return p_ == end_; }

  // operand (operator operand)* with operators of at least `min` strength.
  bool Expression(int min, int depth, double& value) {
    if (!Operand(depth, value)) return false;
    for (;;) {
      if (p_ == end_) return true;
      const char op = *p_;
      const int strength = Strength(op);
      if (strength == 0) return *p_ == ')';
      if (strength < min) return true;
      ++p_;
      double right = 0;
      if (!Expression(strength + 1, depth, right)) return false;
      value = Apply(op, value, right);
    }
  }

 private:
  static double Apply(char op, double a, double b) {
    switch (op) {
      case '+':
        return a + b;
      case '-':
        return a - b;
      case '*':
        return a * b;
      case '/':
        return a / b;
      default:
        return static_cast<double>(script::ToInt32(a) ^ script::ToInt32(b));
    }
  }

  bool Operand(int depth, double& value) {
    if (p_ == end_) return false;
    if (*p_ == '(') {
      if (depth >= kMaxPlainNesting) return false;
      ++p_;
      if (!Expression(1, depth + 1, value)) return false;
      if (p_ == end_ || *p_ != ')') return false;
      ++p_;
      return true;
    }
    return Literal(value);
  }

  // A decimal literal read as the evaluator's scanner reads it.
  bool Literal(double& value) {
    const char* const start = p_;
    std::uint64_t digits = 0;
    const char* const integer_end = ReadDigits(p_, end_, digits);
    if (integer_end == start) return false;
    // A leading zero before a digit makes an octal (or legacy) literal.
    if (*start == '0' && integer_end - start > 1) return false;
    const char* fraction = integer_end;
    const char* p = integer_end;
    if (p < end_ && *p == '.') {
      fraction = ++p;
      p = ReadDigits(p, end_, digits);
    }
    // Whatever follows must be an operator or ")" (checked by the caller);
    // a letter, a point or an exponent is not plain.
    if (p < end_ && Strength(*p) == 0 && *p != ')') return false;
    const std::ptrdiff_t fraction_digits = p - fraction;
    const std::ptrdiff_t all_digits = (integer_end - start) + fraction_digits;
    if (all_digits > kMaxExactDigits ||
        !ExactDecimalToDouble(digits, -fraction_digits, value)) {
      value = DecimalToDouble(
          {std::string_view(start,
                            static_cast<std::size_t>(integer_end - start)),
           std::string_view(fraction, static_cast<std::size_t>(p - fraction)),
           0});
    }
    p_ = p;
    return true;
  }

  const char* p_;
  const char* const end_;
};

}  // namespace

std::optional<double> PlainArithmeticValue(std::string_view expression) {
  Reader reader(expression.data(), expression.data() + expression.size());
  double value = 0;
  if (!reader.Expression(1, 0, value) || !reader.AtEnd()) return std::nullopt;
  return value;
}

}  // namespace sumora
