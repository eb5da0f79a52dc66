// A record file as the spool of the plant's database: its lines as the
// database's rows, read in batches from where shipping stands, and that
// place kept in a small state file beside it.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace zelbrix {

// A record line as a row of production_records: its fields by column, typed
// (`time` in UTC), with `record_id` made for lines from before records had
// one, and fields the columns do not take in `extra`. Nothing, and the
// reason, when the line is no record (as `report` finds it).
std::optional<QJsonObject> shipRowOf(const QByteArray& line, QString* reason);

struct SpoolBatch {
  QByteArray rows;  // a JSON array of rows, in the file's order
  int records = 0;
  int lines = 0;   // lines read: records, lines that are none, blank lines
  qint64 end = 0;  // the offset after the last line read
  struct Invalid {
    int line = 0;  // 1-based in the file
    QString reason;
  };
  std::vector<Invalid> invalid;
};

// Reads lines from `offset` (line `linesBefore` + 1) until `maxRecords`
// records are in the batch or the file ends, or the next line would end
// beyond `limit` (-1: no limit). A last line without its newline is left for
// later unless `takeUnended` (it may be being written). False, with the
// reason, when the file cannot be read.
bool readSpoolBatch(const QString& path, qint64 offset, int linesBefore, int maxRecords, bool takeUnended,
                    SpoolBatch& batch, QString* error, qint64 limit = -1);

// The whole lines in the file from `offset` on; nothing when it cannot be read.
std::optional<int> wholeLinesFrom(const QString& path, qint64 offset);

// Which file a ship state describes: a file moved away and another written
// under its name is not the one shipped, even when it is longer.
struct FileIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  QByteArray before;  // SHA-256 (hex) of the up to 4 KiB before the offset
  bool operator==(const FileIdentity&) const = default;
};
// Nothing when the file cannot be read or is shorter than `offset`.
std::optional<FileIdentity> fileIdentity(const QString& path, qint64 offset);

// How far a record file has been shipped to one database.
struct ShipState {
  QString database;  // the URL, without a password
  qint64 offset = 0;
  int lines = 0;  // lines before `offset`
  // The file at `offset`; a state of another file starts from the start.
  FileIdentity file;
  // Lines before `offset` that were not shipped (no records, or records the
  // database refused for what they hold): how many, and the first of them.
  int setAsideCount = 0;
  std::vector<SpoolBatch::Invalid> setAside;
};
// How many of the lines set aside a state names.
inline constexpr int kSetAsideNamed = 20;

// FILE.shipped, beside the record file.
QString shipStatePath(const QString& recordFile);
// The state for this database; from the start when there is none, when it
// is another database's or another file's, or when it cannot be read.
ShipState readShipState(const QString& recordFile, const QString& database);
// Replaces the state file in one step; false, with the system's reason, when
// it cannot be written whole. The state's `file` is taken as it is.
bool writeShipState(const QString& recordFile, const ShipState& state, QString* error);

// The record files in `folder` named production-*.jsonl whose shipping to
// `database` began (they have a state file for it) and has not ended, oldest
// first: what a program that ended while the database was away left behind.
QStringList unshippedRecordFiles(const QString& folder, const QString& database);

}  // namespace zelbrix
