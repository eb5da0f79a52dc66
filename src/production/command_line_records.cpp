#include "command_line_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "record_shipper.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

RecordPipeline::Options commandLineOptions(const QString& log) {
  RecordPipeline::Options options;
  options.writer.file = log;
  options.writer.dailyFolder = CommandLineRecords::stationFolder();
  options.writer.threaded = false;
  // What is not written at the end is said, not kept.
  options.writer.keepUnwritten = false;
  // libpq's least: the wait at the end stays short.
  options.shipping.connectSeconds = 2;
  return options;
}

}  // namespace

QString CommandLineRecords::stationFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"zelbrix"_s);
}

CommandLineRecords::CommandLineRecords(const QString& log, const std::optional<DatabaseUrl>& database, Say say)
    : pipeline_(commandLineOptions(log)), say_(std::move(say)) {
  QObject::connect(&pipeline_, &RecordPipeline::attempted, &pipeline_, [this](const QList<quint64>& written) {
    for (quint64 id : written) {
      const auto late = late_.find(id);
      if (late == late_.end()) continue;
      say_(QCoreApplication::translate("zelbrix-cli",
                                       "zelbrix-cli: %1: the record of %2 was written at a later attempt\n")
               .arg(late->second.file, late->second.port));
      late_.erase(late);
    }
  });
  QObject::connect(&pipeline_, &RecordPipeline::databaseStatusChanged, &pipeline_, [this] {
    const RecordShipper::Status status = pipeline_.databaseStatus();
    if (databaseErrorSaid_ || status.lastError.isEmpty()) return;
    databaseErrorSaid_ = true;
    say_(u"zelbrix-cli: %1\n"_s.arg(RecordShipper::statusText(status)));
  });
  pipeline_.setDatabase(database);
}

QString CommandLineRecords::shownFile() const {
  const QString& failed = pipeline_.writer().failedPath();
  return QDir::toNativeSeparators(failed.isEmpty() ? pipeline_.file() : failed);
}

void CommandLineRecords::add(const QJsonObject& record, const QString& port) {
  // Written before add() returns; a record that waits waits behind those
  // before it, and is tried again before the next one and every few seconds.
  const quint64 id = pipeline_.add(record);
  if (!pipeline_.writer().isUnwritten(id)) return;
  // The run's own result stands; only the exit status tells of the record.
  late_[id] = {shownFile(), port};
  say_(QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 could not be written: %3\n")
           .arg(shownFile(), port, pipeline_.writer().failure()));
}

bool CommandLineRecords::sayUnwritten() {
  pipeline_.retry();
  const RecordWriter& writer = pipeline_.writer();
  const int unwritten = writer.unwrittenCount();
  if (unwritten == 0) return true;
  const QString count =
      unwritten == 1 ? QCoreApplication::translate("zelbrix-cli", "1 record could not be written")
                     : QCoreApplication::translate("zelbrix-cli", "%1 records could not be written").arg(unwritten);
  say_(QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: %2 (%3); here they are, one JSON line each:\n")
           .arg(shownFile(), count, writer.failure()));
  for (const QByteArray& line : writer.unwrittenLines()) say_(QString::fromUtf8(line));
  return false;
}

bool CommandLineRecords::finish() {
  const bool written = sayUnwritten();
  if (!pipeline_.database()) return written;
  const RecordShipper::Finish left = pipeline_.finish(kShipAtExitMs);
  const RecordShipper::Status status = pipeline_.databaseStatus();
  if (left.waiting > 0) {
    QStringList files;
    for (const QString& file : left.files) files << QDir::toNativeSeparators(file);
    const QString why =
        left.timedOut || status.lastError.isEmpty()
            ? QCoreApplication::translate("zelbrix-cli", "no answer within %1 s").arg(kShipAtExitMs / 1000)
            : status.lastError;
    say_(QCoreApplication::translate(
             "zelbrix-cli", "zelbrix-cli: database: %1 could not be shipped (%2); they stay in %3 for the next ship\n")
             .arg(left.waiting == 1 ? QCoreApplication::translate("zelbrix-cli", "1 record")
                                    : QCoreApplication::translate("zelbrix-cli", "%1 records").arg(left.waiting),
                  why, files.join(u", "_s)));
  } else if (databaseErrorSaid_) {
    say_(QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: database: every record shipped\n"));
  }
  if (status.setAside > 0)
    say_(QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: database: %1 set aside, not shipped: %2\n")
             .arg(status.setAside == 1 ? QCoreApplication::translate("zelbrix-cli", "1 line")
                                       : QCoreApplication::translate("zelbrix-cli", "%1 lines").arg(status.setAside),
                  status.firstSetAside));
  return written;
}

}  // namespace zelbrix
