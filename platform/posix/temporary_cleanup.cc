#include "platform/posix/temporary_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "platform/pending_temporary.h"

namespace startset {
namespace {

// The temporary file's name in its folder: a folder entry holds at most
// NAME_MAX bytes.
PendingTemporary<char, NAME_MAX + 1> pending;
std::atomic<int> pendingFolder{AT_FDCWD};

// Signals that the system raises for a fault of the process itself: these
// are never held back.
constexpr int kFaults[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

// Every signal whose default action ends the process. SIGPIPE and SIGXFSZ
// are ignored for the whole run, so that writes fail instead.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2,
                              SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF};
#if defined(SIGSTKFLT)
  signals.push_back(SIGSTKFLT);
#endif
#if defined(SIGPOLL)
  signals.push_back(SIGPOLL);
#endif
#if defined(SIGPWR)
  signals.push_back(SIGPWR);
#endif
#if defined(SIGRTMIN)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
  return signals;
}

struct sigaction previous[NSIG];

extern "C" void removeThenEnd(int signal) {
  if (const char* name = pending.path()) unlinkat(pendingFolder.load(), name, 0);
  pending.clear();
  // What was in force before takes over: the default action ends the
  // process once this handler returns, with the signal as its cause.
  sigaction(signal, &previous[signal], nullptr);
  raise(signal);
}

void install(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = removeThenEnd;
  sigemptyset(&action.sa_mask);
  previous[signal] = current;
  sigaction(signal, &action, nullptr);
}

void installOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : endingSignals()) install(signal);
  for (int signal : kFaults) install(signal);
}

}  // namespace

void removeOnSignal(int folder, const std::string& name) {
  installOnce();
  pending.clear();
  pendingFolder.store(folder);
  pending.set(name);
}

void nothingToRemove() { pending.clear(); }

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : endingSignals()) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace startset
