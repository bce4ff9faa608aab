// The calculator's edge towards a web page: the core and the window model
// behind a few C functions, UTF-8 in and out, in the manner of the filter's
// edge. The page keeps no rule, caption or text of its own: it asks here.
//
// Texts handed out stay valid until the next call of the same function.
// Offsets are UTF-16 code units, as a page's strings count them, and line
// breaks in both boxes are LF, as the page's editors write them. The result
// box is the window model's (window/result_box.h): a key costs what it
// changed.
#ifndef SUMORA_WEB_SUMORA_WEB_H_
#define SUMORA_WEB_SUMORA_WEB_H_

#include <cstddef>

extern "C" {

// The input box's text changed: the UTF-16 range [from, to) of its previous
// text became `text`. Computes only the lines the change touched. An offset
// beyond the text's end counts as its end, a `from` beyond `to` as `to`; a
// null text as the empty one.
void sumora_input_change(std::size_t from, std::size_t to, const char* text);

// The scientific check box (0 off, else on) and the decimals box (its text
// as typed). A change gives every line a new result.
void sumora_set_scientific(int scientific);
void sumora_set_decimals(const char* decimals);

// After each of the three calls above: the one edit that turns the result
// box into the new one. Its UTF-16 range [from, to) becomes the text (UTF-8,
// every result line followed by LF); from == to and "" when nothing changes.
std::size_t sumora_edit_from(void);
std::size_t sumora_edit_to(void);
const char* sumora_edit_text(void);

// The result line to keep in view for a caret at UTF-16 offset `caret` of
// the input box (the last one for a caret after a final line break), and the
// UTF-16 offset in the result box at which a result line starts. Neither
// scans the whole text nor all results.
std::size_t sumora_result_line_for_caret(std::size_t caret);
std::size_t sumora_result_line_offset(std::size_t line);

// Clear and About: the edit the page applies to its input box (its UTF-16
// range [from, to) becomes the text) and where the caret goes after it. The
// page then reports that edit through sumora_input_change like any other.
// About also turns the scientific mode on (the page ticks its check box);
// the result box's edit of that report covers the new mode.
void sumora_clear(void);
void sumora_about(void);
std::size_t sumora_input_edit_from(void);
std::size_t sumora_input_edit_to(void);
const char* sumora_input_edit_text(void);
std::size_t sumora_input_caret(void);

// Every result line followed by CR LF: what the copy button puts on the
// clipboard. ("1+1=2\r\n")
const char* sumora_results(void);

// The whole input box text (lines ended by LF), the scientific check box and
// the decimals box text at once, for a page that does not report its edits:
// the model finds what changed. Returns the number of result lines; the
// result box's edit is then read as after the calls above.
std::size_t sumora_calculate(const char* input, int scientific,
                             const char* decimals);

// The window as a page draws it, as JSON: the title, the font families, the
// colours, and for each control (by role name) its caption, font size,
// background, accessible name and description; the tab order; the about text
// and the scientific mode's help text (lines joined by LF).
const char* sumora_window(void);

// 1 when the decimals box takes the typed character (a Unicode code point),
// 0 when it drops it.
int sumora_decimals_takes(unsigned codepoint);

// The decimals box text after it loses the focus. (" 007x" -> "7")
const char* sumora_normalize_decimals(const char* text);

}  // extern "C"

#endif  // SUMORA_WEB_SUMORA_WEB_H_
