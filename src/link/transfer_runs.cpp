#include "transfer_runs.h"

#include <algorithm>

#include "../image/comparison_marks.h"
#include "device_protocol.h"

namespace zelbrix {

void TransferRuns::setPhase(Phase phase) {
  const bool wasActive = active();
  phase_ = phase;
  if (active() != wasActive) host_.runActiveChanged(active());
}

void TransferRuns::failNoResponse(bool enableReadButton, const RunOutcome& outcome) {
  setPhase(Phase::Idle);
  host_.setStatus(kStatusNoResponse);
  host_.setProgramButtonEnabled(true);
  if (enableReadButton) host_.setReadButtonEnabled(true);
  host_.runEnded(outcome);
  // The box comes last: the run is fully stopped while it is open.
  host_.ShowNoResponse();
}

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::max(0.0, std::chrono::duration<double, std::milli>(to - from).count());
}

}  // namespace

double TransferRuns::ackMs() const { return msBetween(ackFrom_, port_.lastReadArrival().value_or(Clock::now())); }

void TransferRuns::noteAck(double ms, bool late) {
  slowestAckMs_ = std::max(slowestAckMs_, ms);
  if (late) ++lateAcks_;
}

bool TransferRuns::deviceAnswers(bool* paused) {
  *paused = false;
  ackOwed_ = false;
  slowestAckMs_ = 0;
  lateAcks_ = 0;
  WaitForQuietLine(port_);
  SendFrame(port_, kSyncLetter, SyncFrame);
  ackFrom_ = Clock::now();
  Reply reply = ReadReply(port_);
  bool late = false;
  // A port that has gone gets no later answer.
  if (!reply && port_.isOpen()) {
    // Judged once the pause after the handshake is over, as a write
    // frame's acknowledgement is by the next tick.
    host_.pause(kPauseAfterHandshakeMs);
    *paused = true;
    reply = ReadReply(port_);
    late = true;
  }
  if (reply == AckByte) {
    noteAck(ackMs(), late);
    return true;
  }
  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.stopRunTimer(RunTimer::Read);
  RunOutcome failed(RunOutcome::HandshakeUnanswered);
  failed.wrongReply = reply;
  failNoResponse(false, failed);
  return false;
}

void TransferRuns::sendReadRequest() {
  port_.PurgePortInput();
  SendFrame(port_, kReadRequestLetter, ReadRequestFrame);
}

void TransferRuns::stop() {
  if (!active()) return;
  ackOwed_ = false;
  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.stopRunTimer(RunTimer::Read);
  TransferTicks = 0;
  setPhase(Phase::Idle);
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
  host_.runEnded(RunOutcome(RunOutcome::Stopped));
}

void TransferRuns::startProgramming() {
  bool paused = false;
  if (active() || !deviceAnswers(&paused)) return;
  host_.collectSettings();
  expected_ = image_;
  WritePos = 0;
  minFrameGapMs_ = maxFrameGapMs_ = 0;
  if (!paused) host_.pause(kPauseAfterHandshakeMs);
  host_.startRunTimer(RunTimer::Write);
  setPhase(Phase::Writing);
  host_.setStatus(kStatusProgramming);
  host_.resetProgress();
  host_.setProgramButtonEnabled(false);
  host_.setReadButtonEnabled(false);
}

void TransferRuns::noteFrameStart() {
  // The next tick is counted from this frame's first byte, not from when
  // this tick began: a thread held up in between (a busy bench PC, many
  // ports at once) can then never bring two frames closer than a tick.
  host_.rearmRunTimer(RunTimer::Write);
  const auto now = std::chrono::steady_clock::now();
  if (WritePos > 0) {
    const double gap = std::chrono::duration<double, std::milli>(now - lastFrameAt_).count();
    minFrameGapMs_ = WritePos == kFrameDataLength ? gap : std::min(minFrameGapMs_, gap);
    maxFrameGapMs_ = std::max(maxFrameGapMs_, gap);
  }
  lastFrameAt_ = now;
}

RunOutcome TransferRuns::outcome(RunOutcome::End end) const {
  RunOutcome o(end);
  o.minFrameGapMs = minFrameGapMs_;
  o.maxFrameGapMs = maxFrameGapMs_;
  o.slowestAckMs = slowestAckMs_;
  o.lateAcks = lateAcks_;
  return o;
}

void TransferRuns::writeTick() {
  if (ackOwed_ && !takeOwedAck()) return;
  if (WritePos >= kImageSize) {
    startVerification();
    return;
  }
  SendFrame(port_, kWriteLetter, WriteFrame(expected_, WritePos), [this] { noteFrameStart(); });
  WritePos += kFrameDataLength;
  awaitAck();
  if (!ackOwed_ && active() && WritePos >= kImageSize) startVerification();
}

void TransferRuns::awaitAck() {
  ackFrom_ = Clock::now();
  const Reply reply = ReadReply(port_);
  if (!reply && port_.isOpen()) {
    ackOwed_ = true;
    return;
  }
  if (reply != AckByte) {
    failWrite(reply);
    return;
  }
  noteAck(ackMs(), false);
  host_.stepProgress();
}

