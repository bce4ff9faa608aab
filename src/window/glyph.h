// The 16 x 16 glyph beside the decimals box, the usual symbol for decimal
// places: ".0" above ".00", with a small blue arrow pointing left beside the
// upper row. Each shell paints it from these rows.
#ifndef SUMORA_WINDOW_GLYPH_H_
#define SUMORA_WINDOW_GLYPH_H_

#include <array>
#include <string_view>

#include "window/control_table.h"

namespace sumora {

inline constexpr int kGlyphSize = 16;

// One string of kGlyphSize pixels per row, top to bottom: '.' white, '#'
// black, 'b' blue.
inline constexpr std::array<std::string_view, kGlyphSize> kDecimalsGlyph = {
    "................",  //
    "................",  //
    "...###.....b....",  //
    "...#.#....bb....",  //
    "...#.#...bbbbbb.",  //
    "...#.#....bb....",  //
    ".#.###.....b....",  //
    "................",  //
    "................",  //
    "...###.###......",  //
    "...#.#.#.#......",  //
    "...#.#.#.#......",  //
    "...#.#.#.#......",  //
    ".#.###.###......",  //
    "................",  //
    "................",  //
};

constexpr Rgb GlyphColor(char pixel) {
  switch (pixel) {
    case '#':
      return kBlack;
    case 'b':
      return Rgb{30, 110, 230};
    default:
      return kWhite;
  }
}

}  // namespace sumora

#endif  // SUMORA_WINDOW_GLYPH_H_
