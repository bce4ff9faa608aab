// The window's size between runs: how it is read from the settings file and
// given to the window, and how it is written back. The shells supply only
// the window's outer size (frame and title bar included), read and written.
#ifndef SUMORA_WINDOW_WINDOW_SIZE_H_
#define SUMORA_WINDOW_WINDOW_SIZE_H_

#include <filesystem>

namespace sumora {

struct OuterSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(OuterSize, OuterSize) = default;
};

// The window as the size rules see it.
class SizedWindow {
 public:
  virtual ~SizedWindow() = default;
  // The outer size the window has now (or, before it is framed, will have).
  virtual OuterSize GetOuterSize() const = 0;
  // Gives the window an outer size, keeping its top-left corner; the shell
  // limits it as its platform does (see ClampOuterSize).
  virtual void SetOuterSize(OuterSize size) = 0;
};

// A size that reads back below this after loading is taken for a broken
// file and becomes kSizeForSmall.
inline constexpr int kSmallestLoadedSize = 10;
inline constexpr int kSizeForSmall = 100;

// The outer size a window takes when asked for `wanted`: each side at least
// 0 and at most the desktop's (a window larger than the whole desktop cannot
// be used, and its pixels alone could take gigabytes) and kMaxCoordinate.
OuterSize ClampOuterSize(OuterSize wanted, OuterSize desktop);

// Reads the stored height and then the width (the key "hieght", the default
// 400, read as TextToInteger reads), gives each to the window in turn, and
// then raises a side that the window really has below kSmallestLoadedSize to
// kSizeForSmall.
void LoadWindowSize(const std::filesystem::path& settings_file,
                    SizedWindow& window);

// Writes the height and then the width, each as its own update of the file.
// A window that is maximised or minimised gives its normal (restored) size
// here, so that the next run never opens larger than the screen or a few
// pixels big. False when the file could not be written (nothing to tell the
// user: the next run reads the old values or the defaults).
bool SaveWindowSize(const std::filesystem::path& settings_file, OuterSize size);

}  // namespace sumora

#endif  // SUMORA_WINDOW_WINDOW_SIZE_H_
