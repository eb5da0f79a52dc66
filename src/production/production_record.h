// The production record: one JSON object per line for every run that ends,
// appended by the station and by `zelbrix-cli --log`, and read back by
// `zelbrix-cli report` (record_report.h).
#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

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
  // The image is the editor's copy with edits not saved to `image` (or with
  // no file at all): the record says so with `image_unsaved: true`.
  bool imageUnsaved = false;
};

// The run's report as the command line prints it with --json, plus
// `record_id` (a new UUID), `time` (when the run ended: ISO 8601, UTC,
// milliseconds), `host`, `slot`, `image`, `image_sha256` (and
// `image_unsaved` when set) and `program_version`.
QJsonObject recordJson(const PortRunReport& report, const RecordContext& context);

// Appends the record as one line, in a single write to the file opened for
// appending, so that several programs appending to one file never mix parts
// of their lines. When the file ends in a line cut short, the record starts
// on a line of its own. The file is created when missing; anything but a
// regular file is refused. False, with the reason, when the line was not
// written whole; what was written of it is then cut off again.
bool appendRecord(const QString& path, const QJsonObject& record, QString* error);
// The same with the record's line already made (newline included).
bool appendRecordLine(const QString& path, QByteArray line, QString* error);

// Whether records can be appended to `path` (it is created when missing);
// false with the reason. Nothing is written.
bool recordFileUsable(const QString& path, QString* error);

// The station's record of a day: production-YYYY-MM-DD.jsonl in `folder`,
// by default the user's application data folder.
QString dailyRecordPath(const QDate& day, const QString& folder = {});

}  // namespace zelbrix
