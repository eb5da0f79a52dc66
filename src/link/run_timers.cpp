/*
 * Sets up three borrowed QTimers as single-shot timers and passes their timeouts to one shared
 * callback, re-arming each before its tick is handled.
 */
#include "run_timers.h"

namespace zelbrix {

RunTimers::RunTimers(QTimer* write, QTimer* verify, QTimer* read, std::function<void(RunTimer)> onTick)
    : timers_{write, verify, read}, onTick_(std::move(onTick)) {
  const std::array<RunTimer, 3> kinds{RunTimer::Write, RunTimer::Verify, RunTimer::Read};
  for (RunTimer kind : kinds) {
    QTimer* timer = timerFor(kind);
    timer->setInterval(kind == RunTimer::Write ? kWriteTickMs : kReadTickMs);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    timer->stop();
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, kind] {
      // Must come before onTick_: the handler may stop this very timer, and starting it afterwards
      // would undo that stop.
      timer->start();
      onTick_(kind);
    });
  }
}

QTimer* RunTimers::timerFor(RunTimer timer) const {
  switch (timer) {
    case RunTimer::Write: return timers_[0];
    case RunTimer::Verify: return timers_[1];
    case RunTimer::Read: return timers_[2];
  }
  return timers_[0];
}

void RunTimers::start(RunTimer timer) {
  QTimer* t = timerFor(timer);
  // QTimer::start() restarts the interval of a running timer, which would delay a tick already
  // under way.
  if (!t->isActive()) t->start();
}

void RunTimers::rearm(RunTimer timer) {
  QTimer* t = timerFor(timer);
  // Without the check, re-arming would set a stopped timer going.
  if (t->isActive()) t->start();
}

void RunTimers::stop(RunTimer timer) { timerFor(timer)->stop(); }

void RunTimers::stopAll() {
  for (QTimer* t : timers_) t->stop();
}

}  // namespace zelbrix
