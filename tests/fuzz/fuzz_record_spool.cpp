// A record file as the plant database's spool, and what is read beside it:
// shipping takes a line as a row exactly when `report` takes it as a record
// (batch by batch, every line once, in order; a record_id counted once), a
// row's record_id is a UUID and the same line always gets the same one; the
// state file beside it never says more was shipped than a stored state of
// this database can say; and a database URL that is taken never holds a
// password and reads back as itself.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <set>

#include "fuzz_support.h"
#include "production/record_db.h"
#include "production/record_report.h"
#include "production/record_spool.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

void checkSpool(const QString& path, const QByteArray& bytes) {
  std::vector<RecordEntry> entries;
  std::vector<InvalidRecordLine> invalid;
  QString failedPath;
  QString error;
  FUZZ_CHECK(readRecordFiles({path}, entries, invalid, &failedPath, &error));
  std::set<int> notRecords;
  for (const InvalidRecordLine& bad : invalid) notRecords.insert(bad.line);

  // In batches of three records, as the shipper reads, from the start.
  qint64 offset = 0;
  int lines = 0;
  int records = 0;
  std::set<int> refused;
  std::set<QString> ids;
  for (;;) {
    SpoolBatch batch;
    FUZZ_CHECK(readSpoolBatch(path, offset, lines, 3, true, batch, &error));
    if (batch.lines == 0) break;
    FUZZ_CHECK(batch.end > offset && batch.records <= 3);
    const QJsonArray rows = QJsonDocument::fromJson(batch.rows).array();
    FUZZ_CHECK(rows.size() == batch.records);
    for (const QJsonValue& row : rows) {
      const QString id = row.toObject().value(u"record_id"_s).toString();
      FUZZ_CHECK(!QUuid::fromString(id).isNull());
      ids.insert(id);
    }
    for (const SpoolBatch::Invalid& bad : batch.invalid) {
      FUZZ_CHECK(bad.line > lines && bad.line <= lines + batch.lines && !bad.reason.isEmpty());
      FUZZ_CHECK(refused.insert(bad.line).second);
    }
    records += batch.records;
    offset = batch.end;
    lines += batch.lines;
  }
  FUZZ_CHECK(offset == bytes.size());
  // A record in the file twice is stored once, and counted once.
  FUZZ_CHECK(records >= int(entries.size()) && int(ids.size()) == int(entries.size()));
  FUZZ_CHECK(refused == notRecords);

  // The same line shipped twice is the same record.
  for (const QByteArray& line : bytes.split('\n')) {
    QString reason;
    const auto first = shipRowOf(line, &reason);
    if (!first) continue;
    const auto again = shipRowOf(line, &reason);
    FUZZ_CHECK(again && again->value(u"record_id"_s) == first->value(u"record_id"_s));
  }
}

void checkState(const QString& recordFile, const QByteArray& bytes) {
  QFile state(shipStatePath(recordFile));
  FUZZ_CHECK(state.open(QIODevice::WriteOnly) && state.write(bytes) == bytes.size());
  state.close();
  const QString database = u"postgresql://zelbrix@db.plant/production"_s;
  const ShipState read = readShipState(recordFile, database);
  FUZZ_CHECK(read.database == database && read.offset >= 0 && read.lines >= 0 && read.lines <= read.offset);
  QFile::remove(shipStatePath(recordFile));
}

void checkUrl(const QByteArray& bytes) {
  QString error;
  const auto url = parseDatabaseUrl(QString::fromUtf8(bytes.left(512)), &error);
  if (!url) {
    FUZZ_CHECK(!error.isEmpty());
    return;
  }
  FUZZ_CHECK(!url->database.isEmpty() && !url->user.contains(u':'));
  const auto again = parseDatabaseUrl(url->text(), &error);
  FUZZ_CHECK(again && again->text() == url->text());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::scratchFile(bytes, ".jsonl");
  checkSpool(path, bytes);
  checkState(path, bytes);
  QFile::remove(path);
  checkUrl(bytes);
  return 0;
}
