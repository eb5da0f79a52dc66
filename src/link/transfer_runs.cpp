#include "transfer_runs.h"

#include <algorithm>

#include "device_protocol.h"

namespace zelbrix {

void TransferRuns::setPhase(Phase phase) {
  const bool wasActive = active();
  phase_ = phase;
  if (active() != wasActive) host_.runActiveChanged(active());
}

void TransferRuns::failNoResponse(bool enableReadButton) {
  setPhase(Phase::Idle);
  host_.setStatus(kStatusNoResponse);
  host_.setProgramButtonEnabled(true);
  if (enableReadButton) host_.setReadButtonEnabled(true);
  // The box comes last: the run is fully stopped while it is open.
  host_.ShowNoResponse();
}

bool TransferRuns::deviceAnswers() {
  if (Handshake(port_)) return true;
  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.stopRunTimer(RunTimer::Read);
  failNoResponse(false);
  return false;
}

void TransferRuns::Button3Click() {
  if (active() || !deviceAnswers()) return;
  host_.collectSettings();
  WritePos = 0;
  host_.pause(kPauseAfterHandshakeMs);
  host_.startRunTimer(RunTimer::Write);
  setPhase(Phase::Writing);
  host_.setStatus(kStatusProgramming);
  host_.resetProgress();
  host_.setProgramButtonEnabled(false);
  host_.setReadButtonEnabled(false);
}

void TransferRuns::Timer1Timer() {
  SendFrame(port_, kWriteLetter, WriteFrame(image_, WritePos));
  WritePos += kFrameDataLength;
  if (ReadReplyByte(port_) != AckByte) {
    host_.stopRunTimer(RunTimer::Write);
    host_.stopRunTimer(RunTimer::Verify);
    failNoResponse(true);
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

void TransferRuns::Timer2Timer() {
  ++TransferTicks;
  host_.setStatus(kStatusVerifying);
  if (TransferTicks == kRequestTick) SendFrame(port_, kReadRequestLetter, ReadRequestFrame);
  host_.stepProgress();
  if (TransferTicks != kAnswerTick) return;

  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  setPhase(Phase::Idle);
  host_.setProgramButtonEnabled(true);
  TransferTicks = 0;
  ImageAnswer answer;
  ReadImageAnswer(port_, answer);
  int differences = 0;
  for (int i = 0; i < kImageSize; ++i)
    if (image_[i] != answer[std::size_t(i)]) ++differences;
  host_.setStatus(differences != 0 ? kStatusVerifyFailed : kStatusVerifyOk);
  port_.PurgePortInput();
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
}

void TransferRuns::Button1Click() {
  if (active() || !deviceAnswers()) return;
  TransferTicks = 0;
  host_.pause(kPauseAfterHandshakeMs);
  host_.startRunTimer(RunTimer::Read);
  setPhase(Phase::Reading);
  host_.setStatus(kStatusReading);
  host_.resetProgress();
  host_.setProgramButtonEnabled(false);
  host_.setReadButtonEnabled(false);
}

void TransferRuns::Timer3Timer() {
  ++TransferTicks;
  if (TransferTicks == kRequestTick) SendFrame(port_, kReadRequestLetter, ReadRequestFrame);
  host_.stepProgress();
  if (TransferTicks != kAnswerTick) return;

  host_.stopRunTimer(RunTimer::Write);
  host_.stopRunTimer(RunTimer::Verify);
  host_.setProgramButtonEnabled(true);
  TransferTicks = 0;
  ImageAnswer answer;
  ReadImageAnswer(port_, answer);
  std::copy(answer.begin(), answer.end(), image_.bytes().begin());
  port_.PurgePortInput();
  host_.setProgramButtonEnabled(true);
  host_.setReadButtonEnabled(true);
  host_.stopRunTimer(RunTimer::Read);
  setPhase(Phase::Idle);
  host_.applySettingsFromImage();
  host_.setStatus(kStatusReadDone);
  host_.showShownKey();
}

}  // namespace zelbrix
