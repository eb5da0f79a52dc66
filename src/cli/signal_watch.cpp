#include "signal_watch.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace zelbrix::cli {
namespace {

constexpr int kWatched[4] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

// Shared with the handler, which may only do what is safe in a signal.
volatile int wakePipe[2] = {-1, -1};
std::atomic<int> firstStop{0};
std::atomic<bool> anyCaught{false};
static_assert(std::atomic<int>::is_always_lock_free);

void onSignal(int signo) {
  const int savedErrno = errno;
  anyCaught = true;
  if (signo == SIGINT || signo == SIGTERM) {
    int none = 0;
    firstStop.compare_exchange_strong(none, signo);
  }
  const char byte = char(signo);
  [[maybe_unused]] const auto written = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

SignalWatch::SignalWatch(Handlers handlers) : handlers_(std::move(handlers)) {
  firstStop = 0;
  anyCaught = false;
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakePipe[0] = ends[0];
  wakePipe[1] = ends[1];
  notifier_ = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { handle(); });
  struct sigaction action{};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESTART;
  // No handler interrupts another, so the first signal is the one recorded first.
  sigemptyset(&action.sa_mask);
  for (int signo : kWatched) sigaddset(&action.sa_mask, signo);
  for (int i = 0; i < 4; ++i) sigaction(kWatched[i], &action, &previous_[i]);
}

SignalWatch::~SignalWatch() {
  if (!notifier_) return;
  // Once a signal has come, the handler stays, writing nowhere: a second
  // one on the way out must not end the process with another status.
  const int writeEnd = wakePipe[1];
  wakePipe[1] = -1;
  if (!anyCaught)
    for (int i = 0; i < 4; ++i) sigaction(kWatched[i], &previous_[i], nullptr);
  notifier_.reset();
  ::close(wakePipe[0]);
  ::close(writeEnd);
  wakePipe[0] = -1;
}

int SignalWatch::stopSignal() const { return firstStop; }

void SignalWatch::handle() {
  bool stoppedNow = false;
  char byte = 0;
  while (::read(wakePipe[0], &byte, 1) == 1) {
    switch (byte) {
      case SIGHUP:
        if (handlers_.hangUp) handlers_.hangUp();
        break;
      case SIGWINCH:
        if (handlers_.resized) handlers_.resized();
        break;
      default:
        if (!stopping_) {
          stopping_ = stoppedNow = true;
          if (handlers_.stop) handlers_.stop(firstStop);
        } else if (!stoppedNow && handlers_.stopNow) {
          handlers_.stopNow(firstStop);
        }
        break;
    }
  }
}

}  // namespace zelbrix::cli
