#pragma once
// The kill half of the crash tests: a forked child works until SIGKILL stops it at a random
// point, so a test can check what the next start finds on disk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/log.h"

namespace gz::testing_services {

// Forks a child that runs `work(ready_fd)`: it writes one byte to ready_fd once its first
// step is done, then works on and never returns. The parent waits for that byte, lets the
// child run `pause_us` more and kills it.
inline ::testing::AssertionResult KillDuringWork(const std::function<void(int)>& work,
                                                 useconds_t pause_us) {
  int ready[2];
  if (pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "no fork";
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    Log::SetEchoEnabled(false);
    close(ready[0]);
    work(ready[1]);
    _exit(5);
  }
  close(ready[1]);
  char byte = 0;
  const bool started = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  usleep(pause_us);
  kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "no child to wait for";
  if (!started) return ::testing::AssertionFailure() << "the child never finished a step";
  if (!WIFSIGNALED(status))
    return ::testing::AssertionFailure() << "the child stopped by itself, status " << status;
  return ::testing::AssertionSuccess();
}

// For the child: tells the parent that the first step is done.
inline void ReportReady(int ready_fd) {
  char byte = 1;
  if (write(ready_fd, &byte, 1) != 1) _exit(3);
  close(ready_fd);
}

}  // namespace gz::testing_services
