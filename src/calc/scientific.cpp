#include "calc/scientific.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "calc/functions.h"
#include "text/number.h"
#include "text/pattern.h"

namespace sumora {
namespace {

constexpr std::string_view kFullWidthOpen = "\xA3\xA8";   // （
constexpr std::string_view kFullWidthClose = "\xA3\xA9";  // ）

// Step 3's filter keeps these ASCII characters: digits, ( ) + - * / ^ . %.
constexpr std::array<bool, 128> kKeptAscii = [] {
  std::array<bool, 128> kept{};
  for (char c = '0'; c <= '9'; ++c) kept[static_cast<unsigned char>(c)] = true;
  for (const char c : std::string_view("()+-*/^.%")) {
    kept[static_cast<unsigned char>(c)] = true;
  }
  return kept;
}();

// The double-byte characters step 3 keeps, as lead byte * 256 + second
// byte: the placeholders and the full-width parentheses.
constexpr std::uint16_t CharacterCode(std::string_view character) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(character[0])
                                        << 8 |
                                    static_cast<unsigned char>(character[1]));
}

constexpr std::array<std::uint16_t, kScientificFunctions.size() + 2>
    kKeptCodes = [] {
      std::array<std::uint16_t, kScientificFunctions.size() + 2> codes{};
      for (std::size_t k = 0; k < kScientificFunctions.size(); ++k) {
        codes[k] = CharacterCode(kScientificFunctions[k].placeholder);
      }
      codes[kScientificFunctions.size()] = CharacterCode(kFullWidthOpen);
      codes[kScientificFunctions.size() + 1] = CharacterCode(kFullWidthClose);
      return codes;
    }();

// True when step 3 keeps the character of `width` bytes at text[i]: an ASCII
// one of kKeptAscii, a placeholder or a full-width parenthesis. Any other
// byte from 0x80 up, a lone final byte among them, goes.
bool IsKeptCharacter(std::string_view text, std::size_t i, std::size_t width) {
  const auto first = static_cast<unsigned char>(text[i]);
  if (first < 0x80) return kKeptAscii[first];
  if (width != 2) return false;
  const std::uint16_t code = CharacterCode(text.substr(i, 2));
  return std::find(kKeptCodes.begin(), kKeptCodes.end(), code) !=
         kKeptCodes.end();
}

// Step 3: every character outside the filter's set deleted, as searching for
// [^0-9（√☆║㏒⊿∟∠╠╣%╬㏑）()\+\-\*/\^\.] and replacing every match with
// nothing does, by characters, a double-byte one never split. Like that
// search, it leaves the text alone when the first character to delete ends
// past kMaxMatchOffset.
void FilterCharacters(Text& text) {
  std::size_t i = 0;
  std::size_t width = 0;
  for (; i < text.size(); i += width) {
    width = CharWidthAt(text, i);
    if (!IsKeptCharacter(text, i, width)) break;
  }
  if (i == text.size() || i + width > kMaxMatchOffset) return;
  // Most lines have nothing to delete; the rest are compacted in place.
  std::size_t kept = i;
  for (i += width; i < text.size(); i += width) {
    width = CharWidthAt(text, i);
    if (IsKeptCharacter(text, i, width)) {
      text[kept++] = text[i];
      if (width == 2) text[kept++] = text[i + 1];
    }
  }
  text.resize(kept);
}

bool IsNumberByte(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The leftmost run of digits and dots followed by "%", as PatternSearch
// gives it for [0-9\.]+\%: by characters (a double-byte character never
// takes part, not even through a second byte that is a digit), no match that
// ends past kMaxMatchOffset. Each match begins with a whole run of digits
// and dots (a match starting inside the run would meet the same byte after
// it), right before "%", so the first run that "%" follows begins the
// leftmost match.
MatchResult FindPercentage(std::string_view text) {
  MatchResult match;
  std::size_t run = std::string_view::npos;  // start of the current run
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = CharWidthAt(text, i);
    const char c = text[i];
    if (width == 1 && IsNumberByte(c)) {
      if (run == std::string_view::npos) run = i;
      ++i;
      continue;
    }
    if (width == 1 && c == '%' && run != std::string_view::npos) {
      const std::size_t end = i + 1;
      if (end > kMaxMatchOffset) return match;
      match.is_matched = true;
      match.match_start = static_cast<std::int32_t>(run);
      match.match_end = static_cast<std::int32_t>(end);
      match.match_text = text.substr(run, end - run);
      return match;
    }
    run = std::string_view::npos;
    i += width;
  }
  return match;
}

