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

bool TransferRuns::deviceAnswers() {
  if (Handshake(port_)) return true;
  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.stopRunTimer(RunTimer::Read);
  failNoResponse(false, RunOutcome(RunOutcome::HandshakeUnanswered));
  return false;
}

void TransferRuns::sendReadRequest() {
  port_.PurgePortInput();
  SendFrame(port_, kReadRequestLetter, ReadRequestFrame);
}

void TransferRuns::stop() {
  if (!active()) return;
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
  if (active() || !deviceAnswers()) return;
  host_.collectSettings();
  expected_ = image_;
  WritePos = 0;
  minFrameGapMs_ = maxFrameGapMs_ = 0;
  host_.pause(kPauseAfterHandshakeMs);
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
  return o;
}

void TransferRuns::writeTick() {
  SendFrame(port_, kWriteLetter, WriteFrame(expected_, WritePos), [this] { noteFrameStart(); });
  WritePos += kFrameDataLength;
  if (ReadReplyByte(port_) != AckByte) {
    host_.stopRunTimer(RunTimer::Write);
    host_.stopRunTimer(RunTimer::Verify);
    RunOutcome failed = outcome(RunOutcome::NoAcknowledgement);
    failed.frame = WritePos / kFrameDataLength;
    failNoResponse(true, failed);
    return;
  }
  host_.stepProgress();
  if (WritePos < kImageSize) return;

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
  if (active() || !deviceAnswers()) return;
  if (phase == Phase::Comparing) {
    // As a programming run does: the image is what the window shows.
    host_.collectSettings();
    expected_ = image_;
  }
  TransferTicks = 0;
  host_.pause(kPauseAfterHandshakeMs);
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
  RunOutcome read(RunOutcome::ReadDone);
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
