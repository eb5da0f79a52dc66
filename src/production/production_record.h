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

// Why a record line could not be written: the window words it in its
// language, english() for the command line.
struct RecordWriteFailure {
  enum class Kind {
    None,
    System,      // the system's own words, `systemText`
    NotRegular,  // the path is no regular file
    Short,       // only `written` of the line's `size` bytes were written
  };
  Kind kind = Kind::None;
  QString systemText;
  qint64 written = 0;
  qint64 size = 0;
  QString english() const;
  friend bool operator==(const RecordWriteFailure&, const RecordWriteFailure&) = default;
};

// Appends the record as one line, in a single write to the file opened for
// appending, so that several programs appending to one file never mix parts
// of their lines. When the file ends in a line cut short, the record starts
// on a line of its own. The file is created when missing; anything but a
// regular file is refused. False, with the reason, when the line was not
// written whole; what was written of it is then cut off again.
bool appendRecord(const QString& path, const QJsonObject& record, QString* error);
// The same with the record's line already made (newline included); the
// reason also as a cause.
bool appendRecordLine(const QString& path, QByteArray line, QString* error, RecordWriteFailure* failure = nullptr);

// Whether records can be appended to `path` (it is created when missing);
// false with the reason. Nothing is written.
bool recordFileUsable(const QString& path, QString* error, RecordWriteFailure* failure = nullptr);

// The station's record of a day: production-YYYY-MM-DD.jsonl in `folder`,
// by default the user's application data folder.
QString dailyRecordPath(const QDate& day, const QString& folder = {});

}  // namespace zelbrix