bool TransferRuns::takeOwedAck() {
  ackOwed_ = false;
  const Reply reply = ReadReply(port_);
  if (reply != AckByte) {
    failWrite(reply);
    return false;
  }
  noteAck(ackMs(), true);
  host_.stepProgress();
  return true;
}

void TransferRuns::failWrite(std::optional<std::uint8_t> wrongReply) {
  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  RunOutcome failed = outcome(RunOutcome::NoAcknowledgement);
  failed.frame = WritePos / kFrameDataLength;
  failed.wrongReply = wrongReply;
  failNoResponse(true, failed);
}

void TransferRuns::startVerification() {
  host_.stopRunTimer(RunTimer::Write);
  host_.startRunTimer(RunTimer::Verify);
  setPhase(Phase::Verifying);
  TransferTicks = 0;
  SendFrame(port_, kSyncLetter, SyncFrame);
  ReadReplyByte(port_);  // the closing reply: its value means nothing
  host_.stepProgress();
  host_.resetProgress();
}

void TransferRuns::verifyTick() {
  ++TransferTicks;
  host_.setStatus(kStatusVerifying);
  if (TransferTicks == kRequestTick) sendReadRequest();
  host_.stepProgress();
  if (TransferTicks != kAnswerTick) return;

  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  setPhase(Phase::Idle);
  host_.setProgramButtonEnabled(true);
  TransferTicks = 0;
  ImageAnswer answer;
  RunOutcome verified = outcome(RunOutcome::Verified);
  verified.bytesReceived = ReadImageAnswer(port_, answer);
  FlashImage& found = verified.flash;
  std::copy(answer.begin(), answer.end(), found.bytes().begin());
  // Bytes that never came are not "found" to differ: a short answer fails
  // by itself, and only what did come is compared.
  for (const ByteDifference& d : differingBytes(expected_, found))
    if (std::size_t(d.offset) < verified.bytesReceived) verified.differences.push_back(d);
  const bool complete = verified.bytesReceived == std::size_t(kImageSize);
  if (!complete || !verified.differences.empty()) verified.end = RunOutcome::VerifyFailed;
  host_.setStatus(verified.end == RunOutcome::Verified ? kStatusVerifyOk : kStatusVerifyFailed);
  port_.PurgePortInput();
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
  host_.runEnded(verified);
}

void TransferRuns::startRead() { startReadPhase(Phase::Reading); }

void TransferRuns::startCompare() { startReadPhase(Phase::Comparing); }

void TransferRuns::startReadPhase(Phase phase) {
  bool paused = false;
  if (active() || !deviceAnswers(&paused)) return;
  minFrameGapMs_ = maxFrameGapMs_ = 0;
  if (phase == Phase::Comparing) {
    // As a programming run does: the image is what the window shows.
    host_.collectSettings();
    expected_ = image_;
  }
  TransferTicks = 0;
  if (!paused) host_.pause(kPauseAfterHandshakeMs);
  host_.startRunTimer(RunTimer::Read);
  setPhase(phase);
  host_.setStatus(kStatusReading);
  host_.resetProgress();
  host_.setProgramButtonEnabled(false);
  host_.setReadButtonEnabled(false);
}

void TransferRuns::readTick() {
  ++TransferTicks;
  if (TransferTicks == kRequestTick) sendReadRequest();
  host_.stepProgress();
  if (TransferTicks != kAnswerTick) return;

  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.setProgramButtonEnabled(true);
  TransferTicks = 0;
  ImageAnswer answer;
  RunOutcome read = outcome(RunOutcome::ReadDone);
  read.bytesReceived = ReadImageAnswer(port_, answer);
  if (read.bytesReceived < std::size_t(kImageSize)) {
    // A short answer is no flash content: the image and the user's edits
    // stay as they were, and the user is told that the device failed.
    port_.PurgePortInput();
    host_.setReadButtonEnabled(true);
    host_.stopRunTimer(RunTimer::Read);
    read.end = RunOutcome::ShortAnswer;
    failNoResponse(true, read);
    return;
  }
  if (phase_ == Phase::Comparing) {
    std::copy(answer.begin(), answer.end(), read.flash.bytes().begin());
    finishComparison(read);
    return;
  }
  host_.imageAboutToBeReplaced();
  std::copy(answer.begin(), answer.end(), image_.bytes().begin());
  port_.PurgePortInput();
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
  host_.stopRunTimer(RunTimer::Read);
  setPhase(Phase::Idle);
  host_.applySettingsFromImage();
  host_.setStatus(kStatusReadDone);
  host_.showShownKey();
  host_.runEnded(read);
}

void TransferRuns::finishComparison(RunOutcome compared) {
  compared.end = RunOutcome::Compared;
  compared.differences = differingBytes(expected_, compared.flash);
  port_.PurgePortInput();
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
  host_.stopRunTimer(RunTimer::Read);
  setPhase(Phase::Idle);
  host_.setStatus(ComparisonMarks(compared.differences).statusText());
  host_.runEnded(compared);
}

}  // namespace zelbrix
