// One transfer run on one port without a window: the editor's run logic,
// frames and timers, driven from a thread of its own and reporting progress
// and its end as signals. Several of them make a gang.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../image/flash_image.h"
#include "../image/image_report.h"
#include "transfer_runs.h"

class QTimer;

namespace zelbrix {

enum class RunCommand { Program, Verify, Read };
enum class RunResult {
  Ok,
  PortUnavailable,
  NoResponse,
  VerifyFailed,
  Interrupted,
  OutputFailed,  // read: the flash came, but the output file could not be written
};
enum class RunPhase { Starting, Writing, Verifying, Reading };

QString commandName(RunCommand command);  // "program", "verify", "read"
QString resultName(RunResult result);     // "ok", "port-unavailable", ...
QString phaseName(RunPhase phase);        // "starting", "writing", ...

// Why a run ended as it did, for the window to word in its language; a
// report's message says the same in English (runCauseText), for records,
// JSON and the command line.
struct RunCause {
  enum class Kind {
    None,              // it ended well, or was stopped by whoever stopped it
    PortNotOpened,     // `open` tells why
    DeviceVanished,    // in `phase`, at `step` (the write frame, or the tick of the read-back)
    DeviceAnswers,     // the device's answers tell (`outcome`): none, a wrong one, a short one, bytes that differ
    PortHeldByEditor,  // the editor holds `device` open as its programming port
    NoThread,          // no thread could be started for the port
  };
  Kind kind = Kind::None;
  PortOpenFailure open;
  RunPhase phase = RunPhase::Starting;
  int step = 0;
  RunOutcome outcome;
  QString device;
};

struct PortRunRequest {
  QString port;        // as the user gave it
  QString devicePath;  // what it leads to
  RunCommand command = RunCommand::Program;
  FlashImage image;    // what to program, or what the flash must hold
};

struct PortRunReport {
  QString port;
  QString devicePath;
  RunCommand command = RunCommand::Program;
  RunResult result = RunResult::Interrupted;
  double seconds = 0;
  // When it ended, in UTC.
  QDateTime endedAt;
  std::size_t bytesReceived = 0;
  // Bytes of the flash that differ from the image (program and verify).
  std::vector<ByteDifference> differences;
  // Why it failed, and the same in English words; empty when it succeeded.
  RunCause cause;
  QString message;
  // The flash read (read, and verify).
  FlashImage flash;
  // The file the flash went into (read).
  QString output;
  // Shortest and longest time between two write frames as sent (program).
  double minFrameGapMs = 0;
  double maxFrameGapMs = 0;
  // The slowest acknowledgement in milliseconds after its frame, and how
  // many came after their read window but before the next frame was due.
  double slowestAckMs = 0;
  int lateAcks = 0;
};

// What paces a run in place of its own timers and sleep: a test that drives
// the ticks itself, on a clock of its own, calls PortRun::tick() when a
// started timer falls due.
class RunPacer {
 public:
  virtual ~RunPacer() = default;
  // As RunHost's timer calls: starting a running timer or stopping a stopped
  // one changes nothing; a running timer re-armed counts from now.
  virtual void start(RunTimer timer) = 0;
  virtual void stop(RunTimer timer) = 0;
  virtual void rearm(RunTimer timer) = 0;
  virtual void pause(int ms) = 0;
};

class PortRun final : public QObject, public RunHost {
  Q_OBJECT
 public:
  using PortFactory = std::function<std::unique_ptr<SerialPort>()>;

  // The port is made by `makePort` when the run starts, in the thread the run
  // lives in then.
  PortRun(PortRunRequest request, PortFactory makePort);
  ~PortRun() override;

  const PortRunRequest& request() const { return request_; }
  // A report that names the request's port, device and command, and nothing else.
  static PortRunReport reportFor(const PortRunRequest& request);

  // Opens the port and starts the run; the end comes as finished().
  Q_INVOKABLE void start();
  // Stops the run between two ticks and closes the port; it ends as
  // interrupted, with no message (the one who stops it knows why). Nothing
  // happens once it has ended.
  Q_INVOKABLE void interrupt();

  // Before start(): the run's ticks and pause come from `pacer` (not owned),
  // and it makes no timers of its own.
  void setPacer(RunPacer* pacer) { pacer_ = pacer; }
  // One tick of a run timer: what its timeout does.
  void tick(RunTimer timer);

 signals:
  // `done` counts frames acknowledged (writing) or ticks (reading,
  // verifying), of 128.
  void progressed(zelbrix::RunPhase phase, int done);
  void finished(const zelbrix::PortRunReport& report);

 public:
  // RunHost: the run's events, turned into signals and the report.
  void startRunTimer(RunTimer timer) override;
  void stopRunTimer(RunTimer timer) override;
  void rearmRunTimer(RunTimer timer) override;
  void setProgramButtonEnabled(bool) override {}
  void setReadButtonEnabled(bool) override {}
  void setStatus(const QString&) override {}
  void stepProgress() override;
  void resetProgress() override;
  void pause(int ms) override;
  void collectSettings() override {}
  void applySettingsFromImage() override {}
  void showShownKey() override {}
  void ShowNoResponse() override {}
  void runActiveChanged(bool) override {}
  void runEnded(const RunOutcome& outcome) override;

 private:
  void finish(RunResult result, const RunCause& cause = {});
  // The port found its device gone: the run ends as soon as the tick under
  // way (if any) is over, as port-unavailable, whatever the tick made of it.
  void deviceVanished();

  PortRunRequest request_;
  PortFactory makePort_;
  std::unique_ptr<SerialPort> port_;
  // The image the run works on: the request's image when programming and
  // verifying (a comparison leaves it as it is), the flash as read when reading.
  FlashImage image_;
  std::unique_ptr<TransferRuns> runs_;
  std::unique_ptr<RunTimers> timers_;
  RunPacer* pacer_ = nullptr;
  PortRunReport report_;
  QElapsedTimer clock_;
  RunPhase phase_ = RunPhase::Starting;
  int done_ = 0;
  bool ended_ = false;
  // Where the run was when its port became unavailable; none while it is there.
  std::optional<RunCause> vanished_;
};

}  // namespace zelbrix

Q_DECLARE_METATYPE(zelbrix::PortRunReport)
Q_DECLARE_METATYPE(zelbrix::RunPhase)
