#include "gang_run.h"

#include <QCoreApplication>
#include <QThread>

#include "link/run_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

bool GangRun::startThread(QThread& thread) {
  // QThread::start only warns when the system refuses a thread; the thread
  // then never runs.
  thread.start();
  return thread.isRunning();
}

GangRun::GangRun(PortRun::PortFactory makePort, QObject* parent)
    : GangRun(std::move(makePort), &GangRun::startThread, parent) {}

GangRun::GangRun(PortRun::PortFactory makePort, ThreadStarter startThread, QObject* parent)
    : QObject(parent), makePort_(std::move(makePort)), startThread_(std::move(startThread)) {
  qRegisterMetaType<PortRunReport>();
  qRegisterMetaType<RunPhase>();
}

GangRun::~GangRun() {
  interruptAll();
  joinAll();
}

void GangRun::start(const std::vector<PortRunRequest>& requests) {
  if (requests.empty()) {
    if (done()) emit allFinished();
    return;
  }
  // Every run counts as going before the first thread starts, so that one
  // refused at once does not look like the end of them all. An index whose
  // run still goes keeps it.
  std::vector<bool> prepared(requests.size(), false);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (running(int(i))) continue;
    prepare(int(i), requests[i]);
    prepared[i] = true;
  }
  for (std::size_t i = 0; i < requests.size(); ++i)
    if (prepared[i]) launch(int(i), requests[i]);
}

bool GangRun::startAt(int index, const PortRunRequest& request) {
  if (index < 0 || running(index)) return false;
  prepare(index, request);
  launch(index, request);
  return true;
}

void GangRun::prepare(int index, const PortRunRequest& request) {
  if (std::size_t(index) >= ports_.size()) ports_.resize(std::size_t(index) + 1);
  auto* thread = new QThread;
  thread->setObjectName(u"run "_s + request.port);
  auto* run = new PortRun(request, makePort_);
  run->moveToThread(thread);
  connect(thread, &QThread::started, run, &PortRun::start);
  connect(thread, &QThread::finished, run, &QObject::deleteLater);
  // A run that has ended leaves its thread; it is reaped here once out.
  connect(thread, &QThread::finished, this, [this, thread] {
    if (ending_.erase(thread) == 0) return;
    thread->wait();
    delete thread;
  }, Qt::QueuedConnection);
  Port& port = ports_[std::size_t(index)];
  const int generation = ++port.generation;
  auto current = [this, index, generation] { return ports_[std::size_t(index)].generation == generation; };
  connect(run, &PortRun::progressed, this, [this, index, current](RunPhase phase, int done) {
    if (current()) emit progressed(index, phase, done);
  });
  connect(run, &PortRun::finished, this, [this, index, current](const PortRunReport& report) {
    if (current()) runFinished(index, report);
  });
  port.thread = thread;
  port.run = run;
  port.running = true;
  ++remaining_;
}

void GangRun::launch(int index, const PortRunRequest& request) {
  Port& port = ports_[std::size_t(index)];
  if (startThread_(*port.thread)) return;
  // Nothing of this run has happened: the port was not even opened.
  delete port.run;
  delete port.thread;
  port.run = nullptr;
  port.thread = nullptr;
  PortRunReport report = PortRun::reportFor(request);
  report.result = RunResult::PortUnavailable;
  report.cause.kind = RunCause::Kind::NoThread;
  report.message = runCauseText(report.cause);
  report.endedAt = QDateTime::currentDateTimeUtc();
  runFinished(index, report);
}

void GangRun::interrupt(int index) {
  if (!running(index)) return;
  if (PortRun* run = ports_[std::size_t(index)].run)
    QMetaObject::invokeMethod(run, &PortRun::interrupt, Qt::QueuedConnection);
}

void GangRun::interruptAll() {
  for (std::size_t i = 0; i < ports_.size(); ++i) interrupt(int(i));
}

void GangRun::finishAll() {
  interruptAll();
  // The runs' ends come as calls queued to this object; only those are taken.
  while (!done()) {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!done()) QThread::msleep(2);
  }
}

bool GangRun::running(int index) const {
  return index >= 0 && std::size_t(index) < ports_.size() && ports_[std::size_t(index)].running;
}

std::vector<std::optional<PortRunReport>> GangRun::reports() const {
  std::vector<std::optional<PortRunReport>> reports;
  for (const Port& port : ports_) reports.push_back(port.report);
  return reports;
}

void GangRun::runFinished(int index, const PortRunReport& report) {
  Port& port = ports_[std::size_t(index)];
  if (!port.running) return;
  port.running = false;
  port.report = report;
  port.run = nullptr;  // it is deleted with its thread's end
  if (port.thread) {
    ending_.insert(port.thread);
    port.thread->quit();
    port.thread = nullptr;
  }
  --remaining_;
  emit portFinished(index, report);
  if (remaining_ == 0) {
    joinAll();
    emit allFinished();
  }
}

void GangRun::joinAll() {
  for (Port& port : ports_) {
    if (!port.thread) continue;
    port.thread->quit();
    port.thread->wait();
    delete port.thread;
    port.thread = nullptr;
    port.run = nullptr;
  }
  for (QThread* thread : ending_) {
    thread->quit();
    thread->wait();
    delete thread;
  }
  ending_.clear();
}

}  // namespace zelbrix
