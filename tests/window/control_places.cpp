// Prints where each control of the window is for a client area of the given
// size, as the window model places it: one line per control,
//   NAME LEFT TOP WIDTH HEIGHT
// in pixels relative to the client area. The window suite
// (scripts/window-suite.sh) clicks the controls at these places.
//
//   control_places WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/control_table.h"
#include "window/layout.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: control_places WIDTH HEIGHT\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const sumora::ControlPlaces places = sumora::PlaceControls(width, height);
  for (const sumora::ControlSpec& control : sumora::ControlTable()) {
    const sumora::Rect place = sumora::PlaceInWindow(places, control.role);
    std::printf("%.*s %d %d %d %d\n", static_cast<int>(control.name.size()),
                control.name.data(), place.left, place.top, place.width,
                place.height);
  }
  return 0;
}