bool HasDoubleByte(std::string_view text) {
  for (const char c : text) {
    if (IsLeadByte(c)) return true;
  }
  return false;
}

// One bit for each of the letters a to z among the bytes of the text.
constexpr std::uint32_t LetterMask(std::string_view text) {
  std::uint32_t mask = 0;
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') mask |= std::uint32_t{1} << (c - 'a');
  }
  return mask;
}

constexpr std::array<std::uint32_t, kScientificFunctions.size()> kNameLetters =
    [] {
      std::array<std::uint32_t, kScientificFunctions.size()> masks{};
      for (std::size_t i = 0; i < kScientificFunctions.size(); ++i) {
        masks[i] = LetterMask(kScientificFunctions[i].name);
      }
      return masks;
    }();

// Copies the text with each double-byte character replaced by what `map`
// gives for it (lead byte, second byte), scanning by characters; runs of
// single-byte characters, and a lone final byte, are copied as they are.
template <typename Map>
Text MapDoubleByteCharacters(std::string_view text, Map map) {
  Text result;
  result.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run_start = i;
    while (i < text.size() && !IsLeadByte(text[i])) ++i;
    result.append(text.substr(run_start, i - run_start));
    if (i + 1 >= text.size()) break;
    result.append(map(text.substr(i, 2)));
    i += 2;
  }
  result.append(text.substr(i));  // a lone final byte, if any
  return result;
}

// Every placeholder to its call, in one scan. This is what replacing the
// placeholders one after the other gives: each call is ASCII and takes the
// place of one whole character, so no replacement can make or break a
// placeholder for a later one.
Text PlaceholdersToCalls(std::string_view text) {
  return MapDoubleByteCharacters(text, [](std::string_view character) {
    for (const ScientificFunction& function : kScientificFunctions) {
      if (function.placeholder[0] == character[0] &&
          function.placeholder[1] == character[1]) {
        return function.call;
      }
    }
    return character;
  });
}

// "）" to ")", then "（" to "(", in one scan, for the same reason.
Text FullWidthParenthesesToAscii(std::string_view text) {
  return MapDoubleByteCharacters(text, [](std::string_view character) {
    if (character == kFullWidthClose) return std::string_view(")");
    if (character == kFullWidthOpen) return std::string_view("(");
    return character;
  });
}

