// The production station without a window: an ordered list of slots, one
// port each, every slot running on its own on the gang's engine; the image
// they program or compare; counters; and the production record of every run
// that ends, written from a thread of its own and never dropped (records
// that cannot be written wait and are tried again), then shipped to the
// plant's database when there is one (RecordPipeline).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "image/flash_image.h"
#include "link/port_names.h"
#include "gang_run.h"
#include "production_record.h"
#include "record_db.h"
#include "record_pipeline.h"
#include "record_report.h"

namespace zelbrix {

// Why the station refuses a change of its slots, its record file or its
// database: the window words it in its language, english() for logs.
struct StationRefusal {
  enum class Kind {
    None,
    SlotsRunning,         // slots are running
    Port,                 // a port cannot be a slot: `port`
    SlotsNotStored,       // the settings file did not take the slots: `store`
    RecordFile,           // records cannot be appended to `file`: `record`
    RecordFileNotStored,  // the settings file did not take the record file: `store`
    Database,             // the URL cannot be used: `url`
    DatabaseNotStored,    // the settings file did not take the URL: `store`
  };
  Kind kind = Kind::None;
  PortProblem port;
  StoreFailure store;
  QString file;
  RecordWriteFailure record;
  UrlProblem url;
  QString english() const;
};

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
    // Where and why records of this slot's runs are not written yet; kind
    // None once they are.
    QString recordFailedPath;
    RecordWriteFailure recordFailure;
    // The image the run going (or the last one) works with.
    QString imagePath;
    QString imageSha256;
    bool imageUnsaved = false;
  };

  // `makePort` makes each run's port (a serial port unless tests say
  // otherwise); `records` says how records are written and shipped (tests
  // retry sooner).
  ProductionStation(PortChoiceStore& store, PortRun::PortFactory makePort = {}, QObject* parent = nullptr);
  ProductionStation(PortChoiceStore& store, PortRun::PortFactory makePort, const RecordPipeline::Options& records,
                    QObject* parent = nullptr);
  // Runs still going are stopped between two ticks and recorded, and every
  // record is written (or kept) before it returns.
  ~ProductionStation() override;

  // ---- the image
  bool hasImage() const { return hasImage_; }
  const FlashImage& image() const { return image_; }
  // The file it came from; empty for an image with no file of its own.
  const QString& imagePath() const { return imagePath_; }
  const QString& imageSha256() const { return imageSha_; }
  // The image is not what its file holds (the editor's copy with unsaved
  // edits, or no file at all); its records say so.
  bool imageUnsaved() const { return imageUnsaved_; }
  // Runs under way keep the image they started with.
  void setImage(const FlashImage& image, const QString& path, bool unsaved = false);

  // ---- slots
  int slotCount() const { return int(slots_.size()); }
  const Slot& slot(int index) const { return slots_[std::size_t(index)]; }
  QStringList ports() const;
  // Replaces the slots; refused, with the reason, while a run goes, or when
  // a port leads nowhere or to a device another slot has (as the command
  // line refuses the same port twice). Stored in the settings file.
  bool setPorts(const QStringList& ports, StationRefusal* refusal);
  // Why these ports cannot be the slots; kind None when they can.
  PortProblem portsProblem(const QStringList& ports) const;
  // The device a port leads to; empty when it leads nowhere.
  QString devicePathOf(const QString& port) const;
  // The stored slots. A stored port that cannot be used is left out; the
  // result then says which and why, one each.
  std::vector<PortProblem> loadPorts();

  RunCommand command() const { return command_; }
  // Program and verify, or verify only; for runs started from now on.
  void setCommand(RunCommand command) { command_ = command; }

  // The device another part of the program holds open (the editor's port),
  // empty when none: a slot leading to it is refused at its start.
  void setHeldDevice(std::function<QString()> heldDevice) { heldDevice_ = std::move(heldDevice); }

  // ---- runs
  // Starts the slot's run; false, and nothing done, when it is running, out
  // of range, there is no image, or the station is closing.
  bool start(int index);
  // Starts every idle slot; how many were started.
  int startIdle();
  // Asks every run going to stop between two ticks; each ends as interrupted.
  void stopAll();
  int runningCount() const;
  bool anyRunning() const { return runningCount() > 0; }
  // While closing, no run starts.
  void setClosing(bool closing) { closing_ = closing; }
  bool closing() const { return closing_; }

  // ---- the record
  // Empty: the day's file in the application data folder.
  const QString& recordFile() const { return recordFile_; }
  bool setRecordFile(const QString& path, StationRefusal* refusal);
  // Where a record written now goes.
  QString recordPathNow() const;
  // Records whose writing has not come back yet.
  bool recordsBusy() const { return records_.writer().busy(); }
  // Records that could not be written (yet): how many, where and why, and
  // the file they are kept in meanwhile (empty: in memory only).
  int unwrittenCount() const { return records_.writer().unwrittenCount(); }
  const QString& unwrittenPath() const { return records_.writer().failedPath(); }
  const RecordWriteFailure& unwrittenFailure() const { return records_.writer().writeFailure(); }
  const QString& unwrittenKeptIn() const { return records_.writer().keptIn(); }
  void retryRecords() { records_.retry(); }

  // ---- the plant's database
  // Where every record is shipped after it is written; empty: nowhere.
  QString database() const { return records_.database() ? records_.database()->text() : QString(); }
  // Ships from now on (with what the record files hold that is not shipped
  // yet); empty: no more. Refused, with the reason, for a URL that cannot
  // be used (one with a password too). Stored in the settings file. Never
  // waits for the database, nor for the shipper it replaces.
  bool setDatabase(const QString& url, StationRefusal* refusal);
  // Why the database stored in the settings file is not used (it never
  // repeats a password); kind None when it is, or none is stored.
  const UrlProblem& databaseRefused() const { return databaseRefused_; }
  // Records not in the database yet (those not written yet among them), the
  // last error, and lines set aside.
  RecordShipper::Status databaseStatus() const { return records_.databaseStatus(); }

  // ---- counters since the station opened, or since the last reset
  const RunCounts& counts() const { return counts_; }
  int okCount() const { return counts_.ok; }
  int failedCount() const { return counts_.failed; }
  // Devices ok or failed, that ended in the last hour; runs stopped or
  // never started are no devices.
  double devicesPerHour(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
  void resetCounters();

 signals:
  // The slot's state or progress changed (as often as the runs tick).
  void slotChanged(int index);
  void slotsReplaced();
  void recordFileChanged();
  void countersChanged();
  // Records were written, or an attempt failed: unwrittenCount() and the
  // slots' recordError are up to date.
  void recordsChanged();
  // The record file lies on a network file system and holds other hosts'
  // lines: appends from two machines can overwrite each other there.
  void recordFileShared(const QString& path, const QStringList& hosts);
  // Records waiting for the database, or its last error, changed.
  void databaseStatusChanged();
  // No run is going any more.
  void allStopped();

 private:
  void progressed(int index, RunPhase phase, int done);
  void finished(int index, const PortRunReport& report);
  void record(int index);
  void recordsAttempted(const QList<quint64>& written);

  PortChoiceStore& store_;
  GangRun gang_;
  std::vector<Slot> slots_;
  FlashImage image_;
  bool hasImage_ = false;
  QString imagePath_;
  QString imageSha_;
  bool imageUnsaved_ = false;
  RunCommand command_ = RunCommand::Program;
  std::function<QString()> heldDevice_;
  bool closing_ = false;
  QString recordFile_;
  // The slot of each record not written yet, by the writer's id.
  std::map<quint64, int> recordSlots_;
  RunCounts counts_;
  UrlProblem databaseRefused_;
  std::deque<QDateTime> ends_;
  QDateTime countingSince_;
  // Last: it is the last to go, and writes what the runs' ends handed it.
  RecordPipeline records_;
};

}  // namespace zelbrix
