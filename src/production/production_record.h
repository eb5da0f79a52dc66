// The production record: one JSON object per line for every run that ends,
// appended by the station and by `zelbrix-cli --log`, and read back by
// `zelbrix-cli report`.
#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "link/port_run.h"

namespace zelbrix {

// What a record says beyond the run's own report.
struct RecordContext {
  // 1-based; none for a command line's only port.
  std::optional<int> slot;
  // The image file programmed or compared (absolute), or the file a read
  // went into; empty when there is none.
  QString image;
  QString imageSha256;
};

// The run's report as the command line prints it with --json, plus
// `record_id` (a new UUID), `time` (when the run ended: ISO 8601, UTC,
// milliseconds), `host`, `slot`, `image`, `image_sha256` and
// `program_version`.
QJsonObject recordJson(const PortRunReport& report, const RecordContext& context);

// Appends the record as one line, in a single write to the file opened for
// appending, so that several programs appending to one file never mix parts
// of their lines. The file is created when missing; anything but a regular
// file is refused. False, with the reason, when the line was not written
// whole.
bool appendRecord(const QString& path, const QJsonObject& record, QString* error);

// Whether records can be appended to `path` (it is created when missing);
// false with the reason. Nothing is written.
bool recordFileUsable(const QString& path, QString* error);

// The station's record of a day: production-YYYY-MM-DD.jsonl in the user's
// application data folder.
QString dailyRecordPath(const QDate& day);

// ---------------------------------------------------------------- reading records back

// A run's figures as a record gives them.
struct RecordEntry {
  QDateTime time;  // when it ended, UTC
  double seconds = 0;
  QString result;
  QString host;
  int slot = 0;  // 0: none
  QString port;
  QString image;
  QString imageSha256;
};

struct InvalidRecordLine {
  QString file;
  int line = 0;
  QString reason;
};

// Records of one day (local time) and one image, or one host.
struct RecordGroup {
  QDate day;
  QString imageSha256;
  QString image;  // the last path seen for it
  QString host;   // a host's group (its image fields are empty)
  int ok = 0;
  std::map<QString, int> failed;  // by result word
  // Time in which at least one run was going.
  double busySeconds = 0;
  // Every run that ended, ok or failed, per busy hour.
  double devicesPerHour = 0;
  // The slot whose ok runs took longest on average; none without an ok run.
  struct Slot {
    QString host;
    int slot = 0;
    QString port;
    int okRuns = 0;
    double meanSeconds = 0;
  };
  std::optional<Slot> slowest;
};

struct RecordSummary {
  int records = 0;
  std::vector<RecordGroup> groups;  // by day, then image
  // By day, then host; only when the records come from more than one host.
  std::vector<RecordGroup> hosts;
  std::vector<InvalidRecordLine> invalid;
};

// One line of a record file; nothing (and the reason) when it is no record.
std::optional<RecordEntry> parseRecordLine(const QByteArray& line, QString* reason);
RecordSummary summarizeRecords(const std::vector<RecordEntry>& entries);
// Every record of the files, in order; false, with the file and the reason,
// when one cannot be read at all. Lines that are no records go to `invalid`.
bool readRecordFiles(const QStringList& paths, std::vector<RecordEntry>& entries,
                     std::vector<InvalidRecordLine>& invalid, QString* failedPath, QString* error);
// Reads every file; false, with the file and the reason, when one cannot be
// read at all. Lines that are no records are counted in `summary.invalid`.
bool summarizeRecordFiles(const QStringList& paths, RecordSummary& summary, QString* failedPath, QString* error);

QString recordSummaryText(const RecordSummary& summary);
QJsonObject recordSummaryJson(const RecordSummary& summary);

}  // namespace zelbrix
