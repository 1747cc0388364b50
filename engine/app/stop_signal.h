#pragma once
// SIGINT and SIGTERM (Ctrl+C, `kill`, a test harness that gives up) end a run the way closing the
// window does: at the end of the current frame, with the recording, screenshot, scene dump and
// preferences written. An offscreen run without --frames has no other way to stop.
//
//   StopSignalWatch stop;              // for the length of a run
//   while (!stop.Received()) Frame();
//
// A second signal, while the first is being honoured, kills as it always did: a frame that hangs
// can still be stopped.

#include <csignal>

namespace gz {

class StopSignalWatch {
 public:
  // Catches SIGINT and SIGTERM from now on; forgets any signal caught before.
  StopSignalWatch();
  // Puts back the handlers that were there before.
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

  // The signal that asked the run to stop, or 0.
  int Received() const;
  // "SIGINT", "SIGTERM" or "signal <n>", for the log line that says why the run ended.
  static const char* Name(int signal);

 private:
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
};

}  // namespace gz
