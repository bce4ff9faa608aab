// The fixed texts of the window, in UTF-16, lines joined by CR LF with no
// break after the last line, in each language the window speaks.
#ifndef SUMORA_WINDOW_WINDOW_TEXTS_H_
#define SUMORA_WINDOW_WINDOW_TEXTS_H_

#include <string>

#include "window/language.h"

namespace sumora {

// The tooltip of the scientific-mode check box: what that mode understands,
// in nine lines: a heading, what "^" does in each mode, seven examples.
std::u16string ScientificHelpText(Language language);

// Program name, version and build date, maker, contact, then the seven
// examples of ScientificHelpText: eleven lines that the about link puts in
// front of the input. The maker and contact lines hold no digits and no
// function names, so that in scientific mode they compute to nothing of
// their own. The examples are the same arithmetic in every language: only
// their words differ, so each computes to the same result line.
std::u16string AboutText(Language language);

}  // namespace sumora

#endif  // SUMORA_WINDOW_WINDOW_TEXTS_H_
