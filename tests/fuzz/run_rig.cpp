#include "run_rig.h"

#include <QCoreApplication>

#include <memory>

#include "sim_timers.h"

using namespace Qt::StringLiterals;

namespace zelbrix::fuzz {
namespace {

// Ticks handled after the end before a timer still running counts as left running.
constexpr int kTicksAfterEnd = 300;
// No run has more ticks than this (a programming run has 256).
constexpr int kTickLimit = 2000;

// The editor's side of a run, without a window: the image stays as the
// window left it, the rest is noted.
class EditorHost final : public RunHost {
 public:
  EditorHost(SimRunTimers& timers, ClockedPort& port, const SimClock& clock, RunRecord& record)
      : timers_(timers), port_(port), clock_(clock), record_(record) {}

  void startRunTimer(RunTimer timer) override { timers_.start(timer); }
  void stopRunTimer(RunTimer timer) override { timers_.stop(timer); }
  void rearmRunTimer(RunTimer timer) override { timers_.rearm(timer); }
  void setProgramButtonEnabled(bool) override {}
  void setReadButtonEnabled(bool) override {}
  void setStatus(const QString&) override {}
  void stepProgress() override {}
  void resetProgress() override {}
  void pause(int ms) override { timers_.pause(ms); }
  void collectSettings() override {}
  void applySettingsFromImage() override {}
  void showShownKey() override {}
  void ShowNoResponse() override {}
  void runActiveChanged(bool) override {}
  void runEnded(const RunOutcome& outcome) override {
    ++record_.endings;
    record_.outcome = outcome;
    record_.endedAtMs = clock_.now;
    port_.noteEnded();
  }

 private:
  SimRunTimers& timers_;
  ClockedPort& port_;
  const SimClock& clock_;
  RunRecord& record_;
};

double lateness(const RunPlan& plan, int tick) { return plan.tickLateness ? plan.tickLateness(tick) : 0.0; }

// A tick handed on by the run's timers: noted, then the thread is held up
// (as a busy machine holds it up between a timer's firing and its handler's
// work) before the run's tick handler runs.
void beginTick(const RunPlan& plan, const RunRecord& record, SimClock& clock, ClockedPort& port, RunTimer timer,
               int tick) {
  port.noteTick(timer, tick);
  if (plan.tickHoldup) clock.now += plan.tickHoldup(record.ticks);
}

// Lets the run's timers fall due, one after another, until it has ended and
// its timers are quiet (or have gone on long past the end).
void driveTicks(const RunPlan& plan, RunRecord& record, SimRunTimers& timers, ClockedPort& port,
                const std::function<void()>& stop) {
  int afterEnd = 0;
  while (const auto next = timers.next()) {
    if (record.endings > 0 && ++afterEnd > kTicksAfterEnd) {
      record.timersLeftRunning = true;
      break;
    }
    if (record.ticks >= kTickLimit) break;
    ++record.ticks;
    if (record.endings == 0 && plan.stopBeforeTick && record.ticks >= *plan.stopBeforeTick && !record.stopRequested) {
      record.stopRequested = true;
      stop();
      QCoreApplication::sendPostedEvents();
      continue;
    }
    port.advanceTo(next->second + lateness(plan, record.ticks));
    QCoreApplication::sendPostedEvents();
    // A loss noticed meanwhile may have ended the run.
    const auto still = timers.next();
    if (!still || still->first != next->first) continue;
    timers.fire(next->first);
    QCoreApplication::sendPostedEvents();
  }
}

void runEditor(const RunPlan& plan, LineDevice& device, RunRecord& record) {
  SimClock clock;
  ClockedPort port(clock);
  port.setDevice([&](std::uint8_t byte, double at) { device.received(byte, at, port); });
  if (plan.unplugAt) port.unplugAt(*plan.unplugAt);
  port.failOpens(plan.openFails);
  port.open(u"/sim/editor"_s);
  record.portOpenBefore = port.isOpen();
  FlashImage image = plan.image;
  TransferRuns* runs = nullptr;
  SimRunTimers timers(clock, [&](RunTimer t, int tick) {
    beginTick(plan, record, clock, port, t, tick);
    switch (t) {
      case RunTimer::Write: runs->writeTick(); break;
      case RunTimer::Verify: runs->verifyTick(); break;
      case RunTimer::Read: runs->readTick(); break;
    }
  });
  EditorHost host(timers, port, clock, record);
  TransferRuns editorRuns(image, port, host);
  runs = &editorRuns;
  switch (plan.kind) {
    case RunKind::EditorProgram: runs->startProgramming(); break;
    case RunKind::EditorCompare: runs->startCompare(); break;
    default: runs->startRead(); break;
  }
  driveTicks(plan, record, timers, port, [&] { runs->stop(); });
  record.imageAfter = image;
  record.trace = port.takeTrace();
  record.lost = port.wasLost();
  record.portOpenAfter = port.isOpen();
  record.opens = port.opens();
}

void runPort(const RunPlan& plan, LineDevice& device, RunRecord& record) {
  SimClock clock;
  ClockedPort* port = nullptr;
  PortRunRequest request;
  request.port = u"COM1"_s;
  request.devicePath = u"/sim/port"_s;
  request.command = plan.kind == RunKind::PortProgram  ? RunCommand::Program
                    : plan.kind == RunKind::PortVerify ? RunCommand::Verify
                                                       : RunCommand::Read;
  request.image = plan.image;
  PortRun* runPtr = nullptr;
  SimRunTimers timers(clock, [&](RunTimer t, int tick) {
    if (port) beginTick(plan, record, clock, *port, t, tick);
    runPtr->tick(t);
  });
  auto run = std::make_unique<PortRun>(request, [&]() -> std::unique_ptr<SerialPort> {
    auto made = std::make_unique<ClockedPort>(clock);
    port = made.get();
    port->setDevice([&](std::uint8_t byte, double at) { device.received(byte, at, *port); });
    if (plan.unplugAt) port->unplugAt(*plan.unplugAt);
    port->failOpens(plan.openFails);
    return made;
  });
  runPtr = run.get();
  run->setPacer(&timers);
  QObject::connect(run.get(), &PortRun::finished, [&](const PortRunReport& report) {
    ++record.endings;
    record.report = report;
    record.endedAtMs = clock.now;
    if (port) port->noteEnded();
  });
  run->start();
  QCoreApplication::sendPostedEvents();
  if (port) {
    driveTicks(plan, record, timers, *port, [&] { run->interrupt(); });
    record.trace = port->takeTrace();
    record.lost = port->wasLost();
    record.portOpenAfter = port->isOpen();
    record.opens = port->opens();
  }
  record.imageAfter = plan.image;
}

}  // namespace

QString runKindName(RunKind kind) {
  switch (kind) {
    case RunKind::EditorProgram: return u"editor program"_s;
    case RunKind::EditorCompare: return u"editor compare"_s;
    case RunKind::EditorRead: return u"editor read"_s;
    case RunKind::PortProgram: return u"program"_s;
    case RunKind::PortVerify: return u"verify"_s;
    case RunKind::PortRead: return u"read"_s;
  }
  return {};
}

bool isPortRun(RunKind kind) {
  return kind == RunKind::PortProgram || kind == RunKind::PortVerify || kind == RunKind::PortRead;
}

RunRecord runOnce(const RunPlan& plan, LineDevice& device) {
  RunRecord record;
  record.plan = plan;
  if (isPortRun(plan.kind))
    runPort(plan, device, record);
  else
    runEditor(plan, device, record);
  record.deviceFlash = device.flash();
  return record;
}

}  // namespace zelbrix::fuzz
