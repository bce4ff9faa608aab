// What every shell does before it shows the window.
#ifndef SUMORA_WINDOW_STARTUP_H_
#define SUMORA_WINDOW_STARTUP_H_

namespace sumora {

// Rounding to nearest and every floating-point exception masked: an overflow
// or a division by zero gives an infinity or a NaN, never a trap.
void ResetFloatingPoint();

}  // namespace sumora

#endif  // SUMORA_WINDOW_STARTUP_H_
