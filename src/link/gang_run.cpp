#include "gang_run.h"

#include <QThread>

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
  ports_.assign(requests.size(), Port{});
  remaining_ = int(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const int index = int(i);
    auto* thread = new QThread;
    thread->setObjectName(u"run "_s + requests[i].port);
    auto* run = new PortRun(requests[i], makePort_);
    run->moveToThread(thread);
    connect(thread, &QThread::started, run, &PortRun::start);
    connect(thread, &QThread::finished, run, &QObject::deleteLater);
    connect(run, &PortRun::progressed, this,
            [this, index](RunPhase phase, int done) { emit progressed(index, phase, done); });
    connect(run, &PortRun::finished, this,
            [this, index](const PortRunReport& report) { runFinished(index, report); });
    ports_[i].thread = thread;
    ports_[i].run = run;
  }
  if (requests.empty()) {
    emit allFinished();
    return;
  }
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    Port& port = ports_[i];
    if (startThread_(*port.thread)) continue;
    // Nothing of this run has happened: the port was not even opened.
    delete port.run;
    delete port.thread;
    port.run = nullptr;
    port.thread = nullptr;
    PortRunReport report = PortRun::reportFor(requests[i]);
    report.result = RunResult::PortUnavailable;
    report.message = u"could not start a thread for this port"_s;
    runFinished(int(i), report);
  }
}

void GangRun::interruptAll() {
  for (const Port& port : ports_)
    if (!port.report && port.run) QMetaObject::invokeMethod(port.run, &PortRun::interrupt, Qt::QueuedConnection);
}

std::vector<std::optional<PortRunReport>> GangRun::reports() const {
  std::vector<std::optional<PortRunReport>> reports;
  for (const Port& port : ports_) reports.push_back(port.report);
  return reports;
}

void GangRun::runFinished(int index, const PortRunReport& report) {
  Port& port = ports_[std::size_t(index)];
  if (port.report) return;
  port.report = report;
  port.run = nullptr;  // it is deleted with its thread's end
  if (port.thread) port.thread->quit();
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
}

}  // namespace zelbrix
