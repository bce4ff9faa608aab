#include "calc/pass.h"

#include <array>
#include <cmath>

#include "calc/arithmetic.h"
#include "calc/functions.h"
#include "calc/scientific.h"
#include "calc/script/interpreter.h"
#include "calc/standard.h"
#include "text/number.h"

namespace sumora {
namespace {

// Appends the display form of the text to out.
void AppendDisplayForm(std::string_view text, Text& out) {
  // Every name starts with "Math."; a text without it is its own form.
  if (text.find("Math.") == std::string_view::npos) {
    out.append(text);
    return;
  }
  Text shown(text);
  // No call holds another, so the order does not matter.
  for (const ScientificFunction& function : kScientificFunctions) {
    // ReplaceAll of a call that does not occur returns an equal copy; the
    // search alone is cheaper.
    if (shown.find(function.call) != Text::npos) {
      shown = ReplaceAll(shown, function.call, function.name);
    }
  }
  out.append(shown);
}

}  // namespace

Text DisplayForm(std::string_view text) {
  Text shown;
  AppendDisplayForm(text, shown);
  return shown;
}

namespace {

// The number a line shows for the value an evaluation gave: NaN and
// negative zero show as 0.
double Shown(double value) {
  return std::isnan(value) || value == 0 ? 0.0 : value;
}

// ExpressionValue, always through the evaluator.
double EvaluatorValue(std::string_view expression) {
  const script::Evaluation result = script::Evaluate(expression);
  if (result.failure != script::Failure::kNone) return 0;
  if (result.kind == script::ValueKind::kNumber) {
    // The answer text of a number is its shortest round-trip form (an
    // infinity one that reads as that infinity), so reading it back gives
    // this very double; NaN reads as 0, and so does negative zero's "0".
    return Shown(result.number);
  }
  return TextToNumber(result.text);
}

// Which way a line's expression is computed.
enum class Route { kShortest, kEvaluatorOnly };

void AppendNumber(double value, std::string_view decimals_text, Text& out) {
  if (decimals_text.empty()) {
    AppendFormattedNumber(value, std::nullopt, out);
  } else {
    AppendFormattedNumber(value, TextToInteger(decimals_text), out);
  }
}

// `expression` is room the line's expression is written into; a pass keeps
// it from line to line, so that a line's expression takes no allocation of
// its own.
void AppendLine(std::string_view line, bool scientific,
                std::string_view decimals_text, Route route, Text& expression,
                Text& out) {
  if (scientific) {
    ScientificRewrite rewrite = ScientificRewriter(line);
    expression = std::move(rewrite.expression);
    AppendDisplayForm(rewrite.snapshot, out);
  } else {
    // A sanitized expression holds only digits, operators, parentheses and
    // points, so its display form is itself.
    StandardSanitizer(line, expression);
    out.append(expression);
  }
  out.push_back('=');
  const double value = route == Route::kShortest ? ExpressionValue(expression)
                                                 : EvaluatorValue(expression);
  AppendNumber(value, decimals_text, out);
}

Text Pass(std::string_view input, bool scientific,
          std::string_view decimals_text, Route route) {
  Text output;
  Text expression;
  for (const std::string_view line : SplitTextViews(input, "\r\n")) {
    AppendLine(line, scientific, decimals_text, route, expression, output);
    output.append("\r\n");
  }
  return output;
}

}  // namespace

double ExpressionValue(std::string_view expression) {
  // The empty expression is undefined, which shows as 0.
  if (expression.empty()) return 0;
  // Plain arithmetic gives the evaluator's own number without its parser.
  // It pays for itself: pass_bench's BM_PassStandardVaried runs at 173 ns a
  // line, BM_ReferencePassStandardVaried (the same lines, every expression
  // through the evaluator) at 289 (18.2 M against 32.6 M instructions for the
  // 10,000 lines); scientific 398 against 489 ns (45.5 M against 57.7 M).
  // pass_shortcut_test.cpp holds it to the evaluator and the pass to the
  // reference pass.
  if (const std::optional<double> plain = PlainArithmeticValue(expression)) {
    return Shown(*plain);
  }
  return EvaluatorValue(expression);
}

void AppendResultLine(std::string_view line, bool scientific,
                      std::string_view decimals_text, Text& out) {
  Text expression;
  AppendLine(line, scientific, decimals_text, Route::kShortest, expression,
             out);
}

Text CalculateLine(std::string_view line, bool scientific,
                   std::string_view decimals_text) {
  Text result;
  AppendResultLine(line, scientific, decimals_text, result);
  return result;
}

Text CalculationPass(std::string_view input, bool scientific,
                     std::string_view decimals_text) {
  return Pass(input, scientific, decimals_text, Route::kShortest);
}

Text ReferenceCalculationPass(std::string_view input, bool scientific,
                              std::string_view decimals_text) {
  return Pass(input, scientific, decimals_text, Route::kEvaluatorOnly);
}

}  // namespace sumora
