#include "record_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "cli_common.h"
#include "command_table.h"
#include "console.h"
#include "files/image_file.h"
#include "production/record_report.h"
#include "production/record_db.h"
#include "production/record_shipper.h"
#include "production/record_spool.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

constexpr int kShipBatch = 1000;
constexpr int kConnectSeconds = 10;

int databaseError(const QString& error) {
  say(stderr, u"zelbrix-cli: %1\n"_s.arg(error));
  return kExitFailed;
}

std::optional<DatabaseUrl> databaseUrl(const QString& text, int* status) {
  QString error;
  auto url = parseDatabaseUrl(text, &error);
  if (!url) *status = usageError(error);
  return url;
}

// Ships one file from its start and says what became of it; an exit
// status other than kExitOk when the file or the database failed, or the
// database refused a record (the others are shipped all the same).
int shipFile(RecordDatabase& db, const QString& path) {
  qint64 offset = 0;
  int lines = 0;
  int records = 0;
  int stored = 0;
  std::vector<SpoolBatch::Invalid> invalid;
  std::vector<SpoolBatch::Invalid> refused;
  auto shipped = [&] {
    QStringList out{QCoreApplication::translate("zelbrix-cli", "%1: %2 shipped (%3 new, %4 stored already)")
                        .arg(QDir::toNativeSeparators(path),
                             records == 1 ? QCoreApplication::translate("zelbrix-cli", "1 record")
                                          : QCoreApplication::translate("zelbrix-cli", "%1 records").arg(records))
                        .arg(stored)
                        .arg(records - stored)};
    if (!invalid.empty())
      out << (invalid.size() == 1
                  ? QCoreApplication::translate("zelbrix-cli", "  1 line is not a valid record and was left out:")
                  : QCoreApplication::translate("zelbrix-cli", "  %1 lines are not valid records and were left out:")
                        .arg(invalid.size()));
    for (const SpoolBatch::Invalid& bad : invalid)
      out << u"    %1:%2: %3"_s.arg(QDir::toNativeSeparators(path)).arg(bad.line).arg(bad.reason);
    if (!refused.empty())
      out << (refused.size() == 1
                  ? QCoreApplication::translate("zelbrix-cli", "  1 record was refused by the database and set aside:")
                  : QCoreApplication::translate("zelbrix-cli",
                                                "  %1 records were refused by the database and set aside:")
                        .arg(refused.size()));
    for (const SpoolBatch::Invalid& bad : refused)
      out << u"    %1:%2: %3"_s.arg(QDir::toNativeSeparators(path)).arg(bad.line).arg(bad.reason);
    say(stdout, out.join(u'\n') + u'\n');
  };
  for (;;) {
    const ShipStep step = shipLines(db, path, offset, lines, kShipBatch, true, -1, 0);
    stored += step.inserted;
    records += step.records;
    offset = step.end;
    lines += step.lines;
    invalid.insert(invalid.end(), step.invalid.begin(), step.invalid.end());
    refused.insert(refused.end(), step.refused.begin(), step.refused.end());
    if (!step.error.isEmpty()) {
      shipped();
      return step.fileFailed ? fileError(path, step.error) : databaseError(step.error);
    }
    if (step.lines == 0) break;
  }
  shipped();
  return refused.empty() ? kExitOk : kExitFailed;
}

}  // namespace

int reportCommand(const QStringList& files, const QString& database, const RecordFilter& filter, bool asJson) {
  RecordSummary summary;
  if (!database.isEmpty()) {
    int status = kExitOk;
    const auto url = databaseUrl(database, &status);
    if (!url) return status;
    RecordDatabase db(*url, kConnectSeconds);
    QString error;
    if (!db.open(&error) || !summarizeDatabase(db, filter, summary, &error)) return databaseError(error);
  } else {
    std::vector<RecordEntry> entries;
    std::vector<InvalidRecordLine> invalid;
    QString failedPath;
    QString error;
    if (!readRecordFiles(files, entries, invalid, &failedPath, &error)) return fileError(failedPath, error);
    summary = summarizeRecords(filterRecords(std::move(entries), filter));
    summary.invalid = std::move(invalid);
  }
  say(stdout, asJson ? json(recordSummaryJson(summary), QJsonDocument::Indented) : recordSummaryText(summary));
  return kExitOk;
}

int initDatabaseCommand(const QString& database) {
  int status = kExitOk;
  const auto url = databaseUrl(database, &status);
  if (!url) return status;
  RecordDatabase db(*url, kConnectSeconds);
  bool created = false;
  QString error;
  if (!db.initSchema(&created, &error)) return databaseError(error);
  say(stdout, created ? QCoreApplication::translate("zelbrix-cli", "%1: made production_records (schema version %2)\n")
                            .arg(url->text())
                            .arg(kRecordSchemaVersion)
                      : QCoreApplication::translate("zelbrix-cli",
                                                    "%1: production_records is there at schema version %2; "
                                                    "nothing changed\n")
                            .arg(url->text())
                            .arg(kRecordSchemaVersion));
  return kExitOk;
}

int shipCommand(const QString& database, const QStringList& files) {
  int status = kExitOk;
  const auto url = databaseUrl(database, &status);
  if (!url) return status;
  // Every file is checked before anything is shipped.
  for (const QString& path : files) {
    QFile file;
    qint64 size = 0;
    QString error;
    if (!openRegularFile(path, file, &size, &error)) return fileError(path, error);
  }
  RecordDatabase db(*url, kConnectSeconds);
  QString error;
  if (!db.open(&error) || !db.checkSchema(&error)) return databaseError(error);
  for (const QString& path : files)
    if (const int shipped = shipFile(db, path); shipped != kExitOk) return shipped;
  return kExitOk;
}

int runReport(const Invocation& in) {
  const bool database = in.isSet(&Options::db);
  if (in.arguments.isEmpty() && !database)
    return usageError(QCoreApplication::translate("zelbrix-cli", "report takes one or more record files, or --db URL"));
  if (!in.arguments.isEmpty() && database)
    return usageError(QCoreApplication::translate("zelbrix-cli", "report takes record files or --db URL, not both"));
  RecordFilter filter;
  for (const OptionOf option : {&Options::since, &Options::until}) {
    if (!in.isSet(option)) continue;
    const QDate day = QDate::fromString(in.value(option), Qt::ISODate);
    if (!day.isValid())
      return usageError(QCoreApplication::translate("zelbrix-cli", "--%1 takes a day as YYYY-MM-DD, not '%2'")
                            .arg((in.options.*option).names().constFirst(), in.value(option)));
    (option == &Options::since ? filter.since : filter.until) = day;
  }
  filter.host = in.value(&Options::host);
  return reportCommand(in.arguments, in.value(&Options::db), filter, in.isSet(&Options::json));
}

int runRecords(const Invocation& in) {
  QStringList files = in.arguments;
  const QString action = files.isEmpty() ? QString() : files.takeFirst();
  if (action != u"init-db"_s && action != u"ship"_s)
    return usageError(QCoreApplication::translate("zelbrix-cli", "records takes init-db or ship"));
  if (!in.isSet(&Options::db))
    return usageError(QCoreApplication::translate("zelbrix-cli", "records %1 needs --db URL").arg(action));
  if (action == u"init-db"_s) {
    if (!files.isEmpty()) return usageError(QCoreApplication::translate("zelbrix-cli", "records init-db takes no files"));
    return initDatabaseCommand(in.value(&Options::db));
  }
  if (files.isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "records ship takes one or more record files"));
  return shipCommand(in.value(&Options::db), files);
}

}  // namespace zelbrix::cli
