/*
 * Sets rounding to nearest and the non-stop floating-point mode before the window is shown.
 */
#include "window/startup.h"

#include <cfenv>

namespace sumora {

void ResetFloatingPoint() {
  std::fesetround(FE_TONEAREST);
  std::fenv_t startup_environment;
  // feholdexcept clears the exception flags and installs non-stop mode; the saved environment is
  // not restored.
  std::feholdexcept(&startup_environment);
}

}  // namespace sumora
