// Owners of the GDI objects the window makes: each deletes its object when
// it goes.
#ifndef SUMORA_WIN32_GDI_H_
#define SUMORA_WIN32_GDI_H_

#include <windows.h>

#include <utility>

namespace sumora::win32 {

// Owns one GDI handle and deletes it with DeleteObject in Reset and in the destructor. A move
// hands the handle over and leaves the source null, so only one owner deletes it.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)) {}
  // Deletes the handle held before taking the other's; a self-move leaves the object as it is.
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle get() const { return handle_; }
  void Reset() {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;

}  // namespace sumora::win32

#endif  // SUMORA_WIN32_GDI_H_