// Percentages, leftmost first, as often as one is found.
//
// After the leftmost match [s, e) is replaced, the next match starts at s or
// later. A match starting before s would either lie wholly before s, and so
// have been a match of the text before the replacement, starting before the
// leftmost one; or it would reach past s, and then the character just before
// s would be one of its digits or dots (only the final "%" ends a match).
// But a digit or dot there would have started a match one character before
// s. So everything before s is final, and the search resumes at s: the value
// written there can join digits and a "%" that follow it ("100%%" -> "1%" ->
// "0.01").
//
// The text is kept as `done` (final) followed by buffer[pos..]. The value is
// written in place just before e, over bytes already taken; when it does not
// fit, the rest moves once into a fresh buffer with as much room in front as
// it is long, so that moves cost linear time in all.
Text RewritePercentages(Text text) {
  // Far more than the longest general form of a number (20 bytes).
  constexpr std::size_t kMinRoom = 64;
  Text done;
  done.reserve(text.size());
  Text buffer = std::move(text);
  std::size_t pos = 0;
  while (true) {
    const std::string_view rest = std::string_view(buffer).substr(pos);
    const MatchResult match = FindPercentage(rest);
    if (!match.is_matched) break;
    const std::size_t start = pos + static_cast<std::size_t>(match.match_start);
    const std::size_t end = pos + static_cast<std::size_t>(match.match_end);
    // TextToFloat stops at the "%"; the quotient is taken in double.
    const Text value = NumberToText(
        static_cast<double>(TextToFloat(match.match_text)) / 100.0);
    done.append(buffer, pos, start - pos);
    if (end >= value.size()) {
      pos = end - value.size();
      std::copy(value.begin(), value.end(), buffer.begin() + pos);
    } else {
      const std::size_t room = std::max(kMinRoom, buffer.size() - end);
      Text moved(room, ' ');
      moved.append(value);
      moved.append(buffer, end);
      buffer = std::move(moved);
      pos = room;
    }
  }
  done.append(buffer, pos);
  return done;
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Steps 0 and 1 in one scan (one copy of the line less than ToLowerCase of
// a mapped copy: 2.4% of the scientific filter's instructions over the
// benchmark's lines): the full-width forms of the A3 block but the
// parentheses and the letters become ASCII, × and ÷ become "*" and "/", and
// the one-byte characters are lower-cased as ToLowerCase does. Every other
// character, a lone final byte too, stays as it is. Written over a copy of
// the line, as no character grows.
Text LowerCaseArithmeticForms(std::string_view line) {
  Text text(line);
  const std::size_t n = text.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (!IsLeadByte(c) || i + 1 == n) {
      text[kept++] = AsciiLowerCase(c);
      continue;
    }
    const char second = text[++i];
    char form = FullWidthBlockForm(c, second);
    // （ and ） keep their step; letters keep their width, so that a
    // full-width word such as ＬＯＧ in a label names no function.
    if (form == '(' || form == ')' || IsAsciiLetter(form)) form = 0;
    if (form == 0) form = OperatorSignForm(c, second);
    if (form != 0) {
      text[kept++] = form;
    } else {
      text[kept++] = c;
      text[kept++] = second;
    }
  }
  text.resize(kept);
  return text;
}

// Where the power step reads its operands, the text is ASCII: the filter
// left only placeholders and full-width parentheses of double-byte
// characters, and both have become ASCII since.
//
// An operand is a number (a run of digits and dots), a group (a "(" and its
// partner ")"), or a call (the call text of a function, "Math.sqrt", right
// before a group). Parentheses are partners as a stack pairs them: each ")"
// with the nearest "(" before it that has none yet; the others have none.
constexpr std::size_t kNone = std::string_view::npos;

// What the power step knows of one offset of the text (and of its end).
struct PowerSlot {
  // At a parenthesis: its partner. At a "^" that becomes a call: the end of
  // its exponent. Otherwise kNone.
  std::size_t link = kNone;
  std::uint32_t opens = 0;   // calls that open here
  std::uint32_t closes = 0;  // calls that close here
};

// Sets the partners of the parentheses. The "(" still waiting for a partner
// form a stack threaded through their own links, so no other room is needed.
void LinkParentheses(std::string_view text, std::vector<PowerSlot>& slots) {
  std::size_t waiting = kNone;  // the innermost "(" without a partner
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      slots[i].link = waiting;
      waiting = i;
    } else if (text[i] == ')' && waiting != kNone) {
      const std::size_t open = waiting;
      waiting = slots[open].link;
      slots[open].link = i;
      slots[i].link = open;
    }
  }
  while (waiting != kNone) {  // none came for these
    const std::size_t open = waiting;
    waiting = slots[open].link;
    slots[open].link = kNone;
  }
}

// The start of the operand that ends right before text[end], or kNone.
std::size_t OperandStartBefore(std::string_view text, std::size_t end,
                               const std::vector<PowerSlot>& slots) {
  if (end == 0) return kNone;
  std::size_t start = end;
  if (IsNumberByte(text[end - 1])) {
    while (start > 0 && IsNumberByte(text[start - 1])) --start;
    return start;
  }
  if (text[end - 1] != ')' || slots[end - 1].link == kNone) return kNone;
  start = slots[end - 1].link;
  for (const ScientificFunction& function : kScientificFunctions) {
    if (text.substr(0, start).ends_with(function.call)) {
      return start - function.call.size();
    }
  }
  return start;
}

// The end of the operand that starts at text[start], or kNone.
std::size_t OperandEndAfter(std::string_view text, std::size_t start,
                            const std::vector<PowerSlot>& slots) {
  if (start >= text.size()) return kNone;
  if (IsNumberByte(text[start])) {
    std::size_t end = start;
    while (end < text.size() && IsNumberByte(text[end])) ++end;
    return end;
  }
  std::size_t open = start;
  for (const ScientificFunction& function : kScientificFunctions) {
    if (text.substr(start).starts_with(function.call)) {
      open = start + function.call.size();
      break;
    }
  }
  if (open >= text.size() || text[open] != '(' || slots[open].link == kNone) {
    return kNone;
  }
  return slots[open].link + 1;
}

