// Records on their way into a record file, in the order the runs ended. A
// record that cannot be appended waits, and every record after it waits
// behind it, until a later attempt writes it: a record is never dropped, and
// never overtaken by a later one.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <deque>
#include <vector>

#include "production_record.h"

namespace zelbrix {

// How often records that could not be written are tried again.
inline constexpr int kRecordRetryMs = 5000;

class RecordQueue {
 public:
  struct Waiting {
    quint64 id = 0;
    // The record's line as it is appended, newline included; the same bytes
    // at every attempt.
    QByteArray line;
    // The local day the run ended: its file when there is no chosen file.
    QDate day;
  };

  // `file` empty: each record goes into the file of its day (dailyRecordPath)
  // in `dailyFolder` (empty: the application data folder).
  explicit RecordQueue(QString file = {}, QString dailyFolder = {})
      : file_(std::move(file)), dailyFolder_(std::move(dailyFolder)) {}

  // Records waiting go where records go from now on.
  void setFile(const QString& file) { file_ = file; }
  const QString& file() const { return file_; }
  // Where the record goes when it is written now.
  QString pathFor(const Waiting& record) const;

  // Puts the record at the end, under `id`.
  void add(quint64 id, const QJsonObject& record);
  // Puts a line read back from where waiting records are kept; false when it
  // is no record.
  bool addLine(quint64 id, const QByteArray& line);

  // Appends what waits, first to last, until one cannot be appended; the ids
  // written, in order. The day's folder is made when missing.
  std::vector<quint64> writeWaiting();

  bool empty() const { return waiting_.empty(); }
  int size() const { return int(waiting_.size()); }
  const std::deque<Waiting>& waiting() const { return waiting_; }
  // Where and why the first record waiting could not be written at the
  // last attempt; empty once every record is written.
  const QString& failedPath() const { return failedPath_; }
  const RecordWriteFailure& failure() const { return failure_; }

 private:
  QString file_;
  QString dailyFolder_;
  std::deque<Waiting> waiting_;
  QString failedPath_;
  RecordWriteFailure failure_;
};

}  // namespace zelbrix
