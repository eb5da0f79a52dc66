// The three timers that drive the transfer runs, with the one tick policy
// that the editor and the command line share.
#pragma once

#include <QTimer>

#include <array>
#include <functional>

namespace zelbrix {

enum class RunTimer { Write, Verify, Read };  // Timer1 (200 ms), Timer2 and Timer3 (50 ms)

inline constexpr int kWriteTickMs = 200;
inline constexpr int kReadTickMs = 50;

class RunTimers {
 public:
  // The timers are the caller's (they may carry names of their own); they
  // are set up here as precise single-shot timers of the run intervals.
  // Each is re-armed as its tick begins, so ticks are never closer together
  // than the interval even after a late one; a tick that falls due while
  // one is handled is not made up.
  RunTimers(QTimer* write, QTimer* verify, QTimer* read, std::function<void(RunTimer)> onTick);

  // Starting a running timer or stopping a stopped one changes nothing.
  void start(RunTimer timer);
  // A running timer counts its interval again from now.
  void rearm(RunTimer timer);
  void stop(RunTimer timer);
  void stopAll();
  bool isActive(RunTimer timer) const { return timerFor(timer)->isActive(); }

 private:
  QTimer* timerFor(RunTimer timer) const;

  std::array<QTimer*, 3> timers_;
  std::function<void(RunTimer)> onTick_;
};

}  // namespace zelbrix
