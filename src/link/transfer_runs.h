// The timer-driven transfer runs: programming with verification, the flash
// read, and the comparison (a read whose answer is compared with the image
// instead of replacing it). The logic is here; the editor and the command
// line supply timers, status and refresh through RunHost.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "../image/flash_image.h"
#include "../image/image_report.h"
#include "../image/status_texts.h"
#include "run_timers.h"
#include "serial_port.h"

namespace zelbrix {

inline constexpr int kPauseAfterHandshakeMs = 100;
inline constexpr int kRequestTick = 20;
inline constexpr int kAnswerTick = 128;
inline constexpr int kProgressMax = 128;

inline const QString kStatusNoResponse = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "裝置無回應"));
inline const QString kStatusProgramming = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "燒錄中..."));
inline const QString kStatusVerifying = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "檢驗內容中 ..."));
inline const QString kStatusVerifyFailed = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "檢驗內容失敗 !"));
inline const QString kStatusVerifyOk = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "檢驗內容成功 "));
inline const QString kStatusReading = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "讀取中..."));
inline const QString kStatusReadDone = QStringLiteral(QT_TRANSLATE_NOOP("zelbrix::Status", "讀取完畢..."));

// How a run ended, with what the status text alone does not say.
struct RunOutcome {
  enum End {
    HandshakeUnanswered,  // no acknowledgement of the handshake (wrongReply: what came instead)
    NoAcknowledgement,    // write frame `frame` was not acknowledged (wrongReply: what came instead)
    Verified,
    VerifyFailed,         // differing bytes, or a short answer
    ReadDone,
    ShortAnswer,          // a read or compare run's answer was short: the image is untouched
    Compared,             // a compare run's whole answer, compared with the image
    Stopped,              // stopped from outside between ticks
  };
  RunOutcome() = default;
  explicit RunOutcome(End e) : end(e) {}

  End end = HandshakeUnanswered;
  int frame = 0;
  // The byte that came where the acknowledgement was due; none: silence.
  std::optional<std::uint8_t> wrongReply;
  // Bytes of the flash answer received (verification and read).
  std::size_t bytesReceived = 0;
  // Verification and comparison: the received bytes that differ from the
  // image sent or compared.
  std::vector<ByteDifference> differences;
  // Comparison and verification: the flash as the device sent it (its first
  // bytesReceived bytes).
  FlashImage flash;
  // Programming: the shortest and longest time between the first bytes of
  // two write frames, in milliseconds (0 with fewer than two frames).
  double minFrameGapMs = 0;
  double maxFrameGapMs = 0;
  // The slowest acknowledgement (handshake and write frames), in
  // milliseconds after its frame had gone out, and how many came after
  // their read window (but before the next frame was due).
  double slowestAckMs = 0;
  int lateAcks = 0;
};

class RunHost {
 public:
  virtual ~RunHost() = default;
  // Starting a running timer or stopping a stopped one changes nothing.
  virtual void startRunTimer(RunTimer timer) = 0;
  virtual void stopRunTimer(RunTimer timer) = 0;
  // A running timer counts its interval again from now.
  virtual void rearmRunTimer(RunTimer timer) = 0;
  virtual void setProgramButtonEnabled(bool enabled) = 0;  // Button3
  virtual void setReadButtonEnabled(bool enabled) = 0;     // Button1
  virtual void setStatus(const QString& text) = 0;         // Label17
  // The bar plus one, held within 0..128, and the byte count set from it.
  virtual void stepProgress() = 0;
  // The bar back to 0; the byte count keeps its text.
  virtual void resetProgress() = 0;
  virtual void pause(int ms) = 0;
  // The window's settings and shown key into the image; may throw.
  virtual void collectSettings() = 0;
  // The window's settings from the image, the grid silenced meanwhile.
  virtual void applySettingsFromImage() = 0;
  // A read's answer is about to replace the image: what the window shows and
  // has not taken yet (typing in a cell) is taken now or never.
  virtual void imageAboutToBeReplaced() {}
  virtual void showShownKey() = 0;
  virtual void ShowNoResponse() = 0;
  // A run has begun or ended.
  virtual void runActiveChanged(bool active) = 0;
  // The run has ended; on the failure paths this comes just before the box.
  virtual void runEnded(const RunOutcome& outcome) = 0;
};

