#include "calc/arithmetic.h"

#include <array>
#include <cstdint>

#include "calc/script/value.h"
#include "text/decimal.h"

namespace sumora {
namespace {

// Digits a literal may have and still be read with one exact operation.
constexpr std::ptrdiff_t kMaxExactDigits = 15;

// Binding strength of each byte: of a binary operator 1 to 3, of any other
// byte (an open parenthesis among them) 0.
constexpr std::array<std::uint8_t, 256> kStrength = [] {
  std::array<std::uint8_t, 256> strength{};
  strength['^'] = 1;
  strength['+'] = strength['-'] = 2;
  strength['*'] = strength['/'] = 3;
  return strength;
}();

int Strength(char c) { return kStrength[static_cast<unsigned char>(c)]; }

double Apply(char op, double a, double b) {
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

// A decimal literal at [p, end), read as the evaluator's scanner reads it;
// returns its end, or nullptr when no plain literal starts at p.
const char* Literal(const char* const p, const char* const end, double& value) {
  std::uint64_t digits = 0;
  const char* const integer_end = ReadDigits(p, end, digits);
  if (integer_end == p) return nullptr;
  // A leading zero before a digit makes an octal (or legacy) literal.
  if (*p == '0' && integer_end - p > 1) return nullptr;
  const char* fraction = integer_end;
  const char* q = integer_end;
  if (q < end && *q == '.') {
    fraction = ++q;
    q = ReadDigits(q, end, digits);
  }
  const std::ptrdiff_t fraction_digits = q - fraction;
  if ((integer_end - p) + fraction_digits > kMaxExactDigits ||
      !ExactDecimalToDouble(digits, -fraction_digits, value)) {
    value = DecimalToDouble(
        {std::string_view(p, static_cast<std::size_t>(integer_end - p)),
         std::string_view(fraction, static_cast<std::size_t>(q - fraction)),
         0});
  }
  return q;
}

// Operator precedence over two stacks: operands, and pending operators and
// open parentheses. A pending operator is applied as soon as one of no
// greater strength follows, so all group from the left, and the operations
// run in the order the evaluator's tree runs them.
class Machine {
 public:
  std::optional<double> Run(const char* p, const char* const end) {
    ops_[0] = '(';
    for (;;) {
      // An operand: a literal, or "(" and the operand after it.
      while (p < end && *p == '(') {
        if (depth_ == kMaxPlainNesting) return std::nullopt;
        ++depth_;
        ops_[op_count_++] = '(';
        ++p;
      }
      if (p == end) return std::nullopt;
      double value = 0;
      p = Literal(p, end, value);
      if (p == nullptr) return std::nullopt;
      values_[value_count_++] = value;
      // Closing parentheses, then an operator or the end.
      for (;;) {
        if (p == end) {
          if (depth_ != 0) return std::nullopt;
          Reduce(1);
          return values_[0];
        }
        if (*p != ')') break;
        if (depth_ == 0) return std::nullopt;
        Reduce(1);
        --op_count_;  // its "("
        --depth_;
        ++p;
      }
      const int strength = Strength(*p);
      if (strength == 0) return std::nullopt;
      Reduce(strength);
      ops_[op_count_++] = *p++;
    }
  }

 private:
  // Applies the pending operators of at least `strength` above the
  // innermost open parenthesis.
  void Reduce(int strength) {
    // The "(" at the bottom of the stack, of strength 0, ends every run.
    while (Strength(ops_[op_count_ - 1]) >= strength) {
      const char op = ops_[--op_count_];
      --value_count_;
      values_[value_count_ - 1] =
          Apply(op, values_[value_count_ - 1], values_[value_count_]);
    }
  }

  // Each open parenthesis holds at most three pending operators of rising
  // strength above it, and each operator one operand; one more "(" stands
  // at the bottom.
  static constexpr int kMaxPending = 4 * (kMaxPlainNesting + 1) + 1;
  char ops_[kMaxPending];
  double values_[kMaxPending];
  int op_count_ = 1;
  int value_count_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<double> PlainArithmeticValue(std::string_view expression) {
  Machine machine;
  return machine.Run(expression.data(), expression.data() + expression.size());
}

}  // namespace sumora
