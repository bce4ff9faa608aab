/*
 * Keeps one result box of the window model for the page and answers the exported C functions from
 * it. Each setter stores the edit the model returns in the shared PageState. The getters read that
 * stored edit, or convert its text to UTF-8 into a string member whose buffer the returned pointer
 * borrows until the same getter runs again. The window description is built as JSON on the first
 * request and then served from the same state.
 */
#include "web/sumora_web.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp936.h"
#include "window/control_table.h"
#include "window/input_rules.h"
#include "window/result_box.h"
#include "window/window_texts.h"

namespace sumora {
namespace {

// What the page's result box shows, as the window model keeps it, and the
// texts last handed out.
struct PageState {
  // Lines of the box end in LF, as the page's editors write them, so the offsets the page counts
  // agree with the model's.
  ResultBox box{BoxLines::kLf};
  // The last edits handed to the page: `edit` for the result box and `input_edit` for the input
  // box, each with a string that holds its UTF-8 text.
  BoxEdit edit;
  std::string edit_text;
  InputEdit input_edit;
  std::string input_edit_text;
  // Each string keeps the UTF-8 text behind a pointer returned by one function, so the pointer
  // stays valid until that function's next call.
  std::string results;
  std::string window;
  std::string decimals;
};

// One PageState, built on first use and shared by every exported function.
PageState& State() {
  static PageState state;
  return state;
}

// A null pointer becomes the empty view, so a setter given null acts as if given "".
std::string_view Given(const char* text) {
  return text ? std::string_view(text) : std::string_view();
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

// Writes a quoted lowercase hex colour: red 255, green 128, blue 0 gives "#ff8000".
void AppendJsonColour(Rgb colour, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", colour.red,
                colour.green, colour.blue);
  out.append(text);
}

// Writes the keys in a fixed order, and `first` puts a comma before every element of a list but
// the first. Controls are keyed by their name, and the tab order and first focus refer to controls
// by those same names.
std::string WindowJson() {
  std::string out = "{\"title\":";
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
    AppendJsonString(control.caption, out);
    out.append(",\"fontPixels\":");
    out.append(std::to_string(control.font_pixels));
    out.append(",\"background\":");
    AppendJsonColour(control.background, out);
    out.append(",\"hidden\":");
    out.append(control.hidden ? "true" : "false");
    out.append(",\"accessibleName\":");
    AppendJsonString(control.accessible_name, out);
    out.append(",\"accessibleDescription\":");
    AppendJsonString(control.accessible_description, out);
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
  AppendJsonString(AboutText(), out);
  out.append(",\"scientificHelp\":");
  AppendJsonString(ScientificHelpText(), out);
  out.push_back('}');
  return out;
}

}  // namespace
}  // namespace sumora

using sumora::State;

// The edit is kept for sumora_edit_from, sumora_edit_to and sumora_edit_text; a second change
// before those are read replaces it.
void sumora_input_change(std::size_t from, std::size_t to, const char* text) {
  auto& state = State();
  state.edit =
      state.box.ChangeInput(from, to, sumora::Utf8ToUtf16(sumora::Given(text)));
}

// Overwrites the stored edit with the model's answer to the new mode, as an input change does.
void sumora_set_scientific(int scientific) {
  auto& state = State();
  state.edit = state.box.SetScientific(scientific != 0);
}

void sumora_set_decimals(const char* decimals) {
  auto& state = State();
  state.edit =
      state.box.SetDecimals(sumora::Utf8ToUtf16(sumora::Given(decimals)));
}

std::size_t sumora_edit_from(void) { return State().edit.from; }

std::size_t sumora_edit_to(void) { return State().edit.to; }

// Converted anew from the stored edit on each call.
const char* sumora_edit_text(void) {
  auto& state = State();
  state.edit_text = sumora::Utf16ToUtf8(state.edit.text);
  return state.edit_text.c_str();
}

std::size_t sumora_result_line_for_caret(std::size_t caret) {
  return State().box.ResultLineForCaret(caret);
}

std::size_t sumora_result_line_offset(std::size_t line) {
  return State().box.ResultLineOffset(line);
}

// Clear and About give an edit of the input box, kept apart from the result box's edit so that
// both can be read.
void sumora_clear(void) {
  auto& state = State();
  state.input_edit = state.box.Clear();
}

void sumora_about(void) {
  auto& state = State();
  state.input_edit = state.box.About();
}

std::size_t sumora_input_edit_from(void) { return State().input_edit.from; }

std::size_t sumora_input_edit_to(void) { return State().input_edit.to; }

const char* sumora_input_edit_text(void) {
  auto& state = State();
  state.input_edit_text = sumora::Utf16ToUtf8(state.input_edit.text);
  return state.input_edit_text.c_str();
}

std::size_t sumora_input_caret(void) { return State().input_edit.caret; }

const char* sumora_results(void) {
  auto& state = State();
  state.results = sumora::Utf16ToUtf8(state.box.Results());
  return state.results.c_str();
}

// Feeds all three values to the model in turn. Only the last edit, from SetInput, is kept, so when
// the mode or the decimals changed, the edits before it are lost and the whole box is replaced
// instead.
std::size_t sumora_calculate(const char* input, int scientific,
                             const char* decimals) {
  auto& state = State();
  // The length of the page's result box before any of the three calls: the range a full
  // replacement must cover. With a shown box of 12 units and a changed decimals text, the edit
  // becomes [0, 12) replaced by the whole new box text.
  const std::size_t shown = state.box.box_length();
  const bool mode = state.box.SetScientific(scientific != 0).Changes();
  const bool places =
      state.box.SetDecimals(sumora::Utf8ToUtf16(sumora::Given(decimals)))
          .Changes();
  state.edit = state.box.SetInput(sumora::Utf8ToUtf16(sumora::Given(input)));
  if (mode || places) {
    // Every result is new: the box is rewritten from the one the page shows.
    state.edit = {0, shown, state.box.BoxText(), true};
  }
  return state.box.result_count();
}

const char* sumora_window(void) {
  auto& state = State();
  // Built on the first call only; later calls return the cached text.
  if (state.window.empty()) state.window = sumora::WindowJson();
  return state.window.c_str();
}

int sumora_decimals_takes(unsigned codepoint) {
  return sumora::DecimalsBoxTakesTyped(static_cast<char32_t>(codepoint)) ? 1
                                                                         : 0;
}

// Each byte is widened on its own. Bytes below 0x80 are ASCII and map to the same code unit, so no
// UTF-8 decoding is needed.
const char* sumora_normalize_decimals(const char* text) {
  auto& state = State();
  // The box holds what the page typed or pasted; code page 936 round trip is
  // not needed: only ASCII digits, signs and blanks count.
  std::u16string wide;
  // Reads bytes up to the page text's terminating NUL.
  for (const char* p = text; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    // Bytes of a multi-byte character are no digit, sign or blank: one
    // stand-in unit keeps them from reading as any of those.
    wide.push_back(b < 0x80 ? static_cast<char16_t>(b) : u'\uFFFD');
  }
  state.decimals = sumora::Utf16ToUtf8(sumora::NormalizeDecimalsText(wide));
  return state.decimals.c_str();
}
