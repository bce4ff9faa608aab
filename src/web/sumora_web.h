// The calculator's edge towards a web page: the core and the window model
// behind a few C functions, UTF-8 in and out, in the manner of the filter's
// edge. The page keeps no rule, caption or text of its own: it asks here.
//
// Texts handed out stay valid until the next call of the same function.
// Offsets are UTF-16 code units, as a page's strings count them, and line
// breaks in the boxes are LF, as a text area reports them.
#ifndef SUMORA_WEB_SUMORA_WEB_H_
#define SUMORA_WEB_SUMORA_WEB_H_

#include <cstddef>

extern "C" {

// The calculation pass over the whole input box text (paragraphs separated by
// LF) with the mode and the decimals box text, as the window runs it: lines
// unchanged since the last call cost nothing. Returns the number of result
// lines. The result box's edit is then read with the functions below.
std::size_t sumora_calculate(const char* input, int scientific,
                             const char* decimals);

// The one replacement that turns the result box of the previous call into
// this one's: the UTF-16 range [from, to) becomes the text (UTF-8, lines
// ended by LF). Nothing changes when from == to and the text is empty.
std::size_t sumora_edit_from(void);
std::size_t sumora_edit_to(void);
const char* sumora_edit_text(void);

// Every result line of the last pass, each followed by CR LF: what the copy
// button puts on the clipboard. ("1+1=2\r\n")
const char* sumora_results(void);

// The result line to keep in view for a caret at the UTF-16 offset `caret`
// of the last pass's input, and the UTF-16 offset in the result box at which
// that line starts.
std::size_t sumora_result_line_for_caret(std::size_t caret);
std::size_t sumora_result_line_offset(std::size_t line);

// The languages the page's user prefers, most preferred first, separated by
// commas: navigator.languages joined ("en-US,zh-CN"), chosen from as the
// window model's LanguageForTags chooses. Until this is called the texts are
// Chinese.
void sumora_set_languages(const char* languages);

// The window as a page draws it, as JSON, in the language set last: the
// language's tag ("zh-CN", "en"), the title, the font families, the colours,
// and for each control (by role name) its caption, font size, background,
// accessible name and description; the tab order; the about text and the
// scientific mode's help text (lines joined by LF).
const char* sumora_window(void);

// 1 when the decimals box takes the typed character (a Unicode code point),
// 0 when it drops it.
int sumora_decimals_takes(unsigned codepoint);

// The decimals box text after it loses the focus. (" 007x" -> "7")
const char* sumora_normalize_decimals(const char* text);

}  // extern "C"

#endif  // SUMORA_WEB_SUMORA_WEB_H_
