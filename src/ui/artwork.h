// The program's own pictures, drawn in code.
#ifndef SUMORA_UI_ARTWORK_H_
#define SUMORA_UI_ARTWORK_H_

#include <QIcon>

namespace sumora {

// The application icon: two blue rounded panels with dark text lines, the
// top line of the right panel yellow; drawn for every common icon size.
QIcon ApplicationIcon();

}  // namespace sumora

#endif  // SUMORA_UI_ARTWORK_H_
