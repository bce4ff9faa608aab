// A double's 64 bits and back. std::bit_cast is missing from some standard
// libraries the core is built with (the WebAssembly one); a copy of the
// bytes is the same thing and compiles to a register move.
#ifndef SUMORA_TEXT_DOUBLE_BITS_H_
#define SUMORA_TEXT_DOUBLE_BITS_H_

#include <cstdint>
#include <cstring>

namespace sumora {

inline std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double DoubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace sumora

#endif  // SUMORA_TEXT_DOUBLE_BITS_H_