// Step 8: every "^" with an operand right before it (its base) and one
// right after it, after one optional sign (its exponent), becomes
// "Math.pow(base,exponent)", the rightmost first, so that an exponent may be
// a power already rewritten: "2^3^2" -> "Math.pow(2,Math.pow(3,2))".
//
// Rewriting from the right changes only the text from a power's base on,
// which never reaches a "^" further left except inside a group the base
// holds, and there the operands are those of the text before. So every base
// and exponent can be read off the text as it stands, and the rewrite is the
// text with "Math.pow(" put in at each base's start, the "^" made ",", and
// ")" put in at the exponent's end. An exponent whose operand is itself the
// base of a "^" that is rewritten reaches to that one's end.
Text RewritePowers(std::string_view text) {
  std::vector<PowerSlot> slots(text.size() + 1);
  LinkParentheses(text, slots);
  std::size_t powers = 0;
  for (std::size_t caret = text.rfind('^'); caret != kNone;
       caret = caret == 0 ? kNone : text.rfind('^', caret - 1)) {
    const std::size_t base = OperandStartBefore(text, caret, slots);
    if (base == kNone) continue;
    std::size_t start = caret + 1;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
      ++start;
    }
    std::size_t end = OperandEndAfter(text, start, slots);
    if (end == kNone) continue;
    if (end < text.size() && text[end] == '^' && slots[end].link != kNone) {
      end = slots[end].link;
    }
    slots[caret].link = end;
    ++slots[base].opens;
    ++slots[end].closes;
    ++powers;
  }

  // Each call adds "Math.pow(" and ")" and turns the "^" into ",".
  Text result;
  result.reserve(text.size() + powers * 10);
  for (std::size_t i = 0; i <= text.size(); ++i) {
    result.append(slots[i].closes, ')');
    for (std::uint32_t k = slots[i].opens; k > 0; --k)
      result.append("Math.pow(");
    if (i == text.size()) break;
    const bool power = text[i] == '^' && slots[i].link != kNone;
    result.push_back(power ? ',' : text[i]);
  }
  return result;
}

}  // namespace

ScientificRewrite ScientificRewriter(std::string_view line) {
  // 0. Full-width forms and the signs × ÷ to ASCII, and
  // 1. lower case.
  Text text = HasNonAsciiByte(line) ? LowerCaseArithmeticForms(line)
                                    : ToLowerCase(line);

  // 2. Names to placeholders. A name can occur only if all its letters do,
  // and one that ReplaceAll would find is also found by a plain byte search;
  // both tests are cheaper than a replacement that changes nothing.
  const std::uint32_t letters = LetterMask(text);
  for (std::size_t i = 0; i < kScientificFunctions.size(); ++i) {
    const ScientificFunction& function = kScientificFunctions[i];
    if ((letters & kNameLetters[i]) == kNameLetters[i] &&
        text.find(function.name) != Text::npos) {
      text = ReplaceAll(text, function.name, function.placeholder);
    }
  }

  // 3. Only digits, operators, parentheses, "%" and placeholders stay.
  FilterCharacters(text);

  // 4. Placeholders to the evaluator's functions. After the filter every
  // double-byte character is a placeholder or a full-width parenthesis.
  const bool has_double_byte = HasDoubleByte(text);
  if (has_double_byte) text = PlaceholdersToCalls(text);

  // 5. Percentages become numbers.
  if (text.find('%') != Text::npos) text = RewritePercentages(std::move(text));

  // 6. What the user sees: percentages done, powers still written with "^",
  // full-width parentheses as typed.
  ScientificRewrite rewrite;
  rewrite.snapshot = text;

  // 7. Full-width parentheses to ASCII, so that they count in the powers.
  if (has_double_byte && HasDoubleByte(text)) {
    text = FullWidthParenthesesToAscii(text);
  }

  // 8. Powers become calls.
  if (text.find('^') != Text::npos) text = RewritePowers(text);

  // 9. The expression: the line as it now stands.
  rewrite.expression = std::move(text);
  return rewrite;
}

}  // namespace sumora
