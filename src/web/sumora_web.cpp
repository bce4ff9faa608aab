#include "web/sumora_web.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp936.h"
#include "window/control_table.h"
#include "window/input_rules.h"
#include "window/line_results.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// A text area reports its paragraphs separated by LF; the core's lines end
// in CR LF.
constexpr std::u16string_view kPageLineBreak = u"\n";

// What the page's boxes show now, so that the next pass hands out only what
// changed.
struct PageState {
  LineResultCache cache;
  std::vector<ResultLine> shown;
  std::string input;  // UTF-8, as the page gave it
  // The same text in UTF-16 with its lines ended by CR LF, as the window
  // model compares two passes' texts to find the lines an edit touched.
  std::u16string input_crlf;
  ResultBoxEdit edit;
  std::string edit_text;
  std::string results;
  std::string window;
  std::string decimals;
  // Chinese until the page says which languages its user prefers.
  Language language = Language::kChinese;
};

PageState& State() {
  static PageState state;
  return state;
}

// The page's text with its paragraphs joined by CR LF, as the core reads it.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The byte offset in UTF-8 text of the UTF-16 offset `units`: a sequence of
// four bytes is two UTF-16 units, every other character one.
std::size_t ByteOffset(std::string_view utf8, std::size_t units) {
  std::size_t i = 0;
  while (i < utf8.size() && units > 0) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    units -= (length == 4 && units >= 2) ? 2 : 1;
    i += length;
  }
  return std::min(i, utf8.size());
}

void AppendJsonString(std::u16string_view text, std::string& out) {
  out.push_back('"');
  for (char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        break;  // lines joined by LF in a page
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out.append(escaped);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void AppendJsonColour(Rgb colour, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", colour.red,
                colour.green, colour.blue);
  out.append(text);
}

std::string WindowJson(Language language) {
  std::string out = "{\"language\":";
  AppendJsonString(LanguageTag(language), out);
  out.append(",\"title\":");
  AppendJsonString(kWindowTitle, out);
  out.append(",\"fontFamilies\":[");
  bool first = true;
  for (std::u16string_view family : FontFamilies()) {
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(family, out);
  }
  out.append("],\"textColour\":");
  AppendJsonColour(kBlack, out);
  out.append(",\"linkColour\":");
  AppendJsonColour(kAboutLinkColor, out);
  out.append(",\"linkHoverColour\":");
  AppendJsonColour(kAboutLinkHoverColor, out);
  out.append(",\"controls\":{");
  first = true;
  for (const ControlSpec& control : ControlTable()) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(control.name);
    out.append("\":{\"caption\":");
    AppendJsonString(control.caption.In(language), out);
    out.append(",\"fontPixels\":");
    out.append(std::to_string(control.font_pixels));
    out.append(",\"background\":");
    AppendJsonColour(control.background, out);
    out.append(",\"hidden\":");
    out.append(control.hidden ? "true" : "false");
    out.append(",\"accessibleName\":");
    AppendJsonString(control.accessible_name.In(language), out);
    out.append(",\"accessibleDescription\":");
    AppendJsonString(control.accessible_description.In(language), out);
    out.push_back('}');
  }
  out.append("},\"tabOrder\":[");
  first = true;
  for (Role role : TabOrder()) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(Control(role).name);
    out.push_back('"');
  }
  out.append("],\"firstFocus\":\"");
  out.append(Control(kFirstFocus).name);
  out.append("\",\"about\":");
  AppendJsonString(AboutText(language), out);
  out.append(",\"scientificHelp\":");
  AppendJsonString(ScientificHelpText(language), out);
  out.push_back('}');
  return out;
}

}  // namespace
}  // namespace sumora

using sumora::State;

std::size_t sumora_calculate(const char* input, int scientific,
                             const char* decimals) {
  auto& state = State();
  state.input = input;
  // Only the lines that differ from the last pass's input are read again.
  std::u16string input_crlf =
      sumora::Utf8ToUtf16(sumora::WithCrLf(state.input));
  sumora::EditedLines edit =
      sumora::FindEditedLines(state.input_crlf, input_crlf);
  state.cache.Replace(edit.first, edit.removed, std::move(edit.lines),
                      scientific != 0, sumora::Utf8ToCp936(decimals));
  state.input_crlf = std::move(input_crlf);
  const std::vector<sumora::ResultLine>& lines = state.cache.results();
  state.edit =
      sumora::PlanResultBoxEdit(state.shown, lines, sumora::kPageLineBreak);
  state.shown = lines;
  state.edit_text.clear();
  state.results.clear();
  return state.shown.size();
}

std::size_t sumora_edit_from(void) { return State().edit.from; }

std::size_t sumora_edit_to(void) { return State().edit.to; }

const char* sumora_edit_text(void) {
  auto& state = State();
  state.edit_text = sumora::Utf16ToUtf8(state.edit.text);
  return state.edit_text.c_str();
}

const char* sumora_results(void) {
  auto& state = State();
  state.results = sumora::Utf16ToUtf8(
      sumora::JoinResults(state.shown, 0, state.shown.size()));
  return state.results.c_str();
}

std::size_t sumora_result_line_for_caret(std::size_t caret) {
  const auto& state = State();
  const std::string_view input = state.input;
  const std::string_view before =
      input.substr(0, sumora::ByteOffset(input, caret));
  std::size_t line = 0;
  for (char c : before) line += c == '\n';
  return sumora::ResultLineToShow(line, state.shown.size());
}

std::size_t sumora_result_line_offset(std::size_t line) {
  return sumora::ResultLineOffset(State().shown, line, sumora::kPageLineBreak);
}

void sumora_set_languages(const char* languages) {
  auto& state = State();
  state.language =
      sumora::LanguageForTags(sumora::Utf8ToUtf16(languages ? languages : ""));
  state.window.clear();
}

const char* sumora_window(void) {
  auto& state = State();
  if (state.window.empty()) state.window = sumora::WindowJson(state.language);
  return state.window.c_str();
}

int sumora_decimals_takes(unsigned codepoint) {
  return sumora::DecimalsBoxTakesTyped(static_cast<char32_t>(codepoint)) ? 1
                                                                         : 0;
}

const char* sumora_normalize_decimals(const char* text) {
  auto& state = State();
  // The box holds what the page typed or pasted; code page 936 round trip is
  // not needed: only ASCII digits, signs and blanks count.
  std::u16string wide;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    // Bytes of a multi-byte character are no digit, sign or blank: one
    // stand-in unit keeps them from reading as any of those.
    wide.push_back(b < 0x80 ? static_cast<char16_t>(b) : u'\uFFFD');
  }
  state.decimals = sumora::Utf16ToUtf8(sumora::NormalizeDecimalsText(wide));
  return state.decimals.c_str();
}
