// The program's own pictures, drawn in code.
#ifndef SUMORA_UI_ARTWORK_H_
#define SUMORA_UI_ARTWORK_H_

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace sumora {

// The application icon: two blue rounded panels with dark text lines, the
// top line of the right panel yellow; drawn for every common icon size.
QIcon ApplicationIcon();

// The application icon at `size` x `size` pixels, on a transparent ground.
QPixmap DrawApplicationIcon(int size);

// The icon for a launcher that cuts it to a shape of its own (a circle, a
// rounded square): on a square of `ground`, small enough that all of it lies
// within the centred circle of 80% of the width that every such shape keeps.
QPixmap DrawMaskableIcon(int size, const QColor& ground);

}  // namespace sumora

#endif  // SUMORA_UI_ARTWORK_H_
