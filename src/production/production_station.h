// The production station without a window: an ordered list of slots, one
// port each, every slot running on its own on the gang's engine; the image
// they program or compare; counters; and the production record of every run
// that ends.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "image/flash_image.h"
#include "gang_run.h"
#include "record_shipper.h"

namespace zelbrix {

class PortChoiceStore;

// Devices ended per hour over the last hour: those that ended in the hour
// before `now`, scaled to an hour when the counting began less than an
// hour ago (and at least a minute, so that the first device does not count
// as thousands).
double devicesPerHour(const std::deque<QDateTime>& ends, const QDateTime& since, const QDateTime& now);

class ProductionStation final : public QObject {
  Q_OBJECT
 public:
  struct Slot {
    QString port;        // as given
    QString devicePath;  // what it leads to
    bool running = false;
    RunPhase phase = RunPhase::Starting;
    int done = 0;  // of 128
    RunCommand command = RunCommand::Program;
    // How the last run here ended; none before the first.
    std::optional<PortRunReport> last;
    // Why that run's record could not be written; empty when it was.
    QString recordError;
    // The image the run going (or the last one) works with.
    QString imagePath;
    QString imageSha256;
  };

  // `makePort` makes each run's port (a serial port unless tests say otherwise).
  ProductionStation(PortChoiceStore& store, PortRun::PortFactory makePort = {}, QObject* parent = nullptr);
  ~ProductionStation() override;

  // ---- the image
  bool hasImage() const { return hasImage_; }
  const FlashImage& image() const { return image_; }
  // The file it came from; empty for an image with no file of its own.
  const QString& imagePath() const { return imagePath_; }
  const QString& imageSha256() const { return imageSha_; }
  // Runs under way keep the image they started with.
  void setImage(const FlashImage& image, const QString& path);

  // ---- slots
  int slotCount() const { return int(slots_.size()); }
  const Slot& slot(int index) const { return slots_[std::size_t(index)]; }
  QStringList ports() const;
  // Replaces the slots; refused, with the reason, while a run goes, or when
  // a port leads nowhere or to a device another slot has (as the command
  // line refuses the same port twice). Stored in the settings file.
  bool setPorts(const QStringList& ports, QString* error);
  // Why these ports cannot be the slots; empty when they can.
  QString portsProblem(const QStringList& ports) const;
  // The device a port leads to; empty when it leads nowhere.
  QString devicePathOf(const QString& port) const;
  // The stored slots. A stored port that cannot be used is left out; the
  // result then says which and why.
  QString loadPorts();

  RunCommand command() const { return command_; }
  // Program and verify, or verify only; for runs started from now on.
  void setCommand(RunCommand command) { command_ = command; }

  // The device another part of the program holds open (the editor's port),
  // empty when none: a slot leading to it is refused at its start.
  void setHeldDevice(std::function<QString()> heldDevice) { heldDevice_ = std::move(heldDevice); }

  // ---- runs
  // Starts the slot's run; false, and nothing done, when it is running, out
  // of range or there is no image.
  bool start(int index);
  // Starts every idle slot; how many were started.
  int startIdle();
  // Asks every run going to stop between two ticks; each ends as interrupted.
  void stopAll();
  int runningCount() const;
  bool anyRunning() const { return runningCount() > 0; }

  // ---- the record
  // Empty: the day's file in the application data folder.
  const QString& recordFile() const { return recordFile_; }
  bool setRecordFile(const QString& path, QString* error);
  // Where a record written now goes.
  QString recordPathNow() const;

  // ---- the plant's database
  // Where every record is shipped after it is written; empty: nowhere.
  QString database() const { return shipper_ ? shipper_->database().text() : QString(); }
  // Ships from now on (with what the record files hold that is not shipped
  // yet); empty: no more. Refused, with the reason, for a URL that cannot
  // be used (one with a password too). Stored in the settings file.
  bool setDatabase(const QString& url, QString* error);
  RecordShipper::Status databaseStatus() const {
    return shipper_ ? shipper_->status() : RecordShipper::Status{};
  }

  // ---- counters since the station opened, or since the last reset
  int okCount() const { return ok_; }
  int failedCount() const { return failed_; }
  double devicesPerHour(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
  void resetCounters();

 signals:
  // The slot's state or progress changed (as often as the runs tick).
  void slotChanged(int index);
  void slotsReplaced();
  void recordFileChanged();
  void countersChanged();
  // A run's record could not be written; the slot's recordError says why.
  void recordFailed(int index, const QString& error);
  void recordWritten(int index);
  // Records waiting for the database, or its last error, changed.
  void databaseStatusChanged();
  // No run is going any more.
  void allStopped();

 private:
  void progressed(int index, RunPhase phase, int done);
  void finished(int index, const PortRunReport& report);
  void record(int index);
  void startShipping(const DatabaseUrl& url);

  PortChoiceStore& store_;
  GangRun gang_;
  std::vector<Slot> slots_;
  FlashImage image_;
  bool hasImage_ = false;
  QString imagePath_;
  QString imageSha_;
  RunCommand command_ = RunCommand::Program;
  std::function<QString()> heldDevice_;
  QString recordFile_;
  std::unique_ptr<RecordShipper> shipper_;
  int ok_ = 0;
  int failed_ = 0;
  std::deque<QDateTime> ends_;
  QDateTime countingSince_;
};

}  // namespace zelbrix
