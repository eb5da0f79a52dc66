// The way of every production record, the same for the station and for
// zelbrix-cli: handed over in the order the runs ended, appended to the
// record file (the file of the record's own day, unless one file is
// chosen), kept while it cannot be, and shipped from that file to the
// plant's database when there is one. The files shipped are the files the
// records went into, whatever the clock says by then.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "record_db.h"
#include "record_shipper.h"
#include "record_writer.h"

namespace zelbrix {

class RecordPipeline final : public QObject {
  Q_OBJECT
 public:
  struct Options {
    RecordWriter::Options writer;
    RecordShipper::Options shipping;
  };

  explicit RecordPipeline(const Options& options, QObject* parent = nullptr);
  // Every record handed over is written (or kept) when it returns; shipping
  // is broken off (what was not confirmed is shipped next time).
  ~RecordPipeline() override;

  // ---- records
  // Hands the record over; its id comes back in attempted().
  quint64 add(const QJsonObject& record);
  // Records go there from now on, those waiting too; empty: the days' files.
  void setFile(const QString& file);
  const QString& file() const { return file_; }
  // The folder of the days' files.
  QString dailyFolder() const;
  // Tries the records waiting again now.
  void retry() { writer_.retry(); }
  // Whether records are being written, which wait and why.
  const RecordWriter& writer() const { return writer_; }

  // ---- the plant's database
  // Ships to this database from now on (none: nowhere), with what the
  // record files hold that it does not have yet. Never waits: a shipper
  // replaced lets go at once and ends on its own, writing nothing more.
  void setDatabase(const std::optional<DatabaseUrl>& url);
  const std::optional<DatabaseUrl>& database() const { return database_; }
  // Records the database does not have yet (those not written yet among
  // them), the last error, and the lines set aside; nothing without a
  // database.
  RecordShipper::Status databaseStatus() const;
  // For a program about to end: ships until nothing waits or `ms` have
  // passed; what is left in the files.
  RecordShipper::Finish finish(int ms);

 signals:
  // An attempt to write has come back (see RecordWriter::attempted).
  void attempted(const QList<quint64>& written);
  void sharedWithOtherHosts(const QString& path, const QStringList& hosts);
  // databaseStatus() changed.
  void databaseStatusChanged();

 private:
  void wroteInto(const QStringList& files);
  void reap();

  QString file_;
  QString dailyFolder_;
  RecordShipper::Options shipping_;
  std::optional<DatabaseUrl> database_;
  // Shippers replaced, until their threads have ended.
  std::vector<std::unique_ptr<RecordShipper>> retired_;
  QTimer reaper_;
  std::unique_ptr<RecordShipper> shipper_;
  RecordWriter writer_;
};

}  // namespace zelbrix
