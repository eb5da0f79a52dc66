// Ships record files to the plant's database from a thread of its own:
// lines are appended to the local file first, exactly as without a
// database, and the shipper then inserts those not yet confirmed, in
// batches and in order, remembering how far it got in a state file beside
// each record file. A database that is away, refuses or is slow never holds
// up a run: the shipper retries with a growing pause and says how many
// records wait, and why.
#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <thread>

#include "record_db.h"

namespace zelbrix {

class ShipWorker;
struct ShipperLink;

class RecordShipper final : public QObject {
  Q_OBJECT
 public:
  struct Options {
    int batchRecords = 2000;
    // How long a connection may take; the command line takes the least,
    // so that it never waits long at its end.
    int connectSeconds = 5;
    // A statement taking longer is given up and retried.
    int statementMs = 15000;
    // The pause before the first retry, doubled after every failure up to
    // the longest.
    int firstRetryMs = 1000;
    int longestRetryMs = 60000;
    // How often the files are looked at for lines that another program
    // appended.
    int pollMs = 5000;
  };

  struct Status {
    int waiting = 0;    // whole lines not yet confirmed by the database
    QString lastError;  // empty while shipping works
    int skipped = 0;    // lines that are no records, left out
  };

  explicit RecordShipper(const DatabaseUrl& database, QObject* parent = nullptr);
  RecordShipper(const DatabaseUrl& database, const Options& options, QObject* parent = nullptr);
  // Stops shipping and the thread: a batch under way is given a moment to
  // end, then broken off (it is shipped again next time).
  ~RecordShipper() override;
  RecordShipper(const RecordShipper&) = delete;
  RecordShipper& operator=(const RecordShipper&) = delete;

  const DatabaseUrl& database() const { return database_; }
  // Ships this record file too, from where its state file says (from the
  // start without one); a file watched already is not added again.
  void watch(const QString& recordFile);
  // Lines were appended: ship them now, unless the shipper is pausing
  // before a retry.
  void wake();
  // Ships until nothing waits or `ms` have passed, then stops: how many
  // records were left waiting. For a program about to end: the thread has
  // ended when this returns, unless a call into the database could not be
  // broken off (see threadsLeftRunning()).
  int finish(int ms);

  // Shipper threads that were let go while stuck in the database (a
  // connection being made cannot be broken off): the process must then end
  // without tearing down the libraries under them (std::_Exit).
  static int threadsLeftRunning();

  Status status() const;
  // "database: 37 records waiting, last error …" (empty when nothing
  // waits and nothing failed).
  static QString statusText(const Status& status);

 signals:
  // Emitted from the shipper's thread whenever the status changes.
  void statusChanged(int waiting, const QString& lastError);

 private:
  friend class ShipWorker;
  void publish(const Status& status);
  // Hands `call` to the worker in its thread, while it runs.
  template <typename Call>
  void post(Call call);
  // Waits for the thread to end until `deadline`, breaking off the call in
  // the database if it has not; a thread that still does not end is left to
  // end on its own, cut off from this object and writing no state.
  void endThread(QDeadlineTimer deadline);

  DatabaseUrl database_;
  Options options_;
  // A thread of our own rather than a QThread: joining it waits until the
  // thread's own storage is released too (libpq's TLS state among it).
  std::thread thread_;
  std::shared_ptr<ShipperLink> link_;
  mutable QMutex mutex_;
  Status status_;
};

}  // namespace zelbrix
