#include "engine/app/stop_signal.h"

#include <atomic>
#include <cstdio>

namespace gz {

namespace {

// Any thread may take the signal (the audio thread, the rasteriser's workers); a lock-free atomic
// is safe to write from a handler and is seen by the frame loop's thread.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal) {
  g_received = signal;
  // SA_RESETHAND gave this signal its default back; the other one goes back too, so any second
  // signal ends a run that no longer reaches the end of its frame.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal == SIGINT ? SIGTERM : SIGINT, &fallback, nullptr);
}

}  // namespace

StopSignalWatch::StopSignalWatch() {
  g_received = 0;
  struct sigaction watch {};
  watch.sa_handler = &OnStopSignal;
  sigemptyset(&watch.sa_mask);
  // SA_RESTART: a file being written when the signal comes carries on instead of failing.
  watch.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &watch, &previous_int_);
  sigaction(SIGTERM, &watch, &previous_term_);
}

StopSignalWatch::~StopSignalWatch() {
  sigaction(SIGINT, &previous_int_, nullptr);
  sigaction(SIGTERM, &previous_term_, nullptr);
}

int StopSignalWatch::Received() const { return g_received; }

const char* StopSignalWatch::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      break;
  }
  static thread_local char buf[24];
  std::snprintf(buf, sizeof buf, "signal %d", signal);
  return buf;
}

}  // namespace gz
