#include "record_spool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCryptographicHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

// The bytes before the offset that tell one file from another.
constexpr qint64 kIdentityBytes = 4096;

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

std::optional<FileIdentity> fileIdentity(const QString& path, qint64 offset) {
  QFile file(path);
  if (offset < 0 || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  FileIdentity identity;
#ifdef Q_OS_UNIX
  struct stat st{};
  if (::fstat(file.handle(), &st) != 0) return std::nullopt;
  identity.device = quint64(st.st_dev);
  identity.inode = quint64(st.st_ino);
#endif
  const qint64 from = std::max<qint64>(0, offset - kIdentityBytes);
  if (file.size() < offset || !file.seek(from)) return std::nullopt;
  const QByteArray before = file.read(offset - from);
  if (before.size() != offset - from) return std::nullopt;
  identity.before = QCryptographicHash::hash(before, QCryptographicHash::Sha256).toHex();
  return identity;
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
  if (stored.value(u"database"_s).toString() != database || offset <= 0 || lines < 0 || lines > offset) return state;
  // Only for the file it was written for (a state from before the file was
  // named in it is taken as another file's: shipped again, stored once).
  const QJsonObject named = stored.value(u"file"_s).toObject();
  FileIdentity was;
  // As text: a JSON number need not hold 64 bits.
  was.device = named.value(u"device"_s).toString().toULongLong();
  was.inode = named.value(u"inode"_s).toString().toULongLong();
  was.before = named.value(u"sha256_before"_s).toString().toLatin1();
  if (fileIdentity(recordFile, offset) != was) return state;
  state.offset = offset;
  state.lines = int(lines);
  state.file = was;
  state.setAsideCount = std::clamp(int(stored.value(u"set_aside_count"_s).toInteger()), 0, state.lines);
  for (const QJsonValue& value : stored.value(u"set_aside"_s).toArray()) {
    const QJsonObject aside = value.toObject();
    const int line = int(aside.value(u"line"_s).toInteger());
    if (line < 1 || line > state.lines || int(state.setAside.size()) >= kSetAsideNamed) continue;
    state.setAside.push_back({line, aside.value(u"reason"_s).toString()});
  }
  state.setAsideCount = std::max(state.setAsideCount, int(state.setAside.size()));
  return state;
}

bool writeShipState(const QString& recordFile, const ShipState& state, QString* error) {
  QJsonArray setAside;
  for (const SpoolBatch::Invalid& aside : state.setAside)
    if (setAside.size() < kSetAsideNamed)
      setAside.append(QJsonObject{{u"line"_s, aside.line}, {u"reason"_s, aside.reason}});
  const QJsonObject named{{u"device"_s, QString::number(state.file.device)},
                          {u"inode"_s, QString::number(state.file.inode)},
                          {u"sha256_before"_s, QString::fromLatin1(state.file.before)}};
  const QByteArray text = QJsonDocument(QJsonObject{{u"database"_s, state.database},
                                                    {u"offset"_s, state.offset},
                                                    {u"lines"_s, state.lines},
                                                    {u"file"_s, named},
                                                    {u"set_aside_count"_s, state.setAsideCount},
                                                    {u"set_aside"_s, setAside}})
                              .toJson(QJsonDocument::Compact) +
                          '\n';
  // Unbuffered, so that a write a full disk refuses is seen before the
  // commit (Qt 6.4 would rename an empty file into place).
  QSaveFile file(shipStatePath(recordFile));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text) != text.size() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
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
