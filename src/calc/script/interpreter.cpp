#include "calc/script/interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "calc/script/lexer.h"
#include "calc/script/math.h"
#include "text/cp936_char.h"

// The evaluator works in two steps. A Pratt parser, driven by one table with
// a row per token kind (its prefix rule, its infix rule, named precedences),
// checks the whole expression and compiles it into a flat array of
// instructions for a stack machine; the machine then runs the array once.
//
// Why compile first: an operand that && || or ?: leave out is jumped over,
// so it is never evaluated and needs no counter that every runtime error
// consults; every syntax error is known before anything runs, wherever it
// stands; and what has no side effect is folded while compiling, through the
// same functions the machine uses (operators on number constants, the known
// globals and their properties, calls of the pure Math functions), so the
// everyday expressions of the calculator ("12.5*(3+4)/2-7",
// "Math.sqrt(16)+Math.pow(2,3)") compile to one constant and need no
// machine at all.

namespace sumora::script {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What an operand is besides its value: a reference to a named global or to
// a property, which ++, --, delete, typeof and assignment need. Properties
// are read when the reference is made (reading has no side effects), so a
// reference carries its value along.
enum class Ref : std::uint8_t { kNone, kIdentifier, kProperty };

struct Operand {
  Value value;
  Ref ref = Ref::kNone;
  bool unresolvable = false;  // kIdentifier: no global of that name
  bool dont_delete = false;   // the property is permanent
};

// A global name: Math, NaN, Infinity, undefined. False for any other name.
bool LookupGlobal(std::string_view name, Value& out, bool& dont_delete) {
  if (name == "Math") {
    out = Value::Tagged(ValueKind::kMath);
    dont_delete = false;
    return true;
  }
  dont_delete = true;
  if (name == "NaN") {
    out = Value::Number(kNaN);
    return true;
  }
  if (name == "Infinity") {
    out = Value::Number(std::numeric_limits<double>::infinity());
    return true;
  }
  if (name == "undefined") {
    out = Value::Undefined();
    return true;
  }
  return false;
}

// Reads a property of a value that is neither undefined nor null.
bool GetProperty(const Value& base, std::string_view name, Value& out,
                 bool& dont_delete) {
  dont_delete = true;
  switch (base.kind) {
    case ValueKind::kMath:
      return LookupMathMember(name, out, dont_delete);
    case ValueKind::kGlobal:
      return LookupGlobal(name, out, dont_delete);
    case ValueKind::kFunction:
      if (name != "length") return false;
      out = Value::Number(MathFunctionLength(base.function_id));
      return true;
    case ValueKind::kString:
      if (name != "length") return false;
      out = Value::Number(static_cast<double>(CharacterCount(base.text)));
      return true;
    case ValueKind::kRegExp:
      if (name == "source") {
        out = Value::String(base.text);
      } else if (name == "global") {
        out = Value::Boolean(base.regexp_flags & kRegExpGlobal);
      } else if (name == "ignoreCase") {
        out = Value::Boolean(base.regexp_flags & kRegExpIgnoreCase);
      } else if (name == "multiline") {
        out = Value::Boolean(base.regexp_flags & kRegExpMultiline);
      } else if (name == "lastIndex") {
        out = Value::Number(0);
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

// Whether two objects are the same object. A regular-expression literal makes
// its object when it is evaluated, once per evaluation, so its place in the
// source names it.
bool SameObject(const Value& x, const Value& y) {
  if (x.kind != y.kind) return false;
  if (x.kind == ValueKind::kFunction) return x.function_id == y.function_id;
  if (x.kind == ValueKind::kRegExp) return x.text.data() == y.text.data();
  return true;
}

bool StrictEquals(const Value& x, const Value& y) {
  if (x.kind != y.kind) return false;
  switch (x.kind) {
    case ValueKind::kUndefined:
    case ValueKind::kNull:
      return true;
    case ValueKind::kBoolean:
      return x.boolean == y.boolean;
    case ValueKind::kNumber:
      return x.number == y.number;
    case ValueKind::kString:
      return x.text == y.text;
    default:
      return SameObject(x, y);
  }
}

// The == operator (ECMAScript 3, 11.9.3). Every step moves towards two
// primitives of one type, so the recursion is at most three deep.
bool LooseEquals(const Value& x, const Value& y) {
  if (x.kind == y.kind) return StrictEquals(x, y);
  const auto nullish = [](const Value& v) {
    return v.kind == ValueKind::kUndefined || v.kind == ValueKind::kNull;
  };
  if (nullish(x) || nullish(y)) return nullish(x) && nullish(y);
  if (x.kind == ValueKind::kBoolean) {
    return LooseEquals(Value::Number(ToNumber(x)), y);
  }
  if (y.kind == ValueKind::kBoolean) {
    return LooseEquals(x, Value::Number(ToNumber(y)));
  }
  if (x.IsObject() && y.IsObject()) return false;  // different kinds
  // An object against a primitive: the object's primitive is its text.
  if (x.IsObject()) return LooseEquals(Value::String(ToString(x)), y);
  if (y.IsObject()) return LooseEquals(x, Value::String(ToString(y)));
  // A number and a string.
  return ToNumber(x) == ToNumber(y);
}

// The relational comparison x < y (11.8.5): false when either side is NaN.
// Strings compare by their bytes, which orders ASCII as the language does.
bool LessThan(const Value& x, const Value& y, bool or_equal) {
  // The primitive of an object is its text.
  const auto is_text = [](const Value& v) {
    return v.kind == ValueKind::kString || v.IsObject();
  };
  if (is_text(x) && is_text(y)) {
    const int c = ToString(x).compare(ToString(y));
    return or_equal ? c <= 0 : c < 0;
  }
  const double a = ToNumber(x);
  const double b = ToNumber(y);
  return or_equal ? a <= b : a < b;
}

// A growable array of trivially copyable elements whose first N live inside
// it, so that the code and the stack of an everyday line need no heap.
template <typename T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  InlineVector() = default;
  InlineVector(const InlineVector&) = delete;
  InlineVector& operator=(const InlineVector&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  // A new element, value-initialised, at the end.
  T& emplace_back() {
    if (size_ == capacity_) Grow();
    return *new (&data_[size_++]) T();
  }
  void push_back(const T& value) {
    if (size_ == capacity_) Grow();
    data_[size_++] = value;
  }
  void pop_back() { --size_; }
  // Drops elements from the end (never grows).
  void shrink_to(std::size_t size) { size_ = size; }

 private:
  // Doubles the room: amortised constant time an element.
  void Grow() {
    capacity_ *= 2;
    // Default-initialised, as make_unique_for_overwrite would give them (which
    // some standard libraries the core is built with do not have).
    std::unique_ptr<T[]> bigger(new T[capacity_]);
    std::memcpy(static_cast<void*>(bigger.get()), data_, size_ * sizeof(T));
    heap_ = std::move(bigger);
    data_ = heap_.get();
  }

  alignas(T) std::byte room_[N * sizeof(T)];
  std::unique_ptr<T[]> heap_;
  T* data_ = reinterpret_cast<T*>(room_);
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
};

// ---------------------------------------------------------------------------
// The operators' meaning, each written once; the compiler folds constants
// and the machine computes through these same functions.
// ---------------------------------------------------------------------------

// left op right for two numbers, for every binary operator whose result
// depends on the numbers alone (all but && || in instanceof, and + of a
// string), written over `out`: a number or, for a comparison, a boolean.
// (Only the fields of the new kind are written: a Value returned through
// memory and read back whole stalls the processor on the everyday path.)
inline void NumericBinary(TokenKind op, double a, double b, Value& out) {
  const auto number = [&out](double d) {
    out.kind = ValueKind::kNumber;
    out.number = d;
  };
  const auto boolean = [&out](bool value) {
    out.kind = ValueKind::kBoolean;
    out.boolean = value;
  };
  switch (op) {
    case TokenKind::kPlus:
      return number(a + b);
    case TokenKind::kMinus:
      return number(a - b);
    case TokenKind::kStar:
      return number(a * b);
    case TokenKind::kSlash:
      return number(a / b);
    case TokenKind::kPercent:
      // The remainder keeps the dividend's sign, as fmod does.
      return number(std::fmod(a, b));
    case TokenKind::kShiftLeft:
      return number(
          static_cast<std::int32_t>(ToUint32(a) << (ToUint32(b) & 31)));
    case TokenKind::kShiftRight:
      return number(ToInt32(a) >> (ToUint32(b) & 31));
    case TokenKind::kShiftRightUnsigned:
      return number(ToUint32(a) >> (ToUint32(b) & 31));
    case TokenKind::kAmp:
      return number(ToInt32(a) & ToInt32(b));
    case TokenKind::kCaret:
      return number(ToInt32(a) ^ ToInt32(b));
    case TokenKind::kPipe:
      return number(ToInt32(a) | ToInt32(b));
    // Comparisons are false when either side is NaN.
    case TokenKind::kLess:
      return boolean(a < b);
    case TokenKind::kGreater:
      return boolean(a > b);
    case TokenKind::kLessEqual:
      return boolean(a <= b);
    case TokenKind::kGreaterEqual:
      return boolean(a >= b);
    case TokenKind::kEqual:
    case TokenKind::kStrictEqual:
      return boolean(a == b);
    case TokenKind::kNotEqual:
    case TokenKind::kStrictNotEqual:
      return boolean(a != b);
    default:
      out = Value::Undefined();  // not reached: the table has no other
  }
}

// Whether NumericBinary gives op its meaning for two numbers.
constexpr bool IsNumericBinary(TokenKind op) {
  return op != TokenKind::kIn && op != TokenKind::kInstanceof &&
         op != TokenKind::kAndAnd && op != TokenKind::kOrOr;
}

// The prefix operators + - ~ ! void of a value.
Value Unary(TokenKind op, const Value& v) {
  switch (op) {
    case TokenKind::kPlus:
      return Value::Number(ToNumber(v));
    case TokenKind::kMinus:
      return Value::Number(-ToNumber(v));
    case TokenKind::kTilde:
      return Value::Number(~ToInt32(ToNumber(v)));
    case TokenKind::kBang:
      return Value::Boolean(!ToBoolean(v));
    default:  // void
      return Value::Undefined();
  }
}

// A Math function called with `count` arguments, argument(i) giving each;
// every argument is taken as a number.
template <typename Argument>
double CallMathOn(MathFunction f, std::size_t count, Argument argument) {
  MathArguments args;
  for (std::size_t i = 0; i < count; ++i) args.Add(ToNumber(argument(i)));
  return CallMath(f, args);
}

// The compound assignments' binary operators ("+=" -> "+"); kEnd for "=".
constexpr TokenKind CompoundOperator(TokenKind kind) {
  switch (kind) {
    case TokenKind::kPlusAssign:
      return TokenKind::kPlus;
    case TokenKind::kMinusAssign:
      return TokenKind::kMinus;
    case TokenKind::kStarAssign:
      return TokenKind::kStar;
    case TokenKind::kSlashAssign:
      return TokenKind::kSlash;
    case TokenKind::kPercentAssign:
      return TokenKind::kPercent;
    case TokenKind::kShiftLeftAssign:
      return TokenKind::kShiftLeft;
    case TokenKind::kShiftRightAssign:
      return TokenKind::kShiftRight;
    case TokenKind::kShiftRightUnsignedAssign:
      return TokenKind::kShiftRightUnsigned;
    case TokenKind::kAmpAssign:
      return TokenKind::kAmp;
    case TokenKind::kPipeAssign:
      return TokenKind::kPipe;
    case TokenKind::kCaretAssign:
      return TokenKind::kCaret;
    default:
      return TokenKind::kEnd;
  }
}

// ---------------------------------------------------------------------------
// The compiled form: instructions of a stack machine.
// ---------------------------------------------------------------------------

enum class OpCode : std::uint8_t {
  kPush,         // -> `value`
  kName,         // -> a reference to the global named `value.text`
  kNameValue,    // -> the value of the global named `value.text`; an unknown
                 // name fails
  kMember,       // base -> reference to its property named `value.text`
  kIndex,        // base, key -> reference to the property the key names
  kCall,         // callee, `count` arguments -> its result
  kNew,          // constructor, `count` arguments -> fails: none is one
  kUnary,        // value -> `op` value (+ - ~ ! void)
  kTypeof,       // reference or value -> its type's name
  kDelete,       // reference or value -> whether it may be deleted
  kIncrement,    // reference -> its number after (`op` ++ or --), or before
                 // when `count` is 1 (postfix); nothing is stored
  kBinary,       // left, right -> left `op` right
  kAssign,       // reference, value -> value; nothing is stored
  kPop,          // value ->
  kJump,         // go to `count`
  kJumpIfFalse,  // value -> ; go to `count` when it is false
  kAndJump,      // value -> value and go to `count` when it is false,
                 // else -> (the right operand follows)
  kOrJump,       // the same, when it is true
};

struct Instruction {
  OpCode code;
  TokenKind op = TokenKind::kEnd;
  std::uint32_t count = 0;  // arguments, a jump target, or postfix
  Value value;
};

// ---------------------------------------------------------------------------
// The compiler: a Pratt parser over one table of rules.
// ---------------------------------------------------------------------------

// How tightly an expression binds, loosest first (ECMAScript 3, chapter 11).
enum class Precedence : std::uint8_t {
  kNone,
  kComma,           // a , b
  kAssignment,      // a = b, a += b, ... (right to left)
  kConditional,     // a ? b : c
  kLogicalOr,       // ||
  kLogicalAnd,      // &&
  kBitwiseOr,       // |
  kBitwiseXor,      // ^
  kBitwiseAnd,      // &
  kEquality,        // == != === !==
  kRelational,      // < > <= >= instanceof in
  kShift,           // << >> >>>
  kAdditive,        // + -
  kMultiplicative,  // * / %
  kUnary,           // prefix operators
  kPostfix,         // a++ a--
  kCall,            // a(b), and what may follow a call: a(b).c a(b)[c]
  kMember,          // a.b a[b], new a(b), and the primary expressions
};

constexpr Precedence Tighter(Precedence p) {
  return static_cast<Precedence>(static_cast<int>(p) + 1);
}

// The rules a token may have where an operand begins (prefix) and after one
// (infix); Compiler::Prefix and Compiler::Infix say what each reads.
enum class PrefixRule : std::uint8_t {
  kNone,             // no operand begins with the token
  kNumber,           // a numeric literal
  kLiteral,          // any other literal, `this`
  kName,             // an identifier
  kGroup,            // "(" Expression ")"
  kNew,              // new MemberExpression Arguments?
  kUnary,            // + - ~ ! void
  kTypeofOrDelete,   // typeof delete
  kPrefixIncrement,  // ++ --
};

enum class InfixRule : std::uint8_t {
  kNone,              // the token ends the expression
  kBinary,            // the operators between two operands but && ||
  kLogical,           // && ||
  kConditional,       // ? :
  kAssignment,        // = += -= ...
  kComma,             // ,
  kDot,               // .name
  kIndex,             // [key]
  kCall,              // (arguments)
  kPostfixIncrement,  // ++ --
};

// A token's row: what it means where an operand begins (prefix) and after
// one (infix).
struct Rule {
  PrefixRule prefix = PrefixRule::kNone;
  // The precedence of the expression the prefix rule reads: a unary
  // operator's is kUnary, a primary expression's kMember.
  Precedence prefix_precedence = Precedence::kNone;
  InfixRule infix = InfixRule::kNone;
  // The infix operator's precedence, which is also that of the expression
  // it makes.
  Precedence precedence = Precedence::kNone;
  // The loosest expression the infix operator may follow: a call, a member
  // access and a postfix ++ need a left-hand-side expression (so a++.b and
  // -a=1 are errors), a binary operator takes anything tighter than itself.
  Precedence left_at_least = Precedence::kNone;
  // The operator must stand on the line of its operand (postfix ++ --).
  bool same_line = false;
};

constexpr std::size_t kTokenKinds =
    static_cast<std::size_t>(TokenKind::kOther) + 1;

// The table: every token's rules and precedences.
constexpr std::array<Rule, kTokenKinds> MakeRules() {
  std::array<Rule, kTokenKinds> rules{};
  const auto row = [&rules](TokenKind kind) -> Rule& {
    return rules[static_cast<std::size_t>(kind)];
  };
  const auto prefix = [&](TokenKind kind, PrefixRule rule, Precedence p) {
    row(kind).prefix = rule;
    row(kind).prefix_precedence = p;
  };
  const auto infix = [&](TokenKind kind, InfixRule rule, Precedence p,
                         Precedence left_at_least) {
    row(kind).infix = rule;
    row(kind).precedence = p;
    row(kind).left_at_least = left_at_least;
  };
  using enum TokenKind;
  using P = Precedence;
  // Primary expressions.
  prefix(kNumber, PrefixRule::kNumber, P::kMember);
  for (const TokenKind kind : {kString, kRegExp, kTrue, kFalse, kNull, kThis}) {
    prefix(kind, PrefixRule::kLiteral, P::kMember);
  }
  prefix(kIdentifier, PrefixRule::kName, P::kMember);
  prefix(kLeftParen, PrefixRule::kGroup, P::kMember);
  prefix(kNew, PrefixRule::kNew, P::kMember);
  // Prefix operators.
  for (const TokenKind kind : {kPlus, kMinus, kTilde, kBang, kVoid}) {
    prefix(kind, PrefixRule::kUnary, P::kUnary);
  }
  prefix(kTypeof, PrefixRule::kTypeofOrDelete, P::kUnary);
  prefix(kDelete, PrefixRule::kTypeofOrDelete, P::kUnary);
  prefix(kPlusPlus, PrefixRule::kPrefixIncrement, P::kUnary);
  prefix(kMinusMinus, PrefixRule::kPrefixIncrement, P::kUnary);
  // Member access, calls and postfix operators need a left-hand side.
  infix(kDot, InfixRule::kDot, P::kMember, P::kCall);
  infix(kLeftBracket, InfixRule::kIndex, P::kMember, P::kCall);
  infix(kLeftParen, InfixRule::kCall, P::kCall, P::kCall);
  infix(kPlusPlus, InfixRule::kPostfixIncrement, P::kPostfix, P::kCall);
  infix(kMinusMinus, InfixRule::kPostfixIncrement, P::kPostfix, P::kCall);
  row(kPlusPlus).same_line = row(kMinusMinus).same_line = true;
  // Binary operators, left to right.
  const auto binary = [&](std::initializer_list<TokenKind> kinds,
                          Precedence p) {
    for (const TokenKind kind : kinds) infix(kind, InfixRule::kBinary, p, p);
  };
  binary({kStar, kSlash, kPercent}, P::kMultiplicative);
  binary({kPlus, kMinus}, P::kAdditive);
  binary({kShiftLeft, kShiftRight, kShiftRightUnsigned}, P::kShift);
  binary({kLess, kGreater, kLessEqual, kGreaterEqual, kInstanceof, kIn},
         P::kRelational);
  binary({kEqual, kNotEqual, kStrictEqual, kStrictNotEqual}, P::kEquality);
  binary({kAmp}, P::kBitwiseAnd);
  binary({kCaret}, P::kBitwiseXor);
  binary({kPipe}, P::kBitwiseOr);
  infix(kAndAnd, InfixRule::kLogical, P::kLogicalAnd, P::kLogicalAnd);
  infix(kOrOr, InfixRule::kLogical, P::kLogicalOr, P::kLogicalOr);
  infix(kQuestion, InfixRule::kConditional, P::kConditional, P::kLogicalOr);
  for (const TokenKind kind :
       {kAssign, kPlusAssign, kMinusAssign, kStarAssign, kSlashAssign,
        kPercentAssign, kShiftLeftAssign, kShiftRightAssign,
        kShiftRightUnsignedAssign, kAmpAssign, kPipeAssign, kCaretAssign}) {
    infix(kind, InfixRule::kAssignment, P::kAssignment, P::kCall);
  }
  infix(kComma, InfixRule::kComma, P::kComma, P::kComma);
  return rules;
}

constexpr std::array<Rule, kTokenKinds> kRules = MakeRules();

// Parse relies on this: no precedence a caller asks for is kNone.
constexpr bool InfixRulesHavePrecedences() {
  for (const Rule& rule : kRules) {
    if ((rule.infix == InfixRule::kNone) !=
        (rule.precedence == Precedence::kNone)) {
      return false;
    }
  }
  return true;
}
static_assert(InfixRulesHavePrecedences());

class Compiler {
 public:
  // Room for the code of an everyday line.
  using Code = InlineVector<Instruction, 32>;

  Compiler(std::string_view source, Code& code,
           std::forward_list<std::string>& strings)
      : lexer_(source), code_(code), strings_(strings) {}

  // Compiles the whole source; false with failure() set when it is not an
  // expression. The empty source (or blanks and comments alone) compiles to
  // nothing.
  bool CompileAll() {
    Advance(true);
    if (tok_.kind == TokenKind::kEnd) return failure_ == Failure::kNone;
    const Operand operand = Parse(Precedence::kComma);
    if (operand == Operand::kFailed) return false;
    ToValue(operand);
    if (tok_.kind != TokenKind::kEnd) return Fail(Failure::kSyntaxError);
    return true;
  }

  Failure failure() const { return failure_; }

 private:
  // Counts the nesting of Parse and `new`; past kMaxNestingDepth the
  // compilation fails, before the stack runs out.
  class DepthGuard {
   public:
    explicit DepthGuard(Compiler& c) : c_(c) { ++c_.depth_; }
    ~DepthGuard() { --c_.depth_; }
    bool TooDeep() const { return c_.depth_ > kMaxNestingDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Compiler& c_;
  };

  static constexpr const Rule& RuleOf(TokenKind kind) {
    return kRules[static_cast<std::size_t>(kind)];
  }

  void Advance(bool operand_expected) { lexer_.Next(operand_expected, tok_); }

  bool Fail(Failure f) {
    if (failure_ == Failure::kNone) failure_ = f;
    return false;
  }

  // What a rule left on the stack, or that the compilation failed: every
  // rule returns it, and the rules after it take it as their left operand.
  enum class Operand : std::uint8_t {
    kFailed,     // failure() is set; nothing more is read
    kValue,      // a value
    kReference,  // a name or a property: may be assigned to or incremented,
                 // and becomes a value by ToValue
  };

  Operand Failed(Failure f) {
    Fail(f);
    return Operand::kFailed;
  }

  bool Expect(TokenKind kind, bool operand_expected) {
    if (tok_.kind != kind) return Fail(Failure::kSyntaxError);
    Advance(operand_expected);
    return true;
  }

  // Reads an expression of at least precedence `min`: a prefix rule, then
  // every infix rule that binds at least as tightly and may follow what has
  // been read.
  Operand Parse(Precedence min) {
    DepthGuard guard(*this);
    if (guard.TooDeep()) return Failed(Failure::kTooDeep);
    const Rule& prefix = RuleOf(tok_.kind);
    if (prefix.prefix == PrefixRule::kNone || prefix.prefix_precedence < min) {
      return Failed(Failure::kSyntaxError);
    }
    const Operand operand = Prefix(prefix.prefix);
    if (operand == Operand::kFailed) return operand;
    return ParseInfix(min, prefix.prefix_precedence, operand);
  }

  // The infix rules after an expression of precedence `left` that bind at
  // least as tightly as `min`. Each rule that reads a right operand calls
  // Parse, or (Binary) comes back here with a higher `min`, so the nesting
  // stays bounded.
  Operand ParseInfix(Precedence min, Precedence left, Operand operand) {
    while (InfixApplies(min, left)) {
      const Rule& rule = RuleOf(tok_.kind);
      operand = Infix(rule.infix, operand);
      if (operand == Operand::kFailed) return operand;
      left = rule.precedence;
    }
    return operand;
  }

  // Whether the current token's infix rule continues an expression of
  // precedence `left` that may take operators of at least `min`.
  bool InfixApplies(Precedence min, Precedence left) const {
    // A token without an infix rule has precedence kNone, below every min.
    const Rule& rule = RuleOf(tok_.kind);
    return rule.precedence >= min && left >= rule.left_at_least &&
           !(rule.same_line && tok_.newline_before);
  }

  Operand Prefix(PrefixRule rule) {
    switch (rule) {
      case PrefixRule::kNumber:
        return Number();
      case PrefixRule::kLiteral:
        return Literal();
      case PrefixRule::kName:
        return Name();
      case PrefixRule::kGroup:
        return Group();
      case PrefixRule::kNew:
        return New();
      case PrefixRule::kUnary:
        return UnaryOperator();
      case PrefixRule::kTypeofOrDelete:
        return TypeofOrDelete();
      case PrefixRule::kPrefixIncrement:
        return PrefixIncrement();
      case PrefixRule::kNone:
        break;
    }
    return Failed(Failure::kSyntaxError);
  }

  // An infix rule after its left operand.
  Operand Infix(InfixRule rule, Operand left) {
    switch (rule) {
      case InfixRule::kBinary:
        return Binary(left);
      case InfixRule::kLogical:
        return Logical(left);
      case InfixRule::kConditional:
        return Conditional(left);
      case InfixRule::kAssignment:
        return Assignment(left);
      case InfixRule::kComma:
        return Comma(left);
      case InfixRule::kDot:
        return Dot(left);
      case InfixRule::kIndex:
        return Index(left);
      case InfixRule::kCall:
        return Call(left);
      case InfixRule::kPostfixIncrement:
        return PostfixIncrement(left);
      case InfixRule::kNone:
        break;
    }
    return Failed(Failure::kSyntaxError);
  }

  // --- Emitting --------------------------------------------------------

  Instruction& Emit(OpCode code, TokenKind op = TokenKind::kEnd) {
    Instruction& instruction = code_.emplace_back();
    instruction.code = code;
    instruction.op = op;
    return instruction;
  }

  void EmitPush(const Value& value) { Emit(OpCode::kPush).value = value; }

  // The value of what was just read, where it is a reference. No global
  // and no property ever changes (nothing is stored), and reading one has no
  // side effects, so a known name, and a property of a constant, become
  // constants here. Only an unknown name can fail, when it is evaluated.
  void ToValue(Operand operand) {
    if (operand != Operand::kReference) return;
    Instruction& last = code_.back();
    if (last.code == OpCode::kName) {
      Value value;
      bool dont_delete;
      if (LookupGlobal(last.value.text, value, dont_delete)) {
        last.code = OpCode::kPush;
        last.value = value;
      } else {
        last.code = OpCode::kNameValue;
      }
    } else if (last.code == OpCode::kMember && code_.size() >= 2 &&
               IsFoldable(code_.size() - 2)) {
      const Value& base = code_[code_.size() - 2].value;
      if (base.kind == ValueKind::kUndefined || base.kind == ValueKind::kNull) {
        return;  // fails when evaluated
      }
      Value value;
      bool dont_delete;
      if (!GetProperty(base, last.value.text, value, dont_delete)) {
        value = Value::Undefined();
      }
      code_.pop_back();
      code_.back().value = value;
    }
  }

  // A jump whose target is set by Land.
  std::size_t EmitJump(OpCode code) {
    Emit(code);
    return code_.size() - 1;
  }

  // Makes the jump at `from` go to the next instruction. Instructions before
  // a jump's target are never folded with those after it.
  void Land(std::size_t from) {
    code_[from].count = static_cast<std::uint32_t>(code_.size());
    fold_start_ = code_.size();
  }

  // Whether the instruction at `at` pushes a constant that may be folded
  // with the instructions after it.
  bool IsFoldable(std::size_t at) const {
    return at >= fold_start_ && at < code_.size() &&
           code_[at].code == OpCode::kPush;
  }

  // The same, for a number.
  bool IsFoldableNumber(std::size_t at) const {
    return IsFoldable(at) && code_[at].value.kind == ValueKind::kNumber;
  }

  // A binary operator; on two number constants, their result instead.
  void EmitBinary(TokenKind op) {
    const std::size_t n = code_.size();
    if (n >= 2 && IsNumericBinary(op) && IsFoldableNumber(n - 2) &&
        IsFoldableNumber(n - 1)) {
      NumericBinary(op, code_[n - 2].value.number, code_[n - 1].value.number,
                    code_[n - 2].value);
      code_.pop_back();
      return;
    }
    Emit(OpCode::kBinary, op);
  }

  // A prefix operator + - ~ ! void; on a number constant, its result.
  void EmitUnary(TokenKind op) {
    const std::size_t n = code_.size();
    if (n >= 1 && IsFoldableNumber(n - 1)) {
      code_[n - 1].value = Unary(op, code_[n - 1].value);
      return;
    }
    Emit(OpCode::kUnary, op);
  }

  // The current name as the instructions can keep it: its bytes in the
  // source, or a copy of a name decoded from \u escapes (which lives in the
  // lexer only until the next such name).
  std::string_view KeepName() {
    if (!tok_.has_escapes) return tok_.text;
    return strings_.emplace_front(tok_.text);
  }

  // --- Prefix rules -------------------------------------------------------

  // The everyday operand, apart from the other literals.
  Operand Number() {
    EmitNumber(tok_.number);
    Advance(false);
    return Operand::kValue;
  }

  void EmitNumber(double number) {
    Value& value = Emit(OpCode::kPush).value;
    value.kind = ValueKind::kNumber;
    value.number = number;
  }

  Operand Literal() {
    Value value;
    switch (tok_.kind) {
      case TokenKind::kString:
        if (tok_.has_escapes) {
          std::string& text = strings_.emplace_front();
          DecodeStringLiteral(tok_.text, text);
          value = Value::String(text);
        } else {
          value = Value::String(tok_.text);
        }
        break;
      case TokenKind::kRegExp:
        value = Value::RegExp(tok_.text, tok_.regexp_flags);
        break;
      case TokenKind::kTrue:
      case TokenKind::kFalse:
        value = Value::Boolean(tok_.kind == TokenKind::kTrue);
        break;
      case TokenKind::kNull:
        value = Value::Null();
        break;
      default:  // this
        value = Value::Tagged(ValueKind::kGlobal);
        break;
    }
    EmitPush(value);
    Advance(false);
    return Operand::kValue;
  }

  Operand Name() {
    Emit(OpCode::kName).value.text = KeepName();
    Advance(false);
    return Operand::kReference;
  }

  // "(" Expression ")"; a parenthesised reference stays a reference:
  // ++(Math.PI) is valid.
  Operand Group() {
    Advance(true);
    const Operand operand = Parse(Precedence::kComma);
    if (operand == Operand::kFailed) return operand;
    if (!Expect(TokenKind::kRightParen, false)) return Operand::kFailed;
    return operand;
  }

  // + - ~ ! void
  Operand UnaryOperator() {
    const TokenKind op = tok_.kind;
    Advance(true);
    const Operand operand = Parse(Precedence::kUnary);
    if (operand == Operand::kFailed) return operand;
    ToValue(operand);
    EmitUnary(op);
    return Operand::kValue;
  }

  // typeof and delete take their operand as it is: typeof of an unknown
  // name is "undefined", not an error.
  Operand TypeofOrDelete() {
    const OpCode code =
        tok_.kind == TokenKind::kTypeof ? OpCode::kTypeof : OpCode::kDelete;
    Advance(true);
    if (Parse(Precedence::kUnary) == Operand::kFailed) return Operand::kFailed;
    Emit(code);
    return Operand::kValue;
  }

  // ++ and -- need a reference, which is known from the text: an error even
  // where the operator would not be evaluated.
  Operand PrefixIncrement() {
    const TokenKind op = tok_.kind;
    Advance(true);
    const Operand operand = Parse(Precedence::kUnary);
    if (operand == Operand::kFailed) return operand;
    if (operand != Operand::kReference) return Failed(Failure::kSyntaxError);
    Emit(OpCode::kIncrement, op);
    return Operand::kValue;
  }

  // `new` MemberExpression Arguments?: it always fails when evaluated, since
  // no value here is a constructor, but its operand is read and evaluated.
  Operand New() {
    DepthGuard guard(*this);
    if (guard.TooDeep()) return Failed(Failure::kTooDeep);
    Advance(true);
    Operand operand;
    if (tok_.kind == TokenKind::kNew) {
      operand = New();
      // A member access after an inner `new` belongs to it: new new a.b.
      for (;;) {
        if (operand == Operand::kFailed) return operand;
        const Rule& rule = RuleOf(tok_.kind);
        if (rule.precedence != Precedence::kMember) break;
        operand = Infix(rule.infix, operand);
      }
    } else {
      operand = Parse(Precedence::kMember);
      if (operand == Operand::kFailed) return operand;
    }
    ToValue(operand);
    std::uint32_t count = 0;
    if (tok_.kind == TokenKind::kLeftParen && !Arguments(count)) {
      return Operand::kFailed;
    }
    Emit(OpCode::kNew).count = count;
    return Operand::kValue;
  }

  // --- Infix rules --------------------------------------------------------

  // a op b for every binary operator but && and ||. The left operand's value
  // is taken before the right operand is evaluated.
  Operand Binary(Operand left_operand) {
    const TokenKind op = tok_.kind;
    const Precedence right = Tighter(RuleOf(op).precedence);
    ToValue(left_operand);
    Advance(true);
    const Operand operand = Parse(right);
    if (operand == Operand::kFailed) return operand;
    ToValue(operand);
    EmitBinary(op);
    return Operand::kValue;
  }

  // && and ||: the right operand counts only when the left does not decide,
  // and is jumped over otherwise.
  Operand Logical(Operand left) {
    const TokenKind op = tok_.kind;
    ToValue(left);
    const std::size_t jump =
        EmitJump(op == TokenKind::kAndAnd ? OpCode::kAndJump : OpCode::kOrJump);
    Advance(true);
    const Operand right = Parse(Tighter(RuleOf(op).precedence));
    if (right == Operand::kFailed) return right;
    ToValue(right);
    Land(jump);
    return Operand::kValue;
  }

  // condition ? a : b, each branch an assignment expression; the branch not
  // taken is jumped over.
  Operand Conditional(Operand condition) {
    ToValue(condition);
    const std::size_t to_else = EmitJump(OpCode::kJumpIfFalse);
    Advance(true);
    const Operand then = Parse(Precedence::kAssignment);
    if (then == Operand::kFailed) return then;
    ToValue(then);
    const std::size_t to_end = EmitJump(OpCode::kJump);
    if (!Expect(TokenKind::kColon, true)) return Operand::kFailed;
    Land(to_else);
    const Operand otherwise = Parse(Precedence::kAssignment);
    if (otherwise == Operand::kFailed) return otherwise;
    ToValue(otherwise);
    Land(to_end);
    return Operand::kValue;
  }

  // "=" and the compound assignments, right to left. Only a reference can be
  // assigned to, which is known from the text; the value is the assigned
  // value and nothing is stored, so a compound assignment is its binary
  // operator.
  Operand Assignment(Operand target) {
    if (target != Operand::kReference) return Failed(Failure::kSyntaxError);
    const TokenKind op = CompoundOperator(tok_.kind);
    if (op != TokenKind::kEnd) ToValue(target);
    Advance(true);
    const Operand value = Parse(Precedence::kAssignment);
    if (value == Operand::kFailed) return value;
    ToValue(value);
    if (op != TokenKind::kEnd) {
      EmitBinary(op);
    } else {
      Emit(OpCode::kAssign);
    }
    return Operand::kValue;
  }

  // a , b: a is evaluated and dropped.
  Operand Comma(Operand left) {
    ToValue(left);
    Emit(OpCode::kPop);
    Advance(true);
    const Operand right = Parse(Precedence::kAssignment);
    if (right == Operand::kFailed) return right;
    ToValue(right);
    return Operand::kValue;
  }

  // ".name", any identifier name (reserved words included) after the point.
  Operand Dot(Operand object) {
    ToValue(object);
    Advance(false);
    if (tok_.kind != TokenKind::kIdentifier &&
        tok_.kind != TokenKind::kReserved &&
        (tok_.kind < TokenKind::kTrue || tok_.kind > TokenKind::kInstanceof)) {
      return Failed(Failure::kSyntaxError);
    }
    Emit(OpCode::kMember).value.text = KeepName();
    Advance(false);
    return Operand::kReference;
  }

  // "[" Expression "]"
  Operand Index(Operand object) {
    ToValue(object);
    Advance(true);
    const Operand key = Parse(Precedence::kComma);
    if (key == Operand::kFailed) return key;
    ToValue(key);
    if (!Expect(TokenKind::kRightBracket, false)) return Operand::kFailed;
    Emit(OpCode::kIndex);
    return Operand::kReference;
  }

  // "(" arguments ")" after a callee.
  // A call of a Math function other than random with constant arguments
  // is a constant: the functions are pure.
  Operand Call(Operand callee_operand) {
    ToValue(callee_operand);
    std::uint32_t count = 0;
    if (!Arguments(count)) return Operand::kFailed;
    const std::size_t callee = code_.size() - count - 1;
    bool constant = IsFoldable(callee) &&
                    code_[callee].value.kind == ValueKind::kFunction &&
                    code_[callee].value.function_id != MathFunction::kRandom;
    for (std::size_t i = callee + 1; constant && i < code_.size(); ++i) {
      constant = IsFoldable(i);
    }
    if (!constant) {
      Emit(OpCode::kCall).count = count;
      return Operand::kValue;
    }
    const double result =
        CallMathOn(code_[callee].value.function_id, count,
                   [&](std::size_t i) { return code_[callee + 1 + i].value; });
    code_.shrink_to(callee + 1);
    code_.back().value = Value::Number(result);
    return Operand::kValue;
  }

  // a++ a--
  Operand PostfixIncrement(Operand target) {
    if (target != Operand::kReference) return Failed(Failure::kSyntaxError);
    Emit(OpCode::kIncrement, tok_.kind).count = 1;
    Advance(false);
    return Operand::kValue;
  }

  // "(" (AssignmentExpression ("," AssignmentExpression)*)? ")", at "(".
  bool Arguments(std::uint32_t& count) {
    Advance(true);
    if (tok_.kind != TokenKind::kRightParen) {
      for (;;) {
        const Operand argument = Parse(Precedence::kAssignment);
        if (argument == Operand::kFailed) return false;
        ToValue(argument);
        ++count;
        if (tok_.kind != TokenKind::kComma) break;
        Advance(true);
      }
    }
    return Expect(TokenKind::kRightParen, false);
  }

  Lexer lexer_;
  Token tok_;
  Code& code_;
  std::forward_list<std::string>& strings_;
  std::size_t fold_start_ = 0;  // no folding across a jump's target
  int depth_ = 0;
  Failure failure_ = Failure::kNone;
};

// ---------------------------------------------------------------------------
// The machine: runs compiled code once, front to back.
// ---------------------------------------------------------------------------

class Machine {
 public:
  explicit Machine(std::forward_list<std::string>& strings)
      : strings_(strings) {}

  // Runs the code; false with failure() set at the first runtime error.
  bool Run(const Compiler::Code& code, Value& result) {
    const std::size_t n = code.size();
    for (std::size_t pc = 0; pc < n;) {
      const Instruction& in = code[pc++];
      switch (in.code) {
        case OpCode::kPush:
          stack_.push_back(Operand{in.value});
          break;
        case OpCode::kName: {
          Operand& o = stack_.emplace_back();
          o.ref = Ref::kIdentifier;
          o.unresolvable = !LookupGlobal(in.value.text, o.value, o.dont_delete);
          break;
        }
        case OpCode::kNameValue: {
          Operand& o = stack_.emplace_back();
          bool dont_delete;
          if (!LookupGlobal(in.value.text, o.value, dont_delete)) {
            return Fail(Failure::kReferenceError);
          }
          break;
        }
        case OpCode::kMember:
          if (!Property(in.value.text, stack_.back())) return false;
          break;
        case OpCode::kIndex: {
          const std::string key = ToString(stack_.back().value);
          stack_.pop_back();
          if (!Property(key, stack_.back())) return false;
          break;
        }
        case OpCode::kCall:
          if (!Call(in.count)) return false;
          break;
        case OpCode::kNew:
          return Fail(Failure::kTypeError);
        case OpCode::kUnary:
          stack_.back().value = Unary(in.op, stack_.back().value);
          break;
        case OpCode::kTypeof: {
          Operand& o = stack_.back();
          // An unknown name is "undefined" here, not an error.
          if (o.ref == Ref::kIdentifier && o.unresolvable) {
            o.value = Value::Undefined();
          }
          o.value = Value::String(TypeOf(o.value));
          o.ref = Ref::kNone;
          break;
        }
        case OpCode::kDelete: {
          // Deleting is allowed for anything but a permanent property, and
          // nothing is removed.
          Operand& o = stack_.back();
          o.value = Value::Boolean(o.ref == Ref::kNone || o.unresolvable ||
                                   !o.dont_delete);
          o.ref = Ref::kNone;
          break;
        }
        case OpCode::kIncrement: {
          Operand& o = stack_.back();
          if (o.ref == Ref::kIdentifier && o.unresolvable) {
            return Fail(Failure::kReferenceError);
          }
          const double old_value = ToNumber(o.value);
          const double new_value =
              in.op == TokenKind::kPlusPlus ? old_value + 1 : old_value - 1;
          o.value = Value::Number(in.count == 1 ? old_value : new_value);
          o.ref = Ref::kNone;
          break;
        }
        case OpCode::kBinary: {
          const Value right = stack_.back().value;
          stack_.pop_back();
          if (!Binary(in.op, stack_.back().value, right)) return false;
          break;
        }
        case OpCode::kAssign: {
          const Value right = stack_.back().value;
          stack_.pop_back();
          stack_.back() = Operand();
          stack_.back().value = right;
          break;
        }
        case OpCode::kPop:
          stack_.pop_back();
          break;
        case OpCode::kJump:
          pc = in.count;
          break;
        case OpCode::kJumpIfFalse: {
          const bool condition = ToBoolean(stack_.back().value);
          stack_.pop_back();
          if (!condition) pc = in.count;
          break;
        }
        case OpCode::kAndJump:
        case OpCode::kOrJump:
          if (ToBoolean(stack_.back().value) == (in.code == OpCode::kOrJump)) {
            pc = in.count;
          } else {
            stack_.pop_back();
          }
          break;
      }
    }
    result = stack_.empty() ? Value::Undefined() : stack_.back().value;
    return true;
  }

  Failure failure() const { return failure_; }

 private:
  bool Fail(Failure f) {
    failure_ = f;
    return false;
  }

  // base -> the reference to its property `name`; a missing property reads
  // as undefined. The name may view a temporary: it is used only here.
  bool Property(std::string_view name, Operand& base) {
    if (base.value.kind == ValueKind::kUndefined ||
        base.value.kind == ValueKind::kNull) {
      return Fail(Failure::kTypeError);
    }
    Operand result;
    result.ref = Ref::kProperty;
    if (!GetProperty(base.value, name, result.value, result.dont_delete)) {
      result.value = Value::Undefined();
      result.dont_delete = false;
    }
    base = result;
    return true;
  }

  // callee, arguments -> result: only the functions of Math can be called,
  // each argument taken as a number.
  bool Call(std::uint32_t count) {
    const std::size_t first = stack_.size() - count;
    const Value callee = stack_[first - 1].value;
    if (callee.kind != ValueKind::kFunction) return Fail(Failure::kTypeError);
    const double result =
        CallMathOn(callee.function_id, count,
                   [&](std::size_t i) { return stack_[first + i].value; });
    stack_.shrink_to(first);
    stack_.back() = Operand();
    stack_.back().value = Value::Number(result);
    return true;
  }

  // left = left op right, for every binary operator but && and ||.
  bool Binary(TokenKind op, Value& left, const Value& right) {
    if (left.kind == ValueKind::kNumber && right.kind == ValueKind::kNumber &&
        IsNumericBinary(op)) {
      NumericBinary(op, left.number, right.number, left);
      return true;
    }
    switch (op) {
      case TokenKind::kPlus:
        // Concatenation when either side is a string after ToPrimitive,
        // which every object is.
        if (left.kind == ValueKind::kString || left.IsObject() ||
            right.kind == ValueKind::kString || right.IsObject()) {
          left = Concatenate(left, right);
          return true;
        }
        break;
      case TokenKind::kLess:
        left = Value::Boolean(LessThan(left, right, false));
        return true;
      case TokenKind::kGreater:
        left = Value::Boolean(LessThan(right, left, false));
        return true;
      case TokenKind::kLessEqual:
        left = Value::Boolean(LessThan(left, right, true));
        return true;
      case TokenKind::kGreaterEqual:
        left = Value::Boolean(LessThan(right, left, true));
        return true;
      case TokenKind::kEqual:
        left = Value::Boolean(LooseEquals(left, right));
        return true;
      case TokenKind::kNotEqual:
        left = Value::Boolean(!LooseEquals(left, right));
        return true;
      case TokenKind::kStrictEqual:
        left = Value::Boolean(StrictEquals(left, right));
        return true;
      case TokenKind::kStrictNotEqual:
        left = Value::Boolean(!StrictEquals(left, right));
        return true;
      case TokenKind::kIn: {
        // The right side must be an object; the left names a property.
        if (!right.IsObject()) return Fail(Failure::kTypeError);
        Value ignored;
        bool dont_delete;
        left = Value::Boolean(
            GetProperty(right, ToString(left), ignored, dont_delete));
        return true;
      }
      case TokenKind::kInstanceof:
        // The right side must be a function with a prototype, and none of
        // ours has one; a primitive on the left is never an instance.
        if (right.kind != ValueKind::kFunction || left.IsObject()) {
          return Fail(Failure::kTypeError);
        }
        left = Value::Boolean(false);
        return true;
      default:
        break;
    }
    // Arithmetic, shifts and bitwise operators on the operands' numbers.
    NumericBinary(op, ToNumber(left), ToNumber(right), left);
    return true;
  }

  // a + b as text. A chain of concatenations ("a"+1+2+...) appends to the
  // newest string while its capacity lasts and otherwise copies into one of
  // twice the size, so a chain costs linear time; a string is never
  // reallocated, so every view of it stays valid.
  Value Concatenate(const Value& a, const Value& b) {
    if (!strings_.empty() && a.kind == ValueKind::kString) {
      std::string& newest = strings_.front();
      if (a.text.data() == newest.data() && a.text.size() == newest.size()) {
        const std::size_t before = newest.size();
        const std::size_t room = newest.capacity() - before;
        // Append only if it fits; the text of anything but a string or a
        // regular expression is at most 35 bytes.
        const bool fits =
            b.kind == ValueKind::kString || b.kind == ValueKind::kRegExp
                ? b.text.size() + 8 <= room
                : room >= 64;
        if (fits) {
          AppendToString(b, newest);
          return Value::String(newest);
        }
      }
    }
    const std::size_t guess =
        a.text.size() + b.text.size() + 40;  // objects and numbers are short
    std::string& text = strings_.emplace_front();
    text.reserve(2 * guess);
    AppendToString(a, text);
    AppendToString(b, text);
    return Value::String(text);
  }

  InlineVector<Operand, 16> stack_;  // room for an everyday line
  std::forward_list<std::string>& strings_;
  Failure failure_ = Failure::kNone;
};

}  // namespace

Evaluation Evaluate(std::string_view expression) {
  std::forward_list<std::string> strings;
  Compiler::Code code;

  Evaluation result;
  Compiler compiler(expression, code, strings);
  if (!compiler.CompileAll()) {
    result.failure = compiler.failure();
    return result;
  }
  // A constant, the everyday line's whole code, needs no machine.
  Value value;
  if (code.size() == 1 && code[0].code == OpCode::kPush) {
    value = code[0].value;
  } else {
    Machine machine(strings);
    if (!machine.Run(code, value)) {
      result.failure = machine.failure();
      return result;
    }
  }
  result.kind = value.kind;
  if (value.kind == ValueKind::kNumber) {
    result.number = value.number;
  } else if (value.kind != ValueKind::kUndefined) {
    AppendToString(value, result.text);
  }
  return result;
}

}  // namespace sumora::script
