// zelbrix-cli's records: the record pipeline as a command line runs it (in
// its own thread, so that it knows at once what could not be written), and
// what it says about them on standard error while the runs go and at its
// end.
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

#include "record_db.h"
#include "record_pipeline.h"

namespace zelbrix {

class CommandLineRecords {
 public:
  using Say = std::function<void(const QString& text)>;

  // How long the command line waits for the database before it exits.
  static constexpr int kShipAtExitMs = 5000;

  // The production station's folder of the days' files, as the command line
  // finds it: named after the station, whatever this program is called.
  static QString stationFolder();

  // Records go into `log`; empty: the station's file of each record's day.
  // With a database they are shipped from there.
  CommandLineRecords(const QString& log, const std::optional<DatabaseUrl>& database, Say say);

  // The record of a run on `port`, as it ended.
  void add(const QJsonObject& record, const QString& port);
  // Tries what waits once more and says what is still not written, one
  // JSON line each; false when a record is. For an end without waiting for
  // the database.
  bool sayUnwritten();
  // sayUnwritten(), then waits for the database at most kShipAtExitMs and
  // says what it could not ship, or set aside.
  bool finish();

 private:
  QString shownFile() const;

  RecordPipeline pipeline_;
  Say say_;
  // Records that could not be written at once, by id: where they were to
  // go, and the port of their run.
  struct Late {
    QString file;
    QString port;
  };
  std::map<quint64, Late> late_;
  bool databaseErrorSaid_ = false;
};

}  // namespace zelbrix
