#include "gang_run.h"

#include <QThread>

namespace zelbrix {

GangRun::GangRun(PortRun::PortFactory makePort, QObject* parent) : QObject(parent), makePort_(std::move(makePort)) {
  qRegisterMetaType<PortRunReport>();
  qRegisterMetaType<RunPhase>();
}

GangRun::~GangRun() {
  interruptAll();
  joinAll();
}

void GangRun::start(const std::vector<PortRunRequest>& requests) {
  reports_.assign(requests.size(), std::nullopt);
  remaining_ = int(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const int index = int(i);
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("run ") + requests[i].port);
    auto* run = new PortRun(requests[i], makePort_);
    run->moveToThread(thread);
    connect(thread, &QThread::started, run, &PortRun::start);
    connect(thread, &QThread::finished, run, &QObject::deleteLater);
    connect(run, &PortRun::progressed, this,
            [this, index](RunPhase phase, int done) { emit progressed(index, phase, done); });
    connect(run, &PortRun::finished, this,
            [this, index](const PortRunReport& report) { runFinished(index, report); });
    threads_.push_back(thread);
    runs_.push_back(run);
  }
  if (requests.empty()) {
    emit allFinished();
    return;
  }
  for (QThread* thread : threads_) thread->start();
}

void GangRun::interruptAll() {
  for (std::size_t i = 0; i < runs_.size(); ++i)
    if (!reports_[i]) QMetaObject::invokeMethod(runs_[i], &PortRun::interrupt, Qt::QueuedConnection);
}

void GangRun::runFinished(int index, const PortRunReport& report) {
  const auto i = std::size_t(index);
  if (reports_[i]) return;
  reports_[i] = report;
  threads_[i]->quit();
  --remaining_;
  emit portFinished(index, report);
  if (remaining_ == 0) {
    joinAll();
    emit allFinished();
  }
}

void GangRun::joinAll() {
  for (QThread* thread : threads_) {
    thread->quit();
    thread->wait();
    delete thread;
  }
  threads_.clear();
  runs_.clear();
}

}  // namespace zelbrix