class TransferRuns {
 public:
  TransferRuns(FlashImage& image, SerialPort& port, RunHost& host) : image_(image), port_(port), host_(host) {}

  // A start command while a run is active does nothing, so that the two runs
  // never share the line and none is abandoned half-way.
  // Programming: the handshake, then one write frame per write tick, then
  // the verification's read-back ticks.
  void startProgramming();
  void writeTick();
  void verifyTick();
  // Reading: the handshake, then the read ticks.
  void startRead();
  // Comparing: the read run, with the same ticks and frames, whose answer
  // is compared with the image as collected after the handshake. The image
  // is not replaced.
  void startCompare();
  // The ticks of a read or a comparison.
  void readTick();
  // Ends an active run at once (between ticks): its timers stop and nothing
  // more is sent. Reported as Stopped.
  void stop();

  bool active() const { return phase_ != Phase::Idle; }
  bool comparing() const { return phase_ == Phase::Comparing; }
  // A read or a comparison: the device's answer comes back to the window.
  bool reading() const { return phase_ == Phase::Reading || phase_ == Phase::Comparing; }

  std::int32_t WritePos = 0;
  std::int32_t TransferTicks = 0;

 private:
  enum class Phase { Idle, Writing, Verifying, Reading, Comparing };

  void setPhase(Phase phase);
  // Reading or Comparing.
  void startReadPhase(Phase phase);
  // The end of a comparison's whole answer.
  void finishComparison(RunOutcome compared);
  // The handshake; when no device answers, the run is stopped and reported.
  // An acknowledgement that missed its read window still counts when it
  // has come by the end of the pause after the handshake; `paused` then
  // tells that the pause is over.
  bool deviceAnswers(bool* paused);
  // The acknowledgement of the frame that has just gone out. Nothing within
  // the read window is not yet silence: the machine may have stalled, or
  // the reply was delivered late (a busy PC, a USB adapter's latency). The
  // next tick judges it (takeOwedAck) before anything more is sent.
  void awaitAck();
  // True when the owed acknowledgement has come; otherwise the run ends.
  bool takeOwedAck();
  // Milliseconds from the frame's going out to its acknowledgement's arrival.
  double ackMs() const;
  void noteAck(double ms, bool late);
  void failWrite(std::optional<std::uint8_t> wrongReply);
  // The write phase's end: the closing sync and the verification's start.
  void startVerification();
  void failNoResponse(bool enableReadButton, const RunOutcome& outcome);
  // Sent on the request tick of the read-back. A reply that came after its
  // read window (a late closing reply) would otherwise become the first byte
  // of the answer.
  void sendReadRequest();
  void noteFrameStart();
  RunOutcome outcome(RunOutcome::End end) const;

  FlashImage& image_;
  SerialPort& port_;
  RunHost& host_;
  Phase phase_ = Phase::Idle;
  // What this programming run sends and verifies, or what this comparison
  // compares with: the image as collected at its start, whatever the window
  // does to its own image meanwhile.
  FlashImage expected_;
  // When the last write frame's first byte went out, and the gaps so far.
  std::chrono::steady_clock::time_point lastFrameAt_;
  double minFrameGapMs_ = 0;
  double maxFrameGapMs_ = 0;
  // The last frame's acknowledgement did not come within its read window.
  bool ackOwed_ = false;
  // When the last frame had gone out: its acknowledgement's time counts from here.
  std::chrono::steady_clock::time_point ackFrom_;
  double slowestAckMs_ = 0;
  int lateAcks_ = 0;
};

}  // namespace zelbrix
