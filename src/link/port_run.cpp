#include "port_run.h"

#include <QThread>
#include <QTimer>

#include "device_protocol.h"
#include "run_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

QString commandName(RunCommand command) {
  switch (command) {
    case RunCommand::Program: return u"program"_s;
    case RunCommand::Verify: return u"verify"_s;
    case RunCommand::Read: return u"read"_s;
  }
  return {};
}

QString resultName(RunResult result) {
  switch (result) {
    case RunResult::Ok: return u"ok"_s;
    case RunResult::PortUnavailable: return u"port-unavailable"_s;
    case RunResult::NoResponse: return u"no-response"_s;
    case RunResult::VerifyFailed: return u"verify-failed"_s;
    case RunResult::Interrupted: return u"interrupted"_s;
    case RunResult::OutputFailed: return u"output-failed"_s;
  }
  return {};
}

QString phaseName(RunPhase phase) {
  switch (phase) {
    case RunPhase::Starting: return u"starting"_s;
    case RunPhase::Writing: return u"writing"_s;
    case RunPhase::Verifying: return u"verifying"_s;
    case RunPhase::Reading: return u"reading"_s;
  }
  return {};
}

PortRunReport PortRun::reportFor(const PortRunRequest& request) {
  PortRunReport report;
  report.port = request.port;
  report.devicePath = request.devicePath;
  report.command = request.command;
  return report;
}

PortRun::PortRun(PortRunRequest request, PortFactory makePort)
    : request_(std::move(request)), makePort_(std::move(makePort)), image_(request_.image),
      report_(reportFor(request_)) {}

PortRun::~PortRun() = default;

void PortRun::start() {
  clock_.start();
  port_ = makePort_();
  if (!port_->open(request_.devicePath)) {
    RunCause cause;
    cause.kind = RunCause::Kind::PortNotOpened;
    cause.open = port_->openFailure();
    finish(RunResult::PortUnavailable, cause);
    return;
  }
  port_->setLostHandler([this] { deviceVanished(); });
  if (!pacer_)
    timers_ = std::make_unique<RunTimers>(new QTimer(this), new QTimer(this), new QTimer(this),
                                          [this](RunTimer which) { tick(which); });
  runs_ = std::make_unique<TransferRuns>(image_, *port_, *this);
  emit progressed(RunPhase::Starting, 0);
  switch (request_.command) {
    case RunCommand::Program: runs_->startProgramming(); break;
    case RunCommand::Verify: runs_->startCompare(); break;
    case RunCommand::Read: runs_->startRead(); break;
  }
}

void PortRun::tick(RunTimer timer) {
  if (!runs_) return;
  switch (timer) {
    case RunTimer::Write: runs_->writeTick(); break;
    case RunTimer::Verify: runs_->verifyTick(); break;
    case RunTimer::Read: runs_->readTick(); break;
  }
}

void PortRun::interrupt() {
  if (ended_) return;
  if (runs_ && runs_->active())
    runs_->stop();  // ends through runEnded
  else
    finish(RunResult::Interrupted);
}

void PortRun::deviceVanished() {
  if (ended_ || vanished_) return;
  RunCause where;
  where.kind = RunCause::Kind::DeviceVanished;
  where.phase = phase_;
  // Writing: the frame under way; the read-back: the ticks counted.
  where.step = phase_ == RunPhase::Writing ? done_ + 1 : done_;
  vanished_ = where;
  // Called from inside a port operation when a tick finds the device gone:
  // that tick ends first, and its outcome gives way to this.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (ended_) return;
        if (runs_ && runs_->active())
          runs_->stop();
        else
          finish(RunResult::PortUnavailable, *vanished_);
      },
      Qt::QueuedConnection);
}

void PortRun::startRunTimer(RunTimer timer) {
  if (pacer_)
    pacer_->start(timer);
  else
    timers_->start(timer);
  phase_ = timer == RunTimer::Write ? RunPhase::Writing
           : timer == RunTimer::Verify ? RunPhase::Verifying
                                       : RunPhase::Reading;
  done_ = 0;
  emit progressed(phase_, done_);
}

void PortRun::stopRunTimer(RunTimer timer) {
  if (pacer_)
    pacer_->stop(timer);
  else if (timers_)
    timers_->stop(timer);
}

void PortRun::rearmRunTimer(RunTimer timer) {
  if (pacer_)
    pacer_->rearm(timer);
  else if (timers_)
    timers_->rearm(timer);
}

void PortRun::stepProgress() {
  done_ = std::min(done_ + 1, kProgressMax);
  emit progressed(phase_, done_);
}

void PortRun::resetProgress() { done_ = 0; }

void PortRun::pause(int ms) {
  if (pacer_)
    pacer_->pause(ms);
  else
    QThread::msleep(static_cast<unsigned long>(ms));
}

void PortRun::runEnded(const RunOutcome& outcome) {
  report_.bytesReceived = outcome.bytesReceived;
  report_.minFrameGapMs = outcome.minFrameGapMs;
  report_.maxFrameGapMs = outcome.maxFrameGapMs;
  report_.slowestAckMs = outcome.slowestAckMs;
  report_.lateAcks = outcome.lateAcks;
  // A whole answer stands even when the device went right after it.
  const bool answered = (outcome.end == RunOutcome::Verified || outcome.end == RunOutcome::VerifyFailed ||
                         outcome.end == RunOutcome::ReadDone || outcome.end == RunOutcome::Compared) &&
                        outcome.bytesReceived == std::size_t(kImageSize);
  if (vanished_ && !answered) {
    finish(RunResult::PortUnavailable, *vanished_);
    return;
  }
  RunCause answers;
  answers.kind = RunCause::Kind::DeviceAnswers;
  answers.outcome = outcome;
  switch (outcome.end) {
    case RunOutcome::HandshakeUnanswered:
    case RunOutcome::NoAcknowledgement:
      finish(RunResult::NoResponse, answers);
      return;
    case RunOutcome::Verified:
      finish(RunResult::Ok);
      return;
    case RunOutcome::VerifyFailed:
      report_.differences = outcome.differences;
      finish(RunResult::VerifyFailed, answers);
      return;
    case RunOutcome::ShortAnswer:
      finish(request_.command == RunCommand::Verify ? RunResult::VerifyFailed : RunResult::NoResponse, answers);
      return;
    case RunOutcome::ReadDone:
      report_.flash = image_;
      finish(RunResult::Ok);
      return;
    case RunOutcome::Compared:
      report_.flash = outcome.flash;
      report_.differences = outcome.differences;
      if (outcome.differences.empty())
        finish(RunResult::Ok);
      else
        finish(RunResult::VerifyFailed, answers);
      return;
    case RunOutcome::Stopped:
      finish(RunResult::Interrupted);
      return;
  }
}

void PortRun::finish(RunResult result, const RunCause& cause) {
  if (ended_) return;
  ended_ = true;
  if (timers_) timers_->stopAll();
  if (pacer_)
    for (RunTimer timer : {RunTimer::Write, RunTimer::Verify, RunTimer::Read}) pacer_->stop(timer);
  if (port_) port_->ClosePort();
  report_.result = result;
  report_.cause = cause;
  report_.message = runCauseText(cause);
  report_.seconds = double(clock_.nsecsElapsed()) / 1e9;
  report_.endedAt = QDateTime::currentDateTimeUtc();
  emit finished(report_);
}

}  // namespace zelbrix
