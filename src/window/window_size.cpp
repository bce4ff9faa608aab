/*
 * Limits a wanted outer size to the desktop, loads the stored height and width into a window
 * through the SizedWindow interface, and saves the size back as two separate file updates.
 */
#include "window/window_size.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text/number.h"
#include "window/layout.h"
#include "window/settings_file.h"

namespace sumora {

OuterSize ClampOuterSize(OuterSize wanted, OuterSize desktop) {
  const auto side = [](int value, int largest) {
    // The desktop side is first kept within 0 and kMaxCoordinate, so a negative desktop width
    // turns any wanted width into 0.
    return std::clamp(value, 0, std::clamp(largest, 0, kMaxCoordinate));
  };
  return {side(wanted.width, desktop.width),
          side(wanted.height, desktop.height)};
}

void LoadWindowSize(const std::filesystem::path& settings_file,
                    SizedWindow& window) {
  const auto stored = [&](std::string_view key) {
    return TextToInteger(
        ReadProfileValue(settings_file, kWindowSection, key, kDefaultSize));
  };
  // Each side is set alongside the size the window reports at that moment, so whatever limit the
  // shell applied to the height stays when the width is set.
  window.SetOuterSize({window.GetOuterSize().width, stored(kHeightKey)});
  window.SetOuterSize({stored(kWidthKey), window.GetOuterSize().height});
  // Tests the size the window really took, after the shell's limits: a stored height of 5 becomes
  // 100.
  if (window.GetOuterSize().height < kSmallestLoadedSize) {
    window.SetOuterSize({window.GetOuterSize().width, kSizeForSmall});
  }
  if (window.GetOuterSize().width < kSmallestLoadedSize) {
    window.SetOuterSize({kSizeForSmall, window.GetOuterSize().height});
  }
}

bool SaveWindowSize(const std::filesystem::path& settings_file,
                    OuterSize size) {
  // Both writes are made before combining, so the width is still written when the height write
  // fails.
  const bool height =
      WriteProfileValue(settings_file, kWindowSection, kHeightKey,
                        NumberToText(static_cast<std::int32_t>(size.height)));
  const bool width =
      WriteProfileValue(settings_file, kWindowSection, kWidthKey,
                        NumberToText(static_cast<std::int32_t>(size.width)));
  return height && width;
}

}  // namespace sumora
