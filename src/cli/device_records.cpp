#include "device_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "cli_common.h"
#include "console.h"
#include "device_command.h"
#include "image/image_report.h"
#include "link/port_names.h"
#include "production/production_record.h"
#include "production/record_shipper.h"
#include "production/record_spool.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// The command line waits this long for the database before it exits.
constexpr int kShipAtExitMs = 5000;

// The production station's record of the day: its folder is named after the
// editor, whatever this program is called.
QString stationRecordPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(u"zelbrix/"_s + QFileInfo(dailyRecordPath(QDate::currentDate())).fileName());
}

}  // namespace

DeviceRecords::DeviceRecords(const DeviceJob& job, const Engine& engine, QString imageSha256, std::size_t ports)
    : job_(job), engine_(engine), imageSha256_(std::move(imageSha256)), ports_(ports), log_(job.log) {
  retry_.setInterval(kRecordRetryMs);
  QObject::connect(&retry_, &QTimer::timeout, [this] { writeWaiting(); });
}

DeviceRecords::~DeviceRecords() = default;

std::optional<int> DeviceRecords::prepare() {
  std::optional<DatabaseUrl> database;
  if (!job_.recordDb.isEmpty()) {
    QString error;
    database = parseDatabaseUrl(job_.recordDb, &error);
    if (!database) return usageError(error);
    if (log_.isEmpty()) {
      log_ = stationRecordPath();
      QDir().mkpath(QFileInfo(log_).absolutePath());
    }
  }
  if (!log_.isEmpty()) {
    QString error;
    if (!recordFileUsable(log_, &error))
      return fileError(log_, QCoreApplication::translate("zelbrix-cli", "the record cannot be written: ") + error);
  }
  records_.setFile(log_);
  // Records go to the file first; the shipper, in its own thread, takes them
  // from there to the database and never holds up a run.
  if (database) {
    RecordShipper::Options options;
    options.connectSeconds = 2;  // libpq's least: the wait at the end stays short
    shipper_ = std::make_unique<RecordShipper>(*database, options);
    // What an earlier command left waiting in the station's folder goes first.
    if (job_.log.isEmpty())
      for (const QString& left : unshippedRecordFiles(QFileInfo(log_).absolutePath(), database->text()))
        shipper_->watch(left);
    shipper_->watch(log_);
    QObject::connect(shipper_.get(), &RecordShipper::statusChanged, shipper_.get(),
                     [this](int waiting, const QString& lastError) {
                       if (shipErrorSaid_ || lastError.isEmpty()) return;
                       shipErrorSaid_ = true;
                       say(engine_.err, u"zelbrix-cli: %1\n"_s.arg(RecordShipper::statusText({waiting, lastError, 0})));
                     });
  }
  return std::nullopt;
}

// Records go in the order the runs ended; one that cannot be written
// waits, with those after it, and is tried again before the next record,
// every few seconds and at the end. What is still unwritten then is
// printed on stderr, so that no record is lost.
void DeviceRecords::writeWaiting() {
  const auto written = records_.writeWaiting();
  // The database gets them from the file, in the shipper's own thread.
  if (shipper_ && !written.empty()) shipper_->wake();
  for (quint64 id : written) {
    const auto late = failedRecords_.find(id);
    if (late == failedRecords_.end()) continue;
    say(engine_.err,
        QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 was written at a later attempt\n")
            .arg(QDir::toNativeSeparators(log_), shown(late->second)));
    failedRecords_.erase(late);
  }
  if (records_.empty())
    retry_.stop();
  else if (!retry_.isActive())
    retry_.start();
}

void DeviceRecords::sayUnwritten() {
  if (records_.empty()) return;
  const QString count =
      records_.size() == 1
          ? QCoreApplication::translate("zelbrix-cli", "1 record could not be written")
          : QCoreApplication::translate("zelbrix-cli", "%1 records could not be written").arg(records_.size());
  say(engine_.err,
      QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: %2 (%3); here they are, one JSON line each:\n")
          .arg(QDir::toNativeSeparators(log_), count, records_.failure()));
  for (const RecordQueue::Waiting& record : records_.waiting()) say(engine_.err, QString::fromUtf8(record.line));
}

void DeviceRecords::add(int index, const PortRunReport& report) {
  if (log_.isEmpty()) return;
  RecordContext context;
  if (ports_ > 1) context.slot = index + 1;
  if (job_.command == RunCommand::Read) {
    if (!report.output.isEmpty()) context.image = QFileInfo(report.output).absoluteFilePath();
    if (report.bytesReceived == std::size_t(kImageSize)) context.imageSha256 = imageSha256(report.flash);
  } else {
    context.image = QFileInfo(job_.file).absoluteFilePath();
    context.imageSha256 = imageSha256_;
  }
  const quint64 id = nextRecord_++;
  records_.add(id, recordJson(report, context));
  writeWaiting();
  if (!records_.empty() && records_.waiting().back().id == id) {
    // The run's own result stands; only the exit status tells of the record.
    failedRecords_[id] = report.port;
    say(engine_.err,
        QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 could not be written: %3\n")
            .arg(QDir::toNativeSeparators(log_), shown(report.port), records_.failure()));
  }
}

void DeviceRecords::finish() {
  if (!shipper_) return;
  const int left = shipper_->finish(kShipAtExitMs);
  const RecordShipper::Status status = shipper_->status();
  if (left > 0)
    say(engine_.err,
        QCoreApplication::translate("zelbrix-cli",
                                    "zelbrix-cli: database: %1 could not be shipped (%2); they stay in "
                                    "%3 for the next ship\n")
            .arg(left == 1 ? QCoreApplication::translate("zelbrix-cli", "1 record")
                           : QCoreApplication::translate("zelbrix-cli", "%1 records").arg(left),
                 status.lastError.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "no answer within 5 s")
                                            : status.lastError,
                 QDir::toNativeSeparators(log_)));
  else if (shipErrorSaid_)
    say(engine_.err, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: database: every record shipped\n"));
}

}  // namespace zelbrix::cli
