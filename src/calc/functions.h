// The functions of the scientific mode: the one place that names them. The
// rewriter turns each name into its call and the display form each call back
// into its name; the filter's help, the manual pages and the window's help
// text list them from here.
#ifndef SUMORA_CALC_FUNCTIONS_H_
#define SUMORA_CALC_FUNCTIONS_H_

#include <array>
#include <string_view>

namespace sumora {

struct ScientificFunction {
  std::string_view name;         // as typed, and as a result line shows it
  std::string_view placeholder;  // the rewriter's stand-in: one double-byte
                                 // character of code page 936
  std::string_view call;         // the evaluator's function: "Math." + name
  std::string_view help;         // what it computes, in a few words
};

// In the order the rewriter replaces the names: asin, atan and acos go
// before tan, sin and cos, which would otherwise break them up.
// (The manual pages are made from these rows: keep one row a line.)
inline constexpr std::array<ScientificFunction, 11> kScientificFunctions = {{
    // clang-format off
    {"pow",  "\xA1\xEE", "Math.pow",  "power (write 2^3: commas are dropped)"},  // ☆
    {"sqrt", "\xA1\xCC", "Math.sqrt", "square root"},                         // √
    {"abs",  "\xA8\x55", "Math.abs",  "absolute value"},                      // ║
    {"log",  "\xA9\x53", "Math.log",  "natural logarithm"},                   // ㏒
    {"exp",  "\xA9\x52", "Math.exp",  "e to the power"},                      // ㏑
    {"asin", "\xA8\x64", "Math.asin", "arc sine"},                            // ╠
    {"atan", "\xA8\x70", "Math.atan", "arc tangent"},                         // ╬
    {"acos", "\xA8\x67", "Math.acos", "arc cosine"},                          // ╣
    {"tan",  "\xA8\x53", "Math.tan",  "tangent"},                             // ⊿
    {"sin",  "\xA8\x4E", "Math.sin",  "sine"},                                // ∟
    {"cos",  "\xA1\xCF", "Math.cos",  "cosine"},                              // ∠
    // clang-format on
}};

// Every call is "Math." followed by the name, and every placeholder one
// double-byte character.
constexpr bool FunctionRowsAreWellFormed() {
  for (const ScientificFunction& f : kScientificFunctions) {
    if (!f.call.starts_with("Math.") || f.call.substr(5) != f.name) {
      return false;
    }
    if (f.placeholder.size() != 2 ||
        static_cast<unsigned char>(f.placeholder[0]) < 0x81) {
      return false;
    }
  }
  return true;
}
static_assert(FunctionRowsAreWellFormed());

}  // namespace sumora

#endif  // SUMORA_CALC_FUNCTIONS_H_
