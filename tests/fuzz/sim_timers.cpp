#include "sim_timers.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace zelbrix::fuzz {
namespace {

SimEventDispatcher* installed = nullptr;

}  // namespace

void SimEventDispatcher::install() {
  if (installed) return;
  installed = new SimEventDispatcher;
  QCoreApplication::setEventDispatcher(installed);  // the application object takes it over
}

SimEventDispatcher& SimEventDispatcher::instance() {
  if (!installed) qFatal("the simulated event dispatcher is installed before the application object");
  return *installed;
}

std::optional<double> SimEventDispatcher::dueOf(int timerId) const {
  const auto it = timers_.find(timerId);
  if (it == timers_.end()) return std::nullopt;
  return it->second.due;
}

void SimEventDispatcher::fire(int timerId) {
  const auto it = timers_.find(timerId);
  if (it == timers_.end()) return;
  QObject* object = it->second.object;
  // A repeating timer counts its next interval from now; a single-shot one
  // is stopped by its own event handler.
  it->second.due = now() + double(it->second.interval);
  QTimerEvent event(timerId);
  QCoreApplication::sendEvent(object, &event);
}

bool SimEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags) {
  // Time passes only as the rig moves the clock: all there is to do is what
  // was posted.
  QCoreApplication::sendPostedEvents();
  return false;
}

void SimEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) {
  timers_[timerId] = Timer{object, interval, timerType, now() + double(interval)};
}

bool SimEventDispatcher::unregisterTimer(int timerId) { return timers_.erase(timerId) > 0; }

bool SimEventDispatcher::unregisterTimers(QObject* object) {
  bool any = false;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.object == object) {
      it = timers_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

QList<QAbstractEventDispatcher::TimerInfo> SimEventDispatcher::registeredTimers(QObject* object) const {
  QList<TimerInfo> list;
  for (const auto& [id, timer] : timers_)
    if (timer.object == object) list.append(TimerInfo(id, int(timer.interval), timer.type));
  return list;
}

int SimEventDispatcher::remainingTime(int timerId) {
  const auto due = dueOf(timerId);
  return due ? int(std::ceil(std::max(0.0, *due - now()))) : -1;
}

SimRunTimers::SimRunTimers(SimClock& clock, std::function<void(RunTimer, int)> onTick) : clock_(clock) {
  SimEventDispatcher::instance().useClock(&clock_);
  for (QTimer*& t : timers_) t = new QTimer;
  runTimers_ = std::make_unique<RunTimers>(timers_[0], timers_[1], timers_[2],
                                           [this, onTick = std::move(onTick)](RunTimer which) {
                                             onTick(which, ++ticks_[std::size_t(which)]);
                                           });
}

SimRunTimers::~SimRunTimers() {
  runTimers_.reset();
  for (QTimer* t : timers_) delete t;
  SimEventDispatcher::instance().useClock(nullptr);
}

void SimRunTimers::start(RunTimer t) {
  if (!runTimers_->isActive(t)) ticks_[std::size_t(t)] = 0;
  runTimers_->start(t);
}

void SimRunTimers::stop(RunTimer t) { runTimers_->stop(t); }

void SimRunTimers::rearm(RunTimer t) { runTimers_->rearm(t); }

std::optional<std::pair<RunTimer, double>> SimRunTimers::next() const {
  std::optional<std::pair<RunTimer, double>> first;
  for (RunTimer t : {RunTimer::Write, RunTimer::Verify, RunTimer::Read}) {
    if (!timer(t)->isActive()) continue;
    const auto due = SimEventDispatcher::instance().dueOf(timer(t)->timerId());
    if (due && (!first || *due < first->second)) first = std::pair(t, *due);
  }
  return first;
}

void SimRunTimers::fire(RunTimer t) {
  if (timer(t)->isActive()) SimEventDispatcher::instance().fire(timer(t)->timerId());
}

}  // namespace zelbrix::fuzz
