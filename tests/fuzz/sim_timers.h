// The product's own run timers on the simulated clock. Qt's timers of the
// main thread are kept by an event dispatcher of the rig's, which gives each
// a due time on the SimClock and fires it only when the rig says so: the
// QTimers that RunTimers sets up, starts, re-arms and stops then drive a run
// that takes no real time, with RunTimers' and TransferRuns' re-arming
// deciding when each tick comes.
#pragma once

#include <QAbstractEventDispatcher>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "clocked_port.h"
#include "link/port_run.h"
#include "link/run_timers.h"

class QTimer;

namespace zelbrix::fuzz {

class SimEventDispatcher final : public QAbstractEventDispatcher {
 public:
  // Made the main thread's dispatcher; before the application object exists.
  static void install();
  static SimEventDispatcher& instance();

  // Timers started from now on count on `clock` (none: they stand at 0).
  void useClock(const SimClock* clock) { clock_ = clock; }
  // When the timer `id` falls due on the clock; none when it is not running.
  std::optional<double> dueOf(int timerId) const;
  // The timer's event, as the event loop delivers it when it falls due.
  void fire(int timerId);

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier*) override {}
  void unregisterSocketNotifier(QSocketNotifier*) override {}
  void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override {}
  void interrupt() override {}

 private:
  struct Timer {
    QObject* object = nullptr;
    qint64 interval = 0;
    Qt::TimerType type = Qt::CoarseTimer;
    double due = 0;
  };
  double now() const { return clock_ ? clock_->now : 0.0; }

  const SimClock* clock_ = nullptr;
  std::map<int, Timer> timers_;
};

// The three run timers of one run: RunTimers over QTimers of its own, on the
// simulated clock. As a RunPacer it stands where a command line's run has its
// timers; an editor's host forwards its timer calls to it.
class SimRunTimers final : public RunPacer {
 public:
  // `onTick` gets each tick as RunTimers hands it on, with the timer's tick
  // number since it was started.
  SimRunTimers(SimClock& clock, std::function<void(RunTimer, int tick)> onTick);
  ~SimRunTimers() override;

  void start(RunTimer timer) override;
  void stop(RunTimer timer) override;
  void rearm(RunTimer timer) override;
  void pause(int ms) override { clock_.now += ms; }

  // The running timer that falls due first, and when.
  std::optional<std::pair<RunTimer, double>> next() const;
  // Its tick, as the event loop delivers it.
  void fire(RunTimer timer);

 private:
  QTimer* timer(RunTimer t) const { return timers_[std::size_t(t)]; }

  SimClock& clock_;
  std::array<QTimer*, 3> timers_{};
  std::array<int, 3> ticks_{};
  std::unique_ptr<RunTimers> runTimers_;
};

}  // namespace zelbrix::fuzz
