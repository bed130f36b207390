// SIGTERM, SIGINT and SIGHUP close the program through its message loop,
// as the Exit command does. The handler only writes a byte to a pipe; the
// loop reads it and asks the main windows to close. Once the toolkit has
// ended, further signals are ignored until the process ends, so a burst of
// them cannot change the status of a program that is already closing.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/qt/window_internal.h"

namespace {
int signalPipe[2] = {-1, -1};

void NoteSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void SetHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
}

void DrainSignals() {
  char bytes[64];
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  RequestCloseFromOutside();
}
}  // namespace

void CloseOnTerminationSignals() {
  static QSocketNotifier* notifier = nullptr;
  if (notifier != nullptr || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { DrainSignals(); });
  SetHandlers(NoteSignal);
  // With the toolkit gone nobody reads the pipe; the program is ending
  // anyway.
  qAddPostRoutine([] {
    SetHandlers(SIG_IGN);
    delete notifier;
    notifier = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
  });
}
