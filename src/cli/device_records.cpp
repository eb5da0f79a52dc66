#include "device_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "cli_common.h"
#include "console.h"
#include "device_command.h"
#include "image/image_report.h"
#include "link/port_names.h"
#include "production/command_line_records.h"
#include "production/production_record.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

DeviceRecords::DeviceRecords(const DeviceJob& job, const Engine& engine, QString imageSha256, std::size_t ports)
    : job_(job), engine_(engine), imageSha256_(std::move(imageSha256)), ports_(ports) {}

DeviceRecords::~DeviceRecords() = default;

std::optional<int> DeviceRecords::prepare() {
  std::optional<DatabaseUrl> database;
  QString log = job_.log;
  if (!job_.recordDb.isEmpty()) {
    QString error;
    database = parseDatabaseUrl(job_.recordDb, &error);
    if (!database) return usageError(error);
    if (log.isEmpty()) {
      log = dailyRecordPath(QDate::currentDate(), CommandLineRecords::stationFolder());
      QDir().mkpath(QFileInfo(log).absolutePath());
    }
  }
  if (!log.isEmpty()) {
    QString error;
    if (!recordFileUsable(log, &error))
      return fileError(log, QCoreApplication::translate("zelbrix-cli", "the record cannot be written: ") + error);
    // Records go to the file first, and from there to the database (in a
    // thread of their own, never holding up a run).
    records_ = std::make_unique<CommandLineRecords>(job_.log, database,
                                                    [this](const QString& text) { say(engine_.err, text); });
  }
  return std::nullopt;
}

void DeviceRecords::add(int index, const PortRunReport& report) {
  if (!records_) return;
  RecordContext context;
  if (ports_ > 1) context.slot = index + 1;
  if (job_.command == RunCommand::Read) {
    if (!report.output.isEmpty()) context.image = QFileInfo(report.output).absoluteFilePath();
    if (report.bytesReceived == std::size_t(kImageSize)) context.imageSha256 = imageSha256(report.flash);
  } else {
    context.image = QFileInfo(job_.file).absoluteFilePath();
    context.imageSha256 = imageSha256_;
  }
  records_->add(recordJson(report, context), shown(report.port));
}

void DeviceRecords::sayUnwritten() {
  if (records_) allWritten_ = records_->sayUnwritten();
}

void DeviceRecords::finish() {
  if (records_) allWritten_ = records_->finish();
}

}  // namespace zelbrix::cli
