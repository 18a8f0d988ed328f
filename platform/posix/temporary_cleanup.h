// Removes the temporary file being written when a signal ends the process, so
// that only a kill that cannot be caught (SIGKILL) leaves one behind.
#pragma once

#include <signal.h>

#include <string>

namespace startset {

// Records the temporary file `name` in the folder `folder` (a descriptor or
// AT_FDCWD) as the one to remove. Installs the handlers on first use.
void removeOnSignal(int folder, const std::string& name);

// The temporary file has been renamed or removed: nothing to do any more.
void nothingToRemove();

// Holds back, while it lives, every signal that may arrive from outside, so
// that none comes between creating the temporary file and recording it; a
// held signal arrives afterwards.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace startset
