// The signals a device command lives through. Ctrl-C (SIGINT) and SIGTERM
// ask every run to stop between two ticks: the first one received sets the
// exit status, signals that come together with it count as one, and one
// that comes later ends the command at once. A hang-up (SIGHUP) and a new
// window size (SIGWINCH) are passed on; the runs go on.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace zelbrix::cli {

class SignalWatch {
 public:
  struct Handlers {
    std::function<void(int signo)> stop;     // the first SIGINT or SIGTERM
    std::function<void(int first)> stopNow;  // a later one; `first` is the first
    std::function<void()> hangUp;
    std::function<void()> resized;
  };

  explicit SignalWatch(Handlers handlers);
  // Puts back what the signals did before, unless one came: then they stay
  // caught, so that none can change the exit status on the way out.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The first SIGINT or SIGTERM received; 0 when none came.
  int stopSignal() const;

 private:
  void handle();

  Handlers handlers_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool stopping_ = false;
  struct sigaction previous_[4]{};
};

}  // namespace zelbrix::cli
