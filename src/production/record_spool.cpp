#include "record_spool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>
#include <limits>

#include "production_record.h"
#include "record_report.h"
#include "record_id.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Fields taken as they are when they have the column's type; anything else
// (another type, a field of a later program) goes to `extra`, so nothing of
// a record is lost on its way.
const QStringList kTextFields{u"device"_s, u"command"_s, u"message"_s, u"output"_s, u"program_version"_s};
const QStringList kIntegerFields{u"bytes_received"_s, u"differences"_s};
const QStringList kJsonFields{u"first_differences"_s, u"frame_gap_ms"_s};
// Fields that parseRecordLine() has checked and the row takes from its entry.
const QStringList kCheckedFields{u"record_id"_s, u"time"_s,  u"host"_s,  u"slot"_s,    u"port"_s,
                                 u"image"_s,     u"image_sha256"_s, u"result"_s, u"seconds"_s};

bool isInteger(const QJsonValue& value) {
  const double d = value.toDouble();
  return value.isDouble() && d == std::floor(d) && std::abs(d) <= std::numeric_limits<int>::max();
}

}  // namespace

std::optional<QJsonObject> shipRowOf(const QByteArray& line, QString* reason) {
  const auto entry = parseRecordLine(line, reason);
  if (!entry) return std::nullopt;
  const QJsonObject record = QJsonDocument::fromJson(line).object();
  const QString id = recordIdOf(record, line, reason);
  if (id.isEmpty()) return std::nullopt;
  QJsonObject row{{u"record_id"_s, id},
                  {u"time"_s, entry->time.toUTC().toString(Qt::ISODateWithMs)},
                  {u"host"_s, entry->host},
                  {u"port"_s, entry->port},
                  {u"image"_s, entry->image},
                  {u"image_sha256"_s, entry->imageSha256},
                  {u"result"_s, entry->result},
                  {u"seconds"_s, entry->seconds}};
  if (entry->slot > 0) row.insert(u"slot"_s, entry->slot);
  QJsonObject extra;
  for (auto it = record.begin(); it != record.end(); ++it) {
    const QString& key = it.key();
    const QJsonValue& value = it.value();
    if (kTextFields.contains(key) && value.isString())
      row.insert(key, value);
    else if (kIntegerFields.contains(key) && isInteger(value))
      row.insert(key, value.toInteger());
    else if (kJsonFields.contains(key))
      row.insert(key, value);
    else if (!kCheckedFields.contains(key) ||
             ((key == u"host"_s || key == u"image"_s || key == u"image_sha256"_s) && !value.isString()))
      extra.insert(key, value);
  }
  if (!extra.isEmpty()) row.insert(u"extra"_s, extra);
  return row;
}

bool readSpoolBatch(const QString& path, qint64 offset, int linesBefore, int maxRecords, bool takeUnended,
                    SpoolBatch& batch, QString* error, qint64 limit) {
  batch = SpoolBatch{};
  batch.end = offset;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
    if (error) *error = file.errorString();
    return false;
  }
  QJsonArray rows;
  while (batch.records < maxRecords && !file.atEnd()) {
    const QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError) break;
    if ((!line.endsWith('\n') && !takeUnended) || (limit >= 0 && batch.end + line.size() > limit)) break;
    ++batch.lines;
    batch.end += line.size();
    const QByteArray record = line.trimmed();
    if (record.isEmpty()) continue;
    QString reason;
    if (auto row = shipRowOf(record, &reason)) {
      rows.append(*row);
      ++batch.records;
    } else {
      batch.invalid.push_back({linesBefore + batch.lines, reason});
    }
  }
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  batch.rows = QJsonDocument(rows).toJson(QJsonDocument::Compact);
  return true;
}

std::optional<int> wholeLinesFrom(const QString& path, qint64 offset) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return std::nullopt;
  int lines = 0;
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(1 << 20);
    if (chunk.isEmpty()) return file.error() == QFileDevice::NoError ? std::optional(lines) : std::nullopt;
    lines += int(chunk.count('\n'));
  }
  return lines;
}

QString shipStatePath(const QString& recordFile) { return recordFile + u".shipped"_s; }

ShipState readShipState(const QString& recordFile, const QString& database) {
  ShipState state;
  state.database = database;
  QFile file(shipStatePath(recordFile));
  if (!file.open(QIODevice::ReadOnly)) return state;
  const QJsonObject stored = QJsonDocument::fromJson(file.read(64 * 1024)).object();
  const qint64 offset = stored.value(u"offset"_s).toInteger(-1);
  const qint64 lines = stored.value(u"lines"_s).toInteger(-1);
  if (stored.value(u"database"_s).toString() != database || offset < 0 || lines < 0 || lines > offset) return state;
  state.offset = offset;
  state.lines = int(lines);
  return state;
}

bool writeShipState(const QString& recordFile, const ShipState& state, QString* error) {
  QSaveFile file(shipStatePath(recordFile));
  const QByteArray text = QJsonDocument(QJsonObject{{u"database"_s, state.database},
                                                    {u"offset"_s, state.offset},
                                                    {u"lines"_s, state.lines}})
                              .toJson(QJsonDocument::Compact) +
                          '\n';
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    if (error) *error = u"%1: %2"_s.arg(shipStatePath(recordFile), file.errorString());
    return false;
  }
  return true;
}

QStringList unshippedRecordFiles(const QString& folder, const QString& database) {
  QStringList files;
  const QDir dir(folder);
  // The day's name sorts by date.
  for (const QString& name : dir.entryList({u"production-*.jsonl"_s}, QDir::Files, QDir::Name)) {
    const QString path = dir.filePath(name);
    if (!QFileInfo::exists(shipStatePath(path))) continue;
    const ShipState state = readShipState(path, database);
    if (wholeLinesFrom(path, state.offset).value_or(0) > 0) files << path;
  }
  return files;
}

}  // namespace zelbrix
